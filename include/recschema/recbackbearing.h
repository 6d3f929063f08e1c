// VRecBackBearing (BKB, class 0x4311, record type 7): the azimuth and the observed direction
// between the occupied point and a back-sight point, which orient a set-up.
//
//   columns (long / short)   width      content
//   0-3                                 record type "07", derivation code
//   4-19 / 4-7               16 / 4     source point id, right-aligned, not cut
//   20-35 / 8-11             16 / 4     target point id, likewise
//   36-51 / 12-21            16 / 10    azimuth, angle unit
//   52-67 / 22-31            16 / 10    horizontal observation, angle unit
//
// Each point id is kept twice (the working id of category 8 and the id as recorded, which
// the line is written from). "Calc" and "Calc Azimuth" are not part of the line: the reducer
// computes the azimuth from coordinates when Calc is set. A new back bearing record has
// Live Record set.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecBackBearing level.
struct RecBackBearingProp {
    enum : uint16_t {
        SourceReducedId, // "Source Point ID", label "Reduced Point", STRING, category 8
        TargetReducedId, // "Target Point ID", label "Reduced Point", STRING, category 8
        Azimuth,         // "Azimuth", AZIMUTH, radians
        Horizontal,      // "Horizontal Observation", HANG, radians
        Calc,            // "Calc", BOOL, category 8
        CalcAzimuth,     // "Calc Azimuth", AZIMUTH, category 8: computed by the reducer
        SourcePointId,   // "Source Point ID", label "Src Pt ID", STRING: as recorded
        TargetPointId,   // "Target Point ID", label "Trgt Pt ID", STRING: as recorded
        Count
    };
};

class VRecBackBearing : public VRecBase {};
