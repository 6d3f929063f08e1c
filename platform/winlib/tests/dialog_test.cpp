// Dialogs from templates: the template's controls bound to control objects, values
// transferred in at set-up and out on OK, Cancel without transfer, and control enablers.
#include "winlib/controls.h"
#include "winlib/dialog.h"
#include "winlib/enabler.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include "winlib_tests_ids.h"

namespace {

// Builds a dialog from a resource template and checks how values travel between its controls and a
// TransferValues. TransferDialog binds each control to one field, Create fills the controls from
// those fields, and a WM_COMMAND with IDOK writes them back while IDCANCEL leaves them alone. The
// bindings point into the caller's struct, so the struct has to outlive the dialog; the tests
// declare it first for that reason. Command enablers are driven by calling IdleAction by hand,
// without a message loop.
struct TransferValues {
    char name[21] = "";
    uint16_t flag = BST_UNCHECKED;
    TListBoxData list;
    TComboBoxData combo;
};

class TransferDialog : public TDialog {
public:
    explicit TransferDialog(TransferValues& values) : TDialog(nullptr, IDD_TRANSFER) {
        // The edit control and its binding both take their size from the array, 21, so a change of
        // its length reaches both.
        name = new TEdit(this, IDC_NAME, sizeof values.name);
        name->BindTransfer(values.name, sizeof values.name);
        flag = new TCheckBox(this, IDC_FLAG);
        flag->BindTransfer(&values.flag);
        list = new TListBox(this, IDC_LIST);
        list->BindTransfer(&values.list);
        combo = new TComboBox(this, IDC_COMBO);
        combo->BindTransfer(&values.combo);
    }
    bool Find(TEventInfo& event) override;

    TEdit* name;
    TCheckBox* flag;
    TListBox* list;
    TComboBox* combo;
    bool applyAllowed = false;
    // 0 means not ended yet; IDOK and IDCANCEL are both nonzero.
    int endedWith = 0;

    // The result is kept in the object because the test reads it after the window is gone.
    void EndModal(int result) override {
        endedWith = result;
        TDialog::EndModal(result);
    }

private:
    void CeApply(TCommandEnabler& enabler) { enabler.Enable(applyAllowed); }
    static const TResponse Responses[];
};

const TResponse TransferDialog::Responses[] = {
    OnCommandEnable<&TransferDialog::CeApply>(IDC_APPLY),
};

bool TransferDialog::Find(TEventInfo& event) {
    // The dialog's own entries come first; TDialog is asked only when none of them matches.
    return event.Search(this, Responses) || TDialog::Find(event);
}

TransferValues SampleValues() {
    TransferValues values;
    strcpy(values.name, "Station 12");
    values.flag = BST_CHECKED;
    values.list.AddStringItem("North", 10);
    // The number is the item's data and the last argument selects it, so the items at 1 and 2
    // start out selected.
    values.list.AddStringItem("East", 20, true);
    values.list.AddStringItem("Height", 30, true);
    values.combo.AddString("Metres");
    values.combo.AddString("Feet", true);
    return values;
}

TEST(TemplateDialog, ControlsReceiveTheBoundValuesAtSetUp) {
    TransferValues values = SampleValues();
    TransferDialog dialog(values);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.TemplateWasVisible());
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(testkit::WindowText(dialog.GetDlgItem(IDC_NAME)), "Station 12");
    EXPECT_EQ(dialog.flag->GetCheck(), unsigned(BST_CHECKED));
    ASSERT_EQ(dialog.list->GetCount(), 3);
    // The items keep the order in which they were added: sorted by name, index 2 would be "North"
    // and not "Height".
    EXPECT_EQ(dialog.list->GetString(2), "Height");
    EXPECT_EQ(dialog.list->GetItemData(1), 20u);
    EXPECT_EQ(dialog.list->GetSelIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog.combo->GetSelIndex(), 1);
}

TEST(TemplateDialog, OkTransfersOutAndCancelDoesNot) {
    struct Case {
        int command;
        const char* expectedName;
        uint16_t expectedFlag;
    } cases[] = {{IDOK, "Station 99", BST_UNCHECKED}, {IDCANCEL, "Station 12", BST_CHECKED}};
    for (const Case& c : cases) {
        // Each case needs fresh values and a new dialog, since OK overwrites the values and either
        // command ends the dialog.
        TransferValues values = SampleValues();
        TransferDialog dialog(values);
        ASSERT_TRUE(dialog.Create());
        SetWindowTextA(dialog.GetDlgItem(IDC_NAME), "Station 99");
        dialog.flag->SetCheck(BST_UNCHECKED);
        // The selection moves from {1, 2} to {0}. The combo box is left alone, so "Feet" must come
        // back out unchanged.
        dialog.list->SetSelIndices({0});
        // This is the message a click on the button would send: id in the low word, BN_CLICKED in
        // the high word, the button's handle in lParam.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED),
                           LPARAM(dialog.GetDlgItem(c.command)));
        EXPECT_EQ(dialog.endedWith, c.command);
        EXPECT_EQ(dialog.GetHandle(), nullptr);
        EXPECT_STREQ(values.name, c.expectedName);
        EXPECT_EQ(values.flag, c.expectedFlag);
        if (c.command == IDOK) {
            EXPECT_EQ(values.list.SelIndices, std::vector<int>{0});
            EXPECT_EQ(values.list.ItemData, (std::vector<uint32_t>{10, 20, 30}));
            EXPECT_EQ(values.combo.Selection, "Feet");
        }
    }
}

TEST(TemplateDialog, ControlEnablersRunOnTheFirstIdleCall) {
    TransferValues values = SampleValues();
    TransferDialog dialog(values);
    ASSERT_TRUE(dialog.Create());
    HWND apply = dialog.GetDlgItem(IDC_APPLY);
    dialog.applyAllowed = false;
    dialog.IdleAction(0);
    EXPECT_FALSE(IsWindowEnabled(apply));
    dialog.applyAllowed = true;
    // The flag is already true here, so an enabler run at count 1 would show as an enabled button.
    dialog.IdleAction(1);
    EXPECT_FALSE(IsWindowEnabled(apply)) << "only the first idle call of a pause runs the enablers";
    dialog.IdleAction(0);
    EXPECT_TRUE(IsWindowEnabled(apply));
    // Controls without an enabler are left as they are.
    EXPECT_TRUE(IsWindowEnabled(dialog.GetDlgItem(IDOK)));
}

TEST(TemplateDialog, AMissingTemplateCreatesNothing) {
    TDialog dialog(nullptr, 4242);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

} // namespace
