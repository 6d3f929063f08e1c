// The Insert Record dialog's check and insertion of the pending record, with the field book
// and job header records written before the first record of a book that has none.
//
// The header records take their place in record-number order where their rows stand: on an
// empty page they are records 1 to 5 after the "Fbk Settings" rows; on a page with records but
// no JOB they go before the first record (which renumbers the rest) and their rows right after
// the "Fbk Settings" rows. An automatic XFORM record follows them, in number as on screen.
#include <stdio.h>

#include "bookedit/fbinterface.h"
#include "cellmechanic.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "framework/transformfolder.h"
#include "insertrecord.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recordactions.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/rectransform.h"
#include "useraction.h"
#include "bookedit/xformwrapper.h"

namespace {

namespace Ed = ClassId;

constexpr unsigned kStringHeaderRows = 1039;
constexpr unsigned kStringWrongTransform = 1101;
constexpr uint32_t kInsertFlags = InsertFlags::CheckRule | InsertFlags::Select | InsertFlags::Reserved;

std::string SchemaText(unsigned id, const char* standIn) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VRecNote);
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    if (VString* text = server ? server->LoadString(id) : nullptr) {
        std::string loaded = text->GetText();
        text->Release();
        if (!loaded.empty()) return loaded;
    }
    return standIn;
}

bool ReadOnlyRow(FBTab& page, int row) {
    FBItemDescr* binding = page.GetFBBinding(row);
    return binding && binding->ReadOnly;
}

// The first row after the "Fbk Settings" rows (the rows that show no record).
int FirstRecordRow(FBTab& page) {
    int row = 0;
    while (row < page.GetRowCount() && !page.RowIsRecord(row))
        ++row;
    return row;
}

int LastRowOfRecordAt(FBTab& page, int row) {
    const int32_t record = page.RowRecordId(row);
    while (row + 1 < page.GetRowCount() && page.RowIsRecord(row + 1) && page.RowRecordId(row + 1) == record)
        ++row;
    return row;
}

bool PageHasJob(FBTab& page) {
    for (int row = 0; row < page.GetRowCount(); ++row)
        if (page.RowEditorClass(row) == Ed::VFBJob) return true;
    return false;
}

uint32_t RecordNumberOf(VDB* database, int32_t id) {
    uint32_t number = 0;
    if (VObject* record = database->GetObject(id, 0)) {
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        database->ReleaseObject(record);
    }
    return number;
}

BOOL BookFlag(VRtti* book, uint16_t index) {
    BOOL value = FALSE;
    SvrGetPropValue(book, ClassId::VFieldBook, index, &value);
    return value;
}

} // namespace

bool AddRecDialog::CheckInsert(uint32_t editorClass) {
    const int current = page_->GetCurrentRow();
    VFBInterface* editor = NewEditor(editorClass, 0, -1, current);
    if (!editor) return false;
    const bool placedAtEnd = editor->GetInsertPlacement() == InsertPlacement::AfterLast;
    if (current >= 0 && placedAtEnd) {
        SvrDeleteObject(editor);
        editor = NewEditor(editorClass, 0, -1, -1);
        if (!editor) return false;
    }
    if (current >= 0 && !placedAtEnd && ReadOnlyRow(*page_, current) && current + 1 < page_->GetRowCount() &&
        ReadOnlyRow(*page_, current + 1)) {
        SvrDeleteObject(editor);
        Warn(EditorString(kStringHeaderRows));
        return false;
    }
    if (editor->GetRecordClassId() == ClassId::VRecTransform && !CheckTransformFile(editor)) {
        SvrDeleteObject(editor);
        Warn(EditorString(kStringWrongTransform));
        return false;
    }
    bool valid = editor->IsInsertValid();
    if (!valid) {
        VString* text = nullptr;
        editor->GetInsertErrorText(&text);
        Warn(text ? text->GetText() : "");
        if (text) text->Release();
    }
    SvrDeleteObject(editor);
    return valid;
}

// The file name of pane row 1 and the datum or zone of row 3 must name a sequence of a
// transformation file. A "XFMDir" value that is there but cannot be used is reported; the check
// goes on without a folder.
bool AddRecDialog::CheckTransformFile(VFBInterface*) {
    const TransformationFolder folder = FindTransformationFolder();
    char message[80];
    if (folder.openError) {
        snprintf(message, sizeof message, "Registry Error: XFM Path Open %ld", folder.openError);
        SMessageBox(GetHandle(), message, MB_OK | MB_ICONEXCLAMATION);
    } else if (folder.queryError) {
        snprintf(message, sizeof message, "Registry Error: XFM Path Query %ld", folder.queryError);
        SMessageBox(GetHandle(), message, MB_OK | MB_ICONEXCLAMATION);
    }
    std::string name = pane_->GetRowCount() > 3 ? pane_->ValueText(1) : std::string();
    std::string zone = pane_->GetRowCount() > 3 ? pane_->ValueText(3) : std::string();
    const TransformationFile file = LocateTransformationFile(folder.path, name.c_str());
    if (!file.Found()) return false;
    XformWrapper wrapper(file.folder.c_str(), file.name.c_str(), zone.c_str());
    return wrapper.GetStatus() == XformWrapper::kFound;
}

// The insertion, with the job header and transformation records a book without them gets, is
// one user action.
void AddRecDialog::InsertPendingRecord(uint32_t editorClass) {
    UserActionBlock block(database_);
    VProject* project = page_->GetProject();
    BOOL xfm = FALSE;
    if (project)
        SvrGetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::XFM, &xfm);
    int32_t level = -1;
    if (page_->GetRowCount() == 0) {
        VFBHeader::Ctor header = {0, page_, database_};
        if (VObject* made = SvrCreateObject(Ed::VFBHeader, &header)) {
            static_cast<VFBHeader*>(static_cast<VRtti*>(made))->AddHeaderRows();
            SvrDeleteObject(made);
        }
    }
    if (!PageHasJob(*page_)) {
        // The header rows go in above the current row: it is found again by its record.
        const int current = page_->GetCurrentRow();
        const int32_t currentRecord =
            current >= 0 && page_->RowIsRecord(current) ? page_->RowRecordId(current) : 0;
        const int offset = currentRecord ? current - page_->FindDatabaseRow(currentRecord) : 0;
        const int column = page_->GetCurrentColumn();
        std::vector<int32_t> records = RecordIdsInNumberOrder(database_, page_->GetFieldBookId());
        int32_t before = records.empty() ? 0 : records.front();
        int row = before ? FirstRecordRow(*page_) : -1;
        WriteJobHeader(before, row);
        if (xfm && project) WriteTransformRecord(before, row);
        if (currentRecord) page_->SetCurrentCell(page_->FindDatabaseRow(currentRecord) + offset, column);
        level = 1;
    }
    if (!pending_) {
        VFBInterface* editor = NewEditor(editorClass, 0, -1, -1);
        VObject* made = editor ? database_->CreateObject(editor->GetRecordClassId(), nullptr) : nullptr;
        if (made) {
            pending_ = DatabaseObjectId(static_cast<VRtti*>(made));
            database_->ReleaseObject(made);
        }
        SvrDeleteObject(editor);
    }
    // The rows follow the record that the insert action puts the new one after: the current
    // row's record, or the last record when the type goes at the end or no record row is current.
    int current = page_->GetCurrentRow();
    VFBInterface* probe = NewEditor(editorClass, 0, -1, -1);
    if (!probe || probe->GetInsertPlacement() == InsertPlacement::AfterLast || current < 0 ||
        !page_->RowIsRecord(current))
        current = -1;
    else if (level != -1)
        current = LastRowOfRecordAt(*page_, current) + 1;
    SvrDeleteObject(probe);
    VFBInterface* editor = NewEditor(editorClass, pending_, level, current);
    if (!editor) return;
    if (undo_) {
        ActionFBInsert* action = MakeInsertAction(database_, rawDataListId_, page_, editor, pending_);
        if (action && !undo_->Add(action)) action->Destroy();
    } else {
        // Without an undo list: after the current row's record, or at the end.
        int32_t anchor = current >= 0 ? page_->RowRecordId(current) : 0;
        VObject* object = anchor ? database_->GetContainer(rawDataListId_, 0) : nullptr;
        if (object) {
            static_cast<VRawDataList*>(static_cast<VRtti*>(object))->InsertAfter(pending_, anchor);
            database_->ReleaseContainer(object);
        } else {
            int unused = -1;
            PutHeaderRecord(pending_, 0, level, 0, 0, unused);
        }
        editor->InsertRows(kInsertFlags);
    }
    if (editor->HasPointId()) TrackPointId(pending_);
    SvrDeleteObject(editor);
    changed_ = false;
    nextPointId_ = NextProposal();
}

void AddRecDialog::TrackPointId(int32_t recordId) {
    VObject* object = database_->GetObject(recordId, 0);
    if (!object) return;
    VRtti* record = static_cast<VRtti*>(object);
    VMetaClass* meta = record->GetMetaClass();
    const struct {
        uint32_t classId;
        uint16_t index;
    } order[] = {{ClassId::VNEEBase, 4},          {ClassId::VRecObservation, 8},
                 {ClassId::VRecObservationMC, 8}, {ClassId::VRecBackBearing, 7},
                 {ClassId::VRecGPSObs, 11},       {ClassId::VRecReducedMeas, 8}};
    for (const auto& id : order)
        if (meta && meta->IsKindOf(id.classId)) {
            tracker_->Track(ReadText(record, id.classId, id.index));
            break;
        }
    database_->ReleaseObject(object);
}

// Puts the record into the raw-data list before the record given, or at its end under the next
// record number, and, with an editor class, its rows into the page at the row (-1: after the
// last row), advancing the row past them.
void AddRecDialog::PutHeaderRecord(int32_t recordId, uint32_t editorClass, int32_t level, uint32_t flags,
                                   int32_t beforeRecord, int& row) {
    VObject* object = database_->GetContainer(rawDataListId_, 0);
    if (!object) return;
    auto* list = static_cast<VRawDataList*>(static_cast<VRtti*>(object));
    if (beforeRecord) {
        list->InsertBefore(recordId, beforeRecord);
    } else {
        list->SetIndex(kRecNumKey);
        int32_t last = list->LastId();
        uint32_t number = last == kNullObjectId ? 1 : RecordNumberOf(database_, last) + 1;
        if (VObject* record = database_->GetObject(recordId, 0)) {
            SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber,
                            &number);
            database_->ReleaseObject(record);
        }
        list->Put(recordId, nullptr);
    }
    database_->ReleaseContainer(object);
    if (!editorClass) return;
    VFBInterface* editor = NewEditor(editorClass, recordId, level, row);
    if (!editor) return;
    const int rowsBefore = page_->GetRowCount();
    editor->InsertRows(flags);
    SvrDeleteObject(editor);
    if (row >= 0) row += page_->GetRowCount() - rowsBefore;
}

// JOB with the book's name, the three correction notes and SCALE 1.0, their rows read-only.
void AddRecDialog::WriteJobHeader(int32_t beforeRecord, int& row) {
    VObject* bookObject = database_->GetObject(page_->GetFieldBookId(), 0);
    if (!bookObject) return;
    VRtti* book = static_cast<VRtti*>(bookObject);
    auto make = [&](uint32_t classId) {
        VObject* made = database_->CreateObject(classId, nullptr);
        int32_t id = made ? DatabaseObjectId(static_cast<VRtti*>(made)) : 0;
        return std::make_pair(made, id);
    };
    auto [job, jobId] = make(ClassId::VRecJob);
    if (job) {
        WriteText(static_cast<VRtti*>(job), ClassId::VRecBase, RecBaseProp::DerivationCode, "NM");
        WriteText(static_cast<VRtti*>(job), ClassId::VRecJob, 0,
                  ReadText(book, ClassId::VFieldBook, FieldBookProp::Name));
        database_->ReleaseObject(job);
        PutHeaderRecord(jobId, Ed::VFBJob, 0, InsertFlags::ReadOnly, beforeRecord, row);
    }
    const struct {
        unsigned label;
        const char* standIn;
        uint16_t setting;
    } notes[] = {{9023, "Sea Lvl Corr", FieldBookProp::SeaLevelCorr},
                 {9021, "C&R Corr", FieldBookProp::CurvRefractionCorr},
                 {9020, "Atmos Corr", FieldBookProp::AtmosphereCorr}};
    for (const auto& note : notes) {
        auto [record, id] = make(ClassId::VRecNote);
        if (!record) continue;
        std::string answer = BookFlag(book, note.setting) ? SchemaText(9313, "Yes") : SchemaText(9312, "No");
        WriteText(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::DerivationCode, "CP");
        WriteText(static_cast<VRtti*>(record), ClassId::VRecNote, 0,
                  SchemaText(note.label, note.standIn) + ": " + answer);
        database_->ReleaseObject(record);
        PutHeaderRecord(id, Ed::VFBNote, 2, InsertFlags::ReadOnly, beforeRecord, row);
    }
    auto [scale, scaleId] = make(ClassId::VRecScale);
    if (scale) {
        double one = 1.0;
        WriteText(static_cast<VRtti*>(scale), ClassId::VRecBase, RecBaseProp::DerivationCode, "NM");
        SvrSetPropValue(static_cast<VRtti*>(scale), ClassId::VRecScale, 0, &one);
        database_->ReleaseObject(scale);
        PutHeaderRecord(scaleId, Ed::VFBScale, 2, InsertFlags::ReadOnly, beforeRecord, row);
    }
    database_->ReleaseObject(bookObject);
}

// The project's transformation as an XFORM record after the job header.
void AddRecDialog::WriteTransformRecord(int32_t beforeRecord, int& row) {
    VRtti* project = reinterpret_cast<VRtti*>(page_->GetProject());
    VObject* made = project ? database_->CreateObject(ClassId::VRecTransform, nullptr) : nullptr;
    if (!made) return;
    VRtti* record = static_cast<VRtti*>(made);
    int32_t id = DatabaseObjectId(record);
    WriteText(record, ClassId::VRecTransform, RecTransformProp::FileName,
              ReadText(project, ClassId::VProject, ProjectProp::XFMFileName));
    WriteText(record, ClassId::VRecTransform, RecTransformProp::Description,
              ReadText(project, ClassId::VProject, ProjectProp::XFMDescription));
    WriteText(record, ClassId::VRecTransform, RecTransformProp::DatumZone,
              ReadText(project, ClassId::VProject, ProjectProp::XFMDatumZone));
    uint32_t arbitrary = 0;
    SvrSetPropValue(record, ClassId::VRecTransform, RecTransformProp::InitCoordSetup, &arbitrary);
    database_->ReleaseObject(made);
    PutHeaderRecord(id, Ed::VFBTransform, 1, 0, beforeRecord, row);
}
