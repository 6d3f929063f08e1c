// Ids of the record schema's enumerations. An enumeration property of a record has the
// enumeration's id as its type (with the enumeration flag); its values are indexes 0, 1, 2 ...
// in the order of the value names, and 0xFFFFFFFF is the null value.
#pragma once

#include <stdint.h>

namespace SchemaEnum {

enum : uint32_t {
    RecView = 15,
    Mounting_Type = 16,
    VertAngle_Type = 17,
    Angle_Type = 18,
    AngleLtRt_Type = 19,
    BadMark_Type = 20,
    CoordPrompt_Type = 21,
    Distance_Type = 22,
    GPSAntenna_Type = 23,
    GPSAntMeas_Type = 24,
    GPSBpsPer_Type = 25,
    GPSModel_Type = 26,
    GPSRcvrMode_Type = 27,
    InitCoordSetup_Type = 28,
    Level_Type = 29,
    ObsOrder_Type = 30,
    Method_Type = 31,
    Pivot_Type = 32,
    PointID_Type = 33,
    Pressure_Type = 34,
    ProjMethod_Type = 35,
    Quality_Type = 36,
    Refract_Type = 37,
    VQX_Type = 38,
    Temperature_Type = 39,
    Use_Type = 40,
    VertAdjust_Type = 41,
    RecViewOBS = 42,
    RecViewRED = 43,
    RecViewGPS = 44,
    RecViewGPOS = 45,
    RecViewMC = 46,
    EDM_Type = 47,
    RecViewGRED = 48,
};

// The first and last id of the schema's enumerations; every id between them is one.
const uint32_t kFirst = RecView;
const uint32_t kLast = RecViewGRED;

} // namespace SchemaEnum
