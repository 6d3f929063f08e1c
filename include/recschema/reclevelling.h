// The levelling records of a field book. Lengths are in metres; every number is written in
// the file's distance unit with four decimals, left-aligned and cut to 16 (long layout) or
// 10 (short layout) columns; integers are zero-padded (a negative one carries its sign
// inside the width); point ids are right-aligned and texts left-aligned, both written whole
// when longer, which moves the later columns.
//
// LINSTR, VRecLevelInst (class 0x4324, record type 60): the level used.
//   columns (long / short)   content
//   4                        level type as a letter, "A" to "E" for 0 to 4
//   5-20                     description (16)
//   21-26                    serial number ("%06d")
//   27-42 / 27-36            stadia
//   Reading stores the level type into the line layout context.
//
// LELEV, VRecLevelElev (class 0x4325, record type 61): the elevation of a point.
//   4-19 / 4-7               point id
//   20-35 / 8-23             feature code (16)
//   36-51 / 24-33            elevation
//
// LSTN, VRecLevelStn (class 0x4326, record type 62): a level station.
//   4-8                      station number ("%05d")
//   9-24 / 9-12              backsight point id
//   25-29 / 13-17            turning point count ("%05d")
//
// LOBS1W, VRecLevelObs1 (class 0x4327, record type 63): a reading with one wire.
//   4-19 / 4-7               point id
//   20-35 / 8-17             distance
//   36-51 / 18-27            middle wire
//   52-67 / 28-43            feature code (16)
//   68-72 / 44-48            station number ("%05d")
//   73-77 / 49-53            "IsABs" ("%05d")
//   78-82 / 54-58            "IsATP" ("%05d")
//   83-98 / 59-68            vertical offset
//
// LOBS3W, VRecLevelObs3 (class 0x4328, record type 64, base VRecLevelObs1): a reading with
// three wires: the LOBS1W fields, then
//   99-114 / 69-78           top wire
//   115-130 / 79-88          low wire
//
// OFFSET, VRecLevelOffset (class 0x4329, record type 65): a vertical offset.
//   4-19 / 4-13              vertical offset
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecLevelInst level.
struct RecLevelInstProp {
    enum : uint16_t {
        LevelType,   // "LevelType", Level_Type
        Description, // "Description", STRING
        SerialNum,   // "SerialNum", INT
        Stadia,      // "Stadia", HDIST
        Count
    };
};

// Local property indexes of the VRecLevelElev level.
struct RecLevelElevProp {
    enum : uint16_t {
        ReducedPointId, // "Point ID", label "Reduced Point", STRING, category 8
        FeatureCode,    // "FeatCode", STRING
        Elevation,      // "Elevation", ELEV
        PointId,        // "Point ID", label "PointID", STRING: as recorded
        Count
    };
};

// Local property indexes of the VRecLevelStn level.
struct RecLevelStnProp {
    enum : uint16_t {
        StationNumber,  // "Station Number", INT
        BsPointId,      // "BS Point ID", STRING
        TurningPtCount, // "Turning Pt Count", INT
        Count
    };
};

// Local property indexes of the VRecLevelObs1 level (also reached on a VRecLevelObs3).
struct RecLevelObs1Prop {
    enum : uint16_t {
        PointId,       // "Point ID", STRING
        Distance,      // "Distance", HDIST
        MidWire,       // "Mid Wire", VDIST
        FeatureCode,   // "FeatCode", STRING
        StationNumber, // "Station Number", INT
        IsABs,         // "IsABs", INT: a backsight
        IsATP,         // "IsATP", INT: a turning point
        VertOffset,    // "Vert Offset", VDIST
        Count
    };
};

// Local property indexes of the VRecLevelObs3 level.
struct RecLevelObs3Prop {
    enum : uint16_t {
        TopWire, // "Top Wire", VDIST
        LowWire, // "Low Wire", VDIST
        Count
    };
};

// Local property indexes of the VRecLevelOffset level.
struct RecLevelOffsetProp {
    enum : uint16_t {
        VertOffset, // "Vert Offset", VDIST
        Count
    };
};

class VRecLevelInst : public VRecBase {};
class VRecLevelElev : public VRecBase {};
class VRecLevelStn : public VRecBase {};
class VRecLevelObs1 : public VRecBase {};
class VRecLevelObs3 : public VRecLevelObs1 {};
class VRecLevelOffset : public VRecBase {};
