// The point record base level (VNEEBase, class 0x431F): one point id kept twice (the working
// id of category 8 and the id as recorded) and its northing, easting and elevation in metres.
//
// Its line part, after the record type and derivation code:
//
//   field              short layout   long layout    kind
//   point id           4-7   (4)      4-19  (16)     point id, right-aligned
//   first coordinate   8-17  (10)     20-35 (16)     number, distance unit
//   second coordinate  18-27 (10)     36-51 (16)     number, distance unit
//   elevation          28-37 (10)     52-67 (16)     number, distance unit
//
// The first coordinate is the northing when the layout's coordinate order is 0, the easting
// otherwise. Reading stores the id read into both ids; writing writes the recorded id (an
// id longer than its field moves the later columns). Derived records (position, station,
// GPS station) append their fields from column 38 (short) or 68 (long).
#pragma once

#include "base/recbase.h"
#include "recschema/neebase.h"

// The members of the VNEEBase level, in property order; this is its data block.
struct NEEBaseData {
    VString* reducedPointId; // working id: the editor's renumbering sets it
    double northing;
    double easting;
    double elevation;
    VString* pointId; // as recorded
};

// What the point record base level does, compiled once for every class built on it.
class NEEBasePart {
public:
    NEEBasePart();
    ~NEEBasePart();
    NEEBasePart(const NEEBasePart&) = delete;
    NEEBasePart& operator=(const NEEBasePart&) = delete;

    void Persist(VPersistStream* stream);
    void CopyFrom(const NEEBasePart& source);
    void ReadFields(const RecordLine::LineReader& line, const RecordLine::LineUnits& units);
    void WriteFields(RecordLine::LineWriter& line, const RecordLine::LineUnits& units) const;

    NEEBaseData data;
};

// The column after the point record base's fields.
inline uint32_t NEEBaseLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 68 : 38;
}

template <class I>
class CNEEBaseT : public CRecBaseT<I> {
protected:
    CNEEBaseT() = default;
    ~CNEEBaseT() = default;

    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT<I>::PersistMembers(stream);
        nee_.Persist(stream);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VNEEBase ? &nee_.data : CRecBaseT<I>::LevelData(classId);
    }
    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        CRecBaseT<I>::ReadLine(line, units, layout);
        nee_.ReadFields(line, units);
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        CRecBaseT<I>::WriteLine(line, units, layout);
        nee_.WriteFields(line, units);
    }
    void CopyNEEBase(const CNEEBaseT& source) {
        this->CopyRecordBase(source);
        nee_.CopyFrom(source.nee_);
    }

    NEEBasePart nee_;
};
