// The reducer object: the run's frame (Begin, the steps, Finish), the tables' growth with their
// messages, progress and messages.
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "apptools/progress.h"
#include "baselib/geodesy.h"
#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"

#include <string.h>

using namespace reducer;

VMetaClass* gReducerMetaClass = nullptr;

CReducer::CReducer() {
    Init();
}

CReducer::~CReducer() {
    ReleaseSequence();
    ReleaseTables();
    if (reportedText_) reportedText_->Release();
}

VMetaClass* CReducer::GetMetaClass() {
    return gReducerMetaClass;
}

void CReducer::Init() {
    ReleaseTables();
    gpsStations_.Clear();
    conventionalStations_.Clear();
    backsightPlaces_.clear();
    backsightPlacesMade_ = false;
    ReleaseSequence();
    settings_ = ReductionSettings();
    constants_ = BookConstants();
    gpsPointsAdded_ = false;
    rawCount_ = pointCount_ = 0;
}

// The copy takes the run's references, settings and constants; its tables, station lists and
// records stay empty, so the two objects never share what each frees.
bool CReducer::Copy(VObject* source) {
    if (ClassOf(source) != ClassId::VReducer) return false;
    CReducer* from = static_cast<CReducer*>(static_cast<VReducer*>(source)->Impl());
    if (from == this) return true;
    database_ = from->database_;
    progress_ = from->progress_;
    owner_ = from->owner_;
    fieldBookId_ = from->fieldBookId_;
    project_ = from->project_;
    reducedPointList_ = from->reducedPointList_;
    rawCount_ = from->rawCount_;
    pointCount_ = from->pointCount_;
    settings_ = from->settings_;
    constants_ = from->constants_;
    gpsPointsAdded_ = from->gpsPointsAdded_;
    geodeticMode_ = from->geodeticMode_;
    gridMode_ = from->gridMode_;
    return true;
}

// ---- the run --------------------------------------------------------------------------

uint32_t CReducer::Reduce(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress,
                          HWND owner) {
    try {
        if (!Begin(fieldBookId, project, database, progress, owner)) return kReduceFailed;
        // A book whose records cannot all be read is not reduced from a part of them.
        uint32_t result = kReduceDone;
        if (!rawList_->Complete()) {
            ShowError(ReducerString::kRawDataIncomplete);
            result = kReduceFailed;
        }
        if (result == kReduceDone) result = ReadRawDataPass1();
        if (result == kReduceDone) result = ReadRawDataPass2();
        if (result == kReduceDone) result = ReadRawDataPass3();
        if (result == kReduceDone) result = ConvertGpsPoints();
        if (result == kReduceDone) result = AddLeveling();
        return Finish(result);
    } catch (...) {
        // Out of memory inside a step: what the run holds is given back; nothing escapes.
        try {
            Finish(kReduceFailed);
        } catch (...) {
        }
        return kReduceFailed;
    }
}

bool CReducer::Begin(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress, HWND owner) {
    fieldBookId_ = fieldBookId;
    project_ = project;
    database_ = database;
    progress_ = progress;
    owner_ = owner;
    Init();
    ReadProjectMode();
    fieldBook_ = static_cast<VFieldBook*>(database_->GetObject(fieldBookId, 0));
    if (!fieldBook_) return false;
    reducedPointList_ = project_->GetReducedPointList();
    rawList_.reset(new PseudoRawList(fieldBook_->GetRawDataListId(), database_));
    records_.reset(new BookRecords(*rawList_));
    rawCount_ = rawList_->Count();
    // A point a record at most, as a rule.
    pointTable_.Reserve(static_cast<size_t>(rawCount_));
    pointList_ = static_cast<VDBContainerBase*>(database_->GetContainer(fieldBook_->GetPointListId(), 0));
    if (pointList_) {
        pointCount_ = static_cast<int32_t>(pointList_->Count());
        pointList_->SetIndex(TextOfId(ReducerString::kPointIdIndex).c_str());
    }
    return true;
}

uint32_t CReducer::Finish(uint32_t result) {
    if (!fieldBook_) return result;
    // The old points' removal and the new points are one block of changes: the store writes
    // them as one transaction, so a run that is killed leaves the previous reduction whole.
    SvrSendBeginBlockMessage(this);
    if (result != kReduceCancelled) RemoveOldPoints();
    if (result == kReduceDone) {
        XebListNode* lastBefore = reducedPointList_ ? reducedPointList_->GetTail() : nullptr;
        result = AddPoints();
        if (result != kReduceDone) {
            // A field book never keeps a part of its new points, nor does the project's list.
            TakeOutAppendedPoints(lastBefore);
            database_->FlushDirty();
            if (pointList_) pointCount_ = static_cast<int32_t>(pointList_->Count());
            RemoveOldPoints();
        }
    }
    ReleaseTables();
    ReleaseSequence();
    database_->FlushDirty();
    SvrSendEndBlockMessage(this);
    if (pointList_) database_->ReleaseObject(pointList_);
    pointList_ = nullptr;
    database_->ReleaseObject(fieldBook_);
    fieldBook_ = nullptr;
    records_.reset();
    rawList_.reset();
    return result;
}

// Removes the elements appended after lastBefore (none: every element).
void CReducer::TakeOutAppendedPoints(XebListNode* lastBefore) {
    if (!reducedPointList_) return;
    XebListNode* node = lastBefore ? lastBefore->next : reducedPointList_->GetHead();
    while (node) {
        XebListNode* next = node->next;
        reducedPointList_->Remove(node);
        node = next;
    }
}

void CReducer::ReadProjectMode() {
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    const bool sequence = ReadU32(project, ClassId::VProject, ProjectProp::XFM) != 0;
    const bool grid = ReadU32(project, ClassId::VProject, ProjectProp::IsGrid) != 0;
    geodeticMode_ = sequence && !grid;
    gridMode_ = sequence && grid;
}

// ---- progress and messages ---------------------------------------------------------------

bool CReducer::Report(unsigned textId, uint16_t percent) {
    // A pass reports every record with the same text: it is read from the string table and
    // made a string once, and every report hands out a reference of its own to that string.
    if (textId != reportedTextId_ || !reportedText_) {
        if (reportedText_) reportedText_->Release();
        reportedText_ = NewString(TextOfId(textId));
        reportedTextId_ = textId;
    }
    return progress_->Progress(reportedText_ ? reportedText_->AddRef() : nullptr, percent);
}

void CReducer::ShowText(const std::string& text) {
    SWarningBox(owner_, text.c_str());
}

void CReducer::ShowError(unsigned textId) {
    ShowText(TextOfId(textId));
}

// ---- the tables --------------------------------------------------------------------------

bool CReducer::AddBKB(uint32_t recordNumber, double backsightAzimuth, double backsightReading) {
    if (bkbTable_.Add({recordNumber, backsightAzimuth, backsightReading})) return true;
    ShowError(ReducerString::kNoMemoryBKB);
    return false;
}

bool CReducer::AddLevel(VString* pointId, double elevation) {
    if (levelTable_.Add(pointId, elevation)) return true;
    ShowError(ReducerString::kNoMemoryLevel);
    return false;
}

bool CReducer::AddTarget(uint32_t recordNumber, double targetHeight) {
    if (targetTable_.Add({recordNumber, targetHeight})) return true;
    ShowError(ReducerString::kNoMemoryTarget);
    return false;
}

bool CReducer::AddPoint(const PointValues& values) {
    if (pointTable_.Add(values)) return true;
    ShowError(ReducerString::kNoMemoryPoint);
    return false;
}

bool CReducer::PutPoint(const PointValues& values) {
    bool added = false;
    if (pointTable_.Enter(values, &added)) return true;
    if (added) ShowError(ReducerString::kNoMemoryPoint);
    return false;
}

bool CReducer::PutPoint(const PointKey& key, const PointValues& values) {
    bool added = false;
    if (pointTable_.Enter(key, values, &added)) return true;
    if (added) ShowError(ReducerString::kNoMemoryPoint);
    return false;
}

namespace {

// The values with the position turned from latitude, longitude and height into earth-centred
// XYZ on the run-time library's default ellipsoid.
PointValues AsXYZ(const PointValues& values) {
    PointValues xyz = values;
    const LLH position = {values.position[0], values.position[1], values.position[2]};
    XYZ centred;
    XebLLHtoXYZ(&position, &centred, nullptr, nullptr);
    xyz.position[0] = centred.x;
    xyz.position[1] = centred.y;
    xyz.position[2] = centred.z;
    return xyz;
}

} // namespace

bool CReducer::AddLLH(const PointValues& values) {
    if (llhTable_.Add(AsXYZ(values))) return true;
    ShowError(ReducerString::kNoMemoryPoint);
    return false;
}

bool CReducer::UpdateLLH(int32_t index, const PointValues& values) {
    return llhTable_.Update(index, AsXYZ(values));
}

void CReducer::ReleaseTables() {
    bkbTable_.Clear();
    levelTable_.Clear();
    llhTable_.Clear();
    pointTable_.Clear();
    targetTable_.Clear();
}

// ---- the points ----------------------------------------------------------------------------

uint32_t CReducer::RemoveOldPoints() {
    Report(ReducerString::kRemovingOld, 0); // a removal cannot be cancelled
    if (!pointList_) return kReduceDone;
    // Collected first: a deletion changes the container under its own walk.
    std::vector<int32_t> ids;
    for (int32_t id = pointList_->FirstId(); id != kNullObjectId; id = pointList_->NextId())
        ids.push_back(id);
    int32_t count = 0;
    for (int32_t id : ids) {
        database_->DeleteObject(id);
        ++count;
        Report(ReducerString::kRemovingOld, StepPercent(count, pointCount_));
    }
    return kReduceDone;
}
