// The station level (VRecStation, class 0x4306): the theodolite height and a description
// after the point record base's point id and coordinates, and the station's computed
// coordinates, which are not part of the line (recstation.h gives the line).
//
// StationLevel<I> is the level for the STN record itself and for the records built on it
// (the road station), which list their fields after it, from column 100 (long layout) or 64
// (short layout).
#pragma once

#include "base/neebase.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

// The members of the station level in property order; its data block and stored order.
struct StationData : RecordClass::PlainMembers {
    double theodoliteHeight; // metres
    VString* description;
    int32_t calc; // 4-byte boolean: the station's coordinates are to be computed
    double calcNorthing;
    double calcEasting;
    double calcElevation;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(theodoliteHeight);
        visit(description);
        visit(calc);
        visit(calcNorthing);
        visit(calcEasting);
        visit(calcElevation);
    }
    // The height with three decimals, never cut; the description in 16 columns.
    void Line(RecordLine::LineFields& fields) {
        using namespace RecordLine;
        fields.Number(theodoliteHeight, {NumberKind::Distance, kNumberWidth, 3, Fit::Whole});
        fields.LeftText(description, Columns(16));
    }
};

template <class I>
using StationLevel = RecordClass::Level<NEEBaseLevel<I>, StationData, ClassId::VRecStation>;

// The column after the station's fields.
inline uint32_t StationLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 100 : 64;
}
