// The reduced measurement level (VRecReducedMeas, class 0x4309): an azimuth, a horizontal
// and a vertical distance from a source point to a target point, with a feature code and a
// record view (recreducedmeas.h gives the line).
//
// CRecReducedMeasT<I> is the level for the RED record itself and for the records built on
// it (the GPS reduced measurement), which read and write its fields first and append their
// own from column 100 (long layout) or 58 (short layout).
#pragma once

#include "base/recbase.h"
#include "conventional/measurement.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

// The azimuth in the angle unit, the two distances in the distance unit.
const MeasureUnits kReducedMeasUnits = {MeasureUnit::Angle, MeasureUnit::Distance, MeasureUnit::Distance};

template <class I>
class CRecReducedMeasT : public CRecBaseT<I> {
protected:
    // The record view of a new record is 0 ("RED").
    CRecReducedMeasT() = default;
    ~CRecReducedMeasT() = default;

    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT<I>::PersistMembers(stream);
        red_.Persist(stream);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecReducedMeas ? &red_.data : CRecBaseT<I>::LevelData(classId);
    }
    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        CRecBaseT<I>::ReadLine(line, units, layout);
        red_.ReadFields(line, units, kReducedMeasUnits, LayoutWidths(units));
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        CRecBaseT<I>::WriteLine(line, units, layout);
        red_.WriteFields(line, units, kReducedMeasUnits, LayoutWidths(units));
    }
    void CopyReducedMeas(const CRecReducedMeasT& source) {
        this->CopyRecordBase(source);
        red_.CopyFrom(source.red_);
    }

    MeasurementPart red_;
};

// The column after the reduced measurement's fields.
inline uint32_t ReducedMeasLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 100 : 58;
}
