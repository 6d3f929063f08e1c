// The device picker; see commsdialog.h.
#include "commsdialog.h"

#include "librarystrings.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/sfttree.h"
#include "../resource.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

// Notifications of the tree: a changed selection, and the clicks that open or close an item.
const UINT kTreeSelectionChanged = 6;
const UINT kTreeRowBitmapClick = 0x21;
const UINT kTreeRowBitmapDoubleClick = 0x2B;

void CopyField(char (&field)[40], const std::string& text) {
    snprintf(field, sizeof field, "%.39s", text.c_str());
}

} // namespace

const TResponse CommsDialog::Responses[] = {
    OnChildNotify<&CommsDialog::SelectionChanged>(IDC_PICKER_TREE, kTreeSelectionChanged),
    OnChildNotify<&CommsDialog::ToggleExpansion>(IDC_PICKER_TREE, kTreeRowBitmapClick),
    OnChildNotify<&CommsDialog::ToggleExpansion>(IDC_PICKER_TREE, kTreeRowBitmapDoubleClick),
    OnCommand<&CommsDialog::CmStore>(IDC_PICKER_STORE),
    OnCommand<&CommsDialog::CmTakeName>(IDC_PICKER_TAKENAME),
    OnCommand<&CommsDialog::CmDelete>(IDC_PICKER_DELETE),
    OnCommand<&CommsDialog::CmUtilities>(IDC_PICKER_UTILITIES),
    OnCommandEnable<&CommsDialog::CeChosen>(IDC_PICKER_STORE),
    OnCommandEnable<&CommsDialog::CeChosen>(IDC_PICKER_TAKENAME),
    OnCommandEnable<&CommsDialog::CeChosen>(IDOK),
    OnCommandEnable<&CommsDialog::CeConfiguration>(IDC_PICKER_DELETE),
    OnCommandEnable<&CommsDialog::CeUtilities>(IDC_PICKER_UTILITIES),
};

bool CommsDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

CommsDialog::CommsDialog(TWindow* parent, DriverManager* registry, HlcPick* pick)
    : SDialog(parent, IDD_DEVICEPICKER, true), registry_(registry), pick_(pick), working_(*pick) {
    tree_ = new TSftTree(this, IDC_PICKER_TREE);
    portText_ = new TStatic(this, IDC_PICKER_PORTTEXT);
    for (int i = 0; i < 3; ++i)
        itemBitmaps_[i] = LoadBitmapA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDB_PICKER_COLLAPSED + i));
}

CommsDialog::~CommsDialog() {
    for (HBITMAP bitmap : itemBitmaps_)
        if (bitmap) DeleteObject(bitmap);
}

void CommsDialog::SetupWindow() {
    SDialog::SetupWindow();
    registry_->ReadPick(&working_);
    CDVDevice* found = registry_->FindDevice(&working_);
    tree_->SendMessage(TKM_SETITEMBITMAPS, 0, LPARAM(itemBitmaps_));
    tree_->SendMessage(TKM_OPTION_449, 1);
    tree_->SendMessage(TKM_OPTION_44B, 1);
    registry_->FillDeviceTree(tree_->GetHandle(), working_.kindMask);
    if (found) {
        const int row =
            FindRow(working_.driverName, found->record.name, working_.subDevice ? working_.deviceName : "");
        Choose(row);
    }
    registry_->ReadPortSettings(&working_);
    ShowPortText();
    SelectionChanged();
}

int CommsDialog::Caret() const {
    return int(tree_->SendMessage(TKM_GETCARET));
}

std::string CommsDialog::RowText(int row) const {
    return row < 0 ? std::string() : tree_->GetText(row);
}

int CommsDialog::FindRow(const char* driver, const char* device, const char* configuration) const {
    const int rows = tree_->GetRowCount();
    for (int library = 0; library < rows; ++library) {
        if (tree_->GetLevel(library) != 0 || RowText(library) != driver) continue;
        for (int at = library + 1; at < rows && tree_->GetLevel(at) > 0; ++at) {
            if (tree_->GetLevel(at) != 1 || RowText(at) != device) continue;
            if (!configuration[0]) return at;
            for (int sub = at + 1; sub < rows && tree_->GetLevel(sub) > 1; ++sub)
                if (RowText(sub) == configuration) return sub;
        }
    }
    return -1;
}

void CommsDialog::Choose(int row) {
    if (row < 0) return;
    tree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
    tree_->SendMessage(TKM_SETCARET, WPARAM(row));
}

void CommsDialog::ShowPortText() {
    portText_->SetText(level_ > 0 ? working_.portText : "");
}

void CommsDialog::SelectionChanged() {
    const int row = Caret();
    CopyField(working_.deviceName, RowText(row));
    working_.subDevice = 0;
    device_ = nullptr;
    level_ = row < 0 ? 0 : tree_->GetLevel(row);
    int deviceRow = -1;
    if (level_ == 1) deviceRow = row;
    if (level_ == 2) {
        working_.subDevice = 1;
        deviceRow = tree_->GetParentRow(row);
    }
    if (deviceRow >= 0) {
        device_ = reinterpret_cast<CDVDevice*>(tree_->SendMessage(TKM_GETROWDATA, WPARAM(deviceRow)));
        CopyField(working_.ownerDevice, RowText(deviceRow));
        CopyField(working_.driverName, RowText(tree_->GetParentRow(deviceRow)));
    }
    registry_->ReadPortSettings(&working_);
    ShowPortText();
}

void CommsDialog::ToggleExpansion() {
    const int row = Caret();
    if (row < 0) return;
    const bool expanded = tree_->SendMessage(TKM_ISEXPANDED, WPARAM(row)) != 0;
    const WORD control = GetKeyState(VK_CONTROL) < 0 ? 0x8000 : 0;
    tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(expanded ? 0 : 1, control));
}

void CommsDialog::CmStore() {
    CopyField(working_.deviceName, RowText(Caret()));
    registry_->WritePortSettings(&working_);
    registry_->FillDeviceTree(tree_->GetHandle(), working_.kindMask);
    registry_->ReadPortSettings(&working_);
    const int row = int(tree_->SendMessage(TKM_FINDTEXT, 0, LPARAM(working_.deviceName)));
    Choose(row);
    SelectionChanged();
    ShowPortText();
}

void CommsDialog::CmTakeName() {
    CopyField(working_.deviceName, RowText(Caret()));
    registry_->FindDevice(&working_);
    working_.subDevice = 0;
    ShowPortText();
}

void CommsDialog::CmDelete() {
    char question[256];
    snprintf(question, sizeof question, LibraryString(IDS_PICKER_DELETE_QUESTION).c_str(),
             working_.deviceName);
    if (MessageBoxA(GetHandle(), question, LibraryString(IDS_PICKER_CAPTION).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!registry_->DeleteConfiguration(&working_)) return;
    const int row = Caret();
    const int deviceRow = tree_->GetParentRow(row);
    tree_->SendMessage(TKM_SETCARET, WPARAM(deviceRow));
    tree_->SendMessage(TKM_DELETEROW, WPARAM(row));
    tree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(deviceRow));
    SelectionChanged();
}

void CommsDialog::CmUtilities() {
    if (CDVDevice* device = registry_->FindDevice(&working_))
        device->Utilities(GetHandle(), &working_.portSettings);
}

void CommsDialog::CmOk() {
    *pick_ = working_;
    registry_->WritePick(pick_);
    CloseWindow(IDOK);
}

void CommsDialog::CeChosen(TCommandEnabler& enabler) {
    enabler.Enable(level_ > 0);
}

void CommsDialog::CeConfiguration(TCommandEnabler& enabler) {
    enabler.Enable(level_ > 1);
}

void CommsDialog::CeUtilities(TCommandEnabler& enabler) {
    enabler.Enable(device_ && device_->record.utilities);
}
