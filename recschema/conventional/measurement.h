// The measurement members shared by the observation records (OBS, OBS MC) and the reduced
// measurement (RED): a source and a target point id, each kept twice, three numbers, a
// feature code and a record view, with one line form:
//
//   field              columns                      kind
//   source point id    4, id width                  point id, right-aligned, not cut
//   target point id    after it, id width           likewise
//   three numbers      after them, number width     distance or angle unit, four decimals,
//                                                   cut to the width; blanks when null
//   feature code       after them, 16               left-aligned, not cut
//
// The widths are the layout's (4 or 16 for ids, 10 or 16 for numbers). Reading takes every
// field at its fixed column; writing appends each field after the previous one, so an id
// longer than its field moves the later columns. The record view is not part of the line.
#pragma once

#include "records/linefields.h"
#include "records/members.h"

// The members in property order; this is the level's data block. Stored in this order but
// the record view, which is stored last.
struct MeasurementData : RecordClass::PlainMembers {
    VString* sourceReducedId; // working ids (category 8): renumbering sets them
    VString* targetReducedId;
    // OBS: slope distance, vertical, horizontal; RED: azimuth, horizontal distance,
    // vertical distance. Metres or radians.
    double first;
    double second;
    double third;
    VString* featureCode;
    int32_t recordView;
    VString* sourcePointId; // as recorded; the line is written from them
    VString* targetPointId;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(sourceReducedId);
        visit(targetReducedId);
        visit(first);
        visit(second);
        visit(third);
        visit(featureCode);
        visit(sourcePointId);
        visit(targetPointId);
        visit(recordView);
    }
};

// The units the three numbers are carried in.
struct MeasureKinds {
    RecordLine::NumberKind first, second, third;
};

// The line fields of a measurement, its numbers in the width given.
inline void MeasurementLine(RecordLine::LineFields& fields, MeasurementData& data, const MeasureKinds& kinds,
                            RecordLine::Width numberWidth) {
    using namespace RecordLine;
    fields.PointId(data.sourceReducedId, data.sourcePointId, kIdWidth);
    fields.PointId(data.targetReducedId, data.targetPointId, kIdWidth);
    fields.Number(data.first, {kinds.first, numberWidth, 4, Fit::Cut});
    fields.Number(data.second, {kinds.second, numberWidth, 4, Fit::Cut});
    fields.Number(data.third, {kinds.third, numberWidth, 4, Fit::Cut});
    fields.LeftText(data.featureCode, Columns(16));
}
