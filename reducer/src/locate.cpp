// The locate methods that read a station's coordinates from the book: a station record, or a
// GPS station or GPS position record; a calculated station is solved and its coordinates
// written back into its record. Each answers the sought point with what its record gives of
// the set-up on it (the instrument height, the antenna height), and enters the point when the
// Point table has none for it.
#include "creducer.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

using namespace reducer;

PointClass CReducer::PointClassOfView(uint32_t commonView) const {
    return ::PointClassOfView(commonView, settings_.calibrated);
}

Located CReducer::LocateStation(Solve& solve, VString* sought) {
    const PointKey key = KeyOf(sought);
    const int32_t found = FindPoint(key);
    if (found >= 0 && Points().At(found).pointClass == kStationClass &&
        conventionalStations_.Count(key) <= 1) {
        const PointEntry& entry = Points().At(found);
        return LocatedAt({entry.position[0], entry.position[1], entry.position[2]}, entry.height);
    }
    if (solve.pass == 0) return NotLocated();
    for (int32_t n = solve.place - 1; n >= 1; --n) {
        const RawRecord& record = records_->At(n);
        if ((record.type == RecordType::RecStation || record.type == RecordType::RecRoadStation) &&
            SameText(record.As<PointRecord>()->pointId.Get(), sought))
            return StationFromRecord(solve, record, sought);
    }
    return NotLocated();
}

Located CReducer::StationFromRecord(Solve& solve, const RawRecord& record, VString* sought) {
    const PointRecord& station = *record.As<PointRecord>();
    NEE position = station.coordinates;
    if (station.calculated) {
        const Located solved = SolvePoint(solve, sought);
        if (!solved.found) return NotLocated();
        position = solved.position;
        // Written through the object server, so the record is marked changed and every view
        // hears of it; the values stay whatever the run does next.
        WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcNorthing, position.north);
        WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcEasting, position.east);
        WriteReal(record.object, ClassId::VRecStation, RecStationProp::CalcElevation, position.elevation);
    }
    if (FindPoint(sought) < 0) {
        const PointValues values = {station.recordedId.Get(),
                                    record.recordNumber,
                                    station.height,
                                    sought,
                                    {position.north, position.east, position.elevation},
                                    station.featureCode.Get(),
                                    kStationClass,
                                    0};
        if (!AddPoint(values)) return NotLocated();
    }
    // The set-up's own instrument height, whatever the solve met.
    return LocatedAt(position, station.height);
}

Located CReducer::LocateGpsStation(Solve& solve, VString* sought) {
    const PointKey key = KeyOf(sought);
    const int32_t found = FindPoint(key);
    if (found >= 0 &&
        (Points().At(found).pointClass == kCalibratedGpsClass ||
         Points().At(found).pointClass == kGpsPositionClass) &&
        gpsStations_.Count(key) <= 1) {
        const PointEntry& entry = Points().At(found);
        // Every vector takes the antenna height of its own station.
        Located located =
            LocatedAt({entry.position[0], entry.position[1], entry.position[2]}, 0, entry.height);
        located.gpsPending = entry.gpsFlag != 0;
        return located;
    }
    for (int32_t n = solve.place - 1; n >= 1; --n) {
        const RawRecord& record = records_->At(n);
        if ((record.type != RecordType::RecGPSStation && record.type != RecordType::RecGPSPosition) ||
            !SameText(record.As<PointRecord>()->pointId.Get(), sought))
            continue;
        const PointRecord& point = *record.As<PointRecord>();
        // A GPS position knows no antenna.
        const double antennaHeight =
            record.type == RecordType::RecGPSStation ? AntennaHeightAt(sought, point.height, 0) : 0;
        if (found < 0) {
            const PointValues values = {
                point.recordedId.Get(),
                record.recordNumber,
                antennaHeight,
                sought,
                {point.coordinates.north, point.coordinates.east, point.coordinates.elevation},
                point.featureCode.Get(),
                GpsPositionClass(settings_.calibrated),
                1};
            const bool added = AddPoint(values);
            gpsPointsAdded_ = true;
            if (!added) return NotLocated();
        }
        Located located = LocatedAt(point.coordinates, 0, antennaHeight);
        located.gpsPending = true;
        return located;
    }
    return NotLocated();
}
