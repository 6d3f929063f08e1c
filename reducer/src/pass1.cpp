// The first raw-data pass: the field book's reduction settings, then one walk from the last
// record to the first that collects what needs no computation: points with given coordinates,
// backsights, target heights, levelled elevations, the instrument constants, the collimation
// and the GPS calibration.
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/reccollimation.h"
#include "recschema/recgeodetic.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "recschema/recinstrument.h"
#include "recschema/reclevelling.h"
#include "recschema/recllhstation.h"
#include "recschema/recordtypes.h"
#include "recschema/recposition.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"

#include <math.h>

using namespace reducer;

void CReducer::ReadFieldBookSettings() {
    VRtti* book = static_cast<VRtti*>(static_cast<VObject*>(fieldBook_));
    const uint32_t fb = ClassId::VFieldBook;
    values_.calibrated = ReadU32(book, fb, FieldBookProp::Calibrated) != 0;
    // A null prism constant or scale factor is none; a setting whose box is cleared keeps its
    // old value in the book, so each value counts only while its box is on.
    if (ReadU32(book, fb, FieldBookProp::ApplyPrismConstant))
        values_.prismConstant = RealOrZero(ReadReal(book, fb, FieldBookProp::PrismConstant));
    if (ReadU32(book, fb, FieldBookProp::ApplyPPMCorrection))
        values_.ppm = ReadS16(book, fb, FieldBookProp::PPMCorrection);
    values_.atmosphereCorrection = ReadU32(book, fb, FieldBookProp::AtmosphereCorr);
    values_.curvatureRefractionCorrection = ReadU32(book, fb, FieldBookProp::CurvRefractionCorr);
    values_.seaLevelCorrection = ReadU32(book, fb, FieldBookProp::SeaLevelCorr);
    if (ReadU32(book, fb, FieldBookProp::ApplyScaleFactor)) {
        double scale = ReadReal(book, fb, FieldBookProp::ScaleFactor);
        values_.scaleFactor = IsNull(scale) ? 1.0 : scale;
    }
    values_.planeCurvatureCorrection = ReadU32(book, fb, FieldBookProp::PlaneCurvatureCorr);
    values_.horizontalAngleDirection =
        static_cast<int32_t>(ReadU32(book, fb, FieldBookProp::HorizontalAngle));
    values_.refractionConstant = ReadU32(book, fb, FieldBookProp::RefractionConstant) == 0 ? 0.14 : 0.2;
}

uint32_t CReducer::ReadRawDataPass1() {
    bool originTaken = false;
    return WalkRawData(
        0, ReducerString::kPass1,
        [&](VRtti* record, uint32_t type) {
            bool ok = true;
            switch (type) {
            case RecordType::RecGPSProj:
                if (!values_.projectionSeen) Projection(record, originTaken);
                break;
            case RecordType::RecGPSVertAdj:
                if (!values_.verticalAdjustmentSeen) VerticalAdjustment(record, originTaken);
                break;
            case RecordType::RecGPSHorizAdj:
                if (!values_.horizontalAdjustmentSeen) HorizontalAdjustment(record, originTaken);
                break;
            default:
                ok = ReadPass1Record(record, type);
            }
            return ok ? kReduceDone : kReduceFailed;
        },
        [this] { ReadFieldBookSettings(); });
}

uint32_t CReducer::WalkRawData(uint32_t passNumber, unsigned textId,
                               const std::function<uint32_t(VRtti*, uint32_t)>& take,
                               const std::function<void()>& ready) {
    values_.passNumber = passNumber;
    if (Report(textId, 0)) return kReduceCancelled;
    if (ready) ready();
    if (rawList_->First() == kNullObjectId) {
        ShowError(ReducerString::kNoRawData);
        return kReduceFailed;
    }
    int32_t done = 0;
    for (VObject* object = rawList_->Current(); object; object = rawList_->Current()) {
        VRtti* record = static_cast<VRtti*>(object);
        values_.currentRecordNumber = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber);
        uint32_t result = take(record, ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType));
        if (result != kReduceDone) return result;
        ++done;
        if (Report(textId, StepPercent(done, values_.rawCount))) return kReduceCancelled;
        rawList_->Next();
    }
    return kReduceDone;
}

bool CReducer::ReadPass1Record(VRtti* record, uint32_t type) {
    switch (type) {
    case RecordType::RecInstrument:
        Instrument(record);
        return true;
    case RecordType::RecStation:
    case RecordType::RecRoadStation:
        return ReadU32(record, ClassId::VRecStation, RecStationProp::Calc) ? true : StationPoint(record);
    case RecordType::RecTarget:
        return Target(record);
    case RecordType::RecCollimation:
        Collimation(record);
        return true;
    case RecordType::RecBackBearing:
        return ReadU32(record, ClassId::VRecBackBearing, RecBackBearingProp::Calc) ? true : Backsight(record);
    case RecordType::RecPosition:
    case RecordType::RecRoadPosition:
        return PositionPoint(record, false);
    case RecordType::RecGPSInst:
        GpsInstrument(record);
        return true;
    case RecordType::RecGPSStation:
        GpsStation(record);
        return true;
    case RecordType::RecGPSPosition:
        return PositionPoint(record, true);
    case RecordType::RecLevelElev:
        return LevelElevation(record);
    case RecordType::RecLLHStation:
        return GeodeticPoint(record, RecLLHStationProp::OriginalPointId, RecLLHStationProp::Description,
                             true);
    case RecordType::RecLocalLLH:
        return GeodeticPoint(record, RecGeodeticProp::OriginalPointId, RecGeodeticProp::Description, false);
    default:
        return true; // not a record of this pass
    }
}

void CReducer::Instrument(VRtti* record) {
    const uint32_t in = ClassId::VRecInstrument;
    values_.edmOffset = RealOrZero(ReadReal(record, in, RecInstrumentProp::EdmOffset));
    values_.reflectorOffset = RealOrZero(ReadReal(record, in, RecInstrumentProp::ReflectorOffset));
    values_.mountingType = static_cast<int32_t>(ReadU32(record, in, RecInstrumentProp::MountingType));
    values_.verticalAngleReference =
        static_cast<int32_t>(ReadU32(record, in, RecInstrumentProp::VertAngleReference));
}

// Every collimation record met sets the values, so the one nearest the start of the book
// wins, as the instrument record's do.
void CReducer::Collimation(VRtti* record) {
    values_.collimationSeen = 1;
    values_.verticalCollimation =
        RealOrZero(ReadReal(record, ClassId::VRecCollimation, RecCollimationProp::Vertical));
    values_.horizontalCollimation =
        RealOrZero(ReadReal(record, ClassId::VRecCollimation, RecCollimationProp::Horizontal));
}

bool CReducer::Target(VRtti* record) {
    values_.targetHeight = RealOrZero(ReadReal(record, ClassId::VRecTarget, RecTargetProp::TargetHeight));
    return AddTarget(values_.currentRecordNumber, values_.targetHeight);
}

void CReducer::ReadCoordinates(VRtti* record) {
    TakeString(recordedTargetId_, ReadString(record, ClassId::VNEEBase, NEEBaseProp::PointId));
    TakeString(targetPointId_, ReadString(record, ClassId::VNEEBase, NEEBaseProp::ReducedPointId));
    values_.target = {ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Northing),
                      ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Easting),
                      ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Elevation)};
}

bool CReducer::EnterPoint(double height, int32_t gpsFlag) {
    PointValues values = TargetValues(height, gpsFlag);
    int32_t found = FindPoint(targetPointId_);
    if (found < 0) return AddPoint(values);
    // The pass walks backwards: of two records of one class the later in the book stays.
    if (Points().At(found).pointClass < values_.currentPointClass) UpdatePoint(found, values);
    return true;
}

bool CReducer::StationPoint(VRtti* record) {
    ReadCoordinates(record);
    TakeString(featureCode_, ReadString(record, ClassId::VRecStation, RecStationProp::StationDescription));
    values_.instrumentHeight =
        RealOrZero(ReadReal(record, ClassId::VRecStation, RecStationProp::TheodoliteHeight));
    values_.currentPointClass = 7;
    if (!conventionalStations_.Add(targetPointId_)) {
        ShowError(ReducerString::kNoMemoryPoint);
        return false;
    }
    return EnterPoint(values_.instrumentHeight, 0);
}

bool CReducer::PositionPoint(VRtti* record, bool gps) {
    ReadCoordinates(record);
    TakeString(featureCode_, ReadString(record, ClassId::VRecPosition, RecPositionProp::FeatureCode));
    if (!gps) {
        values_.currentPointClass = 7;
        return EnterPoint(values_.instrumentHeight, 0);
    }
    values_.currentPointClass = values_.calibrated ? 6 : 2;
    bool entered = EnterPoint(values_.stationAntennaHeight, 1);
    values_.gpsPointsAdded = 1;
    return entered;
}

// Only a base receiver's record counts; a rover's is passed over.
void CReducer::GpsInstrument(VRtti* record) {
    const uint32_t gi = ClassId::VRecGPSInst;
    if (ReadU32(record, gi, RecGPSInstProp::ReceiverMode) != 0) return;
    values_.antennaMeasurementMethod =
        static_cast<int32_t>(ReadU32(record, gi, RecGPSInstProp::AntennaMeasMethod));
    values_.antennaRadius = static_cast<int32_t>(ReadU32(record, gi, RecGPSInstProp::Radius));
    values_.antennaVerticalOffset = static_cast<int32_t>(ReadU32(record, gi, RecGPSInstProp::VerticalOffset));
    values_.gpsInstrumentPending = 1;
    PairGpsStation();
}

void CReducer::GpsStation(VRtti* record) {
    ReadCoordinates(record);
    TakeString(featureCode_, ReadString(record, ClassId::VRecGPSStation, RecGPSStationProp::FeatureCode));
    values_.recordedStationAntennaHeight =
        RealOrZero(ReadReal(record, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight));
    values_.currentPointClass = values_.calibrated ? 6 : 2;
    values_.gpsStationPending = 1;
    PairGpsStation();
}

// A GPS station and the base instrument that belongs to it may come in either order; the
// second of the two enters the station with what the state holds then.
void CReducer::PairGpsStation() {
    if (!values_.gpsStationPending || !values_.gpsInstrumentPending) return;
    ComputeStationAntennaHeight(targetPointId_);
    AddGpsStation();
}

void CReducer::ComputeStationAntennaHeight(VString* stationId) {
    const double height = values_.recordedStationAntennaHeight;
    const double offset = values_.antennaVerticalOffset * 0.001;
    const double radius = values_.antennaRadius * 0.001;
    if (height == 0) {
        values_.stationAntennaHeight = offset;
    } else if (values_.antennaMeasurementMethod == 0) {
        values_.stationAntennaHeight = height + offset;
    } else if (height > 0) {
        if (height >= radius) {
            values_.stationAntennaHeight = sqrt(height * height - radius * radius) + offset;
        } else {
            // A slant height shorter than the radius cannot be reduced: say so and take it as
            // measured vertically.
            ShowText(TextOfId(ReducerString::kSlantBelowRadius) + " " + TrimmedText(stationId) + ".");
            values_.stationAntennaHeight = height + offset;
        }
    }
    values_.gpsStationPending = 0;
    values_.gpsInstrumentPending = 0;
}

bool CReducer::AddGpsStation() {
    gpsStations_.Add(targetPointId_);
    bool entered = EnterPoint(values_.stationAntennaHeight, 1);
    values_.gpsPointsAdded = 1;
    return entered;
}

void CReducer::ShowNullBacksightValue(unsigned whatId) {
    ShowText(TextOfId(whatId) + " " + TrimmedText(soughtPointId_) + " " +
             TextOfId(ReducerString::kSetToZero));
}

bool CReducer::Backsight(VRtti* record) {
    const uint32_t bk = ClassId::VRecBackBearing;
    TakeString(soughtPointId_, ReadString(record, bk, RecBackBearingProp::SourceReducedId));
    TakeString(targetPointId_, ReadString(record, bk, RecBackBearingProp::TargetReducedId));
    values_.backsightAzimuth = ReadReal(record, bk, RecBackBearingProp::Azimuth);
    if (IsNull(values_.backsightAzimuth)) {
        ShowNullBacksightValue(ReducerString::kBKBAzimuth);
        values_.backsightAzimuth = 0;
    }
    values_.backsightReading = ReadReal(record, bk, RecBackBearingProp::Horizontal);
    if (IsNull(values_.backsightReading)) {
        ShowNullBacksightValue(ReducerString::kBKBHObs);
        values_.backsightReading = 0;
    }
    return AddBKB(values_.currentRecordNumber, values_.backsightAzimuth, values_.backsightReading);
}

void CReducer::Projection(VRtti* record, bool& originTaken) {
    const uint32_t pj = ClassId::VRecGPSProj;
    values_.projectionSeen = 1;
    if (!originTaken) {
        values_.adjustmentOrigin[0] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginNorth));
        values_.adjustmentOrigin[1] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginEast));
    }
    values_.adjustmentOrigin[2] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginElevation));
    values_.projectionOrigin[0] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginLatitude));
    values_.projectionOrigin[1] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginLongitude));
    values_.projectionOrigin[2] = RealOrZero(ReadReal(record, pj, RecGPSProjProp::OriginHeight));
    values_.adjustmentOriginGiven = 1;
}

void CReducer::VerticalAdjustment(VRtti* record, bool& originTaken) {
    const uint32_t va = ClassId::VRecGPSVertAdj;
    values_.verticalAdjustmentSeen = 1;
    values_.verticalAdjustmentKeyedIn = HasDerivationCode(record, "KI");
    values_.heightConstant = RealOrZero(ReadReal(record, va, RecGPSVertAdjProp::HeightConstant));
    values_.slopeNorth = RealOrZero(ReadReal(record, va, RecGPSVertAdjProp::SlopeNorth));
    values_.slopeEast = RealOrZero(ReadReal(record, va, RecGPSVertAdjProp::SlopeEast));
    double north = ReadReal(record, va, RecGPSVertAdjProp::OriginNorth),
           east = ReadReal(record, va, RecGPSVertAdjProp::OriginEast);
    if (!originTaken && !IsNull(north) && !IsNull(east)) {
        values_.adjustmentOrigin[0] = north;
        values_.adjustmentOrigin[1] = east;
        originTaken = true;
        values_.adjustmentOriginGiven = 1;
    }
}

void CReducer::HorizontalAdjustment(VRtti* record, bool& originTaken) {
    const uint32_t ha = ClassId::VRecGPSHorizAdj;
    values_.horizontalAdjustmentSeen = 1;
    values_.horizontalAdjustmentKeyedIn = HasDerivationCode(record, "KI");
    values_.adjustmentRotation = RealOrZero(ReadReal(record, ha, RecGPSHorizAdjProp::Rotation));
    double scale = ReadReal(record, ha, RecGPSHorizAdjProp::ScaleFactor);
    values_.adjustmentScale = IsNull(scale) ? 1.0 : scale;
    values_.adjustmentTranslation[0] = RealOrZero(ReadReal(record, ha, RecGPSHorizAdjProp::TranslationNorth));
    values_.adjustmentTranslation[1] = RealOrZero(ReadReal(record, ha, RecGPSHorizAdjProp::TranslationEast));
    values_.adjustmentTranslation[2] = 0;
    double north = ReadReal(record, ha, RecGPSHorizAdjProp::OriginNorth),
           east = ReadReal(record, ha, RecGPSHorizAdjProp::OriginEast);
    if (!originTaken && !IsNull(north) && !IsNull(east)) {
        values_.adjustmentOrigin[0] = north;
        values_.adjustmentOrigin[1] = east;
        originTaken = true;
        values_.adjustmentOriginGiven = 1;
    }
}

bool CReducer::LevelElevation(VRtti* record) {
    VString* pointId = ReadString(record, ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId);
    values_.levelElevation = ReadReal(record, ClassId::VRecLevelElev, RecLevelElevProp::Elevation);
    bool added = AddLevel(pointId, values_.levelElevation);
    if (pointId) pointId->Release();
    return added;
}

bool CReducer::GeodeticPoint(VRtti* record, uint16_t originalIdIndex, uint16_t descriptionIndex,
                             bool collectionHeight) {
    const uint32_t level = collectionHeight ? ClassId::VRecLLHStation : ClassId::VRecLocalLLH;
    // Both geodetic classes keep the id, latitude, longitude and height at indexes 0 to 3.
    TakeString(recordedTargetId_, ReadString(record, level, originalIdIndex));
    TakeString(targetPointId_, ReadString(record, level, RecLLHStationProp::PointId));
    values_.targetLLH[0] = ReadReal(record, level, RecLLHStationProp::Latitude);
    values_.targetLLH[1] = ReadReal(record, level, RecLLHStationProp::Longitude);
    values_.targetLLH[2] = ReadReal(record, level, RecLLHStationProp::Height);
    TakeString(featureCode_, ReadString(record, level, descriptionIndex));
    if (collectionHeight)
        values_.instrumentHeight = RealOrZero(ReadReal(record, level, RecLLHStationProp::CollectionHeight));
    values_.currentLLHClass = 2;
    PointValues values = {recordedTargetId_,
                          values_.currentRecordNumber,
                          values_.instrumentHeight,
                          targetPointId_,
                          {values_.targetLLH[0], values_.targetLLH[1], values_.targetLLH[2]},
                          featureCode_,
                          2,
                          0};
    int32_t found = FindLLH(targetPointId_);
    if (found < 0) return AddLLH(values);
    if (LLHs().At(found).pointClass < 2) UpdateLLH(found, values);
    return true;
}
