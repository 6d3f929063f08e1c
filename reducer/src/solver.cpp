// The point solver: the orders in which the locate methods are tried, the calculated-station
// solve, the depth counter that bounds a solve's nesting, and the caller's working state
// that every nested locate saves and puts back.
#include "creducer.h"
#include "solverstate.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/recbase.h"

using namespace reducer;

// Every nested call but the station methods counts itself: above the limit it fails at once
// and leaves the counter raised, so the rest of the same solve fails too.
bool CReducer::EnterDepth() {
    return ++values_.depth <= kDepthLimit;
}

bool CReducer::ConventionalOrder() {
    return LocateStation() || LocateViaRedMeasPass2() || LocateViaObsMCPass2() || LocateViaObsPass2() ||
           LocateViaRedMeas() || LocateViaObsMC() || LocateViaObs();
}

bool CReducer::GpsOrder() {
    return LocateGpsStation() || LocateViaGpsRedMeasPass2() || LocateViaGpsObsPass2() ||
           LocateViaGpsRedMeas() || LocateViaGpsObs();
}

// A calculated station. A solve of a point that is already being solved further out fails at
// once: it could only come back to the same station record and nest until the depth limit,
// which would fail every traverse with two calculated stations; the outer solve goes on with
// its next method instead.
bool CReducer::SolvePoint() {
    const std::string point = TextOf(soughtPointId_);
    for (const std::string& underWay : solving_)
        if (underWay == point) return false;
    if (!EnterDepth()) return false;
    solving_.push_back(point);
    bool located = LocateViaAnyPass2() || LocateViaRedMeasOrGpsRedMeasPass2() || LocateViaObsMC() ||
                   LocateViaObsOrGpsObsPass2();
    // A calibrated book locates a calculated station only from conventional or calibrated data.
    if (!located && !values_.calibrated)
        located = LocateGpsStation() || LocateViaGpsRedMeas() || LocateViaGpsObs();
    solving_.pop_back();
    LeaveDepth();
    return located;
}

void CReducer::SetSoughtPointId(const char* pointId) {
    TakeString(soughtPointId_, pointId ? NewString(pointId) : nullptr);
}

bool CReducer::StandOn(uint32_t recordNumber) {
    for (int32_t n = 1; n <= rawList_->Count(); ++n) {
        VRtti* record = static_cast<VRtti*>(rawList_->RecordAt(n));
        if (ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber) != recordNumber) continue;
        rawList_->GoTo(n);
        values_.currentRecordNumber = recordNumber;
        return true;
    }
    return false;
}

// ---- the caller's working state ----------------------------------------------------------

CReducer::CallerState::CallerState(CReducer& reducer) : reducer_(reducer) {
    const ReducerValues& v = reducer.values_;
    ShareString(sought_, reducer.soughtPointId_);
    ShareString(target_, reducer.targetPointId_);
    ShareString(feature_, reducer.featureCode_);
    ShareString(recorded_, reducer.recordedTargetId_);
    observation_ = {v.azimuth,       v.horizontalAngle, v.horizontalDistance,
                    v.rawHorizontal, v.slopeDistance,   v.verticalDistance,
                    v.rawVertical,   v.zenithAngle,     v.targetAntennaHeight};
    setUp_ = {v.backsightAzimuth, v.backsightReading,     v.targetHeight,
              v.instrumentHeight, v.stationAntennaHeight, v.recordedStationAntennaHeight};
    station_ = v.station;
    targetPoint_ = v.target;
    pointClass_ = v.currentPointClass;
    face_ = v.face;
}

CReducer::CallerState::~CallerState() {
    ShareString(sought_, nullptr);
    ShareString(target_, nullptr);
    ShareString(feature_, nullptr);
    ShareString(recorded_, nullptr);
}

void CReducer::CallerState::Restore() {
    ReducerValues& v = reducer_.values_;
    ShareString(reducer_.soughtPointId_, sought_);
    ShareString(reducer_.targetPointId_, target_);
    ShareString(reducer_.featureCode_, feature_);
    ShareString(reducer_.recordedTargetId_, recorded_);
    v.azimuth = observation_.azimuth;
    v.horizontalAngle = observation_.horizontalAngle;
    v.horizontalDistance = observation_.horizontalDistance;
    v.rawHorizontal = observation_.rawHorizontal;
    v.slopeDistance = observation_.slopeDistance;
    v.verticalDistance = observation_.verticalDistance;
    v.rawVertical = observation_.rawVertical;
    v.zenithAngle = observation_.zenithAngle;
    v.targetAntennaHeight = observation_.targetAntennaHeight;
    v.backsightAzimuth = setUp_.backsightAzimuth;
    v.backsightReading = setUp_.backsightReading;
    v.targetHeight = setUp_.targetHeight;
    v.instrumentHeight = setUp_.instrumentHeight;
    v.stationAntennaHeight = setUp_.stationAntennaHeight;
    v.recordedStationAntennaHeight = setUp_.recordedStationAntennaHeight;
    v.currentPointClass = pointClass_;
    v.face = face_;
}

void CReducer::CallerState::RestorePositions() {
    reducer_.values_.station = station_;
    reducer_.values_.target = targetPoint_;
}
