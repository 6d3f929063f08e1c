// The coordinate system view declared in viewdialog.h.
#include "viewdialog.h"

#include "framework/messagebox.h"
#include "nodedialog.h"
#include "nodekinds.h"
#include "nodetree.h"
#include "objecttext.h"
#include "resource_ids.h"
#include "treepictures.h"
#include "winlib/enabler.h"
#include "winlib/module.h"

namespace {

// Lists the nodes of a transformation sequence, shows the selected one's properties and changes
// the sequence on command. An Add menu command arrives in EvCommand, is checked by MayAdd, and
// goes to Add, which runs the node dialog, appends the node and rebuilds the list. Row numbers tie
// tree and sequence together: row 0 is the dialog's own start object and row i is node i - 1, so
// both must change together. The same MayAdd rule greys the menu items and guards the command.
const NodeKindDef* KindOf(unsigned command) {
    for (const NodeKindDef& kind : kNodeKindTable)
        if (kind.command == command) return &kind;
    return nullptr;
}

} // namespace

const TResponse ViewDialog::Responses[] = {
    OnCommand<&ViewDialog::CmEdit>(IDC_EDIT),
    OnCommand<&ViewDialog::CmDelete>(IDC_DELETE),
    OnCommandEnable<&ViewDialog::CeEdit>(IDC_EDIT),
    OnCommandEnable<&ViewDialog::CeDelete>(IDC_DELETE),
    OnChildNotify<&ViewDialog::EvStepSelected>(IDC_VIEW_STEPS, TKN_SELCHANGE),
    On<WM_INITMENUPOPUP, &ViewDialog::EvInitMenuPopup>(),
};

ViewDialog::ViewDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence* sequence, bool editable,
                       bool restricted)
    : SDialog(parent, IDD_VIEW, false, &GetCurrentModule()), units_(units), sequence_(sequence),
      editable_(editable), restricted_(restricted) {
    VObject::Ctor ctor = {0};
    start_ =
        static_cast<VXFormBase*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VDatumAndEllipsoid, &ctor)));
    SetTextProperty(start_, ClassId::VXFormBase, XFormBaseProp::Name, "WGS84");
    steps_ = new SSftTree(this, IDC_VIEW_STEPS, &GetCurrentModule());
    parameters_ = new SSftTree(this, IDC_VIEW_PARAMS, &GetCurrentModule());
    add_ = new SComboButton(this, IDC_ADD, IDM_NEWNODE, &GetCurrentModule());
    if (restricted_) {
        HMENU popup = add_->GetMenu().GetPopup();
        if (popup) {
            RemoveMenu(popup, kPlaneProjectionCommand, MF_BYCOMMAND);
            // The submenu is addressed by its position, so the constant has to fit the popup as it
            // stands after the removal above.
            DeleteMenu(popup, kPlaneSubmenuPosition, MF_BYPOSITION);
        }
    }
}

ViewDialog::~ViewDialog() {
    SvrDeleteObject(start_);
}

bool ViewDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void ViewDialog::SetupWindow() {
    SDialog::SetupWindow();
    ::SendDlgItemMessageA(GetHandle(), IDC_VIEW_NAME, EM_LIMITTEXT, 50, 0);
    SetDlgItemTextA(GetHandle(), IDC_VIEW_NAME,
                    TextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name).c_str());
    SetDefaultPicture(*steps_);
    SetDefaultPicture(*parameters_);
    DefineTwoColumns(*parameters_);
    ListSteps();
    ::SendDlgItemMessageA(GetHandle(), IDC_VIEW_NAME, EM_SETREADONLY, editable_ ? FALSE : TRUE, 0);
    for (int id : {IDC_ADD, IDC_EDIT, IDC_DELETE})
        ::ShowWindow(GetDlgItem(id), editable_ ? SW_SHOW : SW_HIDE);
    SetWindowTextA(GetHandle(),
                   GetModule()->LoadString(editable_ ? IDS_EDITOR_CAPTION : IDS_VIEW_CAPTION).c_str());
    SelectStep(0);
}

void ViewDialog::ListSteps() {
    steps_->SendMessage(TKM_DELETEALL);
    NodeIterator nodes(*steps_, 0);
    sequence_->ForEachNode(&nodes);
    // The start row is added after the nodes but has to end up as row 0, because StepNode maps row
    // 0 to start_.
    const int start = AddTreeItem(*steps_, "WGS84", 0, 0, start_);
    SetItemPicture(*steps_, start, kPictureGeographic);
}

int ViewDialog::SelectedStep() const {
    return SelectedItem(*steps_);
}

// Step 3 gives node 2. A negative step, as when nothing is selected, gives null, which callers
// must check.
VXFormBase* ViewDialog::StepNode(int step) const {
    if (step == 0) return start_;
    return step > 0 ? sequence_->GetNode(uint16_t(step - 1)) : nullptr;
}

// Shows the parameters itself, so the lower list is right even if selecting by program sends no
// selection notice.
void ViewDialog::SelectStep(int step) {
    SelectItem(*steps_, step);
    ShowParameters(step);
}

void ViewDialog::ShowParameters(int step) {
    parameters_->SendMessage(TKM_DELETEALL);
    VXFormBase* node = StepNode(step);
    if (node == nullptr) return;
    PropIterator properties(*parameters_, node, units_);
    node->EnumProps(&properties);
    // A node of none of the three kinds keeps category 0; its row is still added, with an empty
    // value, and no string is loaded for it.
    const unsigned category = IsKind(node, ClassId::VDatum)        ? IDS_CATEGORY_DATUM
                              : IsKind(node, ClassId::VProjection) ? IDS_CATEGORY_PROJECTION
                              : IsKind(node, ClassId::VTransform)  ? IDS_CATEGORY_PLANE
                                                                   : 0;
    AddTwoColumnRow(*parameters_, GetModule()->LoadString(IDS_CATEGORY),
                    category ? GetModule()->LoadString(category) : std::string());
    AddTwoColumnRow(*parameters_, GetModule()->LoadString(IDS_TYPE), ClassDescription(node));
}

void ViewDialog::EvStepSelected() {
    ShowParameters(SelectedStep());
}

bool ViewDialog::MayAdd(unsigned command) const {
    const NodeKindDef* kind = KindOf(command);
    if (kind == nullptr) return false;
    // Starting from xkNone means that a read which writes nothing enables no item that depends on
    // the output system.
    uint32_t output = xkNone;
    SvrGetPropValue(sequence_, ClassId::VTransformSequence, SequenceProp::OutputSystem, &output);
    switch (kind->family) {
    case NodeFamily::Datum:
        // The restricted case looks at the node count and not at the output: one node of whatever
        // kind already rules out a further datum.
        return restricted_ ? sequence_->NodeCount() == 0 : output == xkGeodetic;
    case NodeFamily::Projection:
        return output == xkGeodetic;
    case NodeFamily::Plane:
        return output == xkGrid;
    }
    return false;
}

void ViewDialog::EvInitMenuPopup(HMENU popup, UINT, bool isSystem) {
    // The default handling runs first, so that the states set in the loop below are the final
    // ones.
    DefaultProcessing();
    if (isSystem) return;
    for (const NodeKindDef& kind : kNodeKindTable)
        EnableMenuItem(popup, kind.command, MF_BYCOMMAND | (MayAdd(kind.command) ? MF_ENABLED : MF_GRAYED));
}

LRESULT ViewDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // A null control handle marks a menu command. MayAdd is asked again because a command can
    // arrive without the popup having been opened and greyed; a refused command is swallowed here.
    if (control == nullptr && KindOf(id) != nullptr) {
        if (editable_ && MayAdd(id)) Add(KindOf(id)->classId);
        return 0;
    }
    if ((id == IDC_VIEW_STEPS || id == IDC_VIEW_PARAMS) && notifyCode == TKN_ACTIVATE && editable_) {
        CmEdit();
        return 0;
    }
    return SDialog::EvCommand(id, control, notifyCode);
}

// The new object belongs to this method until AppendNode succeeds, so each earlier way out has to
// delete it. With five nodes a sixth may still be added; with six the warning comes before the
// node dialog opens.
void ViewDialog::Add(uint32_t classId) {
    VObject::Ctor ctor = {0};
    VObject* made = SvrCreateObject(classId, &ctor);
    if (made == nullptr) return;
    if (sequence_->NodeCount() >= kMaxNodes) {
        Warn(IDS_SIX_NODES);
        SvrDeleteObject(made);
        return;
    }
    auto* node = static_cast<VXFormBase*>(static_cast<VRtti*>(made));
    // The new node's step follows the last: a calculation carries its points through the
    // whole sequence.
    const uint16_t step = uint16_t(sequence_->NodeCount() + 1);
    // The order matters: AppendNode runs only after the dialog has ended with IDOK, so a cancelled
    // node does not enter the sequence.
    if (RunNodeDialog(this, node, units_, sequence_, step, true, true) != IDOK ||
        !sequence_->AppendNode(node)) {
        SvrDeleteObject(made);
        return;
    }
    ListSteps();
    SelectStep(sequence_->NodeCount());
}

// After OK the row's caption is rewritten in place, since editing leaves the number and order of
// steps alone. The parameters are shown again after a cancel too.
void ViewDialog::CmEdit() {
    const int step = SelectedStep();
    VXFormBase* node = StepNode(step);
    if (node == nullptr) return;
    if (RunNodeDialog(this, node, units_, sequence_, uint16_t(step), false, step != 0) == IDOK)
        SetItemText(*steps_, step, 0, NodeCaption(node).c_str());
    ShowParameters(step);
}

void ViewDialog::CeEdit(TCommandEnabler& enabler) {
    enabler.Enable(SelectedStep() >= 0);
}

void ViewDialog::CeDelete(TCommandEnabler& enabler) {
    const int step = SelectedStep();
    // The last row's number equals the node count. The test for step > 0 is needed as well: in an
    // empty sequence the start row, 0, equals the count 0.
    enabler.Enable(step > 0 && step == sequence_->NodeCount());
}

void ViewDialog::CmDelete() {
    const int step = SelectedStep();
    // Repeats the enabler's rule, so the command is harmless to the start row and the middle steps
    // however it arrives.
    if (step <= 0 || step != sequence_->NodeCount()) return;
    if (SMessageBox(GetHandle(), GetModule()->LoadString(IDS_DELETE_NODE).c_str(),
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    sequence_->DeleteNode(uint16_t(step - 1));
    steps_->SendMessage(TKM_DELETEROW, WPARAM(step));
    // The row before the deleted one still exists: after step 1 is deleted, that is the start row
    // 0.
    SelectStep(step - 1);
}

bool ViewDialog::CanClose() {
    // Only the first kNameLimit characters are kept: of 45 typed, the last 5 are dropped.
    const std::string name = GetItemText(IDC_VIEW_NAME).substr(0, kNameLimit);
    if (name.empty()) {
        Warn(IDS_INVALID_SYSTEM_NAME);
        return false;
    }
    SetTextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name, name.c_str());
    return true;
}

void ViewDialog::Warn(unsigned stringId) {
    SWarningBox(GetHandle(), GetModule()->LoadString(stringId).c_str());
}
