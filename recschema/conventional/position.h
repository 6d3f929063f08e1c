// The position level (VRecPosition, class 0x4305): a feature code after the point record
// base's point id and coordinates (recposition.h gives the line).
//
// CRecPositionT<I> is the level for the POS record itself and for the records built on it
// (the GPS and road position records), which read and write its fields first and append
// their own from column 84 (long layout) or 54 (short layout).
#pragma once

#include "base/neebase.h"
#include "recschema/recordtypes.h"
#include "recschema/recposition.h"

// The members of the position level; its data block.
struct PositionData {
    VString* featureCode; // null when none
};

// The feature code: 16 columns in both layouts, left-aligned, not cut.
const uint32_t kPositionFeatureCodeWidth = 16;

template <class I>
class CRecPositionT : public CNEEBaseT<I> {
protected:
    CRecPositionT() : position_{} {}
    ~CRecPositionT() { RecordLine::ReleaseString(&position_.featureCode); }

    void PersistMembers(VPersistStream* stream) override {
        CNEEBaseT<I>::PersistMembers(stream);
        RecordLine::PersistString(stream, &position_.featureCode);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecPosition ? &position_ : CNEEBaseT<I>::LevelData(classId);
    }
    // The feature code is read from its own columns and written after whatever the point
    // record base wrote.
    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        CNEEBaseT<I>::ReadLine(line, units, layout);
        RecordLine::StoreText(&position_.featureCode,
                              line.Field(NEEBaseLineEnd(units), kPositionFeatureCodeWidth));
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        CNEEBaseT<I>::WriteLine(line, units, layout);
        line.LeftAligned(RecordLine::TextOf(position_.featureCode), kPositionFeatureCodeWidth);
    }
    void CopyPosition(const CRecPositionT& source) {
        this->CopyNEEBase(source);
        RecordLine::ShareString(&position_.featureCode, source.position_.featureCode);
    }

    PositionData position_;
};

// The column after the position's fields.
inline uint32_t PositionLineEnd(const RecordLine::LineUnits& units) {
    return NEEBaseLineEnd(units) + kPositionFeatureCodeWidth;
}
