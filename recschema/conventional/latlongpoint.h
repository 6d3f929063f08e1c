// The point by latitude, longitude and height that the local datum station (LLHStn) and the
// geodetic position records (WGS84LLH, LocalLLH) hold, with its line form:
//
//   field               columns (long / short)        kind
//   point id            4-19 / 4-7                    point id, right-aligned, not cut
//   latitude            next 16                       decimal degrees whatever the angle unit,
//   longitude           next 16                       four decimals, cut to 16
//   height              next 16 / 10                  distance unit
//   collection height   next 16 / 10 (LLHStn only)    distance unit
//   description         next 16                       left-aligned, not cut
//   quality, method     next 1 each                   value + 1; a blank, 0 or any other
//                                                     character reads as null, which is
//                                                     written as 0
//
// Reading takes every field at its fixed column and stores the quality and the method into
// the line layout context (null included); writing appends each field after the previous
// one, so a longer point id moves the later columns.
#pragma once

#include "base/recordfields.h"
#include "base/recbase.h"
#include "base/schemaclass.h"

// The members in property order (the collection height only where the record has it);
// the level's data block.
struct LatLongPointData {
    VString* pointId;        // working id (category 8)
    double latitude;         // radians
    double longitude;        // radians
    double height;           // metres
    double collectionHeight; // metres
    VString* description;
    int32_t quality;          // Quality_Type; -1 the null value
    int32_t method;           // Method_Type; -1 the null value
    VString* originalPointId; // as recorded; the line is written from it
};

class LatLongPointPart {
public:
    explicit LatLongPointPart(bool withCollectionHeight);
    ~LatLongPointPart();
    LatLongPointPart(const LatLongPointPart&) = delete;
    LatLongPointPart& operator=(const LatLongPointPart&) = delete;

    void Persist(VPersistStream* stream);
    void CopyFrom(const LatLongPointPart& source);
    void ReadFields(const RecordLine::LineReader& line, const RecordLine::LineUnits& units, VVQXInfo* layout);
    void WriteFields(RecordLine::LineWriter& line, const RecordLine::LineUnits& units) const;

    LatLongPointData data;

private:
    bool withCollectionHeight_;
};

// A concrete record whose own level is one latitude, longitude and height point: the local
// datum station (with the collection height) and the two geodetic position records.
template <class Derived, class I, uint32_t Id, int32_t Type, bool WithCollectionHeight>
class CLatLongRecordT : public SchemaClass<Derived, CRecBaseT<I>> {
public:
    explicit CLatLongRecordT(bool forLoading) : point_(WithCollectionHeight) {
        if (!forLoading) this->SetRecordType(Type);
    }

    bool Copy(VObject* source) override {
        Derived* from = this->SameClass(source);
        if (!from) return false;
        this->CopyRecordBase(*from);
        point_.CopyFrom(from->point_);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT<I>::PersistMembers(stream);
        point_.Persist(stream);
    }
    void* LevelData(uint32_t classId) override {
        return classId == Id ? &point_.data : CRecBaseT<I>::LevelData(classId);
    }
    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        CRecBaseT<I>::ReadLine(line, units, layout);
        point_.ReadFields(line, units, layout);
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        CRecBaseT<I>::WriteLine(line, units, layout);
        point_.WriteFields(line, units);
    }

    LatLongPointPart point_;
};
