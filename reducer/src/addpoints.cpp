// AddPoints: the last step of a successful run. One reduced coordinate record a point of the
// Point table (the LLH table in geodetic mode), put into the field book's point list and noted
// in the project's reduced point list.
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "baselib/geodesy.h"
#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"

#include <stdio.h>
#include <string.h>

using namespace reducer;

namespace {

// The creation record of one reduced point with the strings it holds, released at its end.
class RedCoordRecord {
public:
    RedCoordRecord(const PointEntry& entry, bool geodetic, int32_t fieldBookId, VString* fieldBookName) {
        record_.header.Header = 0;
        record_.pointId = NewString(TrimmedText(entry.pointId));
        record_.featureCode = NewString(TrimmedText(entry.featureCode));
        record_.recordedId = NewString(TrimmedText(entry.recordedPointId));
        record_.fieldBookName = fieldBookName;
        record_.fieldBookOid = fieldBookId;
        record_.recordNumber = entry.recordNumber;
        const double null = NullReal();
        for (int i = 0; i < 3; ++i)
            record_.xyz[i] = record_.llh[i] = null;
        if (geodetic) {
            const XYZ centred = {entry.position[0], entry.position[1], entry.position[2]};
            LLH position;
            XebXYZtoLLH(&centred, &position, nullptr, nullptr);
            record_.llh[0] = position.latitude;
            record_.llh[1] = position.longitude;
            record_.llh[2] = position.height;
        } else
            memcpy(record_.xyz, entry.position, sizeof record_.xyz);
    }
    ~RedCoordRecord() {
        for (VString* string : {record_.pointId, record_.featureCode, record_.recordedId})
            if (string) string->Release();
    }
    RedCoordRecord(const RedCoordRecord&) = delete;
    RedCoordRecord& operator=(const RedCoordRecord&) = delete;

    VRedCoord::Ctor* Get() { return &record_; }
    // The element of the project's list: the first 16 characters of the id and a NUL.
    ReducedPointEntry Element(int32_t objectId) const {
        ReducedPointEntry element = {};
        element.objectId = static_cast<uint32_t>(objectId);
        const char* id = record_.pointId ? record_.pointId->GetText() : "";
        snprintf(element.pointId, sizeof element.pointId, "%s", id);
        return element;
    }

private:
    VRedCoord::Ctor record_;
};

} // namespace

uint32_t CReducer::AddPoints() {
    if (Report(ReducerString::kAddingPoints, 0)) return kReduceCancelled;
    if (!pointTable_.HasArray() && !llhTable_.HasArray()) return kReduceDone;
    bool geodetic = GeodeticMode();
    const PointTable& source = geodetic ? llhTable_ : pointTable_;
    VString* fieldBookName = ReadString(static_cast<VRtti*>(static_cast<VObject*>(fieldBook_)),
                                        ClassId::VFieldBook, FieldBookProp::Name);
    uint32_t result = kReduceDone;
    const size_t n = source.Count();
    for (size_t i = 0; i < n; ++i) {
        RedCoordRecord record(source.At(i), geodetic, fieldBookId_, fieldBookName);
        VObject* point = database_->CreateObject(ClassId::VRedCoord, record.Get());
        int32_t id = ObjectIdOf(point);
        bool put = point && pointList_ && pointList_->Put(id, nullptr);
        if (put) {
            ReducedPointEntry element = record.Element(id);
            put = reducedPointList_ && reducedPointList_->AddTail(&element) != nullptr;
        }
        if (point) database_->ReleaseObject(point);
        if (!put) {
            // A point that cannot be written fails the step; its record does not stay behind.
            if (point) database_->DeleteObject(id);
            ShowText(TextOfId(ReducerString::kNoPointRecord) + " " + TrimmedText(source.At(i).pointId) + ".");
            result = kReduceFailed;
            break;
        }
        if (Report(ReducerString::kAddingPoints, StepPercent(i + 1, n))) {
            result = kReduceCancelled;
            break;
        }
    }
    if (fieldBookName) fieldBookName->Release();
    return result;
}
