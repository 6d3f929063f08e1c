// Orienting the horizontal circle at a record of the book: the backsight azimuth and the
// circle reading on the backsight come from the nearest back-bearing record before it, given
// or calculated. A calculated back-bearing takes its azimuth from a reduced measurement
// between its two points, else from their located coordinates, else from its stored azimuth;
// the second pass works it out when it is first needed and keeps it in the BKB table.
#include "creducer.h"
#include "solverstate.h"

#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "objserver/classids.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/project.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

#include <algorithm>

using namespace reducer;

bool CReducer::OrientStation() {
    return OrientStationAt(values_.currentRecordNumber);
}

int32_t CReducer::BacksightPlaceBefore(uint32_t recordNumber) {
    if (!backsightPlacesMade_) {
        backsightPlaces_.clear();
        for (int32_t n = 1; n <= rawList_->Count(); ++n) {
            VRtti* record = static_cast<VRtti*>(rawList_->RecordAt(n));
            if (ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType) == RecordType::RecBackBearing)
                backsightPlaces_.push_back(
                    {ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber), n});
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
bool CReducer::OrientStationAt(uint32_t recordNumber) {
    const BKBEntry* entry = nullptr;
    if (values_.passNumber == 1) {
        const int32_t place = BacksightPlaceBefore(recordNumber);
        VRtti* record = place < 0 ? nullptr : static_cast<VRtti*>(rawList_->RecordAt(place));
        if (record) {
            entry = BKBs().Find(ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber));
            if (!entry) {
                TakeBacksight(record);
                return true;
            }
        }
    } else {
        entry = BKBs().NearestBelow(recordNumber);
    }
    values_.backsightAzimuth = entry ? entry->backsightAzimuth : 0;
    values_.backsightReading = entry ? entry->backsightReading : 0;
    return entry != nullptr;
}

bool CReducer::TakeBacksight(VRtti* record) {
    const uint32_t bk = ClassId::VRecBackBearing;
    double azimuth, reading;
    {
        // The locates of the computation must not disturb the reduction under way.
        CallerState caller(*this);
        TakeString(soughtPointId_, ReadString(record, bk, RecBackBearingProp::SourceReducedId));
        TakeString(targetPointId_, ReadString(record, bk, RecBackBearingProp::TargetReducedId));
        reading = ReadReal(record, bk, RecBackBearingProp::Horizontal);
        if (IsNull(reading)) {
            ShowNullBacksightValue(ReducerString::kBKBHObs);
            reading = 0;
        }
        const bool calculated = ReadU32(record, bk, RecBackBearingProp::Calc) != 0;
        if (calculated && (FindBacksightAzimuth() || ComputeBacksightAzimuth())) {
            azimuth = values_.backsightAzimuth;
        } else {
            azimuth = ReadReal(record, bk, RecBackBearingProp::Azimuth);
            if (IsNull(azimuth)) {
                ShowNullBacksightValue(ReducerString::kBKBAzimuth);
                azimuth = 0;
            }
        }
        if (calculated) WriteReal(record, bk, RecBackBearingProp::CalcAzimuth, azimuth);
        caller.Restore();
        caller.RestorePositions();
    }
    values_.backsightAzimuth = azimuth;
    values_.backsightReading = reading;
    return AddBKB(ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber), azimuth, reading);
}

bool CReducer::FindBacksightAzimuth() {
    RawPosition keep(*rawList_);
    for (VRtti* record = keep.Earlier(); record; record = keep.Earlier()) {
        if (ReadU32(record, ClassId::VRecBase, RecBaseProp::RecordType) != RecordType::RecReducedMeas)
            continue;
        VString* source = ReadString(record, ClassId::VRecReducedMeas, RecReducedMeasProp::SourceReducedId);
        VString* target = ReadString(record, ClassId::VRecReducedMeas, RecReducedMeasProp::TargetReducedId);
        bool match = SameText(source, soughtPointId_) && SameText(target, targetPointId_);
        if (match) {
            values_.backsightAzimuth =
                ReadReal(record, ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth);
            if (IsNull(values_.backsightAzimuth)) {
                ShowText(TextOfId(ReducerString::kBKBAzimuth) + " " + TrimmedText(source) + " " +
                         TextOfId(ReducerString::kSetToZero));
                values_.backsightAzimuth = 0;
            }
        }
        if (source) source->Release();
        if (target) target->Release();
        if (match) return true;
    }
    return false;
}

// The azimuth from the located backsight station (the sought id) to the located backsight point
// (the target id): on the plane with the run's scale factor, or on the ellipsoid when the
// project has a transformation (false when either point cannot be converted: the caller falls
// back to the stored azimuth).
bool CReducer::ComputeBacksightAzimuth() {
    if (!EnterDepth()) return false;
    VString* sought = nullptr;
    ShareString(sought, soughtPointId_);
    bool computed = ConventionalOrder();
    const NEE from = values_.station;
    if (computed) {
        ShareString(soughtPointId_, targetPointId_);
        computed = ConventionalOrder();
    }
    // With a transformation the azimuth is taken on the ellipsoid.
    if (computed && ProjectFlag(ProjectProp::XFM)) {
        GeodeticInverseResult inverse;
        computed = GeodeticInverse(from, values_.station, &inverse);
        if (computed) values_.backsightAzimuth = inverse.azimuth;
    } else if (computed) {
        double distance, azimuth, zenith;
        computed =
            math_.TwoPointGeometry(from, values_.station, values_.scaleFactor, &distance, &azimuth, &zenith);
        if (computed) values_.backsightAzimuth = azimuth;
    }
    ShareString(soughtPointId_, sought);
    ShareString(sought, nullptr);
    LeaveDepth();
    return computed;
}
