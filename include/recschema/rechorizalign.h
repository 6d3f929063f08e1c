// The horizontal alignment records of a road: HORZ ALIGN (VRecHorizAlign, class 0x432E,
// record type 29), its start; HORZ POINT (VRecHorizPoint, 0x432F, 30), a point; HORZ STRAIGHT
// (VRecHorizStrt, 0x4330, 31), a straight; and the Horizontal Curve (VRecHorizCurve, 0x4331,
// no record type of its own) with its two kinds HORZ ARC (VRecHorizArc, 0x4332, 32) and HORZ
// SPIRAL (VRecHorizSpiral, 0x4333, 33), which keep their distance and radius at the curve's
// level (0x4331, 0) and (0x4331, 1).
//
// Lines: number fields of w columns (16 long, 10 short) from column 4, with nothing between
// them; lengths, stations, northings and eastings in the distance unit, azimuths in the angle
// unit, 4 decimals, cut to w:
//   HORZ ALIGN       start station, start azimuth, start northing, start easting
//   HORZ POINT       northing, easting
//   HORZ STRAIGHT    azimuth, distance
//   HORZ ARC/SPIRAL  distance, radius
// The northing stands before the easting whatever the coordinate order of the layout.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecHorizAlign level.
enum RecHorizAlignProp : uint16_t {
    hlStartStation,  // "Start Station", CHAINAGE, metres
    hlStartAzimuth,  // "Start Azimuth", AZIMUTH, radians
    hlStartNorthing, // "Start Northing", NORTH, metres
    hlStartEasting,  // "Start Easting", EAST, metres
    kRecHorizAlignPropCount
};

// Local property indexes of the VRecHorizPoint level.
enum RecHorizPointProp : uint16_t {
    hpNorthing, // "Northing", NORTH, metres
    hpEasting,  // "Easting", EAST, metres
    kRecHorizPointPropCount
};

// Local property indexes of the VRecHorizStrt level.
enum RecHorizStrtProp : uint16_t {
    hsAzimuth,  // "Azimuth", AZIMUTH, radians
    hsDistance, // "Distance", HDIST, metres
    kRecHorizStrtPropCount
};

// Local property indexes of the VRecHorizCurve level, for arcs and spirals alike.
enum RecHorizCurveProp : uint16_t {
    hcDistance, // "Distance", HDIST, metres
    hcRadius,   // "Radius", HDIST, metres
    kRecHorizCurvePropCount
};

class VRecHorizAlign : public VRecBase {};
class VRecHorizPoint : public VRecBase {};
class VRecHorizStrt : public VRecBase {};
class VRecHorizCurve : public VRecBase {};
class VRecHorizArc : public VRecHorizCurve {};
class VRecHorizSpiral : public VRecHorizCurve {};
