// The locate methods that find the sought point as the target of a record of the book: the
// nearest earlier usable record of the method's kinds is reduced from its own station, which
// is located first through the conventional or the GPS order. Each method is a row of one
// table (the record kinds it reads, the point class of its table short-cut, whether GPS points
// take the calibration adjustments and the GPS flag of their entries); LocateVia walks the
// book for all of them. The record found is reduced in a set-up of its own, from the station
// its own locate answered, so nothing of it reaches the caller but the point.
#include "creducer.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/recordtypes.h"

using namespace reducer;

namespace {

// Which records of a kind a method takes, by the point class of the record's view.
enum class ViewRule : uint8_t {
    AnyClass,
    Class7,
    Class2Or6,
    Class6,
    WhenCalibrated, // any class, only in a calibrated book
};

struct KindRule {
    uint32_t type; // 0 ends the list
    ViewRule rule;
};

constexpr uint32_t kObs = RecordType::RecObservation, kObsMC = RecordType::RecObservationMC,
                   kRed = RecordType::RecReducedMeas, kGObs = RecordType::RecGPSObs,
                   kGRed = RecordType::RecGPSRedMeas, kStation = RecordType::RecStation,
                   kRoadStation = RecordType::RecRoadStation;

bool IsGps(uint32_t type) {
    return type == kGObs || type == kGRed;
}

bool Takes(ViewRule rule, int32_t pointClass, bool calibrated) {
    switch (rule) {
    case ViewRule::AnyClass:
        return true;
    case ViewRule::Class7:
        return pointClass == kStationClass;
    case ViewRule::Class2Or6:
        return pointClass == kGpsPositionClass || pointClass == kCalibratedGpsClass;
    case ViewRule::Class6:
        return pointClass == kCalibratedGpsClass;
    case ViewRule::WhenCalibrated:
        return calibrated;
    }
    return false;
}

} // namespace

struct CReducer::ViaMethod {
    bool pass2Only;
    int32_t shortCutClass; // -1: none
    KindRule kinds[8];
    bool adjustGps;  // GPS points take the curvature and calibration adjustments
    int32_t gpsFlag; // of entries made from GPS records
    bool anyKind;    // the short-cuts and station records of LocateViaAnyPass2
    bool modePaths;  // grid and geodetic modes reduce the record through the project's sequence
};

Located CReducer::LocateViaObs(Solve& solve, VString* sought) {
    static const ViaMethod m = {false, kObservationClass, {{kObs, ViewRule::AnyClass}}, false, 0, false,
                                true};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaObsPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true, -1, {{kObs, ViewRule::Class7}}, false, 0, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaObsMC(Solve& solve, VString* sought) {
    static const ViaMethod m = {false, kMeasuredCorrectedClass, {{kObsMC, ViewRule::AnyClass}}, false, 0,
                                false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaObsMCPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true, -1, {{kObsMC, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaRedMeas(Solve& solve, VString* sought) {
    static const ViaMethod m = {false, kReducedClass, {{kRed, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaRedMeasPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true, -1, {{kRed, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaGpsObs(Solve& solve, VString* sought) {
    static const ViaMethod m = {false, kGpsVectorClass, {{kGObs, ViewRule::AnyClass}}, false, 1, false, true};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaGpsObsPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true, -1, {{kGObs, ViewRule::Class2Or6}}, false, 1, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaGpsRedMeas(Solve& solve, VString* sought) {
    static const ViaMethod m = {false, kGpsReducedClass, {{kGRed, ViewRule::AnyClass}}, false, 1, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaGpsRedMeasPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true, -1, {{kGRed, ViewRule::Class2Or6}}, false, 1, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaObsOrGpsObsPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {
        true, kObservationClass, {{kObs, ViewRule::AnyClass}, {kGObs, ViewRule::WhenCalibrated}}, true, 0,
        false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaRedMeasOrGpsRedMeasPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {
        true, kReducedClass, {{kRed, ViewRule::AnyClass}, {kGRed, ViewRule::WhenCalibrated}}, true, 0, false};
    return LocateVia(solve, sought, m);
}

Located CReducer::LocateViaAnyPass2(Solve& solve, VString* sought) {
    static const ViaMethod m = {true,
                                -1,
                                {{kStation, ViewRule::AnyClass},
                                 {kRoadStation, ViewRule::AnyClass},
                                 {kObs, ViewRule::Class7},
                                 {kObsMC, ViewRule::Class7},
                                 {kRed, ViewRule::Class7},
                                 {kGObs, ViewRule::Class6},
                                 {kGRed, ViewRule::Class6}},
                                true,
                                0,
                                true};
    return LocateVia(solve, sought, m);
}

// Positions of class 7 (a station) and 6 (a calibrated GPS point), whatever their record.
Located CReducer::LocateAnyShortCut(VString* sought) const {
    const int32_t found = FindPoint(sought);
    if (found < 0) return NotLocated();
    const PointEntry& entry = Points().At(found);
    const NEE position = {entry.position[0], entry.position[1], entry.position[2]};
    if (entry.pointClass == kStationClass) return LocatedAt(position, entry.height);
    if (entry.pointClass != kCalibratedGpsClass) return NotLocated();
    return LocatedAt(entry.gpsFlag ? ApplyGpsAdjustments(position) : position, 0, entry.height);
}

// An entry of the method's class made from a record before the one being reduced.
Located CReducer::ShortCut(const Solve& solve, VString* sought, int32_t pointClass) const {
    const int32_t found = FindPoint(sought);
    if (found < 0 || pointClass < 0) return NotLocated();
    const PointEntry& entry = Points().At(found);
    if (entry.pointClass != pointClass || entry.recordNumber >= solve.recordNumber) return NotLocated();
    Located located = LocatedAt({entry.position[0], entry.position[1], entry.position[2]});
    located.gpsPending = entry.gpsFlag != 0;
    return located;
}

Located CReducer::LocateVia(Solve& solve, VString* sought, const ViaMethod& method) {
    if (method.modePaths && GeodeticMode()) return LocateViaGeodetic(solve, sought, method);
    if (method.pass2Only && solve.pass != 1) return NotLocated();
    if (!EnterDepth(solve)) return NotLocated();
    Located located =
        method.anyKind ? LocateAnyShortCut(sought) : ShortCut(solve, sought, method.shortCutClass);
    for (int32_t n = solve.place - 1; n >= 1 && !located.found; --n) {
        const RawRecord& record = records_->At(n);
        const KindRule* rule = method.kinds;
        while (rule->type && rule->type != record.type)
            ++rule;
        if (!rule->type) continue;
        if (record.type == kStation || record.type == kRoadStation) {
            if (!SameText(record.As<PointRecord>()->pointId.Get(), sought)) continue;
            located = StationFromRecord(solve, record, sought);
            break;
        }
        const ObservationRecord& observation = *record.As<ObservationRecord>();
        if (observation.derivedByInstrument || !SameText(observation.targetId.Get(), sought)) continue;
        if (!Takes(rule->rule, PointClassOfView(observation.commonView), settings_.calibrated)) continue;
        // The next older record may serve.
        if (!observation.usable || !DistanceUsable(record)) continue;
        located = ReduceFound(solve, record, method);
        break;
    }
    --solve.depth;
    return located;
}

// Geodetic mode: the LLH table's short-cut (class 1 for observations, 0 for vectors), then the
// nearest earlier record of the kind, its station a local datum station of the LLH table or
// located by the same method, the target reduced on the ellipsoid into the LLH table.
Located CReducer::LocateViaGeodetic(Solve& solve, VString* sought, const ViaMethod& method) {
    if (!EnterDepth(solve)) return NotLocated();
    const uint32_t kind = method.kinds[0].type;
    const int32_t llhClass = kind == kObs ? kLLHObservationClass : kLLHVectorClass;
    const int32_t found = FindLLH(sought);
    Located located = NotLocated();
    if (found >= 0 && LLHs().At(found).pointClass == llhClass &&
        LLHs().At(found).recordNumber < solve.recordNumber)
        located = StationOfLLHEntry(LLHs().At(found));
    for (int32_t n = solve.place - 1; n >= 1 && !located.found; --n) {
        const RawRecord& record = records_->At(n);
        if (record.type != kind) continue;
        const ObservationRecord& observation = *record.As<ObservationRecord>();
        if (!SameText(observation.targetId.Get(), sought) || !observation.usable || !DistanceUsable(record))
            continue;
        Located station = TakeGpsStationFromLLH(observation.sourceId.Get());
        if (!station.found) station = LocateViaGeodetic(solve, observation.sourceId.Get(), method);
        if (!station.found) break;
        SequencePoint target;
        if (kind == kObs) {
            const StationSetUp setUp = SetUpOn(station, OrientationAt(solve, record.recordNumber),
                                               TargetHeightAt(record.recordNumber));
            target = ConventionalToLLH(observation, setUp);
        } else {
            target = GpsToLLH({observation.slopeDistance, observation.zenithAngle, observation.azimuth,
                               station.antennaHeight, observation.targetAntennaHeight},
                              station.llh);
        }
        if (!target.converted) break;
        if (FindLLH(observation.targetId.Get()) < 0) {
            const PointValues values = {observation.recordedId.Get(),
                                        record.recordNumber,
                                        station.instrumentHeight,
                                        observation.targetId.Get(),
                                        {target.llh[0], target.llh[1], target.llh[2]},
                                        observation.featureCode.Get(),
                                        llhClass,
                                        0};
            if (!AddLLH(values)) break;
        }
        located = LocatedAtLLH(target.llh, 0);
        break;
    }
    --solve.depth;
    return located;
}

// The record aims at the sought point and has its values: locate its station, reduce the record
// from it in its own set-up, enter the point when the table has none, and answer the point.
Located CReducer::ReduceFound(Solve& solve, const RawRecord& record, const ViaMethod& method) {
    const ObservationRecord& observation = *record.As<ObservationRecord>();
    const bool gps = IsGps(record.type);
    const Located station = gps ? GpsOrder(solve, observation.sourceId.Get())
                                : ConventionalOrder(solve, observation.sourceId.Get());
    if (!station.found) return NotLocated();
    StationSetUp setUp = SetUpOn(station);
    if (record.type == kObs) {
        setUp.orientation = OrientationAt(solve, record.recordNumber);
        setUp.targetHeight = TargetHeightAt(record.recordNumber);
    }
    RecordTarget target = TargetOf(record, setUp);
    if (target.gpsPending && method.adjustGps) {
        target.position = ApplyGpsAdjustments(target.position);
        target.gpsPending = false;
    }
    const int32_t gpsFlag = target.gpsPending ? method.gpsFlag : 0;
    if (FindPoint(observation.targetId.Get()) < 0) {
        const NEE& p = target.position;
        const PointValues values = {observation.recordedId.Get(),
                                    record.recordNumber,
                                    gps ? setUp.antennaHeight : setUp.instrumentHeight,
                                    observation.targetId.Get(),
                                    {p.north, p.east, p.elevation},
                                    observation.featureCode.Get(),
                                    PointClassOfView(observation.commonView),
                                    gpsFlag};
        if (!AddPoint(values)) return NotLocated();
        if (gpsFlag) gpsPointsAdded_ = true;
    }
    Located located = LocatedAt(target.position);
    located.gpsPending = target.gpsPending;
    return located;
}
