// The Insert Record dialog: the record-type list, the pending record and its data pane, the
// Insert command and the close.
#include "insertrecord.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "antennaheight.h"
#include "cellmechanic.h"
#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "recschema/recbase.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "resource.h"
#include "useraction.h"

namespace {

constexpr unsigned kStringInsertNow = 1028;
constexpr unsigned kStringLatitude = 9396;

// The property that carries a new record's point id: the first class of the order that the
// record is a kind of.
struct PointIdProperty {
    uint32_t classId;
    uint16_t index;
};
const PointIdProperty kPresetOrder[] = {
    {ClassId::VNEEBase, 4},        {ClassId::VRecWGS84LLH, 7},    {ClassId::VRecLocalLLH, 7},
    {ClassId::VRecLLHStation, 8},  {ClassId::VRecObservation, 8}, {ClassId::VRecObservationMC, 8},
    {ClassId::VRecBackBearing, 7}, {ClassId::VRecGPSObs, 11},     {ClassId::VRecReducedMeas, 8},
};

const PointIdProperty* FirstKindOf(VRtti* record, const PointIdProperty* order, size_t count) {
    VMetaClass* meta = record ? record->GetMetaClass() : nullptr;
    for (size_t i = 0; meta && i < count; ++i)
        if (meta->IsKindOf(order[i].classId)) return &order[i];
    return nullptr;
}

// A schema library text (the record classes' strings), or the stand-in.
std::string SchemaString(uint32_t classId, unsigned id, const char* standIn) {
    VMetaClass* meta = SvrGetMetaClass(classId);
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    if (VString* text = server ? server->LoadString(id) : nullptr) {
        std::string loaded = text->GetText();
        text->Release();
        if (!loaded.empty()) return loaded;
    }
    return standIn;
}

// The wait cursor for the life of the object; the arrow comes back on every way out.
class WaitCursor {
public:
    WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
    ~WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
};

// A pane row's binding and its one cell in one block, freed with the binding.
struct PaneBinding {
    ItemDescr item;
    CellDescr cell;
};

} // namespace

// ---- The data pane -------------------------------------------------------------------------

const TResponse SDialogTree::Responses[] = {
    On<WM_KEYDOWN, &SDialogTree::EvKeyDown>(),
    On<WM_TIMER, &SDialogTree::EvTimer>(),
    OnTreeNotifyWithCode<&SDialogTree::NotifyEdit>(TKN_LCLICK_CELL),
    OnTreeNotifyWithCode<&SDialogTree::NotifyEdit>(TKN_RCLICK_CELL),
};

SDialogTree::SDialogTree(TWindow* dialog, int resourceId, TModule* module, VDB* database, VFmtParse* units)
    : STreeEdit(dialog, resourceId, module), database_(database), units_(units) {}

bool SDialogTree::Find(TEventInfo& event) {
    return event.Search(this, Responses) || STreeEdit::Find(event);
}

void SDialogTree::SetupWindow() {
    STreeEdit::SetupWindow();
    SetWindowLongA(GetHandle(), GWL_STYLE,
                   GetWindowLongA(GetHandle(), GWL_STYLE) | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL |
                       WS_HSCROLL);
    RECT client = {};
    ::GetClientRect(GetHandle(), &client);
    TreeKitColumn columns[2] = {};
    columns[0].width = (client.right - client.left) / 3;
    columns[1].width = -1;
    SendMessage(TKM_DEFINECOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
    if (TWindow* parent = Parent())
        SendMessage(WM_SETFONT, WPARAM(::SendMessageA(parent->GetHandle(), WM_GETFONT, 0, 0)), FALSE);
}

int SDialogTree::AddCellRow(int32_t recordId, const CellRef& cell, const std::string& label) {
    int row = int(SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>(label.c_str())));
    if (row < 0) return row;
    auto* binding = new PaneBinding;
    binding->cell.ClassId = cell.ClassId;
    binding->cell.Index = cell.Index;
    binding->cell.Column = 1;
    binding->cell.EditableFlag = cell.EditableFlag;
    binding->cell.Component = cell.Component;
    binding->item = {1, uint32_t(recordId), &binding->cell, 1};
    AttachRowBinding(row, &binding->item);
    RefreshRow(row, false);
    return row;
}

void SDialogTree::FitLabels() {
    std::vector<TreeKitColumn> columns = GetColumns();
    if (columns.size() != 2) return;
    RECT client = {};
    ::GetClientRect(GetHandle(), &client);
    const int width = client.right - client.left;
    // The value keeps a third of the pane however long a label is.
    int labels = std::max(width / 3, GetOptimalWidth(0));
    columns[0].width = std::min(labels, width * 2 / 3);
    columns[0].title = nullptr;
    columns[1].width = -1;
    columns[1].title = nullptr;
    SetColumns(columns);
    SendMessage(TKM_RELAYOUT);
}

bool SDialogTree::SetCurrentCell(int row, int) {
    return STreeEdit::SetCurrentCell(row, 1);
}

std::string SDialogTree::ValueText(int row) {
    std::unique_ptr<CellMechanic> mechanic = MakeMechanic(row, 1);
    std::string text = GetCellText(row, 1);
    std::string prefix = mechanic ? mechanic->LabelPrefix() : std::string();
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    return text;
}

void SDialogTree::MoveFocusOut(int id) {
    if (TWindow* parent = Parent()) ::SetFocus(::GetDlgItem(parent->GetHandle(), id));
}

// The pane's keys: Tab and Shift+Tab walk the rows and leave the pane at its ends; the arrows
// step the rows; Enter, Insert and F14 edit the current row's value.
void SDialogTree::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    const int rows = GetRowCount();
    const int row = GetCurrentRow() < 0 ? 0 : GetCurrentRow();
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_TAB:
        StepRow(shift);
        return;
    case VK_LEFT:
    case VK_UP:
        if (rows > 0) SetCurrentCell(row - 1, 1);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (rows > 0) SetCurrentCell(row + 1, 1);
        return;
    case VK_RETURN:
    case VK_INSERT:
    case 0x85:
        if (rows > 0 && GetCurrentRow() < 0) SetCurrentCell(0, 1);
        BeginEdit();
        return;
    default:
        STreeEdit::EvKeyDown(key, repeat, flags);
    }
}

void SDialogTree::StepRow(bool back) {
    const int rows = GetRowCount();
    if (rows <= 0) {
        MoveFocusOut(back ? IDC_I_TYPES : IDC_I_INSERT);
        return;
    }
    const int row = GetCurrentRow() < 0 ? 0 : GetCurrentRow();
    // A value the editor cannot give keeps the editor, and the focus, where they are.
    if (!SetCurrentCell(row, 1)) return;
    if (back ? row <= 0 : row + 1 >= rows)
        MoveFocusOut(back ? IDC_I_TYPES : IDC_I_INSERT);
    else
        SetCurrentCell(back ? row - 1 : row + 1, 1);
}

// The editor's Tab and Shift+Tab walk the rows as the pane's own keys do; every other move
// is the grid's.
void SDialogTree::EvTimer(UINT id) {
    if (id == 1 || id == 2) {
        if (GetCurrentRow() >= 0) StepRow(id == 2);
        return;
    }
    STreeEdit::EvTimer(id);
}

void SDialogTree::NotifyEdit(UINT) {
    int row = int(SendMessage(TKM_GETCARET));
    if (row < 0) return;
    if (row != GetCurrentRow() && !SetCurrentCell(row, 1)) return;
    BeginEdit();
}

// ---- The dialog ----------------------------------------------------------------------------

// Marks the pending record changed when some other code than the dialog writes it.
class AddRecDialog::PropSetHook final : public VServerHook {
public:
    explicit PropSetHook(AddRecDialog& dialog) : dialog_(dialog) {}
    void OnMessage(uint32_t, void* data) override {
        auto* message = static_cast<PropSetMessage*>(data);
        if (suspended || !message || !message->Object || !IsDatabaseObject(message->Object)) return;
        if (dialog_.pending_ && DatabaseObjectId(message->Object) == dialog_.pending_)
            dialog_.changed_ = true;
    }
    bool suspended = false;

private:
    AddRecDialog& dialog_;
};

const TResponse AddRecDialog::Responses[] = {
    OnCommand<&AddRecDialog::CmInsert>(IDC_I_INSERT),
    OnChildNotify<&AddRecDialog::EvTypeChange>(IDC_I_TYPES, LBN_SELCHANGE),
};

AddRecDialog::AddRecDialog(TWindow* owner, FBTab* page, VDB* database, int32_t rawDataListId, VUndoList* undo,
                           VFmtParse* units, TModule* module)
    : SDialog(owner, IDD_INSERTRECORD, false, module), page_(page), database_(database),
      rawDataListId_(rawDataListId), undo_(undo), units_(units) {
    pane_ = new SDialogTree(this, IDC_I_DATA, module, database, units);
    hook_ = new PropSetHook(*this);
    SvrAddHook(hook_, hmPropSet);
    tracker_.reset(new PointIDTracker(database, rawDataListId, true));
    nextPointId_ = NextProposal();
}

AddRecDialog::~AddRecDialog() {
    DeletePendingRecord();
    SvrRemoveHook(hook_, hmPropSet);
    delete hook_;
}

bool AddRecDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

VFBInterface* AddRecDialog::NewEditor(uint32_t editorClass, int32_t recordId, int32_t level, int32_t row) {
    VFBInterface::Ctor record = {0, recordId, page_, database_, level, row};
    return static_cast<VFBInterface*>(SvrCreateObject(editorClass, &record));
}

void AddRecDialog::SetupWindow() {
    SDialog::SetupWindow();
    FillTypes();
}

// Every editor class that offers its record type, under its record class's description.
void AddRecDialog::FillTypes() {
    HWND list = ::GetDlgItem(GetHandle(), IDC_I_TYPES);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (meta->GetId() == ClassId::VFBInterface || !meta->IsKindOf(ClassId::VFBInterface)) continue;
        auto* editor = static_cast<VFBInterface*>(SvrCreateObject(meta->GetId(), nullptr));
        if (!editor) continue;
        uint32_t placement = editor->GetInsertPlacement();
        VMetaClass* recordMeta = SvrGetMetaClass(editor->GetRecordClassId());
        SvrDeleteObject(editor);
        if (placement == InsertPlacement::NotOffered || !recordMeta) continue;
        int at = int(::SendMessageA(list, LB_ADDSTRING, 0, LPARAM(recordMeta->GetDescription())));
        if (at >= 0) ::SendMessageA(list, LB_SETITEMDATA, WPARAM(at), LPARAM(meta->GetId()));
    }
    if (::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0) {
        ::SendMessageA(list, LB_SETCURSEL, 0, 0);
        TypeSelected();
    }
}

uint32_t AddRecDialog::SelectedEditorClass() const {
    HWND list = ::GetDlgItem(GetHandle(), IDC_I_TYPES);
    int selection = int(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (selection < 0) return 0;
    return uint32_t(::SendMessageA(list, LB_GETITEMDATA, WPARAM(selection), 0));
}

void AddRecDialog::EvTypeChange() {
    TypeSelected();
}

void AddRecDialog::Warn(const std::string& text) {
    SWarningBox(GetHandle(), text.c_str());
}

void AddRecDialog::DeletePendingRecord() {
    if (pending_ && database_) database_->DeleteObject(pending_);
    pending_ = 0;
}

void AddRecDialog::TypeSelected() {
    HWND list = ::GetDlgItem(GetHandle(), IDC_I_TYPES);
    int selection = int(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (::SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0 || selection < 0) return;
    hook_->suspended = true;
    pane_->ClearRows();
    const uint32_t editorClass = uint32_t(::SendMessageA(list, LB_GETITEMDATA, WPARAM(selection), 0));
    if (pending_) {
        uint32_t previousClass =
            previousSelection_ >= 0
                ? uint32_t(::SendMessageA(list, LB_GETITEMDATA, WPARAM(previousSelection_), 0))
                : 0;
        bool insert = changed_ && previousClass &&
                      SMessageBox(GetHandle(), EditorString(kStringInsertNow).c_str(),
                                  MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        if (insert && CheckInsert(previousClass)) {
            InsertPendingRecord(previousClass);
            pending_ = 0;
        } else {
            DeletePendingRecord();
        }
    }
    changed_ = false;
    previousSelection_ = selection;
    MakePendingRecord(editorClass);
    hook_->suspended = false;
    pane_->SendMessage(TKM_SETSELECTEDROW, WPARAM(-1), 0);
}

// A record of the editor's record class, derived "KI" and proposed the next point id, shown
// in the pane one editable cell a row.
void AddRecDialog::MakePendingRecord(uint32_t editorClass) {
    VFBInterface* editor = NewEditor(editorClass, 0, -1, 0);
    if (!editor || !database_) {
        SvrDeleteObject(editor);
        return;
    }
    VObject* object = database_->CreateObject(editor->GetRecordClassId(), nullptr);
    if (object) {
        VRtti* record = static_cast<VRtti*>(object);
        WriteText(record, ClassId::VRecBase, RecBaseProp::DerivationCode, "KI");
        if (const PointIdProperty* id =
                FirstKindOf(record, kPresetOrder, sizeof kPresetOrder / sizeof *kPresetOrder))
            WriteText(record, id->classId, id->index, nextPointId_);
        pending_ = DatabaseObjectId(record);
        database_->ReleaseObject(object);
        ShowPendingCells(editor);
    }
    SvrDeleteObject(editor);
}

void AddRecDialog::ShowPendingCells(VFBInterface* editor) {
    std::vector<CellRef> cells(editor->GetCellCount());
    if (!cells.empty()) editor->GetCells(cells.data());
    for (const CellRef& cell : cells) {
        if (!cell.EditableFlag) continue;
        VMetaClass* meta = SvrGetMetaClass(cell.ClassId);
        std::string label = meta ? meta->GetPropLabel(cell.Index) : "";
        // An enumeration's type id is its own numbering: only a value of the LLH type has
        // the three component rows.
        if (meta && !meta->IsPropEnum(cell.Index) && meta->GetPropType(cell.Index) == vtLLH) {
            const char* standIns[3] = {"Latitude", "Longitude", "Height"};
            label =
                SchemaString(cell.ClassId, kStringLatitude + cell.Component, standIns[cell.Component % 3]);
        }
        pane_->AddCellRow(pending_, cell, label);
    }
    pane_->FitLabels();
}

std::string AddRecDialog::NextProposal() {
    std::string next;
    tracker_->Next(next);
    return next;
}

void AddRecDialog::CmInsert() {
    const uint32_t editorClass = SelectedEditorClass();
    if (!editorClass) return;
    WaitCursor wait;
    // A value still in the pane's editor or group belongs to the record: one the pane refuses
    // (its box says why) stops the insertion, so that nothing typed is lost.
    if (pane_->GetEditorWindow() && !pane_->SetCurrentCell(pane_->GetCurrentRow(), 1)) return;
    if (pane_->IsPending() && !pane_->CommitGroup()) return;
    if (!CheckInsert(editorClass)) return;
    // The record and the position values written into it after are one user action.
    UserActionBlock block(database_);
    InsertPendingRecord(editorClass);
    if (pending_) {
        if (VObject* object = database_->GetObject(pending_, 0)) {
            VRtti* record = static_cast<VRtti*>(object);
            VMetaClass* meta = record->GetMetaClass();
            if (meta && meta->GetId() == ClassId::VRecGPS) {
                double llh[3];
                const uint32_t types[3] = {vtLat, vtLon, vtDist};
                for (int i = 0; i < 3; ++i) {
                    TySetNull(vtReal, &llh[i]);
                    std::string text = pane_->GetRowCount() > 3 + i ? pane_->ValueText(3 + i) : std::string();
                    if (!units_ || !units_->Parse(types[i], text.c_str(), &llh[i]))
                        TySetNull(vtReal, &llh[i]);
                }
                SvrSetPropValue(record, ClassId::VRecGPS, RecGPSProp::LLH, llh);
            } else if (meta && meta->GetId() == ClassId::VRecGPSAntenna) {
                double height = 0;
                SvrGetPropValue(record, ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, &height);
                AntennaHgtChange(database_, page_, pending_, height).ProcessChange();
            }
            database_->ReleaseObject(object);
        }
    }
    pending_ = 0;
    TypeSelected();
    page_->MarkChangedSinceReduction();
    // The new rows' texts (and the header rows of a first record) are shown whole.
    page_->FitColumns();
}

bool AddRecDialog::CanClose() {
    page_->RenumberFieldBook();
    return true;
}
