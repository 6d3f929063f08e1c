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

#include "records/recordlevel.h"

// The members in stored order (the collection height only where the record has it); the
// level's data block.
template <bool WithCollectionHeight>
struct LatLongPointData : RecordClass::PlainMembers {
    VString* pointId;        // working id (category 8)
    double latitude;         // radians
    double longitude;        // radians
    double height;           // metres
    double collectionHeight; // metres
    VString* description;
    int32_t quality;          // Quality_Type; -1 the null value
    int32_t method;           // Method_Type; -1 the null value
    VString* originalPointId; // as recorded; the line is written from it

    template <class Visit>
    void Members(Visit&& visit) {
        visit(pointId);
        visit(latitude);
        visit(longitude);
        visit(height);
        if (WithCollectionHeight) visit(collectionHeight);
        visit(description);
        visit(quality);
        visit(method);
        visit(originalPointId);
    }
    void Line(RecordLine::LineFields& fields) {
        using namespace RecordLine;
        // Latitude and longitude: 16 columns in both layouts.
        const NumberForm degrees{NumberKind::Degrees, Columns(16), 4, Fit::Cut};
        fields.PointId(pointId, originalPointId, kIdWidth);
        fields.Number(latitude, degrees);
        fields.Number(longitude, degrees);
        fields.Number(height, kDistance);
        if (WithCollectionHeight) fields.Number(collectionHeight, kDistance);
        fields.LeftText(description, Columns(16));
        // A 0, a blank or any character but a digit 1 to 9 is the null value.
        fields.EnumDigit(quality);
        fields.EnumDigit(method);
        if (VVQXInfo* context = fields.ContextRead()) {
            context->SetQuality(quality);
            context->SetMethod(method);
        }
    }
};

// A concrete record whose own level is one latitude, longitude and height point: the local
// datum station (with the collection height) and the two geodetic position records.
template <class I, uint32_t Id, int32_t Type, bool WithCollectionHeight>
class LatLongRecord final
    : public RecordClass::Record<
          LatLongRecord<I, Id, Type, WithCollectionHeight>,
          RecordClass::Level<RecordClass::RecBaseLevel<I>, LatLongPointData<WithCollectionHeight>, Id>> {
public:
    static constexpr uint32_t kClassId = Id;
    static constexpr int32_t kRecordType = Type;
    static constexpr bool kLive = false;

    // Quality and method start at the null value: a record written before it is read or set
    // then writes 0 in both columns.
    explicit LatLongRecord(bool forLoading) : LatLongRecord::Record(forLoading) {
        this->own_.quality = -1;
        this->own_.method = -1;
    }
};
