// VRecSetObservations (SET, class 0x4307, record type 12): a set of observations taken from
// one station: how many, the set's number and the set's options.
//
//   columns (long / short)   width      content
//   0-3                                 record type "12", derivation code
//   4-19 / 4-7               16 / 4     station point id, right-aligned, not cut
//   20-22 / 8-10             3          observations count, zero-padded
//   23-25                    3          set number, zero-padded             long layout only
//   26, 27, 28               1 each     bad marker, return sight,           long layout only
//                                       observation order (value + 1)
//
// Reading a long line also stores the three options into the line layout context; a short
// line neither reads nor writes the set number and the options.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecSetObservations level.
struct RecSetObservationsProp {
    enum : uint16_t {
        SourcePointId,     // "Source Point ID", STRING
        ObservationsCount, // "Observations Count", INT
        SetNumber,         // "Set Number", INT
        BadMarker,         // "Bad Marker", BadMark_Type
        ReturnSight,       // "Return Sight", Use_Type
        ObservationOrder,  // "Observation Order", ObsOrder_Type
        Count
    };
};

class VRecSetObservations : public VRecBase {};
