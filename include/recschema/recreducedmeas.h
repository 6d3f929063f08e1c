// VRecReducedMeas (RED, class 0x4309, record type 11): a measurement already reduced to an
// azimuth, a horizontal and a vertical distance from a source point to a target point. The
// GPS reduced measurement derives from it and appends its fields to its line.
//
//   columns (long / short)   width      content
//   0-3                                 record type "11", derivation code
//   4-19 / 4-7               16 / 4     source point id, right-aligned, not cut
//   20-35 / 8-11             16 / 4     target point id, likewise
//   36-51 / 12-21            16 / 10    azimuth, angle unit
//   52-67 / 22-31            16 / 10    horizontal distance, distance unit
//   68-83 / 32-41            16 / 10    vertical distance, distance unit
//   84-99 / 42-57            16         feature code, left-aligned, not cut
//
// A full line is 100 columns long in the long layout and 58 in the short. Each point id is
// kept twice (the working id of category 8 and the id as recorded, which the line is
// written from). The record view is not part of the line.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecReducedMeas level.
struct RecReducedMeasProp {
    enum : uint16_t {
        SourceReducedId,    // "Source Point ID", label "Reduced Point", STRING, category 8
        TargetReducedId,    // "Target Point ID", label "Reduced Point", STRING, category 8
        Azimuth,            // "Azimuth", AZIMUTH, radians
        HorizontalDistance, // "Horizontal Distance", HDIST, metres
        VerticalDistance,   // "Vertical Distance", VDIST, metres
        FeatureCode,        // "FeatCode", STRING
        RecordView,         // "Record View", RecViewRED: 0 "RED", 1 "POS"
        SourcePointId,      // "Source Point ID", label "Src Pt ID", STRING: as recorded
        TargetPointId,      // "Target Point ID", label "Trgt Pt ID", STRING: as recorded
        Count
    };
};

class VRecReducedMeas : public VRecBase {};
