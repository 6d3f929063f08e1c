// The record actions of the transformation record: its insertion after the book's leading
// header records, and the deletion that turns the latitude/longitude records into
// transformation notes once the transformation record is gone.
#include <string>
#include <vector>

#include "bookedit/fbinterface.h"
#include "fbtab.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recordactions.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

constexpr char kNoteCode[] = "XF";
constexpr char kTextGap[] = "  "; // after each cell text of a note

VFBInterface* NewEditor(uint32_t editorClass, int32_t recordId, FBTab* page, VDB* database, int32_t level,
                        int32_t row) {
    VFBInterface::Ctor record = {0, recordId, page, database, level, row};
    return static_cast<VFBInterface*>(SvrCreateObject(editorClass, &record));
}

// Whether the nearest station-kind row above the row belongs to an LLH station.
bool InLLHStationGroup(FBTab& page, int row) {
    for (int above = row - 1; above >= 0; --above) {
        uint32_t editor = page.RowEditorClass(above);
        if (editor == Ed::VFBLLHStation) return true;
        if (editor == Ed::VFBStation || editor == Ed::VFBJob || editor == Ed::VFBGPSStation ||
            editor == Ed::VFBRoadStation)
            return false;
    }
    return false;
}

// The texts of the bound cells of the rows, each followed by two blanks.
std::string NoteText(FBTab& page, int first, int last) {
    std::string note;
    for (int row = first; row <= last; ++row) {
        FBItemDescr* binding = page.GetFBBinding(row);
        for (uint8_t c = 0; binding && binding->Cells && c < binding->CellCount; ++c) {
            char text[TREEKIT_TEXT_MAX + 1] = {};
            if (page.SendMessage(TKM_SETTEXTCOLUMN, WPARAM(binding->Cells[c].Column)) < 0) continue;
            page.SendMessage(TKM_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
            if (text[0]) note += std::string(text) + kTextGap;
        }
    }
    page.SendMessage(TKM_SETTEXTCOLUMN, 0);
    return note;
}

// Deletes the record's rows while the rows nested under them keep their levels, so that they
// nest under the rows now before them (a note in the record's place, or the record back in
// the note's).
void ReplaceRecordRows(FBTab& page, int32_t recordId) {
    int first = page.FindDatabaseRow(recordId);
    if (first < 0) return;
    int last = first;
    while (last + 1 < page.GetRowCount() && page.RowIsRecord(last + 1) &&
           page.RowRecordId(last + 1) == recordId)
        ++last;
    int end = int(page.SendMessage(TKM_GETRELATIVE, WPARAM(first), TKR_ENDOFBRANCH));
    std::vector<int32_t> levels;
    for (int row = last + 1; row <= end; ++row)
        levels.push_back(page.RowLevel(row));
    RemoveRecordRows(page, recordId);
    for (size_t i = 0; i < levels.size(); ++i)
        page.SendMessage(TKM_SETLEVEL, WPARAM(first + int(i)), LPARAM(levels[i]));
}

} // namespace

void ActionXFDelete::Do() {
    ActionFBDelete::Do();
    // The records list holds only the records that went.
    bool transformWent = false;
    for (XebListNode* node = records_ ? records_->GetHead() : nullptr; node; node = node->next)
        if (static_cast<const DeletedRecord*>(XebNodeElement(node))->editorClass == Ed::VFBTransform)
            transformWent = true;
    if (!transformWent) return;
    ConvertToNotes();
    database_->FlushDirty();
}

// From the last row up, one record at a time. A group opens below an LLH station and closes at
// it; a record of the group stays where it is until a conversion is under way.
void ActionXFDelete::ConvertToNotes() {
    FBTab::SuspendScope suspended(*page_);
    bool groupOpen = false;
    bool converting = false;
    int32_t anchor = 0;
    for (int row = page_->GetRowCount() - 1; row >= 0;) {
        if (!page_->RowIsRecord(row) || !page_->RowEditorClass(row)) {
            --row;
            continue;
        }
        int32_t id = page_->RowRecordId(row);
        int first = row;
        while (first > 0 && page_->RowIsRecord(first - 1) && page_->RowRecordId(first - 1) == id)
            --first;
        uint32_t editor = page_->RowEditorClass(first);
        if (!groupOpen) groupOpen = InLLHStationGroup(*page_, first);
        bool convert = editor == Ed::VFBWGS84LLH || editor == Ed::VFBLocalLLH ||
                       editor == Ed::VFBLLHStation || (groupOpen && converting);
        int32_t note = convert ? Convert(first, row, anchor) : 0;
        if (note) {
            conversions_.push_back({id, editor, note});
            converting = true;
            anchor = note;
        } else {
            anchor = id;
        }
        if (editor == Ed::VFBLLHStation) groupOpen = false;
        row = first - 1;
    }
}

int32_t ActionXFDelete::Convert(int first, int last, int32_t anchor) {
    int32_t recordId = page_->RowRecordId(first);
    int32_t level = page_->RowLevel(first);
    VObject* object = database_->CreateObject(ClassId::VRecNote, nullptr);
    if (!object) return 0;
    int32_t noteId = 0;
    SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &noteId);
    WriteText(static_cast<VRtti*>(object), ClassId::VRecBase, RecBaseProp::DerivationCode, kNoteCode);
    WriteText(static_cast<VRtti*>(object), ClassId::VRecNote, 0, NoteText(*page_, first, last));
    database_->ReleaseObject(object);
    WithList([&](VRawDataList& list) {
        list.Remove(recordId);
        if (anchor)
            list.InsertBefore(noteId, anchor);
        else
            list.Put(noteId, nullptr);
    });
    if (VFBInterface* editor = NewEditor(Ed::VFBNote, noteId, page_, database_, level, last + 1)) {
        editor->InsertRows(InsertFlags::Select | InsertFlags::Reserved);
        SvrDeleteObject(editor);
    }
    ReplaceRecordRows(*page_, recordId);
    return noteId;
}

// The notes go back to their records top down (the reverse of their making), so the page is
// as the deletion left it before the deleted records come back at their first row.
void ActionXFDelete::Apply() {
    {
        FBTab::SuspendScope suspended(*page_);
        for (auto it = conversions_.rbegin(); it != conversions_.rend(); ++it) {
            int row = page_->FindDatabaseRow(it->noteId);
            if (row < 0) continue;
            int32_t level = page_->RowLevel(row);
            WithList([&](VRawDataList& list) {
                list.InsertBefore(it->recordId, it->noteId);
                list.Remove(it->noteId);
            });
            if (VFBInterface* editor =
                    NewEditor(it->editorClass, it->recordId, page_, database_, level, row)) {
                editor->InsertRows(InsertFlags::Select | InsertFlags::Reserved);
                SvrDeleteObject(editor);
            }
            ReplaceRecordRows(*page_, it->noteId);
            database_->DeleteObject(it->noteId);
        }
        conversions_.clear();
    }
    ActionFBDelete::Apply();
}

namespace {

int32_t HeaderAnchor(FBTab* page) {
    int last = LastRowOfHeaderRecords(*page);
    return last < 0 ? 0 : page->RowRecordId(last);
}

} // namespace

ActionFBInsertXFM::ActionFBInsertXFM(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                                     int32_t recordId)
    : ActionFBInsert(database, rawDataListId, page, editor, recordId, HeaderAnchor(page)) {}

void ActionFBInsertXFM::Apply() {
    ActionFBInsert::Apply();
    if (VProject* project = page_->GetProject()) {
        BOOL off = FALSE;
        SvrSetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::XFM, &off);
    }
}
