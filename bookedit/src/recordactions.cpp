// The record delete actions.
#include "recordactions.h"

#include <set>
#include <utility>
#include <vector>

#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/recbase.h"
#include "recschema/lists.h"
#include "treekit/treekit.h"

namespace {

constexpr unsigned kStringDelete = 1010;

// The caller owns the editor, must allow for null, and ends it with SvrDeleteObject.
VFBInterface* NewEditor(uint32_t editorClass, int32_t recordId, FBTab* page, VDB* database, int32_t level,
                        int32_t row) {
    VFBInterface::Ctor record = {0, recordId, page, database, level, row};
    return static_cast<VFBInterface*>(SvrCreateObject(editorClass, &record));
}

// Copies the entries, so the callers can walk them by index in either direction and are not tied
// to the list's nodes. A null list gives no entries.
std::vector<DeletedRecord> EntriesOf(VLinkList* list) {
    std::vector<DeletedRecord> entries;
    for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next)
        entries.push_back(*static_cast<const DeletedRecord*>(XebNodeElement(node)));
    return entries;
}

// The last row of the record whose rows begin at the row.
int LastOwnRow(FBTab& page, int first) {
    int32_t id = page.RowRecordId(first);
    int last = first;
    // A record's rows form one unbroken run with the same record id: with ids 5, 5, 5, 7 and first
    // at 0 the answer is 2. A row that is no record ends the run as well.
    while (last + 1 < page.GetRowCount() && page.RowIsRecord(last + 1) && page.RowRecordId(last + 1) == id)
        ++last;
    return last;
}

} // namespace

ActionFB::ActionFB(VDB* database, int32_t rawDataListId, FBTab* page, unsigned descriptionId)
    : database_(database), listId_(rawDataListId), page_(page) {
    // This object holds its own reference to the description until the destructor. When the string
    // could not be made, GetDescription answers "".
    description_ = SvrCreateStringA(EditorString(descriptionId).c_str(), 0, -1);
}

ActionFB::~ActionFB() {
    if (description_) description_->Release();
}

const char* ActionFB::GetDescription() {
    return description_ ? description_->GetText() : "";
}

ActionFBDelete::ActionFBDelete(VDB* database, int32_t rawDataListId, FBTab* page, int firstRow,
                               VLinkList* records)
    : ActionFB(database, rawDataListId, page, kStringDelete), firstRow_(firstRow), records_(records) {}

ActionFBDelete::~ActionFBDelete() {
    if (records_) records_->Destroy();
}

// From the last record up, so that a record that stays is known before the record whose
// branch holds its rows goes: its rows are lifted out of that branch first.
void ActionFBDelete::Do() {
    // Example: station S at level 0 holds observation O at level 1, and O's editor refuses. O is
    // handled first and enters staying. For S, O's row lies in the branch, so it is lifted by 1 -
    // 0 = 1, the pair (O, 1) is kept for Apply, and only then do S's rows go.
    std::vector<DeletedRecord> entries = EntriesOf(records_);
    std::set<int32_t> staying;
    for (size_t i = entries.size(); i-- > 0;) {
        const DeletedRecord& entry = entries[i];
        // Rows are looked up by record id each time, since removals and level changes made for
        // other entries alter the page.
        int row = page_->FindDatabaseRow(entry.recordId);
        VFBInterface* editor =
            NewEditor(entry.editorClass, entry.recordId, page_, database_, entry.level, row);
        // Stays true when the record has no row or no editor could be made: there are no rows to
        // refuse, so the record still leaves the list.
        bool removed = true;
        if (editor && row >= 0) {
            // Taken before any level changes, because lifting a row out of the branch would make
            // the branch end earlier. Level changes add and remove no rows, so the index holds for
            // the whole loop.
            int end = int(page_->SendMessage(TKM_GETRELATIVE, WPARAM(row), TKR_ENDOFBRANCH));
            int32_t level = page_->RowLevel(row);
            for (int r = LastOwnRow(*page_, row) + 1; r <= end; ++r) {
                int32_t id = page_->RowRecordId(r);
                if (!staying.count(id)) continue;
                // A staying record leaves the branch at the deleted record's level.
                int32_t lift = page_->RowLevel(page_->FindDatabaseRow(id)) - level;
                lifted_.push_back({id, lift});
                // All rows of the record rise by the same amount, which keeps its inner nesting:
                // levels 1, 2, 2 with a lift of 1 become 0, 1, 1.
                for (int own = r; own <= LastOwnRow(*page_, r); ++own)
                    page_->SendMessage(TKM_SETLEVEL, WPARAM(own), page_->RowLevel(own) - lift);
                // Jumps to the record's last row so that it is lifted and noted once, not once per
                // row.
                r = LastOwnRow(*page_, r);
            }
            removed = editor->RemoveRows();
        }
        SvrDeleteObject(editor);
        // List and page change together: a record whose rows remain also keeps its place in the
        // list, and its id is remembered for the entries above it.
        if (!removed)
            staying.insert(entry.recordId);
        else
            WithList([&](VRawDataList& list) { list.Remove(entry.recordId); });
    }
    // Only the records that went come back with the undo.
    for (XebListNode* node = records_ ? records_->GetHead() : nullptr; node;) {
        // The successor is read first because the node may be taken out of the list below.
        XebListNode* next = node->next;
        if (staying.count(static_cast<const DeletedRecord*>(XebNodeElement(node))->recordId))
            records_->Remove(node);
        node = next;
    }
    database_->FlushDirty();
}

bool ActionFBDelete::RemovedAny() {
    // Do has already dropped the entries that stayed, so what is left in the list is what really
    // went.
    return records_ && records_->GetCount() > 0;
}

int32_t ActionFBDelete::Anchor() {
    // The rows above firstRow_ are not part of the deletion, so the index still finds the same
    // neighbour afterwards. Deleting from the top of the page, or emptying it, leaves no neighbour
    // and gives 0.
    if (firstRow_ <= 0 || page_->GetRowCount() == 0) return 0;
    return page_->RowRecordId(firstRow_ - 1);
}

void ActionFBDelete::PutBack(int32_t recordId, int32_t anchor) {
    WithList([&](VRawDataList& list) {
        if (anchor)
            list.InsertAfter(recordId, anchor);
        else
            list.Put(recordId, nullptr);
    });
}

void ActionFBDelete::Apply() {
    std::vector<DeletedRecord> entries = EntriesOf(records_);
    int32_t anchor = Anchor();
    if (anchor || lifted_.empty()) {
        // Each record goes directly after the same anchor, so the reverse order restores the
        // sequence: with anchor 7 and entries 11, 12, 13, inserting 13, 12, 11 yields 7, 11, 12,
        // 13.
        for (size_t i = entries.size(); i-- > 0;)
            PutBack(entries[i].recordId, anchor);
    } else {
        // Records that stayed are shown after the ones that come back: the list follows.
        for (size_t i = 0; i < entries.size(); ++i)
            PutBack(entries[i].recordId, i == 0 ? 0 : entries[i - 1].recordId);
    }
    // Every record's rows go in at the same row index, so the last record goes first and each
    // earlier one pushes it down. The first record ends on top and is the last to be selected.
    for (size_t i = entries.size(); i-- > 0;) {
        const DeletedRecord& entry = entries[i];
        if (VFBInterface* editor =
                NewEditor(entry.editorClass, entry.recordId, page_, database_, entry.level, firstRow_)) {
            editor->InsertRows(InsertFlags::Select | InsertFlags::Reserved);
            SvrDeleteObject(editor);
        }
    }
    // The records that stayed nest again under the records that came back.
    for (const auto& lifted : lifted_) {
        int row = page_->FindDatabaseRow(lifted.first);
        for (int own = row; row >= 0 && own <= LastOwnRow(*page_, row); ++own)
            page_->SendMessage(TKM_SETLEVEL, WPARAM(own), page_->RowLevel(own) + lifted.second);
    }
    database_->FlushDirty();
}

void ActionFBDeleteNoDep::ShiftFollowers(int from, int change) {
    std::set<int32_t> ids;
    for (const DeletedRecord& entry : EntriesOf(records_))
        ids.insert(entry.recordId);
    // Stops at the first row whose record is not in the list, so rows further down keep their
    // level even if their records are listed.
    for (int row = from; row < page_->GetRowCount() && ids.count(page_->RowRecordId(row)); ++row) {
        int32_t level = page_->RowLevel(row) + change;
        // Levels are held at 0 or above.
        page_->SendMessage(TKM_SETLEVEL, WPARAM(row), level < 0 ? 0 : level);
    }
}

void ActionFBDeleteNoDep::Do() {
    std::vector<DeletedRecord> entries = EntriesOf(records_);
    if (entries.empty()) return;
    const DeletedRecord& first = entries.front();
    int row = page_->FindDatabaseRow(first.recordId);
    // Leaves removed_ false, so a later Apply does nothing.
    if (row < 0) return;
    int after = LastOwnRow(*page_, row) + 1;
    // The followers must leave the station's branch before its rows are removed, or they would
    // still be nested in what the editor takes away. With the station at 0 and followers at 1,
    // they move to 0 first. If the editor refuses, the shift is reversed below.
    ShiftFollowers(after, -1);
    VFBInterface* editor = NewEditor(first.editorClass, first.recordId, page_, database_, first.level, row);
    removed_ = editor && editor->RemoveRows();
    SvrDeleteObject(editor);
    if (removed_)
        WithList([&](VRawDataList& list) { list.Remove(first.recordId); });
    else
        ShiftFollowers(after, 1);
    database_->FlushDirty();
}

void ActionFBDeleteNoDep::Apply() {
    std::vector<DeletedRecord> entries = EntriesOf(records_);
    // Nothing to revert when the record stayed; without this test it would be entered and shown a
    // second time.
    if (!removed_ || entries.empty()) return;
    const DeletedRecord& first = entries.front();
    PutBack(first.recordId, Anchor());
    if (VFBInterface* editor =
            NewEditor(first.editorClass, first.recordId, page_, database_, first.level, firstRow_)) {
        editor->InsertRows(InsertFlags::Select | InsertFlags::Reserved);
        SvrDeleteObject(editor);
    }
    // The position is looked up again because the followers now start after the reinserted rows.
    // Moving them down one level puts them back under the record.
    int row = page_->FindDatabaseRow(first.recordId);
    if (row >= 0) ShiftFollowers(LastOwnRow(*page_, row) + 1, 1);
    database_->FlushDirty();
}

namespace {

constexpr unsigned kStringInsert = 1009;

// Editors whose records take the station before them as their source.
bool TakesStationSource(uint32_t editorClass) {
    return editorClass == ClassId::VFBBackBearing || editorClass == ClassId::VFBObservation ||
           editorClass == ClassId::VFBReducedMeas || editorClass == ClassId::VFBGPSObs ||
           editorClass == ClassId::VFBObservationMC;
}

// Tells where the reach of a newly inserted station stops: at the next record made by one of these
// editors.
bool EndsStationRange(uint32_t editorClass) {
    return editorClass == ClassId::VFBStation || editorClass == ClassId::VFBGPSStation ||
           editorClass == ClassId::VFBRoadStation || editorClass == ClassId::VFBLevelStn;
}

// The user source point id of an observation-like record: the first level that applies.
bool SourceProperty(VRtti* record, uint32_t& classId, uint16_t& index) {
    // The index means something only together with its class, so both are handed back as a pair
    // and stay untouched when the answer is false. The numbers match the userSource column of the
    // table in pointid.cpp and must be changed along with it.
    const std::pair<uint32_t, uint16_t> sources[] = {{ClassId::VRecObservation, 7},
                                                     {ClassId::VRecObservationMC, 7},
                                                     {ClassId::VRecReducedMeas, 7},
                                                     {ClassId::VRecBackBearing, 6},
                                                     {ClassId::VRecGPSObs, 10}};
    VMetaClass* meta = record ? record->GetMetaClass() : nullptr;
    for (const auto& source : sources)
        if (meta && meta->IsKindOf(source.first)) {
            classId = source.first;
            index = source.second;
            return true;
        }
    return false;
}

} // namespace

namespace {

// The record the new one follows: none on an empty page; the last record when no record row is
// current or the record goes at the end; else the current row's record.
int32_t InsertAnchor(FBTab* page, VFBInterface* editor) {
    int rows = page->GetRowCount();
    if (rows == 0) return 0;
    int current = page->GetCurrentRow();
    if (current >= 0 && page->RowIsRecord(current) &&
        !(editor && editor->GetInsertPlacement() == InsertPlacement::AfterLast))
        return page->RowRecordId(current);
    int32_t anchor = 0;
    // Rows with record id 0 are passed over, so the anchor is the lowest row that belongs to a
    // record, or 0 when none does.
    for (int row = rows - 1; row >= 0 && !anchor; --row)
        anchor = page->RowRecordId(row);
    return anchor;
}

} // namespace

// The anchor is worked out while the page is still unchanged, before the new rows can alter the
// current or the last row.
ActionFBInsert::ActionFBInsert(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                               int32_t recordId)
    : ActionFBInsert(database, rawDataListId, page, editor, recordId, InsertAnchor(page, editor)) {}

ActionFBInsert::ActionFBInsert(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                               int32_t recordId, int32_t anchor)
    : ActionFB(database, rawDataListId, page, kStringInsert), recordId_(recordId) {
    WithList([&](VRawDataList& list) {
        if (anchor) {
            list.InsertAfter(recordId_, anchor);
            return;
        }
        // Without an anchor the record comes first.
        int32_t firstMember = list.FirstId();
        // Placing it before the first member puts the new record at the head whatever number it
        // carries.
        if (firstMember != kNullObjectId) {
            list.InsertBefore(recordId_, firstMember);
            return;
        }
        // The list is empty, so there is no neighbour to take a position from. Put files the
        // record under its own stored number, which therefore has to be set to 1 beforehand.
        if (VObject* record = database_->GetObject(recordId_, 0)) {
            uint32_t one = 1;
            SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &one);
            database_->ReleaseObject(record);
        }
        list.Put(recordId_, nullptr);
    });
    // Without an editor the record joins the list but gets no rows.
    if (editor) editor->InsertRows(InsertFlags::CheckRule | InsertFlags::Select | InsertFlags::Reserved);
    database_->FlushDirty();
}

void RemoveRecordRows(FBTab& page, int32_t recordId) {
    int last = -1;
    // Searches from the bottom, so if the record has several runs of rows only the lowest is
    // removed. When it has none, first and last stay -1 and the steps below do nothing.
    for (int row = page.GetRowCount() - 1; row >= 0 && last < 0; --row)
        if (page.RowIsRecord(row) && page.RowRecordId(row) == recordId) last = row;
    int first = last;
    while (first > 0 && page.RowIsRecord(first - 1) && page.RowRecordId(first - 1) == recordId)
        --first;
    // Rows of other records never go with the record's branch: any nested under it move out.
    if (first >= 0) {
        // Example: the record has rows 4 and 5 at levels 0 and 1, another record nested under it
        // has rows 6 and 7 at levels 1 and 2. The lift is 1 - 0 = 1, so rows 6 and 7 move to 0 and
        // 1 and survive. The end is read before the levels change, as the branch shrinks with
        // them.
        int end = int(page.SendMessage(TKM_GETRELATIVE, WPARAM(first), TKR_ENDOFBRANCH));
        int32_t lift = last + 1 <= end ? page.RowLevel(last + 1) - page.RowLevel(first) : 0;
        for (int row = last + 1; row <= end && lift > 0; ++row)
            page.SendMessage(TKM_SETLEVEL, WPARAM(row), page.RowLevel(row) - lift);
    }
    // Goes from the bottom up so that a deletion does not shift the rows still to be deleted.
    for (int row = last; row >= first && row >= 0; --row)
        page.DeleteBranch(row);
}

void ActionFBInsert::RemoveRecord() {
    RemoveRecordRows(*page_, recordId_);
    WithList([&](VRawDataList& list) { list.Remove(recordId_); });
}

void ActionFBInsert::Apply() {
    RemoveRecord();
    database_->FlushDirty();
}

ActionFBInsertSTN::ActionFBInsertSTN(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                                     int32_t recordId)
    : ActionFBInsert(database, rawDataListId, page, editor, recordId) {
    FBTab::SuspendScope suspended(*page_);
    std::string pointId;
    bool isPoint = false;
    // The base constructor has already put the record into the list and its rows on the page; from
    // here on only the records after it are adjusted.
    if (VObject* record = database_->GetObject(recordId_, 0)) {
        isPoint = static_cast<VRtti*>(record)->GetMetaClass()->IsKindOf(ClassId::VNEEBase);
        if (isPoint) pointId = ReadText(static_cast<VRtti*>(record), ClassId::VNEEBase, 4);
        database_->ReleaseObject(record);
    }
    int station = page_->FindDatabaseRow(recordId_);
    // A station without rows has nothing to nest or pass on, and its insertion is already complete
    // and flushed.
    if (station < 0) return;
    int32_t level = page_->RowLevel(station);
    int after = LastOwnRow(*page_, station) + 1;
    // Only the first row after the station decides. If it stands deeper, it already falls under
    // the new station, and another level would nest it twice.
    nest_ = after < page_->GetRowCount() && page_->RowIsRecord(after) && page_->RowLevel(after) == level;
    int end = after;
    // The range ends only where a new record begins, which is why the row's id is compared with
    // that of the row before it.
    while (end < page_->GetRowCount() &&
           !(page_->RowIsRecord(end) && EndsStationRange(page_->RowEditorClass(end)) &&
             page_->RowRecordId(end) != page_->RowRecordId(end - 1)))
        ++end;
    int32_t previous = 0;
    for (int row = after; row < end; ++row) {
        int32_t id = page_->RowRecordId(row);
        // The level shift applies to every row, the steps below once per record: rows with ids 8,
        // 8, 9 all move down, while nested_ receives 8 and 9.
        if (nest_) page_->SendMessage(TKM_SETLEVEL, WPARAM(row), page_->RowLevel(row) + 1);
        if (id == previous || !id) continue;
        previous = id;
        if (nest_) nested_.push_back(id);
        if (!TakesStationSource(page_->RowEditorClass(row))) continue;
        VObject* object = database_->GetObject(id, 0);
        if (!object) continue;
        VRtti* record = static_cast<VRtti*>(object);
        uint32_t classId = 0;
        uint16_t index = 0;
        // A station that is no point record (a level or latitude/longitude station) has no
        // point id to give: the records keep their sources rather than lose them.
        if (isPoint && ReadText(record, ClassId::VRecBase, RecBaseProp::DerivationCode) != "IN" &&
            SourceProperty(record, classId, index)) {
            // The old source is read before the write and kept with its class and index, so the
            // undo can restore it without working out the property again.
            changed_.push_back({id, classId, index, ReadText(record, classId, index)});
            WriteText(record, classId, index, pointId);
        }
        database_->ReleaseObject(object);
    }
    page_->RenumberFieldBook();
    database_->FlushDirty();
}

void ActionFBInsertSTN::Apply() {
    FBTab::SuspendScope suspended(*page_);
    // The nested rows come out of the station's branch before its rows go.
    for (int32_t id : nested_) {
        // The exact reverse of the constructor's shift. With these rows already out, RemoveRecord
        // finds nothing foreign in the station's branch and does not lift them a second time.
        int row = page_->FindDatabaseRow(id);
        for (int own = row; row >= 0 && own <= LastOwnRow(*page_, row); ++own) {
            int32_t level = page_->RowLevel(own) - 1;
            page_->SendMessage(TKM_SETLEVEL, WPARAM(own), level < 0 ? 0 : level);
        }
    }
    RemoveRecord();
    // Sources that were empty before are restored as empty too.
    for (const ChangedSource& source : changed_)
        if (VObject* record = database_->GetObject(source.recordId, 0)) {
            WriteText(static_cast<VRtti*>(record), source.classId, source.index, source.oldId);
            database_->ReleaseObject(record);
        }
    // Renumbering waits until the station has left the page and the list, so that it is no longer
    // counted.
    page_->RenumberFieldBook();
    database_->FlushDirty();
}

ActionFBInsert* MakeInsertAction(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                                 int32_t recordId) {
    // Without an editor, or with one that has no metaclass, the class is 0 and the plain insert
    // action is made.
    uint32_t editorClass = editor && editor->GetMetaClass() ? editor->GetMetaClass()->GetId() : 0;
    if (editorClass == ClassId::VFBTransform)
        return new ActionFBInsertXFM(database, rawDataListId, page, editor, recordId);
    if (editorClass == ClassId::VFBStation || editorClass == ClassId::VFBGPSStation ||
        editorClass == ClassId::VFBRoadStation || editorClass == ClassId::VFBLevelStn ||
        editorClass == ClassId::VFBLLHStation)
        return new ActionFBInsertSTN(database, rawDataListId, page, editor, recordId);
    // Each of these constructors carries out the insertion at once, so calling this function
    // already changes the list and the page. The caller receives an object made with new, which
    // its Destroy deletes.
    return new ActionFBInsert(database, rawDataListId, page, editor, recordId);
}

int LastRowOfHeaderRecords(FBTab& page) {
    int last = -1;
    for (int row = 0; row < page.GetRowCount(); ++row) {
        uint32_t editor = page.RowEditorClass(row);
        // Such rows neither end the run nor extend it: Job, Note, a row without editor, Scale,
        // Station gives 3, while Job, a row without editor, Station gives 0.
        if (!editor) continue;
        if (editor != ClassId::VFBJob && editor != ClassId::VFBNote && editor != ClassId::VFBScale) break;
        last = row;
    }
    return last;
}
