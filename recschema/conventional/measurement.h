// The measurement part shared by the observation records (OBS, OBS MC) and the reduced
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
// The widths are the layout's (4 or 16 for ids, 10 or 16 for numbers), given by the record.
// Reading takes every field at its fixed column; writing appends each field after the
// previous one, so an id longer than its field moves the later columns. The record view is
// not part of the line.
#pragma once

#include "base/recordfields.h"

// The members in property order; this is the level's data block. Stored in this order but
// the record view, which is stored last.
struct MeasurementData {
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
};

// How each of the three numbers is carried in the line.
enum class MeasureUnit { Distance, Angle };
struct MeasureUnits {
    MeasureUnit first, second, third;
};

// The column widths of the ids and the numbers.
struct MeasurementWidths {
    uint32_t pointId;
    uint32_t number;
};

class MeasurementPart {
public:
    MeasurementPart();
    ~MeasurementPart();
    MeasurementPart(const MeasurementPart&) = delete;
    MeasurementPart& operator=(const MeasurementPart&) = delete;

    void Persist(VPersistStream* stream);
    void CopyFrom(const MeasurementPart& source);
    void ReadFields(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                    const MeasureUnits& kinds, MeasurementWidths widths);
    void WriteFields(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                     const MeasureUnits& kinds, MeasurementWidths widths) const;

    MeasurementData data;
};

// The widths of the layout: 16-column ids and numbers in the long one, 4 and 10 otherwise.
inline MeasurementWidths LayoutWidths(const RecordLine::LineUnits& units) {
    return {units.PointIdWidth(), units.NumberWidth()};
}
