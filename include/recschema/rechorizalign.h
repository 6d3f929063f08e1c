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
struct RecHorizAlignProp {
    enum : uint16_t {
        StartStation,  // "Start Station", CHAINAGE, metres
        StartAzimuth,  // "Start Azimuth", AZIMUTH, radians
        StartNorthing, // "Start Northing", NORTH, metres
        StartEasting,  // "Start Easting", EAST, metres
        Count
    };
};

// Local property indexes of the VRecHorizPoint level.
struct RecHorizPointProp {
    enum : uint16_t {
        Northing, // "Northing", NORTH, metres
        Easting,  // "Easting", EAST, metres
        Count
    };
};

// Local property indexes of the VRecHorizStrt level.
struct RecHorizStrtProp {
    enum : uint16_t {
        Azimuth,  // "Azimuth", AZIMUTH, radians
        Distance, // "Distance", HDIST, metres
        Count
    };
};

// Local property indexes of the VRecHorizCurve level, for arcs and spirals alike.
struct RecHorizCurveProp {
    enum : uint16_t {
        Distance, // "Distance", HDIST, metres
        Radius,   // "Radius", HDIST, metres
        Count
    };
};

class VRecHorizAlign : public VRecBase {};
class VRecHorizPoint : public VRecBase {};
class VRecHorizStrt : public VRecBase {};
class VRecHorizCurve : public VRecBase {};
class VRecHorizArc : public VRecHorizCurve {};
class VRecHorizSpiral : public VRecHorizCurve {};
