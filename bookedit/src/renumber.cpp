// The renumbering passes and the renumbering of a field book's raw-data list.
#include "renumber.h"

#include "baselib/asciicase.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"

namespace {

// Numbers the placeholders of blank ids for the whole library, so no two ever match.
uint32_t gPlaceholderCounter = 0;

// An empty id counts as blank too, since the search finds no other character; a tab does not.
bool IsBlank(const std::string& id) {
    return id.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// Process must finish before ApplySources starts, because the second pass only looks up what the
// first put into the map.
bool RenumberBase::Run(const std::vector<int32_t>& recordIds) {
    map_.clear();
    Process(recordIds);
    ApplySources(recordIds);
    return true;
}

// The pointer leads into map_, so it holds only until the next AddEntry, which may move the
// entries, or the next Run, which clears them.
const RenumberEntry* RenumberBase::FindEntry(const std::string& id) const {
    for (const RenumberEntry& entry : map_)
        if (baselib::AsciiEqualNoCase(entry.oldId.c_str(), id.c_str())) return &entry;
    return nullptr;
}

void RenumberBase::AddEntry(int32_t recordId, const std::string& oldId, const std::string& newId) {
    std::string key = oldId;
    if (IsBlank(oldId)) key = std::string(1, '\x02') + std::to_string(++gPlaceholderCounter);
    map_.push_back({recordId, key, newId});
}

// The record is released as soon as visit returns, an early return included, so a visitor must not
// keep the pointer. A record without a point id row is released unvisited.
template <typename Visit>
void RenumberBase::ForEachRecord(const std::vector<int32_t>& recordIds, Visit visit) {
    for (int32_t id : recordIds) {
        VObject* record = database_->GetObject(id, 0);
        if (!record) continue;
        VRtti* rtti = static_cast<VRtti*>(record);
        if (const PointIdRow* row = FindPointIdRow(rtti)) visit(id, rtti, *row);
        database_->ReleaseObject(record);
    }
}

// A second pass is needed because an observation may name a source whose own record comes later in
// the list. The lookup goes by the user source, so values already rewritten play no part. A source
// without an entry, a blank one included, keeps its reduced text.
void RenumberBase::ApplySources(const std::vector<int32_t>& recordIds) {
    if (map_.empty()) return;
    ForEachRecord(recordIds, [this](int32_t, VRtti* record, const PointIdRow& row) {
        if (!row.observationLike) return;
        const RenumberEntry* entry = FindEntry(ReadText(record, row.classId, row.userSource));
        if (entry) WriteText(record, row.classId, row.reducedSource, entry->newId);
    });
}

// No map entry is made here, as both reduced texts come straight from the record's own user texts.
void RenumberReset::Process(const std::vector<int32_t>& recordIds) {
    ForEachRecord(recordIds, [](int32_t, VRtti* record, const PointIdRow& row) {
        WriteText(record, row.classId, row.reducedId, ReadText(record, row.classId, row.userId));
        if (row.observationLike)
            WriteText(record, row.classId, row.reducedSource, ReadText(record, row.classId, row.userSource));
    });
}

void RenumberAdd::Process(const std::vector<int32_t>& recordIds) {
    ForEachRecord(recordIds, [this](int32_t id, VRtti* record, const PointIdRow& row) {
        std::string userId = ReadText(record, row.classId, row.userId);
        // Each record gets a fresh tracker begun at its own user id, so the result does not depend
        // on list order.
        PointIDTracker tracker(userId, true);
        tracker.SetIncrement(add_);
        std::string newId;
        tracker.Next(newId);
        // The first record with an id supplies the entry that ApplySources uses; later ones still
        // get their own reduced id written.
        if (!FindEntry(userId)) AddEntry(id, userId, newId);
        WriteText(record, row.classId, row.reducedId, newId);
    });
}

void RenumberStartFrom::Process(const std::vector<int32_t>& recordIds) {
    PointIDTracker tracker(start_, false);
    std::string running = start_;
    ForEachRecord(recordIds, [&](int32_t id, VRtti* record, const PointIdRow& row) {
        std::string userId = ReadText(record, row.classId, row.userId);
        // A repeated id takes its earlier number and leaves the sequence where it is. From start
        // 100, the ids 7, 8, 7 become 100, 101, 100.
        if (const RenumberEntry* entry = FindEntry(userId)) {
            WriteText(record, row.classId, row.reducedId, entry->newId);
            return;
        }
        AddEntry(id, userId, running);
        WriteText(record, row.classId, row.reducedId, running);
        // The tracker moves on only after running is used, so the first id gets the start text
        // itself.
        tracker.Next(running);
    });
}

bool RenumberBook(VDB* database, int32_t fieldBookId) {
    VObject* bookObject = database ? database->GetObject(fieldBookId, 0) : nullptr;
    if (!bookObject) return false;
    VRtti* book = static_cast<VRtti*>(bookObject);
    // Minus one matches no case below, so a mode that is not filled in renumbers nothing.
    int32_t mode = -1;
    SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::Renumber, &mode);
    std::string start = ReadText(book, ClassId::VFieldBook, FieldBookProp::StartRenumberFrom);
    std::string add = ReadText(book, ClassId::VFieldBook, FieldBookProp::AddToExisting);
    int32_t listId = static_cast<VFieldBook*>(book)->GetRawDataListId();
    VObject* listObject = database->GetContainer(listId, 0);
    if (!listObject) {
        database->ReleaseObject(bookObject);
        return false;
    }
    auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(listObject));
    // The index must be set before the walk: its order decides which ids RenumberStartFrom numbers
    // first.
    list->SetIndex(kRecNumKey);
    // The ids are collected first, so the walk over the list is over before any record is
    // rewritten.
    std::vector<int32_t> recordIds;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
        recordIds.push_back(id);
    switch (mode) {
    case 0:
        RenumberReset(database).Run(recordIds);
        break;
    case 1:
        RenumberStartFrom(database, start).Run(recordIds);
        break;
    case 2:
        RenumberAdd(database, add).Run(recordIds);
        break;
    default:
        break;
    }
    database->ReleaseContainer(listObject);
    database->ReleaseObject(bookObject);
    return true;
}
