// The field book page's Delete command: the range of the selected record and the records
// nested under it, deleted through an undoable action.
#include <stdio.h>

#include <string>

#include "apptools/undolist.h"
#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "objserver/objserver.h"
#include "recordactions.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "resource.h"
#include "treekit/treekit.h"
#include "useraction.h"

#include <optional>

// A record can fill several adjacent rows with the same id. With record 17 on rows 4 to 6, row 6
// leads back to row 4. The walk stops at row 0, at a header row or at another id.
int FBTab::FirstRowOfRecordAt(int row) const {
    int32_t id = RowRecordId(row);
    while (row > 0 && RowIsRecord(row - 1) && RowRecordId(row - 1) == id)
        --row;
    return row;
}

// Only asks the editor and changes nothing. The editor is made for this one question and freed
// before the answer is returned.
bool FBTab::CanDelete() {
    int row = GetCurrentRow();
    if (row < 0 || !RowEditorClass(row)) return false;
    VFBInterface* editor = EditorOfRow(row);
    bool answer = editor && editor->CanDelete();
    SvrDeleteObject(editor);
    return answer;
}

// Without an undo list the records leave the store too.
void FBTab::DeleteWithoutUndo(int first, int last) {
    VObject* book = database_->GetObject(fieldBookId_, 0);
    int32_t listId = book ? static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId() : 0;
    if (book) database_->ReleaseObject(book);
    VObject* list = database_->GetContainer(listId, 0);
    int32_t previous = 0;
    // The ids come from the row bindings, so this pass has to finish before the rows are deleted
    // below. Adjacent rows of a record share an id, and previous makes each such run count once:
    // ids 12, 12, 11 delete record 12 and then 11.
    for (int row = last; row >= first; --row) {
        int32_t id = RowRecordId(row);
        if (id && id != previous) {
            if (list) static_cast<VRawDataList*>(static_cast<VRtti*>(list))->Remove(id);
            database_->DeleteObject(id);
            previous = id;
        }
    }
    if (list) database_->ReleaseContainer(list);
    // Working from the bottom up leaves the indexes of the rows above unchanged.
    for (int row = last; row >= first; --row)
        DeleteBranch(row < GetRowCount() ? row : GetRowCount() - 1);
}

int FBTab::RefuseDelete(int row) {
    std::string text;
    if (IsTransformLocked(row)) {
        text = EditorString(IDS_TRANSFORM_LOCKED);
    } else {
        std::string record;
        // The description is copied before the object is released. Without an object or metaclass
        // the name stays empty and the warning still appears.
        if (VObject* object = database_ ? database_->GetObject(RowRecordId(row), 0) : nullptr) {
            if (VMetaClass* meta = object->GetMetaClass()) record = meta->GetDescription();
            database_->ReleaseObject(object);
        }
        char formatted[512] = {};
        // The library string is the format and gets a single argument, so it may hold at most one
        // %s. A longer result is cut to 511 characters.
        snprintf(formatted, sizeof formatted, EditorString(IDS_DELETE_REFUSED).c_str(), record.c_str());
        text = formatted;
    }
    SWarningBox(GetHandle(), text.c_str());
    return 0;
}

// A record its editor does not let go is refused before anything changes; a deletion in which
// every editor kept its rows is dropped (no undo entry): both say why and answer 0.
int FBTab::DeleteRecord() {
    if (!SendMessage(TKM_GETSELECTIONFLAGS)) return 0;
    int selected = int(SendMessage(TKM_GETSELECTEDROW));
    if (selected < 0 || !RowIsRecord(selected) || !RowEditorClass(selected)) return 0;
    VFBInterface* editor = EditorOfRow(selected);
    if (!editor) return 0;
    if (!editor->CanDelete()) {
        SvrDeleteObject(editor);
        return RefuseDelete(selected);
    }
    if (!editor->ConfirmDelete()) { // the user's own answer: nothing to tell
        SvrDeleteObject(editor);
        return 0;
    }
    // Read after ConfirmDelete, because an editor's question can set the mode there (see
    // AskKeepDependants), and before the editor is freed.
    uint32_t mode = editor->GetDeleteMode();
    SvrDeleteObject(editor);
    // The deletion is one user action; the reduction it asks for runs after it.
    std::optional<UserActionBlock> block(std::in_place, database_);

    // Any row of the record may be selected; the range starts at its first.
    int first = FirstRowOfRecordAt(selected);
    int32_t level = RowLevel(first);
    int last = first;
    // Finds the end of the nested records. Say record 5 fills rows 10 and 11 at level 1, record 6
    // is on row 12 at level 2 and record 7 on row 13 at level 1: row 13 ends the range and last is
    // 12. Further rows of the same record are taken whatever their level; a header row ends the
    // range.
    for (int row = first + 1; row < GetRowCount(); ++row) {
        bool startsRecord = RowIsRecord(row) && RowRecordId(row) != RowRecordId(row - 1);
        if (startsRecord && RowLevel(row) <= level) break;
        if (!RowIsRecord(row)) break;
        last = row;
    }
    if (undo_) {
        // Holds one entry per record, not per row, from the top down, with the editor class, id
        // and level read while the rows still exist.
        VLinkList* records = XebCreateLinkList(sizeof(DeletedRecord), kDeletedRecordGrowth);
        for (int row = first; records && row <= last; ++row)
            if (row == first || RowRecordId(row) != RowRecordId(row - 1)) {
                DeletedRecord entry = {RowEditorClass(row), RowRecordId(row), RowLevel(row)};
                records->AddTail(&entry);
            }
        VObject* book = database_->GetObject(fieldBookId_, 0);
        int32_t listId = book ? static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId() : 0;
        if (book) database_->ReleaseObject(book);
        ActionFBDelete* action = nullptr;
        // Both actions get the full list, nested records included; the mode decides only which
        // action handles it.
        if (mode == DeleteMode::KeepDependants)
            action = new ActionFBDeleteNoDep(database_, listId, this, first, records);
        else
            action = new ActionXFDelete(database_, listId, this, first, records);
        action->Do();
        // Leaving here skips the changed mark and the reduction, since nothing was deleted.
        if (!action->RemovedAny()) {
            action->Destroy();
            return RefuseDelete(selected);
        }
        // If the undo list does not take the action, it is destroyed here; the deletion stands but
        // can't be undone.
        if (!undo_->Add(action)) action->Destroy();
    } else {
        DeleteWithoutUndo(first, last);
    }
    changedSinceReduction_ = true;
    // Moves the cursor to the first row of the record above. With a header row above, or a range
    // starting at row 0, the cursor is not moved here.
    if (first > 0 && first - 1 < GetRowCount() && RowIsRecord(first - 1)) {
        int above = FirstRowOfRecordAt(first - 1);
        SetCurrentCell(above, 0);
        SendMessage(TKM_SETCURRENTROW, WPARAM(above));
    }
    // Without this reset the block would last until the method returns, and the reduction request
    // would fall inside the deletion's user action.
    block.reset();
    if (FieldBookSelected() && AutomaticReduction()) RequestReduction();
    return 1;
}
