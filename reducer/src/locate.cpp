// The locate methods that read a station's coordinates from the book: a station record, or a
// GPS station or GPS position record; a calculated station is solved and its coordinates
// written back into its record. Each answers true with the sought point in the station
// coordinates, and enters the point when the Point table has none for it.
#include "creducer.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recgpspoints.h"
#include "recschema/recordtypes.h"
#include "recschema/recposition.h"
#include "recschema/recstation.h"

using namespace reducer;

namespace {

bool IsSought(VRtti* record, VString* sought) {
    VString* id = ReadString(record, ClassId::VNEEBase, NEEBaseProp::ReducedPointId);
    bool same = SameText(id, sought);
    if (id) id->Release();
    return same;
}

NEE CoordinatesOf(VRtti* record) {
    return {ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Northing),
            ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Easting),
            ReadReal(record, ClassId::VNEEBase, NEEBaseProp::Elevation)};
}

} // namespace

int32_t CReducer::PointClassOfView(uint32_t commonView) const {
    // OBS, OBS MC, RED, POS, GOBS, GRED, GPOS; not calibrated, then calibrated.
    static const int32_t kClasses[2][7] = {{3, 4, 5, 7, 0, 1, 2}, {3, 4, 5, 7, 3, 5, 6}};
    return commonView < 7 ? kClasses[values_.calibrated ? 1 : 0][commonView] : 3;
}

bool CReducer::LocateStation() {
    int32_t found = FindPoint(soughtPointId_);
    if (found >= 0 && Points().At(found).pointClass == 7 &&
        conventionalStations_.Count(soughtPointId_) <= 1) {
        const PointEntry& entry = Points().At(found);
        values_.station = {entry.position[0], entry.position[1], entry.position[2]};
        values_.instrumentHeight = entry.height;
        return true;
    }
    if (values_.passNumber == 0) return false;
    RawPosition keep(*rawList_);
    for (VRtti* record = keep.Earlier(); record; record = keep.Earlier()) {
        uint32_t type = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType);
        if ((type == RecordType::RecStation || type == RecordType::RecRoadStation) &&
            IsSought(record, soughtPointId_))
            return StationFromRecord(record);
    }
    return false;
}

bool CReducer::StationFromRecord(VRtti* record) {
    const uint32_t st = ClassId::VRecStation;
    const double instrumentHeight = RealOrZero(ReadReal(record, st, RecStationProp::TheodoliteHeight));
    values_.instrumentHeight = instrumentHeight;
    if (ReadU32(record, st, RecStationProp::Calc)) {
        if (!SolvePoint()) return false;
        // Written through the object server, so the record is marked changed and every view
        // hears of it; the values stay whatever the run does next.
        WriteReal(record, st, RecStationProp::CalcNorthing, values_.station.north);
        WriteReal(record, st, RecStationProp::CalcEasting, values_.station.east);
        WriteReal(record, st, RecStationProp::CalcElevation, values_.station.elevation);
        values_.instrumentHeight = instrumentHeight; // the set-up's own, whatever the solve met
    } else {
        values_.station = CoordinatesOf(record);
    }
    if (FindPoint(soughtPointId_) >= 0) return true;
    VString* recorded = ReadString(record, ClassId::VNEEBase, NEEBaseProp::PointId);
    VString* description = ReadString(record, st, RecStationProp::StationDescription);
    PointValues values = {recorded,
                          ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber),
                          instrumentHeight,
                          soughtPointId_,
                          {values_.station.north, values_.station.east, values_.station.elevation},
                          description,
                          7,
                          0};
    bool added = AddPoint(values);
    if (recorded) recorded->Release();
    if (description) description->Release();
    return added;
}

bool CReducer::LocateGpsStation() {
    int32_t found = FindPoint(soughtPointId_);
    if (found >= 0 && (Points().At(found).pointClass == 6 || Points().At(found).pointClass == 2) &&
        gpsStations_.Count(soughtPointId_) <= 1) {
        const PointEntry& entry = Points().At(found);
        values_.station = {entry.position[0], entry.position[1], entry.position[2]};
        // Every vector takes the antenna height of its own station.
        values_.recordedStationAntennaHeight = entry.height;
        values_.stationAntennaHeight = entry.height;
        return true;
    }
    RawPosition keep(*rawList_);
    for (VRtti* record = keep.Earlier(); record; record = keep.Earlier()) {
        uint32_t type = ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType);
        if ((type != RecordType::RecGPSStation && type != RecordType::RecGPSPosition) ||
            !IsSought(record, soughtPointId_))
            continue;
        VString* recorded = ReadString(record, ClassId::VNEEBase, NEEBaseProp::PointId);
        values_.target = CoordinatesOf(record);
        VString* feature;
        if (type == RecordType::RecGPSStation) {
            feature = ReadString(record, ClassId::VRecGPSStation, RecGPSStationProp::FeatureCode);
            values_.recordedStationAntennaHeight =
                RealOrZero(ReadReal(record, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight));
            if (values_.antennaMeasurementMethod == 0)
                values_.stationAntennaHeight =
                    values_.recordedStationAntennaHeight + values_.antennaVerticalOffset * 0.001;
            else
                ComputeStationAntennaHeight(soughtPointId_);
        } else {
            feature = ReadString(record, ClassId::VRecPosition, RecPositionProp::FeatureCode);
        }
        bool added = true;
        if (found < 0) {
            PointValues values = {recorded,
                                  ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber),
                                  values_.stationAntennaHeight,
                                  soughtPointId_,
                                  {values_.target.north, values_.target.east, values_.target.elevation},
                                  feature,
                                  values_.calibrated ? 6 : 2,
                                  1};
            added = AddPoint(values);
            values_.gpsPointsAdded = 1;
        }
        if (recorded) recorded->Release();
        if (feature) feature->Release();
        if (!added) return false;
        values_.station = values_.target;
        return true;
    }
    return false;
}
