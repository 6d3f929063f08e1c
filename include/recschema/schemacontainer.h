// VSchemaContainer (class 0x4303, base VDBContainer 0x4402): the interface every container
// of the record schema derives from (project, field-book list, point list, raw-data list,
// view list, recently-used list).
//
// A schema container keeps a database container of the store as its delegate and forwards
// the container operations (slots 10 to 34) to it; its own key list (GetKeyList) says which
// member properties the container's table keeps. Slots 35 to 120 are the typed value slots:
// 43 "set" slots, then 43 "get" slots, one of each per value kind, each taking one 32-bit
// argument. They hand it on to the reserved slots 13 (set) and 14 (get), which the database
// container leaves without effect, so every typed slot answers 0 and changes nothing: they
// keep the places of the typed operations, and each container class's own slots start at 121.
#pragma once

#include "dbstore/dbstore.h"

// The value kinds of the typed slots, in slot order: the value types CHAR (1) to INSTRHT (43).
// clang-format off
#define SCHEMA_TYPED_SLOTS(X)                                                                   \
    X(Char) X(SInt8) X(UInt8) X(SInt16) X(UInt16) X(SInt32) X(UInt32) X(Int) X(UInt) X(Enum)   \
    X(Real) X(Bool) X(Object) X(String) X(Date) X(Time) X(DateTime) X(GpsSecond) X(GpsPeriod)  \
    X(LLH) X(XYZ) X(Dist) X(Area) X(Volume) X(Angle) X(Press) X(Temp) X(Ratio) X(ScaleF)       \
    X(HDist) X(VDist) X(SDist) X(North) X(East) X(Elev) X(HAng) X(VAng) X(Azimuth) X(Lat)      \
    X(Lon) X(Chainage) X(TargHt) X(InstrHt)
// clang-format on

// Slot order is part of the interface. Concrete container interfaces add their own slots
// (from 121) and end with Impl.
class VSchemaContainer : public VDBContainerBase {
public:
#define SCHEMA_SET_SLOT(Kind) virtual int32_t Set##Kind##Value(uint32_t value) = 0;
    SCHEMA_TYPED_SLOTS(SCHEMA_SET_SLOT)
#undef SCHEMA_SET_SLOT
#define SCHEMA_GET_SLOT(Kind) virtual int32_t Get##Kind##Value(uint32_t value) = 0;
    SCHEMA_TYPED_SLOTS(SCHEMA_GET_SLOT)
#undef SCHEMA_GET_SLOT
};
