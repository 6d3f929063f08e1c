// The locate methods that find the sought point as the target of a record of the book: the
// nearest earlier usable record of the method's kinds is reduced from its own station, which
// is located first through the conventional or the GPS order. Each method is a row of one
// table (the record kinds it reads, the point class of its table short-cut, whether GPS points
// take the calibration adjustments and the GPS flag of their entries); LocateVia walks the
// book for all of them.
#include "creducer.h"
#include "solverstate.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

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

// The record's target point id: the id a locate matches against the sought one.
VString* TargetIdOf(VRtti* record, uint32_t type) {
    switch (type) {
    case kObs:
        return ReadString(record, ClassId::VRecObservation, RecObservationProp::TargetReducedId);
    case kObsMC:
        return ReadString(record, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId);
    case kRed:
    case kGRed:
        return ReadString(record, ClassId::VRecReducedMeas, RecReducedMeasProp::TargetReducedId);
    case kGObs:
        return ReadString(record, ClassId::VRecGPSObs, RecGPSObsProp::ReducedTargetId);
    default:
        return nullptr;
    }
}

bool AimsAt(VRtti* record, uint32_t type, VString* sought) {
    VString* target = TargetIdOf(record, type);
    bool same = SameText(target, sought);
    if (target) target->Release();
    return same;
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

bool CReducer::LocateViaObs() {
    static const ViaMethod m = {false, 3, {{kObs, ViewRule::AnyClass}}, false, 0, false, true};
    return LocateVia(m);
}

bool CReducer::LocateViaObsPass2() {
    static const ViaMethod m = {true, -1, {{kObs, ViewRule::Class7}}, false, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaObsMC() {
    static const ViaMethod m = {false, 4, {{kObsMC, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaObsMCPass2() {
    static const ViaMethod m = {true, -1, {{kObsMC, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaRedMeas() {
    static const ViaMethod m = {false, 5, {{kRed, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaRedMeasPass2() {
    static const ViaMethod m = {true, -1, {{kRed, ViewRule::AnyClass}}, false, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaGpsObs() {
    static const ViaMethod m = {false, 0, {{kGObs, ViewRule::AnyClass}}, false, 1, false, true};
    return LocateVia(m);
}

bool CReducer::LocateViaGpsObsPass2() {
    static const ViaMethod m = {true, -1, {{kGObs, ViewRule::Class2Or6}}, false, 1, false};
    return LocateVia(m);
}

bool CReducer::LocateViaGpsRedMeas() {
    static const ViaMethod m = {false, 1, {{kGRed, ViewRule::AnyClass}}, false, 1, false};
    return LocateVia(m);
}

bool CReducer::LocateViaGpsRedMeasPass2() {
    static const ViaMethod m = {true, -1, {{kGRed, ViewRule::Class2Or6}}, false, 1, false};
    return LocateVia(m);
}

bool CReducer::LocateViaObsOrGpsObsPass2() {
    static const ViaMethod m = {true, 3, {{kObs, ViewRule::AnyClass}, {kGObs, ViewRule::WhenCalibrated}},
                                true, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaRedMeasOrGpsRedMeasPass2() {
    static const ViaMethod m = {true, 5, {{kRed, ViewRule::AnyClass}, {kGRed, ViewRule::WhenCalibrated}},
                                true, 0, false};
    return LocateVia(m);
}

bool CReducer::LocateViaAnyPass2() {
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
    return LocateVia(m);
}

// Positions of class 7 (a station) and 6 (a calibrated GPS point), whatever their record.
bool CReducer::LocateAnyShortCut(int32_t found) {
    const PointEntry& entry = Points().At(found);
    if (entry.pointClass == 7) {
        values_.station = {entry.position[0], entry.position[1], entry.position[2]};
        values_.instrumentHeight = entry.height;
        return true;
    }
    if (entry.pointClass != 6) return false;
    values_.target = {entry.position[0], entry.position[1], entry.position[2]};
    const double height = entry.height;
    if (entry.gpsFlag) ApplyGpsAdjustments();
    values_.station = values_.target;
    values_.recordedStationAntennaHeight = height;
    return true;
}

// An entry of the method's class made from a record before the one being reduced.
bool CReducer::ShortCut(int32_t pointClass, int32_t& found) {
    found = FindPoint(soughtPointId_);
    if (found < 0 || pointClass < 0) return false;
    const PointEntry& entry = Points().At(found);
    if (entry.pointClass != pointClass || entry.recordNumber >= values_.currentRecordNumber) return false;
    values_.station = {entry.position[0], entry.position[1], entry.position[2]};
    return true;
}

bool CReducer::LocateVia(const ViaMethod& method) {
    if (method.modePaths && GeodeticMode()) return LocateViaGeodetic(method);
    if (method.pass2Only && values_.passNumber != 1) return false;
    if (!EnterDepth()) return false;
    int32_t found = -1;
    if (method.anyKind ? (found = FindPoint(soughtPointId_)) >= 0 && LocateAnyShortCut(found)
                       : ShortCut(method.shortCutClass, found)) {
        LeaveDepth();
        return true;
    }
    RawPosition keep(*rawList_);
    for (VRtti* record = keep.Earlier(); record; record = keep.Earlier()) {
        const uint32_t type = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType);
        const KindRule* rule = method.kinds;
        while (rule->type && rule->type != type)
            ++rule;
        if (!rule->type) continue;
        if (type == kStation || type == kRoadStation) {
            VString* id = ReadString(record, ClassId::VNEEBase, NEEBaseProp::ReducedPointId);
            const bool sought = SameText(id, soughtPointId_);
            if (id) id->Release();
            if (!sought) continue;
            const bool located = StationFromRecord(record);
            LeaveDepth();
            return located;
        }
        if (type == kRed && HasDerivationCode(record, "IN")) continue;
        if (!AimsAt(record, type, soughtPointId_)) continue;
        const int32_t pointClass = PointClassOfView(type == kObsMC ? 1 : CommonRecordView(record));
        const bool taken = rule->rule == ViewRule::AnyClass ||
                           (rule->rule == ViewRule::Class7 && pointClass == 7) ||
                           (rule->rule == ViewRule::Class2Or6 && (pointClass == 2 || pointClass == 6)) ||
                           (rule->rule == ViewRule::Class6 && pointClass == 6) ||
                           (rule->rule == ViewRule::WhenCalibrated && values_.calibrated);
        if (!taken) continue;
        CallerState caller(*this);
        if (!ReadObservationFields(record, type)) {
            caller.Restore(); // unusable: the next older record may serve
            continue;
        }
        const bool located = ReduceFound(record, type, method, caller);
        LeaveDepth();
        return located;
    }
    LeaveDepth();
    return false;
}

// Geodetic mode: the LLH table's short-cut (class 1 for observations, 0 for vectors), then the
// nearest earlier record of the kind, its station a local datum station of the LLH table or
// located by the same method, the target reduced on the ellipsoid into the LLH table.
bool CReducer::LocateViaGeodetic(const ViaMethod& method) {
    if (!EnterDepth()) return false;
    const uint32_t kind = method.kinds[0].type;
    const int32_t llhClass = kind == kObs ? 1 : 0;
    const int32_t found = FindLLH(soughtPointId_);
    if (found >= 0 && LLHs().At(found).pointClass == llhClass &&
        LLHs().At(found).recordNumber < values_.currentRecordNumber) {
        StationFromLLHEntry(LLHs().At(found));
        LeaveDepth();
        return true;
    }
    RawPosition keep(*rawList_);
    for (VRtti* record = keep.Earlier(); record; record = keep.Earlier()) {
        if (ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType) != kind ||
            !AimsAt(record, kind, soughtPointId_))
            continue;
        CallerState caller(*this);
        if (!ReadObservationFields(record, kind)) {
            caller.Restore();
            continue;
        }
        const uint32_t recordNumber = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber);
        bool located = TakeGpsStationFromLLH() || LocateViaGeodetic(method);
        if (located) {
            if (kind == kObs) {
                OrientStationAt(recordNumber);
                FindTargetHeightAt(recordNumber);
                located = ConventionalToLLH();
            } else {
                located = GpsToLLH();
            }
        }
        if (located && FindLLH(targetPointId_) < 0) {
            PointValues values = {recordedTargetId_,
                                  recordNumber,
                                  values_.instrumentHeight,
                                  targetPointId_,
                                  {values_.targetLLH[0], values_.targetLLH[1], values_.targetLLH[2]},
                                  featureCode_,
                                  llhClass,
                                  0};
            located = AddLLH(values);
        }
        if (located)
            for (int i = 0; i < 3; ++i)
                values_.stationLLH[i] = values_.targetLLH[i];
        caller.Restore();
        LeaveDepth();
        return located;
    }
    LeaveDepth();
    return false;
}

// The record's ids and values are loaded (the sought id is its station's): locate the
// station, reduce the record from it in its own set-up, enter the point when the table has
// none, and hand the point back as the caller's station.
bool CReducer::ReduceFound(VRtti* record, uint32_t type, const ViaMethod& method, CallerState& caller) {
    const uint32_t recordNumber = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber);
    const bool gps = IsGps(type);
    if (!(gps ? GpsOrder() : ConventionalOrder())) {
        caller.Restore();
        return false;
    }
    const bool grid = method.modePaths && GridMode();
    switch (type) {
    case kObs:
        OrientStationAt(recordNumber);
        FindTargetHeightAt(recordNumber);
        if (grid) {
            GridConventionalTarget();
        } else {
            ReduceObservation();
            ReduceDistances();
        }
        break;
    case kObsMC:
        ReduceDistances();
        break;
    case kGObs:
        if (grid)
            GridGpsTarget(); // with the adjustments
        else
            ReduceGpsObservation();
        break;
    default: // reduced measurements carry their distances and azimuth
        break;
    }
    if (!grid || (type != kObs && type != kGObs)) ComputeTarget();
    if (gps && method.adjustGps) ApplyGpsAdjustments();
    bool entered = true;
    if (FindPoint(targetPointId_) < 0) {
        const int32_t gpsFlag = gps && !grid ? method.gpsFlag : 0;
        PointValues values = {recordedTargetId_,
                              recordNumber,
                              gps ? values_.stationAntennaHeight : values_.instrumentHeight,
                              targetPointId_,
                              {values_.target.north, values_.target.east, values_.target.elevation},
                              featureCode_,
                              values_.currentPointClass,
                              gpsFlag};
        entered = AddPoint(values);
        if (entered && gpsFlag) values_.gpsPointsAdded = 1;
    }
    values_.station = values_.target;
    caller.Restore();
    return entered;
}
