// The observation records: VRecObservation (OBS, class 0x430A, record type 9), a slope
// distance with a vertical and a horizontal angle from a station to a target, and
// VRecObservationMC (OBS MC, class 0x4343, record type 255), the same measurement after the
// instrument's corrections, with a vertical angle and an azimuth. Both have the same
// property indexes and the same line:
//
//   columns (long / short)   width      content
//   0-3                                 record type "09", derivation code ("MC" for OBS MC)
//   4-19 / 4-7               16 / 4     source point id, right-aligned, not cut
//   20-35 / 8-11             16 / 4     target point id, likewise
//   36-51 / 12-21            16 / 10    slope distance, distance unit
//   52-67 / 22-31            16 / 10    vertical observation or angle, angle unit
//   68-83 / 32-41            16 / 10    horizontal observation or azimuth, angle unit
//   84-99 / 42-57            16         feature code, left-aligned, not cut
//
// Each point id is kept twice: the working id (category 8) that reduction and the point list
// use, and the id as the line gave it, from which the line is written. OBS MC writes "09"
// whatever its record type and does not read columns 0-1; it cuts its three numbers with 16
// columns whenever the layout is not 0 (its point ids with 16 only in the long layout). The
// record view is not part of the line.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecObservation and VRecObservationMC levels.
struct RecObservationProp {
    enum : uint16_t {
        SourceReducedId, // "Source Point ID", label "Reduced Point", STRING, category 8
        TargetReducedId, // "Target Point ID", label "Reduced Point", STRING, category 8
        SlopeDistance,   // "Slope Distance", SDIST, metres
        Vertical,        // OBS "Vertical Observation", OBS MC "Vertical Angle": VANG, radians
        Horizontal,      // OBS "Horizontal Observation" (HANG), OBS MC "Horizontal Azimuth" (AZIMUTH)
        FeatureCode,     // "FeatCode", STRING
        RecordView,      // "Record View", RecViewOBS (OBS) or RecViewMC (OBS MC)
        SourcePointId,   // "Source Point ID", label "Src Pt ID", STRING: as recorded
        TargetPointId,   // "Target Point ID", label "Trgt Pt ID", STRING: as recorded
        Count
    };
};

class VRecObservation : public VRecBase {};
class VRecObservationMC : public VRecBase {};
