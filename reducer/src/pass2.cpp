// The second raw-data pass: from the last record to the first, the observations shown as
// positions (class 7, and GPS classes 2 and 6) are reduced into the Point table, calculated
// stations are solved and their coordinates written into their records, and calculated
// back-bearings get their azimuth. A result replaces a point of a lower class, or of the same
// class from an earlier record.
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

using namespace reducer;

namespace {

bool ShownAsPosition(int32_t pointClass, bool gps) {
    return gps ? pointClass == 2 || pointClass == 6 : pointClass == 7;
}

} // namespace

uint32_t CReducer::Pass2Record(VRtti* record, uint32_t type) {
    switch (type) {
    case RecordType::RecStation:
    case RecordType::RecRoadStation:
        return ReadU32(record, ClassId::VRecStation, RecStationProp::Calc) ? CalculatedStation(record)
                                                                           : kReduceDone;
    case RecordType::RecBackBearing:
        if (!ReadU32(record, ClassId::VRecBackBearing, RecBackBearingProp::Calc)) return kReduceDone;
        // A reduction met it first and worked it out already.
        if (BKBs().Find(values_.currentRecordNumber)) return kReduceDone;
        values_.depth = 0;
        return TakeBacksight(record) ? kReduceDone : kReduceFailed;
    case RecordType::RecObservation:
    case RecordType::RecReducedMeas:
    case RecordType::RecGPSObs:
    case RecordType::RecGPSRedMeas:
        break;
    default:
        return kReduceDone;
    }
    const bool gps = type == RecordType::RecGPSObs || type == RecordType::RecGPSRedMeas;
    if (type == RecordType::RecReducedMeas && HasDerivationCode(record, "IN")) return kReduceDone;
    if (!ReadObservationFields(record, type) || !ShownAsPosition(values_.currentPointClass, gps))
        return kReduceDone;
    // Rules A and B: a better class, or the same class from a later record.
    int32_t found = FindPoint(targetPointId_);
    if (found >= 0) {
        const PointEntry& entry = Points().At(found);
        if (entry.pointClass > values_.currentPointClass ||
            (entry.pointClass == values_.currentPointClass &&
             entry.recordNumber >= values_.currentRecordNumber))
            return kReduceDone;
    }
    if (!(gps ? GpsChain() : ConventionalChain())) return ChainFailed();
    switch (type) {
    case RecordType::RecObservation:
        OrientStation();
        FindTargetHeight();
        ReduceObservation();
        ReduceDistances();
        break;
    case RecordType::RecGPSObs:
        ReduceGpsObservation();
        break;
    default:
        break;
    }
    ComputeTarget();
    if (gps) values_.gpsPointsAdded = 1;
    return EnterTarget(gps ? values_.stationAntennaHeight : values_.instrumentHeight, gps ? 1 : 0)
               ? kReduceDone
               : kReduceFailed;
}

uint32_t CReducer::CalculatedStation(VRtti* record) {
    const uint32_t st = ClassId::VRecStation;
    TakeString(recordedTargetId_, ReadString(record, ClassId::VNEEBase, NEEBaseProp::PointId));
    TakeString(soughtPointId_, ReadString(record, ClassId::VNEEBase, NEEBaseProp::ReducedPointId));
    TakeString(featureCode_, ReadString(record, st, RecStationProp::StationDescription));
    const double instrumentHeight = RealOrZero(ReadReal(record, st, RecStationProp::TheodoliteHeight));
    values_.instrumentHeight = instrumentHeight;
    values_.currentPointClass = 7;
    int32_t found = FindPoint(soughtPointId_);
    if (found >= 0 && Points().At(found).pointClass >= 7) return kReduceDone;
    values_.depth = 0;
    if (!SolvePoint()) {
        ShowText(TextOfId(ReducerString::kNoSourcePoint) + " " + TrimmedText(soughtPointId_) + " " +
                 TextOfId(ReducerString::kForCalcStation) + ".");
        return kReduceFailed;
    }
    values_.instrumentHeight = instrumentHeight;
    PointValues values = {recordedTargetId_,
                          values_.currentRecordNumber,
                          instrumentHeight,
                          soughtPointId_,
                          {values_.station.north, values_.station.east, values_.station.elevation},
                          featureCode_,
                          7,
                          0};
    found = FindPoint(soughtPointId_);
    if (found < 0 ? !AddPoint(values) : !UpdatePoint(found, values)) return kReduceFailed;
    WriteReal(record, st, RecStationProp::CalcNorthing, values_.station.north);
    WriteReal(record, st, RecStationProp::CalcEasting, values_.station.east);
    WriteReal(record, st, RecStationProp::CalcElevation, values_.station.elevation);
    return kReduceDone;
}

uint32_t CReducer::ReadRawDataPass2() {
    return WalkRawData(1, ReducerString::kPass2,
                       [this](VRtti* record, uint32_t type) { return Pass2Record(record, type); });
}
