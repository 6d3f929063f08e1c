// Orienting the horizontal circle of the record being reduced: the backsight azimuth and
// the circle reading on the backsight, from the back-bearings met so far, and the azimuth of
// a back-bearing taken from a reduced measurement between its two points.
#include "creducer.h"

#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "objserver/classids.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"
#include "recschema/recreducedmeas.h"

using namespace reducer;

// The nearest earlier back-bearing of the table, whatever its station: the table holds the
// book's back-bearings from the last record back.
bool CReducer::OrientStation() {
    if (const BKBEntry* entry = BKBs().FirstBelow(values_.currentRecordNumber)) {
        values_.backsightAzimuth = entry->backsightAzimuth;
        values_.backsightReading = entry->backsightReading;
        return true;
    }
    values_.backsightAzimuth = 0;
    values_.backsightReading = 0;
    return false;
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
