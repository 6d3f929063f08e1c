// The second raw-data pass: from the last record to the first, the observations shown as
// positions (class 7, and GPS classes 2 and 6) are reduced into the Point table, calculated
// stations are solved and their coordinates written into their records, and calculated
// back-bearings get their azimuth. A result replaces a point of a lower class, or of the same
// class from an earlier record. Each record is one Solve, begun at depth 0.
#include "creducer.h"

#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "objserver/classids.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

using namespace reducer;

namespace {

bool ShownAsPosition(int32_t pointClass, bool gps) {
    return gps ? pointClass == kGpsPositionClass || pointClass == kCalibratedGpsClass
               : pointClass == kStationClass;
}

} // namespace

uint32_t CReducer::Pass2Record(const RawRecord& record, int32_t place) {
    Solve solve = {1, record.recordNumber, place};
    switch (record.type) {
    case RecordType::RecStation:
    case RecordType::RecRoadStation:
        return record.As<PointRecord>()->calculated ? CalculatedStation(record, solve) : kReduceDone;
    case RecordType::RecBackBearing: {
        if (!record.As<BackBearingRecord>()->calculated) return kReduceDone;
        // A reduction met it first and worked it out already.
        if (BKBs().Find(record.recordNumber)) return kReduceDone;
        Orientation taken;
        return TakeBacksight(solve, record, taken) ? kReduceDone : kReduceFailed;
    }
    default:
        break;
    }
    // Observations measured and corrected are of class 4: never shown as positions.
    if (!record.As<ObservationRecord>() || record.type == RecordType::RecObservationMC) return kReduceDone;
    const ObservationRecord& observation = *record.As<ObservationRecord>();
    const bool gps = record.type == RecordType::RecGPSObs || record.type == RecordType::RecGPSRedMeas;
    if (observation.derivedByInstrument) return kReduceDone;
    const int32_t pointClass = PointClassOfView(observation.commonView);
    // A distance that cannot be reduced is reported by the third pass.
    CheckedRecord checked;
    if (!observation.usable || !ShownAsPosition(pointClass, gps) || !DistanceUsable(record, &checked.reading))
        return kReduceDone;
    // Rules A and B: a better class, or the same class from a later record.
    checked.target = KeyOf(observation.targetId.Get());
    const int32_t found = FindPoint(checked.target);
    if (found >= 0) {
        const PointEntry& entry = Points().At(found);
        if (entry.pointClass > pointClass ||
            (entry.pointClass == pointClass && entry.recordNumber >= record.recordNumber))
            return kReduceDone;
    }
    // Grid mode reduces through the project's sequence.
    if (GridMode() && record.type != RecordType::RecGPSRedMeas && !SequenceAtHand()) return kReduceFailed;
    return ReduceFromStation(record, solve, checked);
}

uint32_t CReducer::CalculatedStation(const RawRecord& record, Solve& solve) {
    const PointRecord& station = *record.As<PointRecord>();
    VString* sought = station.pointId.Get();
    int32_t found = FindPoint(sought);
    if (found >= 0 && Points().At(found).pointClass >= kStationClass) return kReduceDone;
    const Located solved = SolvePoint(solve, sought);
    if (!solved.found) {
        ShowText(TextOfId(ReducerString::kNoSourcePoint) + " " + TrimmedText(sought) + " " +
                 TextOfId(ReducerString::kForCalcStation) + ".");
        return kReduceFailed;
    }
    const NEE& p = solved.position;
    const PointValues values = {
        station.recordedId.Get(),       record.recordNumber,       station.height, sought,
        {p.north, p.east, p.elevation}, station.featureCode.Get(), kStationClass,  0};
    if (!PutPoint(values)) return kReduceFailed;
    WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcNorthing, p.north);
    WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcEasting, p.east);
    WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcElevation, p.elevation);
    return kReduceDone;
}

uint32_t CReducer::ReadRawDataPass2() {
    return WalkRawData(ReducerString::kPass2,
                       [this](const RawRecord& record, int32_t place) { return Pass2Record(record, place); });
}

uint32_t CReducer::ReduceRecordAt(int32_t pass, uint32_t recordNumber) {
    const int32_t place = records_ ? records_->PlaceOf(recordNumber) : 0;
    if (place == 0) return kReduceFailed;
    const RawRecord& record = records_->At(place);
    return pass == 1 ? Pass2Record(record, place) : Pass3Record(record, place);
}
