// Orienting the horizontal circle at a record of the book: the backsight azimuth and the
// circle reading on the backsight come from the nearest back-bearing record before it, given
// or calculated. A calculated back-bearing takes its azimuth from a reduced measurement
// between its two points, else from their located coordinates, else from its stored azimuth;
// the second pass works it out when it is first needed and keeps it in the BKB table. The
// target height in force comes from the nearest target record before the record.
#include "creducer.h"

#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "baselib/angles.h"
#include "objserver/classids.h"
#include "recschema/project.h"
#include "recschema/recbackbearing.h"
#include "recschema/recordtypes.h"

#include <math.h>

#include <algorithm>

using namespace reducer;

int32_t CReducer::BacksightPlaceBefore(uint32_t recordNumber) {
    if (!backsightPlacesMade_) {
        backsightPlaces_.clear();
        for (int32_t n = 1; n <= records_->Count(); ++n) {
            const RawRecord& record = records_->At(n);
            if (record.type == RecordType::RecBackBearing)
                backsightPlaces_.push_back({record.recordNumber, n});
        }
        backsightPlacesMade_ = true;
    }
    // The list is in record-number order: the last place below the number.
    auto after = std::lower_bound(backsightPlaces_.begin(), backsightPlaces_.end(),
                                  std::make_pair(recordNumber, int32_t(0)));
    return after == backsightPlaces_.begin() ? -1 : (after - 1)->second;
}

// The third pass finds every back-bearing in the table: the given ones from the first pass,
// the calculated ones from the second. In the second pass a calculated back-bearing that the
// pass has not reached yet is worked out when an observation first needs it.
Orientation CReducer::OrientationAt(Solve& solve, uint32_t recordNumber) {
    const BKBEntry* entry = nullptr;
    if (solve.pass == 1) {
        const int32_t place = BacksightPlaceBefore(recordNumber);
        if (place >= 0) {
            const RawRecord& record = records_->At(place);
            entry = BKBs().Find(record.recordNumber);
            if (!entry) {
                Orientation taken = {0, 0};
                TakeBacksight(solve, record, taken);
                return taken;
            }
        }
    } else {
        entry = BKBs().NearestBelow(recordNumber);
    }
    return entry ? Orientation{entry->backsightAzimuth, entry->backsightReading} : Orientation{0, 0};
}

double CReducer::TargetHeightAt(uint32_t recordNumber) const {
    // The first pass fills the table from the last record back: the first entry below is the
    // nearest target record before the record.
    const TargetEntry* entry = Targets().FirstBelow(recordNumber);
    return entry ? entry->targetHeight : 0;
}

bool CReducer::TakeBacksight(Solve& solve, const RawRecord& record, Orientation& taken) {
    const BackBearingRecord& backBearing = *record.As<BackBearingRecord>();
    double reading = backBearing.reading;
    if (IsNull(reading)) {
        ShowNullBacksightValue(ReducerString::kBKBHObs, backBearing.sourceId.Get());
        reading = 0;
    }
    double azimuth = 0;
    if (!(backBearing.calculated && (FindBacksightAzimuth(solve, backBearing, azimuth) ||
                                     ComputeBacksightAzimuth(solve, backBearing, azimuth)))) {
        azimuth = backBearing.azimuth;
        if (IsNull(azimuth)) {
            ShowNullBacksightValue(ReducerString::kBKBAzimuth, backBearing.sourceId.Get());
            azimuth = 0;
        }
    }
    if (backBearing.calculated)
        WriteReal(record.object, ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth, azimuth);
    taken = {azimuth, reading};
    return AddBKB(record.recordNumber, azimuth, reading);
}

// The nearest reduced measurement before the record from the back-bearing's station to its
// backsight point.
bool CReducer::FindBacksightAzimuth(const Solve& solve, const BackBearingRecord& backBearing,
                                    double& azimuth) {
    for (int32_t n = solve.place - 1; n >= 1; --n) {
        const RawRecord& record = records_->At(n);
        if (record.type != RecordType::RecReducedMeas) continue;
        const ObservationRecord& reduced = *record.As<ObservationRecord>();
        if (!SameText(reduced.sourceId.Get(), backBearing.sourceId.Get()) ||
            !SameText(reduced.targetId.Get(), backBearing.targetId.Get()))
            continue;
        azimuth = reduced.azimuth;
        if (IsNull(azimuth)) {
            ShowNullBacksightValue(ReducerString::kBKBAzimuth, reduced.sourceId.Get());
            azimuth = 0;
        }
        return true;
    }
    return false;
}

// An end of a back-bearing: where the conventional locates find no point, the GPS ones may (a
// GPS position or station, a vector's target); such a point is taken as the run will write it,
// through the book's GPS conversion.
Located CReducer::BacksightEnd(Solve& solve, VString* pointId) {
    Located end = ConventionalOrder(solve, pointId);
    if (end.found) return end;
    end = GpsOrder(solve, pointId);
    if (end.found && end.gpsPending) {
        end.position = ApplyGpsAdjustments(end.position);
        end.gpsPending = false;
    }
    return end;
}

// The azimuth from the located backsight station to the located backsight point: on the plane
// with the run's scale factor, or on the ellipsoid when the project has a transformation, and
// then in grid mode the grid bearing at the station (false when either point cannot be
// converted: the caller falls back to the stored azimuth).
bool CReducer::ComputeBacksightAzimuth(Solve& solve, const BackBearingRecord& backBearing, double& azimuth) {
    if (!EnterDepth(solve)) return false;
    const Located from = BacksightEnd(solve, backBearing.sourceId.Get());
    const Located to = from.found ? BacksightEnd(solve, backBearing.targetId.Get()) : NotLocated();
    bool computed = to.found;
    if (computed && ProjectFlag(ProjectProp::XFM)) {
        // With a transformation the azimuth is taken on the ellipsoid.
        GeodeticInverseResult inverse;
        computed = GeodeticInverse(from.position, to.position, &inverse);
        if (computed) azimuth = inverse.azimuth;
        if (computed && GridMode()) computed = GridBearingAt(from.position, azimuth);
    } else if (computed) {
        double distance, zenith;
        computed = math_.TwoPointGeometry(from.position, to.position, settings_.scaleFactor, &distance,
                                          &azimuth, &zenith);
    }
    --solve.depth;
    return computed;
}

// A true azimuth at a point of the book turned into the grid bearing there, in [0, 2 pi).
bool CReducer::GridBearingAt(const NEE& point, double& azimuth) {
    NEE grid = point;
    double north;
    if (!UndoCalibration(grid) || !GridBearingOfNorthAt(grid, &north)) return false;
    const double circle = 2 * baselib::kPi;
    azimuth = fmod(azimuth + north, circle);
    if (azimuth < 0) azimuth += circle;
    return true;
}
