// The station level (VRecStation, class 0x4306): the theodolite height and a description
// after the point record base's point id and coordinates, and the station's computed
// coordinates, which are not part of the line (recstation.h gives the line).
//
// CRecStationT<I> is the level for the STN record itself and for the records built on it
// (the road station), which read and write its fields first and append their own from
// column 100 (long layout) or 64 (short layout).
#pragma once

#include "base/neebase.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

// The members of the station level in property order; its data block and stored order.
struct StationData {
    double theodoliteHeight; // metres
    VString* description;
    int32_t calc; // 4-byte boolean: the station's coordinates are to be computed
    double calcNorthing;
    double calcEasting;
    double calcElevation;
};

// What the station level does, compiled once for every class built on it.
class StationPart {
public:
    StationPart();
    ~StationPart();
    StationPart(const StationPart&) = delete;
    StationPart& operator=(const StationPart&) = delete;

    void Persist(VPersistStream* stream);
    void CopyFrom(const StationPart& source);
    void ReadFields(const RecordLine::LineReader& line, const RecordLine::LineUnits& units);
    void WriteFields(RecordLine::LineWriter& line, const RecordLine::LineUnits& units) const;

    StationData data;
};

template <class I>
class CRecStationT : public CNEEBaseT<I> {
protected:
    CRecStationT() = default;
    ~CRecStationT() = default;

    void PersistMembers(VPersistStream* stream) override {
        CNEEBaseT<I>::PersistMembers(stream);
        station_.Persist(stream);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecStation ? &station_.data : CNEEBaseT<I>::LevelData(classId);
    }
    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        CNEEBaseT<I>::ReadLine(line, units, layout);
        station_.ReadFields(line, units);
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        CNEEBaseT<I>::WriteLine(line, units, layout);
        station_.WriteFields(line, units);
    }
    void CopyStation(const CRecStationT& source) {
        this->CopyNEEBase(source);
        station_.CopyFrom(source.station_);
    }

    StationPart station_;
};

// The column after the station's fields.
inline uint32_t StationLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 100 : 64;
}
