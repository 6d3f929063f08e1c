// The node dialog declared in nodedialog.h.
#include "nodedialog.h"

#include "calcdialog.h"
#include "framework/messagebox.h"
#include "objecttext.h"
#include "propertyvalue.h"
#include "resource_ids.h"
#include "transformdlg.h"
#include "winlib/module.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

namespace {

// Edits a node's properties in place through a fixed set of rows, each with a label, an edit and a
// combo box. FillRow carries a property to its controls and StoreRow carries it back, when an edit
// loses the focus, when a combo choice is made and once more for all rows on closing. After each
// store all rows are filled again from the node, so the screen shows what the node really holds.
// ready_ is off during these steps, which keeps the notifications they cause from storing again.
constexpr int kBottomMargin = 5; // pixels below the lowest control

RECT ScreenRect(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    return rect;
}

} // namespace

const TResponse NodeDialog::Responses[] = {
    OnCommand<&NodeDialog::CmCalculate>(IDC_NODE_CALCULATE),
};

NodeDialog::NodeDialog(TWindow* parent, VXFormBase* node, VFmtParseAll* units, VTransformSequence* sequence,
                       uint16_t step, bool isNew, bool editable)
    : SDialog(parent, IDD_NODE, false, &GetCurrentModule()), node_(node), units_(units), sequence_(sequence),
      step_(step), isNew_(isNew), editable_(editable) {}

bool NodeDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// Properties beyond kRows get no row, and a null node has none.
int NodeDialog::RowCount() const {
    VMetaClass* meta = node_ ? node_->GetMetaClass() : nullptr;
    return meta ? std::min<int>(meta->GetTotalPropCount(), kRows) : 0;
}

// An enumeration that cannot be changed is shown as text in a disabled edit, so this depends on
// the dialog's editable_ as well as on the property.
bool NodeDialog::ShowsCombo(int row) const {
    NodeProperty property = {};
    return ResolveNodeProperty(node_, uint16_t(row), &property) && property.IsEnum() &&
           !property.IsReadOnly() && editable_;
}

void NodeDialog::SetupWindow() {
    SDialog::SetupWindow();
    const unsigned caption = isNew_ ? IDS_NEW_NODE : IDS_EDIT_NODE;
    SetWindowTextA(GetHandle(), (GetModule()->LoadString(caption) + ClassDescription(node_)).c_str());
    // The button is shown for just the two kinds that CmCalculate handles.
    const bool calculated = IsKind(node_, ClassId::VCalculatedDatum) || IsKind(node_, ClassId::VXFormHelm);
    ::ShowWindow(GetDlgItem(IDC_NODE_CALCULATE), calculated ? SW_SHOW : SW_HIDE);
    for (int row = 0; row < kRows; ++row)
        ::SendDlgItemMessageA(GetHandle(), IDC_NODE_EDIT0 + row, EM_LIMITTEXT, kEditLimit, 0);
    FillRows(true);
    // Set last, so that notifications sent while the rows are being filled do not store anything.
    ready_ = true;
}

// Layout is done once, at set-up; later calls renew values only. With no rows FitBottom gets -1.
void NodeDialog::FillRows(bool layout) {
    const int count = RowCount();
    for (int row = 0; row < count; ++row)
        FillRow(row, layout);
    if (!layout) return;
    for (int row = count; row < kRows; ++row)
        for (int id : {IDC_NODE_LABEL0, IDC_NODE_EDIT0, IDC_NODE_COMBO0})
            ::ShowWindow(GetDlgItem(id + row), SW_HIDE);
    FitBottom(count - 1);
}

void NodeDialog::FillRow(int row, bool layout) {
    NodeProperty property = {};
    if (!ResolveNodeProperty(node_, uint16_t(row), &property)) return;
    HWND label = GetDlgItem(IDC_NODE_LABEL0 + row);
    HWND edit = GetDlgItem(IDC_NODE_EDIT0 + row);
    HWND combo = GetDlgItem(IDC_NODE_COMBO0 + row);
    // The edit is shown first, as the default for any row; LayOutCombo then puts the combo in its
    // place where one is needed.
    if (layout) {
        ::ShowWindow(edit, SW_SHOW);
        ::ShowWindow(label, SW_SHOW);
        ::ShowWindow(combo, SW_HIDE);
    }
    SetWindowTextA(label, (property.Label() + ":").c_str());
    if (ShowsCombo(row)) {
        if (layout) LayOutCombo(row);
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        // The position in the list is the enumeration's value: value 2 selects the third label,
        // and StoreRow stores the selected index unchanged. The labels must therefore stay in
        // value order.
        for (const std::string& text : EnumLabels(property))
            ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text.c_str()));
        ::SendMessageA(combo, CB_SETCURSEL, WPARAM(EnumValue(property)), 0);
        return;
    }
    SetWindowTextA(edit, PropertyText(property, units_, kValueText).c_str());
    ::EnableWindow(edit, editable_ && !property.IsReadOnly());
}

void NodeDialog::LayOutCombo(int row) {
    HWND edit = GetDlgItem(IDC_NODE_EDIT0 + row);
    HWND combo = GetDlgItem(IDC_NODE_COMBO0 + row);
    RECT place = ScreenRect(edit);
    // Converts both corners at once from screen to dialog coordinates, which SetWindowPos expects
    // for a child. The combo takes the edit's place and width but keeps its own height.
    MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&place), 2);
    const RECT own = ScreenRect(combo);
    ::SetWindowPos(combo, nullptr, place.left, place.top, place.right - place.left, own.bottom - own.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(combo, SW_SHOW);
    ::ShowWindow(edit, SW_HIDE);
}

// All rectangles are in screen coordinates, so the height is a difference: a window top at 100 and
// a lowest control ending at 400 give 400 + 5 - 100 = 305. The Calculate button counts even while
// hidden.
void NodeDialog::FitBottom(int lastRow) {
    LONG bottom = ScreenRect(GetDlgItem(IDC_NODE_CALCULATE)).bottom;
    if (lastRow >= 0) bottom = std::max(bottom, ScreenRect(GetDlgItem(IDC_NODE_EDIT0 + lastRow)).bottom);
    const RECT window = ScreenRect(GetHandle());
    ::SetWindowPos(GetHandle(), nullptr, 0, 0, window.right - window.left,
                   bottom + kBottomMargin - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// True also when there is nothing to store; false for a row without a property or, after a
// warning, for a refused value.
bool NodeDialog::StoreRow(int row) {
    NodeProperty property = {};
    if (row >= RowCount() || !ResolveNodeProperty(node_, uint16_t(row), &property)) return false;
    if (property.IsReadOnly() || !editable_) return true;
    bool stored;
    if (property.IsEnum()) {
        const LRESULT selected =
            ::SendDlgItemMessageA(GetHandle(), IDC_NODE_COMBO0 + row, CB_GETCURSEL, 0, 0);
        stored = selected != CB_ERR && SetEnumValue(property, uint32_t(selected));
    } else if (property.IsString()) {
        stored = SetPropertyText(property, units_, GetItemText(IDC_NODE_EDIT0 + row).substr(0, kStringLimit));
    } else {
        stored = SetPropertyText(property, units_, GetItemText(IDC_NODE_EDIT0 + row));
    }
    if (stored) return true;
    // A text that does not parse and a value the node refuses are both bad values.
    const std::string format = GetModule()->LoadString(IDS_BAD_VALUE);
    // Room for the format, the label and the terminating zero; the label replaces its placeholder,
    // so the text cannot be longer.
    std::vector<char> text(format.size() + property.Label().size() + 1);
    snprintf(text.data(), text.size(), format.c_str(), property.Label().c_str());
    SWarningBox(GetHandle(), text.data());
    return false;
}

// The warning in StoreRow takes the focus and would bring another EN_KILLFOCUS here if ready_
// stayed on. After a refused value the refill puts the node's own value back.
void NodeDialog::RowChanged(int row) {
    if (!ready_) return;
    ready_ = false;
    StoreRow(row);
    FillRows(false);
    ready_ = true;
}

LRESULT NodeDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (id >= IDC_NODE_EDIT0 && id < IDC_NODE_EDIT0 + kRows && notifyCode == EN_KILLFOCUS) {
        RowChanged(int(id) - IDC_NODE_EDIT0);
        return 0;
    }
    if (id >= IDC_NODE_COMBO0 && id < IDC_NODE_COMBO0 + kRows && notifyCode == CBN_SELENDOK) {
        RowChanged(int(id) - IDC_NODE_COMBO0);
        return 0;
    }
    return SDialog::EvCommand(id, control, notifyCode);
}

bool NodeDialog::CanClose() {
    // The warnings take the focus; the rows they leave are not stored a second time.
    const bool wasReady = ready_;
    ready_ = false;
    bool all = true;
    // StoreRow stands before the && so that it runs for each row even after a failure. One bad row
    // keeps the dialog open, but the good ones are stored.
    for (int row = 0; row < RowCount(); ++row)
        all = StoreRow(row) && all;
    FillRows(false);
    ready_ = wasReady;
    return all;
}

void NodeDialog::CmCalculate() {
    if (IsKind(node_, ClassId::VXFormHelm)) {
        TransformDlg dialog(this, static_cast<VXFormHelm*>(node_), nullptr, units_);
        dialog.Execute();
    } else if (IsKind(node_, ClassId::VCalculatedDatum)) {
        // The place before this step, but not below 0: step 3 gives 2, steps 1 and 0 both give 0.
        // Without the test, step 0 would wrap to 65535.
        const uint16_t place = step_ > 0 ? uint16_t(step_ - 1) : 0;
        CalcDialog dialog(this, units_, sequence_, static_cast<VCalculatedDatum*>(node_), place);
        dialog.Execute();
    }
    // The calculation dialogs work on the node itself, so the rows are read from it again.
    FillRows(false);
}

namespace {

void NameEmptyNode(VXFormBase* node) {
    if (TextProperty(node, ClassId::VXFormBase, XFormBaseProp::Name).empty())
        SetTextProperty(node, ClassId::VXFormBase, XFormBaseProp::Name, ClassDescription(node).c_str());
}

} // namespace

// The node is named before the dialog so that the name appears in its row, and again afterwards in
// case the user cleared it. A null node gives 0 without a dialog.
int RunNodeDialog(TWindow* owner, VXFormBase* node, VFmtParseAll* units, VTransformSequence* sequence,
                  uint16_t step, bool isNew, bool editable) {
    if (node == nullptr) return 0;
    NameEmptyNode(node);
    NodeDialog dialog(owner, node, units, sequence, step, isNew, editable);
    const int result = dialog.Execute();
    NameEmptyNode(node);
    return result;
}
