// The reduced measurement level (VRecReducedMeas, class 0x4309): an azimuth, a horizontal
// and a vertical distance from a source point to a target point, with a feature code and a
// record view (recreducedmeas.h gives the line).
//
// ReducedMeasLevel<I> is the level for the RED record itself and for the records built on
// it (the GPS reduced measurement), which list their fields after it, from column 100 (long
// layout) or 58 (short layout).
#pragma once

#include "conventional/measurement.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

// The azimuth in the angle unit, the two distances in the distance unit.
struct ReducedMeasData : MeasurementData {
    void Line(RecordLine::LineFields& fields) {
        using RecordLine::NumberKind;
        MeasurementLine(fields, *this, {NumberKind::Angle, NumberKind::Distance, NumberKind::Distance},
                        RecordLine::kNumberWidth);
    }
};

template <class I>
using ReducedMeasLevel =
    RecordClass::Level<RecordClass::RecBaseLevel<I>, ReducedMeasData, ClassId::VRecReducedMeas>;

// The column after the reduced measurement's fields.
inline uint32_t ReducedMeasLineEnd(const RecordLine::LineUnits& units) {
    return units.IsLong() ? 100 : 58;
}
