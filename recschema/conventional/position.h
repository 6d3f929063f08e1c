// The position level (VRecPosition, class 0x4305): a feature code after the point record
// base's point id and coordinates (recposition.h gives the line).
//
// PositionLevel<I> is the level for the POS record itself and for the records built on it
// (the GPS and road position records), which list their fields after it, from column 84
// (long layout) or 54 (short layout).
#pragma once

#include "base/neebase.h"
#include "recschema/recordtypes.h"
#include "recschema/recposition.h"

// The feature code: 16 columns in both layouts, left-aligned, not cut.
const uint32_t kPositionFeatureCodeWidth = 16;

// The members of the position level; its data block.
struct PositionData : RecordClass::PlainMembers {
    VString* featureCode; // null when none

    template <class Visit>
    void Members(Visit&& visit) {
        visit(featureCode);
    }
    void Line(RecordLine::LineFields& fields) {
        fields.LeftText(featureCode, RecordLine::Columns(kPositionFeatureCodeWidth));
    }
};

template <class I>
using PositionLevel = RecordClass::Level<NEEBaseLevel<I>, PositionData, ClassId::VRecPosition>;

// The column after the position's fields.
inline uint32_t PositionLineEnd(const RecordLine::LineUnits& units) {
    return NEEBaseLineEnd(units) + kPositionFeatureCodeWidth;
}
