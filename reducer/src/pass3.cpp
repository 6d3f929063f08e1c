// The third raw-data pass: every observation record of the book, from the last to the first,
// reduced from its located station into the Point table, where no better point is there yet
// (a point is replaced only by a record of a higher class).
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

using namespace reducer;

void CReducer::TakeIds(VRtti* record, uint32_t level, uint16_t sought, uint16_t target, uint16_t recorded,
                       uint16_t feature) {
    TakeString(soughtPointId_, ReadString(record, level, sought));
    TakeString(targetPointId_, ReadString(record, level, target));
    TakeString(recordedTargetId_, ReadString(record, level, recorded));
    TakeString(featureCode_, ReadString(record, level, feature));
}

// Reads the ids, measured values and class of an observation record; false when a required
// value is null (the record is then passed over).
bool CReducer::ReadObservationFields(VRtti* record, uint32_t type) {
    ReducerValues& v = values_;
    switch (type) {
    case RecordType::RecObservation: {
        const uint32_t ob = ClassId::VRecObservation;
        TakeIds(record, ob, RecObservationProp::SourceReducedId, RecObservationProp::TargetReducedId,
                RecObservationProp::TargetPointId, RecObservationProp::FeatureCode);
        v.slopeDistance = ReadReal(record, ob, RecObservationProp::SlopeDistance);
        v.rawHorizontal = ReadReal(record, ob, RecObservationProp::Horizontal);
        v.rawVertical = ReadReal(record, ob, RecObservationProp::Vertical);
        v.currentPointClass = PointClassOfView(CommonRecordView(record));
        return !AnyNull({v.slopeDistance, v.rawHorizontal, v.rawVertical});
    }
    case RecordType::RecObservationMC: {
        const uint32_t mc = ClassId::VRecObservationMC;
        TakeIds(record, mc, RecObservationProp::SourceReducedId, RecObservationProp::TargetReducedId,
                RecObservationProp::TargetPointId, RecObservationProp::FeatureCode);
        v.slopeDistance = ReadReal(record, mc, RecObservationProp::SlopeDistance);
        v.azimuth = ReadReal(record, mc, RecObservationProp::Horizontal);
        v.zenithAngle = ReadReal(record, mc, RecObservationProp::Vertical);
        v.currentPointClass = PointClassOfView(1);
        return !AnyNull({v.slopeDistance, v.azimuth, v.zenithAngle});
    }
    case RecordType::RecReducedMeas:
    case RecordType::RecGPSRedMeas: {
        const uint32_t rm = ClassId::VRecReducedMeas;
        TakeIds(record, rm, RecReducedMeasProp::SourceReducedId, RecReducedMeasProp::TargetReducedId,
                RecReducedMeasProp::TargetPointId, RecReducedMeasProp::FeatureCode);
        v.azimuth = ReadReal(record, rm, RecReducedMeasProp::Azimuth);
        v.horizontalDistance = ReadReal(record, rm, RecReducedMeasProp::HorizontalDistance);
        v.verticalDistance = ReadReal(record, rm, RecReducedMeasProp::VerticalDistance);
        v.currentPointClass = PointClassOfView(CommonRecordView(record));
        return !AnyNull({v.azimuth, v.horizontalDistance, v.verticalDistance});
    }
    case RecordType::RecGPSObs: {
        const uint32_t go = ClassId::VRecGPSObs;
        TakeIds(record, go, RecGPSObsProp::ReducedSourceId, RecGPSObsProp::ReducedTargetId,
                RecGPSObsProp::TargetId, RecGPSObsProp::FeatureCode);
        v.slopeDistance = ReadReal(record, go, RecGPSObsProp::SlopeDistance);
        v.zenithAngle = ReadReal(record, go, RecGPSObsProp::VerticalObs);
        v.azimuth = ReadReal(record, go, RecGPSObsProp::HorizontalObs);
        v.targetAntennaHeight = RealOrZero(ReadReal(record, go, RecGPSObsProp::AntennaHeight));
        v.currentPointClass = PointClassOfView(CommonRecordView(record));
        return !AnyNull({v.slopeDistance, v.zenithAngle, v.azimuth});
    }
    default:
        return false;
    }
}

// The second pass's members of the orders answer false in the third.
bool CReducer::ConventionalChain() {
    values_.depth = 0;
    return ConventionalOrder();
}

bool CReducer::GpsChain() {
    values_.depth = 0;
    return GpsOrder();
}

uint32_t CReducer::ChainFailed() {
    ShowText(TextOfId(ReducerString::kNoSourcePoint) + " " + TrimmedText(soughtPointId_) + " " +
             TextOfId(ReducerString::kForTargetPoint) + " " + TrimmedText(targetPointId_) + ".");
    return kReduceFailed;
}

PointValues CReducer::TargetValues(double height, int32_t gpsFlag) const {
    return {recordedTargetId_,
            values_.currentRecordNumber,
            height,
            targetPointId_,
            {values_.target.north, values_.target.east, values_.target.elevation},
            featureCode_,
            values_.currentPointClass,
            gpsFlag};
}

bool CReducer::EnterTarget(double height, int32_t gpsFlag) {
    PointValues values = TargetValues(height, gpsFlag);
    int32_t found = FindPoint(targetPointId_);
    return found < 0 ? AddPoint(values) : UpdatePoint(found, values);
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
uint32_t CReducer::GeodeticPass3Record(uint32_t type) {
    const bool gps = type == RecordType::RecGPSObs;
    values_.currentLLHClass = gps ? 0 : 1;
    const int32_t found = FindLLH(targetPointId_);
    if (found >= 0 && (gps || LLHs().At(found).pointClass != 0)) return kReduceDone;
    if (!SequenceAtHand()) return kReduceFailed;
    values_.depth = 0;
    if (!(TakeGpsStationFromLLH() || (gps ? LocateViaGpsObs() : LocateViaObs()))) return ChainFailed();
    if (!(gps ? GpsToLLH() : ConventionalToLLH())) return kReduceFailed;
    PointValues values = {recordedTargetId_,
                          values_.currentRecordNumber,
                          values_.instrumentHeight,
                          targetPointId_,
                          {values_.targetLLH[0], values_.targetLLH[1], values_.targetLLH[2]},
                          featureCode_,
                          values_.currentLLHClass,
                          0};
    const int32_t entry = FindLLH(targetPointId_);
    return (entry < 0 ? AddLLH(values) : UpdateLLH(entry, values)) ? kReduceDone : kReduceFailed;
}

uint32_t CReducer::Pass3Record(VRtti* record, uint32_t type) {
    const bool gps = type == RecordType::RecGPSObs || type == RecordType::RecGPSRedMeas;
    if (type == RecordType::RecReducedMeas && HasDerivationCode(record, "IN")) return kReduceDone;
    const bool usable = ReadObservationFields(record, type);
    // Every conventional observation is oriented and takes its target height, used or not.
    if (type == RecordType::RecObservation) {
        OrientStation();
        FindTargetHeight();
    }
    if (!usable) return kReduceDone;
    if (GeodeticMode() && (type == RecordType::RecObservation || type == RecordType::RecGPSObs))
        return GeodeticPass3Record(type);
    // Rule A: only a better class replaces a point.
    int32_t found = FindPoint(targetPointId_);
    if (found >= 0 && Points().At(found).pointClass >= values_.currentPointClass) return kReduceDone;
    // Grid mode reduces observations and vectors through the project's sequence.
    const bool grid = GridMode() && (type == RecordType::RecObservation || type == RecordType::RecGPSObs);
    if (grid && !SequenceAtHand()) return kReduceFailed;
    if (!(gps ? GpsChain() : ConventionalChain())) return ChainFailed();
    int32_t gpsFlag = gps ? 1 : 0;
    switch (type) {
    case RecordType::RecObservation:
        if (grid) {
            GridConventionalTarget();
        } else {
            ReduceObservation();
            ReduceDistances();
            ComputeTarget();
        }
        break;
    case RecordType::RecObservationMC:
        ReduceDistances();
        ComputeTarget();
        break;
    case RecordType::RecGPSObs:
        if (grid) {
            GridGpsTarget(); // the adjustments are applied there: no GPS conversion after
            gpsFlag = 0;
        } else {
            ReduceGpsObservation();
            ComputeTarget();
        }
        break;
    default: // reduced measurements carry their distances and azimuth
        ComputeTarget();
        break;
    }
    if (gpsFlag) values_.gpsPointsAdded = 1;
    bool entered = EnterTarget(gps ? values_.stationAntennaHeight : values_.instrumentHeight, gpsFlag);
    return entered ? kReduceDone : kReduceFailed;
}

uint32_t CReducer::ReadRawDataPass3() {
    return WalkRawData(2, ReducerString::kPass3, [this](VRtti* record, uint32_t type) {
        switch (type) {
        case RecordType::RecObservation:
        case RecordType::RecObservationMC:
        case RecordType::RecReducedMeas:
        case RecordType::RecGPSObs:
        case RecordType::RecGPSRedMeas:
            return Pass3Record(record, type);
        default:
            return uint32_t(kReduceDone);
        }
    });
}
