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

#include "records/recordlevel.h"
#include "recschema/neebase.h"

// The members of the VNEEBase level, in property order and stored order; its data block.
struct NEEBaseData : RecordClass::PlainMembers {
    VString* reducedPointId; // working id: the editor's renumbering sets it
    double northing;
    double easting;
    double elevation;
    VString* pointId; // as recorded

    template <class Visit>
    void Members(Visit&& visit) {
        visit(reducedPointId);
        visit(northing);
        visit(easting);
        visit(elevation);
        visit(pointId);
    }
    void Line(RecordLine::LineFields& fields) {
        fields.PointId(reducedPointId, pointId, RecordLine::kIdWidth);
        fields.NorthEast(northing, easting, RecordLine::kDistance);
        fields.Number(elevation, RecordLine::kDistance);
    }
};

// The point record base level with the record base, for the classes built on it.
template <class I>
using NEEBaseLevel = RecordClass::Level<RecordClass::RecBaseLevel<I>, NEEBaseData, ClassId::VNEEBase>;

// The column after the point record base's fields.
inline uint32_t NEEBaseLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 68 : 38;
}
