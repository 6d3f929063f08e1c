// The first raw-data pass: the field book's reduction settings, then one walk from the last
// record to the first that collects what needs no computation: points with given coordinates,
// backsights, target heights, levelled elevations, the instrument constants, the collimation
// and the GPS calibration. What the walk carries from one record to the next (the last
// coordinate record met, the heights in force, a GPS station waiting for its base receiver)
// lives in the walk's own value and ends with the pass.
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"

using namespace reducer;

struct CReducer::Pass1Walk {
    uint32_t recordNumber = 0; // of the record being read
    bool originTaken = false;  // an adjustment record gave the adjustment origin
    // The last coordinate record met (a geodetic record gives only its ids and description):
    // what a point is entered with.
    TextRef recordedId, pointId, featureCode;
    NEE target = {NullReal(), NullReal(), NullReal()};
    int32_t pointClass = 0;
    // The heights in force: the last station's instrument height (or a local datum station's
    // collection height), the last GPS station's antenna height as recorded and at the mark.
    double instrumentHeight = 0;
    double recordedStationAntennaHeight = 0, stationAntennaHeight = 0;
    // A GPS station and the base instrument that belongs to it may come in either order.
    bool gpsStationPending = false, gpsInstrumentPending = false;
};

uint32_t CReducer::ReadRawDataPass1() {
    Pass1Walk walk;
    return WalkRawData(
        ReducerString::kPass1,
        [&](const RawRecord& record, int32_t) {
            walk.recordNumber = record.recordNumber;
            return ReadPass1Record(record, walk) ? kReduceDone : kReduceFailed;
        },
        [this] { settings_ = ReadReductionSettings(fieldBook_); });
}

uint32_t CReducer::WalkRawData(unsigned textId,
                               const std::function<uint32_t(const RawRecord&, int32_t)>& take,
                               const std::function<void()>& ready) {
    if (Report(textId, 0)) return kReduceCancelled;
    if (ready) ready();
    if (rawList_->First() == kNullObjectId) {
        ShowError(ReducerString::kNoRawData);
        return kReduceFailed;
    }
    int32_t done = 0;
    for (VObject* object = rawList_->Current(); object; object = rawList_->Current()) {
        const int32_t place = rawList_->CurrentPlace();
        uint32_t result = take(records_->At(place), place);
        if (result != kReduceDone) return result;
        ++done;
        if (Report(textId, StepPercent(done, rawCount_))) return kReduceCancelled;
        rawList_->StepToEarlier();
    }
    return kReduceDone;
}

bool CReducer::ReadPass1Record(const RawRecord& record, Pass1Walk& walk) {
    GpsCalibration& calibration = constants_.calibration;
    switch (record.type) {
    case RecordType::RecInstrument: {
        const InstrumentRecord& r = *record.As<InstrumentRecord>();
        InstrumentConstants& instrument = constants_.instrument;
        instrument.edmOffset = r.edmOffset;
        instrument.reflectorOffset = r.reflectorOffset;
        instrument.mountingType = r.mountingType;
        instrument.verticalAngleReference = r.verticalAngleReference;
        return true;
    }
    case RecordType::RecStation:
    case RecordType::RecRoadStation:
        return record.As<PointRecord>()->calculated ? true : StationPoint(record, walk);
    case RecordType::RecTarget:
        return AddTarget(record.recordNumber, record.As<TargetRecord>()->height);
    case RecordType::RecCollimation: {
        // Every collimation record met sets the values, so the one nearest the start of the book
        // wins, as the instrument record's do.
        const CollimationRecord& r = *record.As<CollimationRecord>();
        constants_.instrument.collimationSeen = true;
        constants_.instrument.verticalCollimation = r.vertical;
        constants_.instrument.horizontalCollimation = r.horizontal;
        return true;
    }
    case RecordType::RecBackBearing:
        return record.As<BackBearingRecord>()->calculated ? true : Backsight(record);
    case RecordType::RecPosition:
    case RecordType::RecRoadPosition:
        return PositionPoint(record, walk, false);
    case RecordType::RecGPSInst:
        GpsInstrument(*record.As<GpsInstrumentRecord>(), walk);
        return true;
    case RecordType::RecGPSStation:
        GpsStation(record, walk);
        return true;
    case RecordType::RecGPSPosition:
        return PositionPoint(record, walk, true);
    case RecordType::RecGPSProj:
        if (!calibration.projectionSeen) Projection(*record.As<ProjectionRecord>(), walk.originTaken);
        return true;
    case RecordType::RecGPSVertAdj:
        if (!calibration.verticalSeen)
            VerticalAdjustment(*record.As<VerticalAdjustmentRecord>(), walk.originTaken);
        return true;
    case RecordType::RecGPSHorizAdj:
        if (!calibration.horizontalSeen)
            HorizontalAdjustment(*record.As<HorizontalAdjustmentRecord>(), walk.originTaken);
        return true;
    case RecordType::RecLevelElev: {
        const LevelRecord& r = *record.As<LevelRecord>();
        return AddLevel(r.pointId.Get(), r.elevation);
    }
    case RecordType::RecLLHStation:
    case RecordType::RecLocalLLH:
        return GeodeticPoint(record, walk);
    default:
        return true; // not a record of this pass
    }
}

namespace {

// The walk takes a coordinate record's ids and coordinates as the last met.
template <class Walk>
void TakeCoordinates(Walk& walk, const PointRecord& point) {
    walk.recordedId = point.recordedId;
    walk.pointId = point.pointId;
    walk.target = point.coordinates;
    walk.featureCode = point.featureCode;
}

} // namespace

bool CReducer::EnterPoint(const Pass1Walk& walk, double height, int32_t gpsFlag) {
    const PointValues values = {walk.recordedId.Get(),
                                walk.recordNumber,
                                height,
                                walk.pointId.Get(),
                                {walk.target.north, walk.target.east, walk.target.elevation},
                                walk.featureCode.Get(),
                                walk.pointClass,
                                gpsFlag};
    const int32_t found = FindPoint(walk.pointId.Get());
    if (found < 0) return AddPoint(values);
    // The pass walks backwards: of two records of one class the later in the book stays.
    if (Points().At(found).pointClass < walk.pointClass) UpdatePoint(found, values);
    return true;
}

bool CReducer::StationPoint(const RawRecord& record, Pass1Walk& walk) {
    const PointRecord& station = *record.As<PointRecord>();
    TakeCoordinates(walk, station);
    walk.instrumentHeight = station.height;
    walk.pointClass = kStationClass;
    if (!conventionalStations_.Add(walk.pointId.Get())) {
        ShowError(ReducerString::kNoMemoryPoint);
        return false;
    }
    return EnterPoint(walk, walk.instrumentHeight, 0);
}

bool CReducer::PositionPoint(const RawRecord& record, Pass1Walk& walk, bool gps) {
    TakeCoordinates(walk, *record.As<PointRecord>());
    if (!gps) {
        walk.pointClass = kStationClass;
        return EnterPoint(walk, walk.instrumentHeight, 0);
    }
    walk.pointClass = GpsPositionClass(settings_.calibrated);
    const bool entered = EnterPoint(walk, walk.stationAntennaHeight, 1);
    gpsPointsAdded_ = true;
    return entered;
}

// Only a base receiver's record counts; a rover's is passed over.
void CReducer::GpsInstrument(const GpsInstrumentRecord& record, Pass1Walk& walk) {
    if (record.receiverMode != 0) return;
    constants_.antenna = {record.measurementMethod, record.radius, record.verticalOffset};
    walk.gpsInstrumentPending = true;
    PairGpsStation(walk);
}

void CReducer::GpsStation(const RawRecord& record, Pass1Walk& walk) {
    const PointRecord& station = *record.As<PointRecord>();
    TakeCoordinates(walk, station);
    walk.recordedStationAntennaHeight = station.height;
    walk.pointClass = GpsPositionClass(settings_.calibrated);
    walk.gpsStationPending = true;
    PairGpsStation(walk);
}

// The second of a GPS station and its base instrument enters the station with what the walk
// holds then.
void CReducer::PairGpsStation(Pass1Walk& walk) {
    if (!walk.gpsStationPending || !walk.gpsInstrumentPending) return;
    walk.stationAntennaHeight =
        AntennaHeightAt(walk.pointId.Get(), walk.recordedStationAntennaHeight, walk.stationAntennaHeight);
    walk.gpsStationPending = walk.gpsInstrumentPending = false;
    gpsStations_.Add(walk.pointId.Get());
    EnterPoint(walk, walk.stationAntennaHeight, 1);
    gpsPointsAdded_ = true;
}

double CReducer::AntennaHeightAt(VString* stationId, double recordedHeight, double unchanged) {
    bool slantBelowRadius = false;
    const double height =
        StationAntennaHeight(recordedHeight, constants_.antenna, unchanged, &slantBelowRadius);
    // A slant height shorter than the radius cannot be reduced: say so; it is taken as measured
    // vertically.
    if (slantBelowRadius)
        ShowText(TextOfId(ReducerString::kSlantBelowRadius) + " " + TrimmedText(stationId) + ".");
    return height;
}

void CReducer::ShowNullBacksightValue(unsigned whatId, VString* sourceId) {
    ShowText(TextOfId(whatId) + " " + TrimmedText(sourceId) + " " + TextOfId(ReducerString::kSetToZero));
}

bool CReducer::Backsight(const RawRecord& record) {
    const BackBearingRecord& backBearing = *record.As<BackBearingRecord>();
    double azimuth = backBearing.azimuth, reading = backBearing.reading;
    if (IsNull(azimuth)) {
        ShowNullBacksightValue(ReducerString::kBKBAzimuth, backBearing.sourceId.Get());
        azimuth = 0;
    }
    if (IsNull(reading)) {
        ShowNullBacksightValue(ReducerString::kBKBHObs, backBearing.sourceId.Get());
        reading = 0;
    }
    return AddBKB(record.recordNumber, azimuth, reading);
}

void CReducer::Projection(const ProjectionRecord& record, bool originTaken) {
    GpsCalibration& c = constants_.calibration;
    c.projectionSeen = true;
    if (!originTaken) {
        c.origin.north = record.originNorth;
        c.origin.east = record.originEast;
    }
    c.origin.elevation = record.originElevation;
    for (int i = 0; i < 3; ++i)
        c.projectionOrigin[i] = record.origin[i];
    c.originGiven = true;
}

// The first adjustment record met with both parts of its origin gives the adjustment origin.
void CReducer::TakeAdjustmentOrigin(double north, double east, bool& originTaken) {
    if (originTaken || IsNull(north) || IsNull(east)) return;
    GpsCalibration& c = constants_.calibration;
    c.origin.north = north;
    c.origin.east = east;
    originTaken = true;
    c.originGiven = true;
}

void CReducer::VerticalAdjustment(const VerticalAdjustmentRecord& record, bool& originTaken) {
    GpsCalibration& c = constants_.calibration;
    c.verticalSeen = true;
    c.verticalKeyedIn = record.keyedIn;
    c.heightConstant = record.heightConstant;
    c.slopeNorth = record.slopeNorth;
    c.slopeEast = record.slopeEast;
    TakeAdjustmentOrigin(record.originNorth, record.originEast, originTaken);
}

void CReducer::HorizontalAdjustment(const HorizontalAdjustmentRecord& record, bool& originTaken) {
    GpsCalibration& c = constants_.calibration;
    c.horizontalSeen = true;
    c.horizontalKeyedIn = record.keyedIn;
    c.rotation = record.rotation;
    c.scale = record.scale;
    c.translation = {record.translationNorth, record.translationEast, 0};
    TakeAdjustmentOrigin(record.originNorth, record.originEast, originTaken);
}

bool CReducer::GeodeticPoint(const RawRecord& record, Pass1Walk& walk) {
    const GeodeticRecord& point = *record.As<GeodeticRecord>();
    walk.recordedId = point.recordedId;
    walk.pointId = point.pointId;
    walk.featureCode = point.description;
    if (point.hasCollectionHeight) walk.instrumentHeight = point.collectionHeight;
    const PointValues values = {walk.recordedId.Get(),
                                record.recordNumber,
                                walk.instrumentHeight,
                                walk.pointId.Get(),
                                {point.position[0], point.position[1], point.position[2]},
                                walk.featureCode.Get(),
                                kLLHDatumStationClass,
                                0};
    const int32_t found = FindLLH(walk.pointId.Get());
    if (found < 0) return AddLLH(values);
    if (LLHs().At(found).pointClass < kLLHDatumStationClass) UpdateLLH(found, values);
    return true;
}
