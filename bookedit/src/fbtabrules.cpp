// The field book page's reactions: the property rules of a changed record (its editor's
// answer, renumbering, reduction requests, the GPS projection warning), field book settings
// changes, point synchronisation in both directions.
#include <string.h>

#include <string>

#include "apptools/undolist.h"
#include "baselib/asciicase.h"
#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "searchreplace.h"
#include "fbwindow.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"

namespace {

// Reacts to changes reported from outside the page and sends out its own notices. A property
// change is traced from the object to its database id and row, and a temporary editor made for
// that row accepts or refuses it. An accepted change can lead to renumbering, a reduction request
// and a warning; a refused one is undone. Point synchronisation uses the same row and editor
// lookup: an incoming message selects a cell, a double click sends the row's point id out through
// a hook chain.
constexpr unsigned kStringProjectionWarning = 1037;

// An index has meaning only together with its class, so both are compared.
struct PropertyRef {
    uint32_t classId;
    uint16_t index;
};

// Point id properties whose change renumbers the field book.
const PropertyRef kRenumberingProperties[] = {
    {ClassId::VNEEBase, 4},          {ClassId::VRecWGS84LLH, 7},      {ClassId::VRecLocalLLH, 7},
    {ClassId::VRecLLHStation, 8},    {ClassId::VRecObservation, 7},   {ClassId::VRecObservation, 8},
    {ClassId::VRecBackBearing, 6},   {ClassId::VRecBackBearing, 7},   {ClassId::VRecGPSObs, 10},
    {ClassId::VRecGPSObs, 11},       {ClassId::VRecReducedMeas, 7},   {ClassId::VRecReducedMeas, 8},
    {ClassId::VRecObservationMC, 7}, {ClassId::VRecObservationMC, 8},
};

bool Renumbers(uint32_t classId, uint16_t index) {
    for (const PropertyRef& ref : kRenumberingProperties)
        if (ref.classId == classId && ref.index == index) return true;
    return false;
}

int32_t DatabaseIdOf(VRtti* object) {
    // Objects that are not database objects yield kNullObjectId, which callers treat as no match.
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    if (!meta || !meta->IsKindOf(ClassId::VDBObject)) return kNullObjectId;
    int32_t id = kNullObjectId;
    SvrGetPropValue(object, ClassId::VDBObject, dpObjectId, &id);
    return id;
}

} // namespace

bool FBTab::ProjectLocked() const {
    // Without a project, or when the property cannot be read, the project counts as not locked.
    BOOL locked = FALSE;
    return project_ && SvrGetPropValue(project_, ClassId::VProject, ProjectProp::Locked, &locked) && locked;
}

bool FBTab::IsTransformLocked(int row) const {
    return RowEditorClass(row) == ClassId::VFBTransform && ProjectLocked();
}

bool FBTab::IsRowReadOnly(ItemDescr* binding) {
    auto* row = reinterpret_cast<FBItemDescr*>(binding);
    // The ReadOnly mark is stored with the row, while the lock is read afresh on each call, so
    // transform rows follow a change of the lock without a reload.
    return row && (row->ReadOnly || (row->EditorClass == ClassId::VFBTransform && ProjectLocked()));
}

const TResponse FBTab::Responses[] = {
    On<WM_SIZE, &FBTab::EvSize>(),
    OnTreeNotifyWithCode<&FBTab::NotifyDoubleClick>(TKN_LDBLCLK_CELL),
    OnMessage<&FBTab::EvSearchNext>(kSearchNextMessage),
    OnMessage<&FBTab::EvReplace>(kReplaceMessage),
    OnMessage<&FBTab::EvReplaceAll>(kReplaceAllMessage),
};

// The kit lays its rows out anew; the whole tree is painted again.
void FBTab::EvSize(UINT, const TSize&) {
    DefaultProcessing();
    InvalidateRect(GetHandle(), nullptr, TRUE);
}

bool FBTab::Find(TEventInfo& event) {
    // The page's own table is searched first; the tree's handlers get what it does not list.
    return event.Search(this, Responses) || STreeEdit::Find(event);
}

bool FBTab::AutomaticReduction() {
    uint32_t mode = 0;
    // Only mode 1 counts as automatic. A missing project or an unreadable property gives false.
    return project_ &&
           SvrGetPropValue(reinterpret_cast<VRtti*>(project_), ClassId::VProject, ProjectProp::FBReduction,
                           &mode) &&
           mode == 1;
}

void FBTab::RequestReduction() {
    SvrCallHookChain(hmReduceRequest, nullptr);
}

// Makes a new editor for the record the row belongs to. The caller owns it and ends it with
// SvrDeleteObject; the result is null for rows that are not records or have no editor class.
VFBInterface* FBTab::EditorOfRow(int row) {
    int32_t record = RowRecordId(row);
    if (!RowIsRecord(row)) return nullptr;
    // A record can fill several neighbouring rows. If rows 5 to 7 belong to one record, a call for
    // row 7 walks back to row 5 and takes the editor class from there.
    int first = row;
    while (first > 0 && RowIsRecord(first - 1) && RowRecordId(first - 1) == record)
        --first;
    uint32_t editorClass = RowEditorClass(first);
    if (!editorClass) return nullptr;
    VFBInterface::Ctor ctor = {0, record, this, database_, -1, -1};
    return static_cast<VFBInterface*>(SvrCreateObject(editorClass, &ctor));
}

// The rules run with the editor of the record that changed, wherever the current row is.
void FBTab::OnPropertySet(const PropSetMessage& message) {
    if (suspended_ || !message.Object) return;
    // A newly set object id is not an edit of the record's content.
    if (message.ClassId == ClassId::VDBObject && message.Index == dpObjectId) return;
    int32_t recordId = DatabaseIdOf(message.Object);
    if (recordId == kNullObjectId) return;
    // The hook also reports records that are not on this page; those end here.
    int row = FindDatabaseRow(recordId);
    if (row < 0) return;
    // This is the class that declares the property, not the class of the object. Properties
    // declared outside the VRecBase family run no rules.
    VMetaClass* level = SvrGetMetaClass(message.ClassId);
    if (!level || !level->IsKindOf(ClassId::VRecBase)) return;

    VFBInterface* editor = EditorOfRow(row);
    // False from the editor means the new value is refused. The editor is deleted before the undo
    // changes the record again, and none of the rules below run.
    if (editor && !editor->OnPropertySet(recordId, message.ClassId, message.Index, message.Values)) {
        SvrDeleteObject(editor);
        // The edit went into the undo list before its write; taking it back must not run the
        // rules again.
        SuspendScope suspended(*this);
        if (undo_ && undo_->CanUndo()) undo_->Undo();
        return;
    }
    // For VNEEBase only index 4 counts, whatever the editor says. For other classes the editor
    // must be of exactly the message's record class and must name the property as a point id.
    bool pointId = message.ClassId == ClassId::VNEEBase
                       ? message.Index == 4
                       : editor && editor->GetRecordClassId() == message.ClassId &&
                             editor->IsPointIdProperty(message.ClassId, message.Index);
    SvrDeleteObject(editor);

    bool selected = FieldBookSelected();
    // This request does not depend on the field book being selected, unlike the one for point ids
    // below.
    if (message.ClassId == ClassId::VRecGPSInst && message.Index >= 7 && message.Index <= 10 &&
        AutomaticReduction())
        RequestReduction();
    if (selected && pointId) {
        // Renumbering comes before the reduction request. A point id property outside the table
        // skips the renumbering but still asks for the reduction.
        if (Renumbers(message.ClassId, message.Index)) RenumberFieldBook();
        if (AutomaticReduction()) RequestReduction();
    }
    int32_t type = 0;
    SvrGetPropValue(message.Object, ClassId::VRecBase, RecBaseProp::RecordType, &type);
    // Only properties 1 to 6 of a projection record lead to the warning, while for a GPS station
    // record a change of any property that gets this far does.
    bool origin = type == RecordType::RecGPSProj && message.ClassId == ClassId::VRecGPSProj &&
                  message.Index >= 1 && message.Index <= 6;
    if (type == RecordType::RecGPSStation || origin)
        SWarningBox(GetHandle(), EditorString(kStringProjectionWarning).c_str());
}

void FBTab::OnSettingsChanged(void* book) {
    // The notice may concern another book; only this page's own id goes on.
    if (!book || DatabaseIdOf(static_cast<VRtti*>(static_cast<VObject*>(book))) != fieldBookId_) return;
    RenumberFieldBook();
    FillHeaderRows();
    FitColumns(); // the settings' new texts in the header rows shown whole
}

int FBTab::FirstRowOfRecordNumber(uint32_t recordNumber) {
    // Rows of one record follow each other, so remembering the last id loads each such record once
    // instead of once per row.
    int32_t previous = kNullObjectId;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!RowIsRecord(row)) continue;
        int32_t id = RowRecordId(row);
        if (id == previous) continue;
        previous = id;
        VObject* record = database_->GetObject(id, 0);
        if (!record) continue;
        uint32_t number = 0;
        bool read = SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber,
                                    &number);
        database_->ReleaseObject(record);
        // The read result matters: a number that could not be read stays 0 and would otherwise
        // match a search for record number 0.
        if (read && number == recordNumber) return row;
    }
    return -1;
}

void FBTab::OnSyncFieldBook(const FieldBookSyncMessage* message) {
    if (!message || !message->FieldBookName || !database_) return;
    // Pages are told apart by title, compared without regard to ASCII case, so a renamed book is
    // found only once its page title follows.
    if (!baselib::AsciiEqualNoCase(GetTitle(), message->FieldBookName)) return;
    int row = FirstRowOfRecordNumber(message->RecordNumber);
    if (row < 0) return;
    SetCurrentCell(row, 0);
    SendMessage(TKM_SETTOPROW, WPARAM(row));
    // The notice value 1 reaches the hook through Announce; the window's own page changes send 0.
    if (window_) window_->SelectPage(this, 1);
}

void FBTab::AnnouncePoint(int row) {
    if (!RowEditorClass(row) || !FieldBookSelected()) return;
    VFBInterface* editor = EditorOfRow(row);
    if (!editor) return;
    if (editor->HasPointId()) {
        VString* id = nullptr;
        editor->GetPointId(&id);
        std::string text = id ? id->GetText() : "";
        if (id) id->Release();
        // Leading blanks are cut: "  12" becomes "12". A text of blanks only has no such position,
        // so its whole length is erased.
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                       : text.find_first_not_of(' '));
        std::string book = GetTitle();
        // The message only points into the two local strings, which therefore have to live until
        // the hook call returns.
        PointSyncMessage sync = {text.c_str(), book.c_str()};
        SvrCallHookChain(hmSyncPointView, &sync);
    }
    SvrDeleteObject(editor);
}

void FBTab::NotifyDoubleClick(UINT code) {
    int row = int(SendMessage(TKM_GETCARET));
    int column = int(SendMessage(TKM_GETCURRENTCOLUMN));
    if (row < 0 || column < 0) return;
    // The point is announced before the cell is opened, while the caret row read above still
    // holds.
    AnnouncePoint(row);
    NotifyOpenCell(code);
}
