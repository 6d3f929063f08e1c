// The framework's dialog base, run modally for real: an owner window drives each step from
// the WM_ENTERIDLE that the modal loop sends it whenever the loop runs out of messages.
#include "framework/dialog.h"

#include "winlib/controls.h"
#include "winlib/enabler.h"

#include "fwtest.h"
#include "testkit.h"

#include "dialogscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework_tests_ids.h"

namespace {

// Routed through the dialog's response table to CmRename. The dialog then ends with 103, so the
// test can tell a command's id from the result it closes with.
const UINT kRenameCommand = 350;

// The transfer buffers bound to the dialog's controls. The dialog fills the controls from them and
// writes back when it closes with OK, so they must outlive it; the tests declare them before the
// dialog for that reason. The station's 17 bytes hold 16 characters and the null.
struct SurveyValues {
    char station[17] = "STN1";
    uint16_t useScale = BST_CHECKED;
    char scale[12] = "1.0002";
};

// A dialog with a validated station, a check box and a scale that is enabled only while the box is
// checked. The flags and control pointers are public so that a test can steer it and look inside.
class SurveyDialog : public SDialog {
public:
    SurveyDialog(TWindow* parent, SurveyValues& values, TResId id = IDD_SURVEY) : SDialog(parent, id, true) {
        station = new TEdit(this, IDC_STATION, sizeof values.station);
        station->BindTransfer(values.station, sizeof values.station);
        // Capitals and digits only, so "STN1" passes and the space in "STN 9" is refused when OK
        // is pressed.
        station->SetValidator(new TFilterValidator("A-Z0-9"));
        useScale = new TCheckBox(this, IDC_USESCALE);
        useScale->BindTransfer(&values.useScale);
        auto* scale = new TEdit(this, IDC_SCALE, sizeof values.scale);
        scale->BindTransfer(values.scale, sizeof values.scale);
    }
    bool Find(TEventInfo& event) override;

    TEdit* station;
    TCheckBox* useScale;
    bool endDuringSetup = false;
    bool everShown = false;

protected:
    void SetupWindow() override {
        // The base sets the window up first, so that CloseWindow acts on a finished dialog; the
        // close still comes before the modal loop has shown it.
        SDialog::SetupWindow();
        if (endDuringSetup) CloseWindow(IDOK);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A nonzero wParam means the window is being shown, zero that it is being hidden. Only the
        // first sets the flag, and it is never cleared, so a brief appearance would be caught too.
        if (message == WM_SHOWWINDOW && wParam) everShown = true;
        return SDialog::WindowProc(message, wParam, lParam);
    }

private:
    // Runs in idle processing rather than at the click, so the scale's state follows the check box
    // one idle pass later.
    void CeScale(TCommandEnabler& enabler) { enabler.Enable(useScale->GetCheck() == BST_CHECKED); }
    void CmRename() { CloseWindow(103); }
    static const TResponse Responses[];
};

const TResponse SurveyDialog::Responses[] = {
    OnCommandEnable<&SurveyDialog::CeScale>(IDC_SCALE),
    OnCommand<&SurveyDialog::CmRename>(kRenameCommand),
};

bool SurveyDialog::Find(TEventInfo& event) {
    // The dialog's own table is searched first; an event it doesn't hold, such as OK or Cancel,
    // goes on to the base class.
    return event.Search(this, Responses) || SDialog::Find(event);
}

// The dialog's parent, running the test's script at the dialog's idle messages.
class Owner : public testkit::DialogScriptOwner {
public:
    Owner() : DialogScriptOwner("Survey owner", 100, 80, 700, 500) {}
};

using testkit::PostCommand;

TEST(ModalDialog, TransfersValidatesAndEndsWithThePostedCommand) {
    Owner owner;
    SurveyValues values;
    SurveyDialog dialog(&owner, values);
    // These start false and are set only inside the steps, so a step that never runs fails the
    // test instead of passing unnoticed.
    bool ownerDisabled = false, centred = false, scaleFollowedCheck = false, keptOpen = false;
    std::string shownStation, shownScale;
    std::unique_ptr<fwtest::BoxAnswerer> answer;
    owner.steps = {
        [&](HWND d) {
            // The modal loop must have disabled the owner by the first idle message, and the
            // controls must already show the transferred values.
            ownerDisabled = !IsWindowEnabled(owner.GetHandle());
            shownStation = testkit::WindowText(GetDlgItem(d, IDC_STATION));
            shownScale = testkit::WindowText(GetDlgItem(d, IDC_SCALE));
            RECT o, w;
            GetWindowRect(owner.GetHandle(), &o);
            GetWindowRect(d, &w);
            centred = abs((o.left + o.right) - (w.left + w.right)) <= 1 &&
                      abs((o.top + o.bottom) - (w.top + w.bottom)) <= 1;
            // Posted, not sent, so the step returns to the modal loop and the click is handled
            // there like a user's.
            PostMessageA(GetDlgItem(d, IDC_USESCALE), BM_CLICK, 0, 0);
        },
        [&](HWND) {}, // the click is taken; the enablers of the next idle pass see it
        [&](HWND d) {
            scaleFollowedCheck = !IsWindowEnabled(GetDlgItem(d, IDC_SCALE));
            SetWindowTextA(GetDlgItem(d, IDC_STATION), "STN 9");
            // The answerer must be waiting before OK is posted: the validator's box is modal and
            // would otherwise hold up the test.
            answer.reset(new fwtest::BoxAnswerer("Invalid character", IDOK));
            PostCommand(d, IDOK);
        },
        [&](HWND d) {
            // After the refusal the dialog is still visible and the focus is on the offending
            // control. The corrected text then lets the second OK through.
            keptOpen = IsWindowVisible(d) && GetFocus() == GetDlgItem(d, IDC_STATION);
            SetWindowTextA(GetDlgItem(d, IDC_STATION), "STN9");
            PostCommand(d, IDOK);
        },
    };
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(centred);
    EXPECT_EQ(shownStation, "STN1");
    EXPECT_EQ(shownScale, "1.0002");
    EXPECT_TRUE(scaleFollowedCheck) << "the scale's enabler ran in the idle processing";
    ASSERT_TRUE(answer && answer->Found()) << "the validator's box";
    EXPECT_TRUE(keptOpen) << "the bad value kept the dialog open";
    // All the steps were used, so the dialog did not close before the corrected value was entered.
    EXPECT_EQ(owner.next, owner.steps.size());
    // The values transferred out on OK; the owner is usable again; the window is gone.
    EXPECT_STREQ(values.station, "STN9");
    EXPECT_EQ(values.useScale, BST_UNCHECKED);
    // The scale was disabled when OK closed the dialog, and its text still came through the
    // transfer unchanged.
    EXPECT_STREQ(values.scale, "1.0002");
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

// A pop-up dialog opens centred on the window it is opened over whether or not it asks to be
// centred, kept on the screen. A child dialog keeps its place.
TEST(ModalDialog, APopUpDialogOpensCentredOnItsParent) {
    struct Case {
        const char* what;
        int x, y, width, height; // the owner's place
        bool centreFlag;
    } cases[] = {
        {"flag set", 100, 80, 700, 500, true},
        {"flag clear", 100, 80, 700, 500, false},
        {"small owner far right", 600, 300, 320, 240, false},
        {"owner at the origin", 0, 0, 640, 480, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::DialogScriptOwner owner("Centred owner", c.x, c.y, c.width, c.height);
        SDialog dialog(&owner, IDD_SURVEY, c.centreFlag);
        RECT o = {}, w = {};
        owner.steps = {[&](HWND d) {
            GetWindowRect(owner.GetHandle(), &o);
            GetWindowRect(d, &w);
            // Only the "flag clear" row has both the clear flag and x of 100, so one screenshot is
            // saved. Both windows are repainted at once first, as their painting may still be
            // pending at this idle message.
            if (!c.centreFlag && c.x == 100) {
                for (HWND shown : {owner.GetHandle(), d})
                    RedrawWindow(shown, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
                testkit::SaveScreenshot(std::vector<HWND>{owner.GetHandle(), d}, "framework_dialog_centred");
            }
            PostCommand(d, IDCANCEL);
        }};
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
        RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // The centre of the owner, unless that would push the dialog off the screen.
        int left = (o.left + o.right - (w.right - w.left)) / 2,
            top = (o.top + o.bottom - (w.bottom - w.top)) / 2;
        // The minimum is taken before the maximum, so a dialog larger than the screen ends up at 0
        // with its top left corner visible. For example, a dialog 300 wide centred on 760 would
        // start at 610; on a screen 800 wide it is held at 500.
        left = std::max(0L, std::min(long(left), screen.right - (w.right - w.left)));
        top = std::max(0L, std::min(long(top), screen.bottom - (w.bottom - w.top)));
        EXPECT_NEAR(w.left, left, 1);
        EXPECT_NEAR(w.top, top, 1);
    }

    // A child dialog (a pane) stays where its template puts it in its parent.
    testkit::DialogScriptOwner parent("Pane parent", 100, 80, 700, 500);
    SDialog pane(&parent, IDD_SURVEYPANE);
    ASSERT_TRUE(pane.Create());
    // The pane's position in dialog units, which must match its template. MapDialogRect turns it
    // into pixels by the dialog's font, so the test doesn't depend on the font's size.
    RECT place = {12, 16, 0, 0};
    MapDialogRect(pane.GetHandle(), &place);
    RECT shown = {};
    GetWindowRect(pane.GetHandle(), &shown);
    // GetWindowRect gives screen coordinates, while a child's place is relative to its parent's
    // client area. The rectangle is converted as two points.
    MapWindowPoints(nullptr, parent.GetHandle(), reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, place.left);
    EXPECT_EQ(shown.top, place.top);
    pane.Destroy();
}

TEST(ModalDialog, EndsWithTheResultOfTheCommandThatClosedIt) {
    struct Case {
        int command;
        int result;
        const char* station;
    } cases[] = {{IDCANCEL, IDCANCEL, "STN1"}, {int(kRenameCommand), 103, "STN7"}};
    for (const Case& c : cases) {
        Owner owner;
        SurveyValues values;
        SurveyDialog dialog(&owner, values);
        owner.steps = {[&](HWND d) {
            // The text is changed in both rows, so the station tells whether a transfer took
            // place: Cancel leaves "STN1", while the command closing with 103 stores "STN7" just
            // as OK would.
            SetWindowTextA(GetDlgItem(d, IDC_STATION), "STN7");
            PostCommand(d, c.command);
        }};
        EXPECT_EQ(dialog.Execute(), c.result);
        EXPECT_STREQ(values.station, c.station) << "Cancel transfers nothing";
    }
}

TEST(ModalDialog, ADialogEndedDuringCreationIsNeverShown) {
    Owner owner;
    SurveyValues values;
    SurveyDialog dialog(&owner, values);
    dialog.endDuringSetup = true;
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_FALSE(dialog.everShown);
    // No idle message reached the owner, so the modal loop never waited for input. The owner must
    // still be enabled afterwards.
    EXPECT_EQ(owner.idleCalls, 0);
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST(ModalDialog, AQuitMessageEndsTheDialogAndReachesTheOuterLoop) {
    Owner owner;
    SurveyValues values;
    SurveyDialog dialog(&owner, values);
    // The modal loop takes WM_QUIT off the queue, so it has to post it again for the loop outside,
    // with the exit code 5 kept in wParam.
    owner.steps = {[](HWND) { PostQuitMessage(5); }};
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    MSG quit;
    // Removing the message also keeps it from ending the message loop of a later test on this
    // thread.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
}

TEST(ModalDialog, HelpContextIsTheResourceIdPlusTenThousand) {
    fwtest::ProgramHelpFile file;
    fwtest::HelpRecorder recorder;
    SurveyValues values;
    {
        // The block destroys the dialog and its owner before the calls are compared, so the list
        // checked below covers their closing as well. The help button and F1 in a control must ask
        // for the same topic, 300 + 10000.
        Owner owner;
        SurveyDialog numbered(&owner, values);
        EXPECT_EQ(numbered.GetHelpContext(), 10300u);
        EXPECT_EQ(numbered.GetHelpFile(), file.Path());
        owner.steps = {
            [](HWND d) { PostCommand(d, IDHELP); },
            [](HWND d) { PostMessageA(GetDlgItem(d, IDC_STATION), WM_KEYDOWN, VK_F1, 0); },
            [](HWND d) { PostCommand(d, IDCANCEL); },
        };
        EXPECT_EQ(numbered.Execute(), IDCANCEL);
    }
    EXPECT_EQ(fwtest::HelpRecorder::Calls(),
              (std::vector<fwtest::HelpCall>{{file.Path(), HELP_CONTEXT, 10300},
                                             {file.Path(), HELP_CONTEXT, 10300},
                                             {file.Path(), HELP_QUIT, 0}}));

    // Calls returns the recorder's own list, so clearing it here lets the empty check at the end
    // speak for the named dialog alone.
    fwtest::HelpRecorder::Calls().clear();
    Owner owner;
    // A template identified by a string has no number to add the offset to, so its context is 0.
    SurveyDialog named(&owner, values, "SURVEYNAMED");
    EXPECT_EQ(named.GetHelpContext(), 0u);
    owner.steps = {[](HWND d) { PostCommand(d, IDHELP); }, [](HWND d) { PostCommand(d, IDCANCEL); }};
    EXPECT_EQ(named.Execute(), IDCANCEL);
    EXPECT_TRUE(fwtest::HelpRecorder::Calls().empty()) << "a named dialog's help button does nothing";
}

TEST(DialogHelpers, RadioGroupsEnableGroupsAndItemTexts) {
    SurveyValues values;
    SurveyDialog dialog(nullptr, values);
    ASSERT_TRUE(dialog.Create());
    // The index counts from the group's first button, and -1 means that none is checked.
    EXPECT_EQ(dialog.GetRadioIndex(IDC_METRES), -1);
    dialog.SetRadioIndex(IDC_METRES, 2);
    EXPECT_EQ(dialog.GetRadioIndex(IDC_METRES), 2);
    EXPECT_EQ(SendMessageA(dialog.GetDlgItem(IDC_USFEET), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Choosing index 0 must also uncheck the third button, which the line after next confirms. An
    // index of -1 then clears the whole group.
    dialog.SetRadioIndex(IDC_METRES, 0);
    EXPECT_EQ(dialog.GetRadioIndex(IDC_METRES), 0);
    EXPECT_EQ(SendMessageA(dialog.GetDlgItem(IDC_USFEET), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    dialog.SetRadioIndex(IDC_METRES, -1);
    EXPECT_EQ(dialog.GetRadioIndex(IDC_METRES), -1);

    // The group is named by its first control and reaches up to the next one that starts a group,
    // so the three radio buttons are disabled and the note after them is not.
    dialog.EnableGroup(IDC_METRES, false);
    for (int id : {IDC_METRES, IDC_FEET, IDC_USFEET})
        EXPECT_FALSE(IsWindowEnabled(dialog.GetDlgItem(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(dialog.GetDlgItem(IDC_NOTE)));
    // The last group runs on from the first control up to the next group.
    dialog.EnableGroup(IDOK, false);
    for (int id : {IDOK, IDCANCEL, IDHELP, IDC_STATION})
        EXPECT_FALSE(IsWindowEnabled(dialog.GetDlgItem(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(dialog.GetDlgItem(IDC_USESCALE)));

    EXPECT_EQ(dialog.GetItemText(IDC_NOTE), "Note");
    EXPECT_EQ(dialog.GetItemText(9999), "");
    // A modeless dialog's Cancel destroys its window.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

} // namespace
