// The plane reduction of an observation record from its set-up: each kind through its steps
// (reduction.h) to the target laid off from the station; and the GPS adjustments of the book.
#include "creducer.h"

#include "objserver/classids.h"
#include "recschema/project.h"
#include "recschema/recordtypes.h"

NEE CReducer::PlaneTarget(const RawRecord& record, const StationSetUp& setUp) const {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    const NEE& station = setUp.station;
    switch (record.type) {
    case RecordType::RecObservation: {
        const ReducedObservation r = ReduceObservation(o, setUp, settings_, constants_.instrument);
        const Distances d = ReduceDistances(r.slopeDistance, r.zenithAngle, station.elevation, settings_);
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

NEE CReducer::ApplyGpsAdjustments(const NEE& target) const {
    return ::ApplyGpsAdjustments(target, settings_, constants_.calibration, ProjectFlag(ProjectProp::XFM));
}
