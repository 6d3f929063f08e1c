// The node types that the coordinate system editor offers, by the command of their item in
// the editor's Add menu, and the families that decide when an item may be used.
#pragma once

#include <stdint.h>

#include "objserver/classids.h"

enum class NodeFamily { Datum, Projection, Plane };

struct NodeKindDef {
    unsigned command; // the Add menu's item
    uint32_t classId; // the class created
    NodeFamily family;
};

constexpr NodeKindDef kNodeKindTable[] = {
    {154, ClassId::VDatumAndEllipsoid, NodeFamily::Datum},
    {155, ClassId::VDatumShift, NodeFamily::Datum},
    {156, ClassId::VDatumShiftRotate, NodeFamily::Datum},
    {157, ClassId::VDatumShiftRotateScale, NodeFamily::Datum},
    {158, ClassId::VUserDatum, NodeFamily::Datum},
    {159, ClassId::VCalculatedDatum, NodeFamily::Datum},
    {161, ClassId::VUTM, NodeFamily::Projection},
    {162, ClassId::VDoubleStereoGraphic, NodeFamily::Projection},
    {163, ClassId::VLambert2Parallel, NodeFamily::Projection},
    {164, ClassId::VObliqueMercator, NodeFamily::Projection},
    {165, ClassId::VTransverseMercator, NodeFamily::Projection},
    {166, ClassId::VPlaneProjection, NodeFamily::Projection},
    {168, ClassId::VShiftXForm, NodeFamily::Plane},
    {169, ClassId::VShiftRotateXForm, NodeFamily::Plane},
    {170, ClassId::VShiftRotateScaleXForm, NodeFamily::Plane},
    {171, ClassId::VHongKongXForm, NodeFamily::Plane},
    {172, ClassId::VXFormHelm, NodeFamily::Plane},
};

// The plane projection's item, which the restricted editor does not offer (nor the plane
// submenu, the Add menu's third).
constexpr unsigned kPlaneProjectionCommand = 166;
constexpr unsigned kPlaneSubmenuPosition = 2;
