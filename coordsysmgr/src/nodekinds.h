// The node types that the coordinate system editor offers, by the command of their item in
// the editor's Add menu, and the families that decide when an item may be used.
#pragma once

#include <stdint.h>

enum class NodeFamily { Datum, Projection, Plane };

struct NodeKindDef {
    unsigned command; // the Add menu's item
    uint32_t classId; // the class created
    NodeFamily family;
};

constexpr NodeKindDef kNodeKindTable[] = {
    {154, 0x1400, NodeFamily::Datum},      {155, 0x1403, NodeFamily::Datum},
    {156, 0x1402, NodeFamily::Datum},      {157, 0x1401, NodeFamily::Datum},
    {158, 0x1404, NodeFamily::Datum},      {159, 0x1405, NodeFamily::Datum},
    {161, 0x1802, NodeFamily::Projection}, {162, 0x1808, NodeFamily::Projection},
    {163, 0x1804, NodeFamily::Projection}, {164, 0x1803, NodeFamily::Projection},
    {165, 0x1801, NodeFamily::Projection}, {166, 0x180B, NodeFamily::Projection},
    {168, 0x1022, NodeFamily::Plane},      {169, 0x1021, NodeFamily::Plane},
    {170, 0x1020, NodeFamily::Plane},      {171, 0x1023, NodeFamily::Plane},
    {172, 0x2014, NodeFamily::Plane},
};

// The plane projection's item, which the restricted editor does not offer (nor the plane
// submenu, the Add menu's third).
constexpr unsigned kPlaneProjectionCommand = 166;
constexpr unsigned kPlaneSubmenuPosition = 2;
