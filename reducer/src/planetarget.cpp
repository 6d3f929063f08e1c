// A record's target from its set-up in the project's mode: each kind through its steps
// (reduction.h) to the target laid off from the station in the plane, or through the project's
// sequence in grid mode (gridreduction.cpp); and the GPS adjustments of the book.
#include "creducer.h"

#include "objserver/classids.h"
#include "recschema/project.h"
#include "recschema/recordtypes.h"

NEE CReducer::PlaneTarget(const RawRecord& record, const StationSetUp& setUp,
                          const InstrumentReading* reading) const {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    const NEE& station = setUp.station;
    switch (record.type) {
    case RecordType::RecObservation: {
        const ReducedObservation r =
            reading ? ReduceObservation(*reading, setUp, settings_, constants_.instrument)
                    : ReduceObservation(o, setUp, settings_, constants_.instrument);
        const Distances d = ReduceDistances(r.slopeDistance, r.zenithAngle, station.elevation, settings_,
                                            settings_.curvatureRefractionCorrection);
        return ComputeTarget(station, d.horizontal, r.azimuth, d.vertical);
    }
    case RecordType::RecObservationMC: {
        // Measured and corrected: the azimuth and zenith as recorded, mark to mark.
        const Distances d = ReduceDistances(o.slopeDistance, o.zenithAngle, station.elevation, settings_);
        return ComputeTarget(station, d.horizontal, o.azimuth, d.vertical);
    }
    case RecordType::RecGPSObs: {
        const GpsVector v =
            ReduceGpsObservation(o.slopeDistance, o.zenithAngle, setUp.antennaHeight, o.targetAntennaHeight);
        return ComputeTarget(station, v.horizontalDistance, o.azimuth, v.verticalDistance);
    }
    default: // reduced measurements carry their distances and azimuth
        return ComputeTarget(station, o.horizontalDistance, o.azimuth, o.verticalDistance);
    }
}

CReducer::RecordTarget CReducer::TargetOf(const RawRecord& record, const StationSetUp& setUp,
                                          const InstrumentReading* reading) {
    const bool gps = record.type == RecordType::RecGPSObs || record.type == RecordType::RecGPSRedMeas;
    if (GridMode() && record.type != RecordType::RecGPSRedMeas) {
        if (record.type != RecordType::RecGPSObs) return {GridObservationTarget(record, setUp).grid, false};
        // The GPS adjustments are applied there.
        const ObservationRecord& o = *record.As<ObservationRecord>();
        return {GridGpsTarget(
                    {o.slopeDistance, o.zenithAngle, o.azimuth, setUp.antennaHeight, o.targetAntennaHeight},
                    setUp.station)
                    .grid,
                false};
    }
    return {PlaneTarget(record, setUp, reading), gps};
}

NEE CReducer::ApplyGpsAdjustments(const NEE& target) const {
    return ::ApplyGpsAdjustments(target, settings_, constants_.calibration, ProjectFlag(ProjectProp::XFM));
}
