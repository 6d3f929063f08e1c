// The third raw-data pass: every observation record of the book, from the last to the first,
// reduced from its located station into the Point table, where no better point is there yet
// (a point is replaced only by a record of a higher class). In geodetic mode observations and
// vectors are reduced on the ellipsoid into the LLH table instead. Each record is one Solve,
// begun at depth 0.
#include "creducer.h"

#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "recschema/recordtypes.h"

using namespace reducer;

uint32_t CReducer::ChainFailed(const ObservationRecord& record) {
    ShowText(TextOfId(ReducerString::kNoSourcePoint) + " " + TrimmedText(record.sourceId.Get()) + " " +
             TextOfId(ReducerString::kForTargetPoint) + " " + TrimmedText(record.targetId.Get()) + ".");
    return kReduceFailed;
}

// The entry a record gives its target: its ids, the target, its feature code and the class of
// its view.
bool CReducer::EnterTarget(const RawRecord& record, const PointKey& key, const NEE& target, double height,
                           int32_t gpsFlag) {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    const PointValues values = {o.recordedId.Get(),
                                record.recordNumber,
                                height,
                                o.targetId.Get(),
                                {target.north, target.east, target.elevation},
                                o.featureCode.Get(),
                                PointClassOfView(o.commonView),
                                gpsFlag};
    return PutPoint(key, values);
}

uint32_t CReducer::RefusedObservation(const RawRecord& record) {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    ShowText(TextOfId(ReducerString::kRefusedRecord) + " " + std::to_string(record.recordNumber) + " " +
             TextOfId(ReducerString::kRefusedToPoint) + " " + TrimmedText(o.targetId.Get()) + " " +
             TextOfId(ReducerString::kRefusedDistance));
    return kReduceDone;
}

// The project's sequence, which a grid or geodetic reduction needs; when it cannot be had the run
// stops here, naming the file and the sequence.
bool CReducer::SequenceAtHand() {
    if (ProjectSequence()) return true;
    ShowText(TextOfId(ReducerString::kNoSequence) + " " + SequenceName() + " " +
             TextOfId(ReducerString::kFromSequenceFile) + " " + SequenceFile() + ".");
    return false;
}

// Geodetic mode: a vector's target only when the LLH table has none; an observation's replaces
// only a vector's (class 0). The station is a local datum station or located by the method.
uint32_t CReducer::GeodeticPass3Record(const RawRecord& record, Solve& solve) {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    const bool gps = record.type == RecordType::RecGPSObs;
    const int32_t llhClass = gps ? kLLHVectorClass : kLLHObservationClass;
    const int32_t found = FindLLH(o.targetId.Get());
    if (found >= 0 && (gps || LLHs().At(found).pointClass != kLLHVectorClass)) return kReduceDone;
    if (!SequenceAtHand()) return kReduceFailed;
    Located station = TakeGpsStationFromLLH(o.sourceId.Get());
    if (!station.found)
        station = gps ? LocateViaGpsObs(solve, o.sourceId.Get()) : LocateViaObs(solve, o.sourceId.Get());
    if (!station.found) return ChainFailed(o);
    const SequencePoint target =
        gps ? GpsToLLH(
                  {o.slopeDistance, o.zenithAngle, o.azimuth, station.antennaHeight, o.targetAntennaHeight},
                  station.llh)
            : ConventionalToLLH(o, SetUpOn(station, OrientationAt(solve, record.recordNumber),
                                           TargetHeightAt(record.recordNumber)));
    if (!target.converted) return kReduceFailed;
    const PointValues values = {o.recordedId.Get(),
                                record.recordNumber,
                                station.instrumentHeight,
                                o.targetId.Get(),
                                {target.llh[0], target.llh[1], target.llh[2]},
                                o.featureCode.Get(),
                                llhClass,
                                0};
    const int32_t entry = FindLLH(o.targetId.Get());
    return (entry < 0 ? AddLLH(values) : UpdateLLH(entry, values)) ? kReduceDone : kReduceFailed;
}

uint32_t CReducer::Pass3Record(const RawRecord& record, int32_t place) {
    // Every record that locates a target from a station.
    if (!record.As<ObservationRecord>()) return kReduceDone;
    const ObservationRecord& o = *record.As<ObservationRecord>();
    if (o.derivedByInstrument || !o.usable) return kReduceDone;
    CheckedRecord checked;
    if (!DistanceUsable(record, &checked.reading)) return RefusedObservation(record);
    Solve solve = {2, record.recordNumber, place};
    if (GeodeticMode() && (record.type == RecordType::RecObservation || record.type == RecordType::RecGPSObs))
        return GeodeticPass3Record(record, solve);
    // Rule A: only a better class replaces a point.
    checked.target = KeyOf(o.targetId.Get());
    const int32_t found = FindPoint(checked.target);
    if (found >= 0 && Points().At(found).pointClass >= PointClassOfView(o.commonView)) return kReduceDone;
    // Grid mode reduces through the project's sequence.
    if (GridMode() && record.type != RecordType::RecGPSRedMeas && !SequenceAtHand()) return kReduceFailed;
    return ReduceFromStation(record, solve, checked);
}

// The record's station located by the conventional or the GPS order, the record reduced in its
// set-up and its target entered.
uint32_t CReducer::ReduceFromStation(const RawRecord& record, Solve& solve, const CheckedRecord& checked) {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    const bool gps = record.type == RecordType::RecGPSObs || record.type == RecordType::RecGPSRedMeas;
    const Located station =
        gps ? GpsOrder(solve, o.sourceId.Get()) : ConventionalOrder(solve, o.sourceId.Get());
    if (!station.found) return ChainFailed(o);
    StationSetUp setUp = SetUpOn(station);
    if (record.type == RecordType::RecObservation) {
        setUp.orientation = OrientationAt(solve, record.recordNumber);
        setUp.targetHeight = TargetHeightAt(record.recordNumber);
    }
    const RecordTarget target = TargetOf(record, setUp, checked.reading ? &*checked.reading : nullptr);
    if (target.gpsPending) gpsPointsAdded_ = true;
    return EnterTarget(record, checked.target, target.position,
                       gps ? setUp.antennaHeight : setUp.instrumentHeight, target.gpsPending ? 1 : 0)
               ? kReduceDone
               : kReduceFailed;
}

uint32_t CReducer::ReadRawDataPass3() {
    return WalkRawData(ReducerString::kPass3,
                       [this](const RawRecord& record, int32_t place) { return Pass3Record(record, place); });
}
