// The combo button in a real modal dialog: presses by mouse and keyboard open its menu under
// the button, the chosen command reaches the dialog while the button still shows pushed, a
// press while the menu is open opens no second one, and the click that closes the menu over
// the button does not open it again.
//
// Two message loops drive the script: the dialog's modal loop sends its owner WM_ENTERIDLE
// (MSGF_DIALOGBOX) when it runs out of messages, where the owner checks the step before and
// presses for the next; the menu loop sends the dialog WM_ENTERIDLE (MSGF_MENU), where the
// step's action inside the open menu runs once.
#include "framework/combobutton.h"

#include "framework/dialog.h"
#include "winlib/glyphbutton.h"

#include "testkit.h"

#include "dialogscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework_tests_ids.h"

namespace {

const UINT kPushed = BST_PUSHED;

bool ShowsPushed(HWND button) {
    return (SendMessageA(button, BM_GETSTATE, 0, 0) & kPushed) != 0;
}

LPARAM ClientPoint(int x, int y) {
    return MAKELPARAM(x, y);
}

// The menu loop reads a mouse message's position from lParam in screen coordinates.
LPARAM ScreenCentre(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A combo button that counts its drawings.
class CountedCombo : public SComboButton {
public:
    using SComboButton::SComboButton;
    int drawings = 0;

protected:
    void DrawButton(HDC dc) override {
        ++drawings;
        SComboButton::DrawButton(dc);
    }
};

class ComboDialog : public SDialog {
public:
    explicit ComboDialog(TWindow* parent) : SDialog(parent, IDD_COMBOS) {
        fields = new CountedCombo(this, IDC_FIELDCOMBO, TResId(IDM_FIELDCOMMANDS));
        restore = new SComboButton(this, IDC_RESTORECOMBO);
        restore->GetMenu().AppendItem(CM_RESTOREDEFAULTS, UINT(IDS_RESTOREDEFAULTS));
        restore->GetMenu().AppendItem(CM_RESTORESAVED, UINT(IDS_RESTORESAVED));
        // Beside them, as the layout dialogs have them: glyph buttons enabled and disabled.
        new TGlyphButton(this, IDC_ADDGLYPH, IDB_ARROW, IDB_ARROWDISABLED);
        new TGlyphButton(this, IDC_REMOVEGLYPH, IDB_ARROW, IDB_ARROWDISABLED);
    }
    bool Find(TEventInfo& event) override;

    CountedCombo* fields;
    SComboButton* restore;
    // What the dialog saw: each command with whether its button showed pushed meanwhile.
    struct Seen {
        UINT command;
        bool fieldsPushed;
        bool restorePushed;
        bool operator==(const Seen& other) const {
            return command == other.command && fieldsPushed == other.fieldsPushed &&
                   restorePushed == other.restorePushed;
        }
    };
    std::vector<Seen> commands;
    int menusOpened = 0;
    // Runs once in the next open menu; without one a menu is closed with Escape.
    std::function<void(HWND menuWindow)> inMenu;

private:
    void CmField(UINT id) {
        commands.push_back({id, ShowsPushed(fields->GetHandle()), ShowsPushed(restore->GetHandle())});
    }
    void EvInitMenuPopup(HMENU, UINT, bool) { ++menusOpened; }
    void EvEnterIdle(UINT source, HWND menuWindow) {
        if (source != MSGF_MENU) return;
        std::function<void(HWND)> action;
        action.swap(inMenu);
        if (action)
            action(menuWindow);
        else if (IsWindow(menuWindow))
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    static const TResponse Responses[];
};

const TResponse ComboDialog::Responses[] = {
    OnCommandWithId<&ComboDialog::CmField>(CM_NEWFIELD),
    OnCommandWithId<&ComboDialog::CmField>(CM_EDITFIELD),
    OnCommandWithId<&ComboDialog::CmField>(CM_DELETEFIELD),
    OnCommandWithId<&ComboDialog::CmField>(CM_RESTOREDEFAULTS),
    OnCommandWithId<&ComboDialog::CmField>(CM_RESTORESAVED),
    On<WM_INITMENUPOPUP, &ComboDialog::EvInitMenuPopup>(),
    On<WM_ENTERIDLE, &ComboDialog::EvEnterIdle>(),
};

bool ComboDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// The dialog's parent, running the test's script at the dialog's idle messages.
class ComboDialogOwner : public testkit::DialogScriptOwner {
public:
    ComboDialogOwner() : DialogScriptOwner("Combo owner", 60, 60, 500, 350) { cancelWhenDone = true; }
};

// One step of the script: the press made from the dialog's idle message, the action inside
// the menu it opens, and what holds once the dialog is idle again.
struct ComboStep {
    const char* what;
    std::function<void()> press;
    std::function<void(HWND menuWindow)> inMenu;
    int menusOpened;
    std::vector<ComboDialog::Seen> commands;
};

TEST(ComboButton, PressesOpenTheMenuUnderTheButtonAndDeliverTheChoice) {
    ComboDialogOwner owner;
    ComboDialog dialog(&owner);
    HWND fields = nullptr, restore = nullptr;
    RECT menuRect = {}, buttonRect = {};
    bool pushedInMenu = false, pushedAfterSecondPress = false, focusedOnOpen = false;
    int menusOnSecondPress = -1;

    auto clickItem = [](HWND menuWindow, HMENU popup, UINT position) {
        RECT item;
        GetMenuItemRect(menuWindow, popup, position, &item);
        LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        PostMessageA(menuWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(menuWindow, WM_LBUTTONUP, 0, at);
    };
    const ComboDialog::Seen edit = {CM_EDITFIELD, true, false};
    const ComboDialog::Seen remove = {CM_DELETEFIELD, true, false};
    const ComboDialog::Seen restoreSaved = {CM_RESTORESAVED, false, true};

    ComboStep steps[] = {
        {"a mouse press opens the menu; Edit field is clicked",
         [&] { PostMessageA(fields, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(10, 10)); },
         [&](HWND menuWindow) {
             GetWindowRect(menuWindow, &menuRect);
             GetWindowRect(fields, &buttonRect);
             pushedInMenu = ShowsPushed(fields);
             focusedOnOpen = GetFocus() == fields;
             testkit::SaveScreenshot(nullptr, "combobutton-menu");
             // Pressed again while its menu is open: by the keyboard's click, then the mouse.
             SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_FIELDCOMBO, BN_CLICKED),
                          LPARAM(fields));
             SendMessageA(fields, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(10, 10));
             menusOnSecondPress = dialog.menusOpened;
             pushedAfterSecondPress = ShowsPushed(fields);
             clickItem(menuWindow, dialog.fields->GetMenu().GetPopup(), 1);
         },
         1,
         {edit}},
        {"the click that closes the menu over the button does not reopen it",
         [&] { PostMessageA(fields, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(10, 10)); },
         [&](HWND) { PostMessageA(fields, WM_LBUTTONDOWN, MK_LBUTTON, ScreenCentre(fields)); },
         2,
         {edit}},
        {"nor does a quick closing click, which arrives as a double-click",
         [&] { PostMessageA(fields, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(10, 10)); },
         [&](HWND) { PostMessageA(fields, WM_LBUTTONDBLCLK, MK_LBUTTON, ScreenCentre(fields)); },
         3,
         {edit}},
        {"the space bar opens it; Delete field is chosen by the keys",
         [&] {
             // Sent, not posted: a posted key-down would be translated into a space character
             // that reaches the menu, which a real key-down's character does not.
             SendMessageA(fields, WM_KEYDOWN, VK_SPACE, 0);
             PostMessageA(fields, WM_KEYUP, VK_SPACE, 0xC0000000);
         },
         [&](HWND menuWindow) {
             for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN})
                 PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
         },
         4,
         {edit, remove}},
        {"a click on the button filled by its owner",
         [&] { PostMessageA(restore, BM_CLICK, 0, 0); },
         [&](HWND menuWindow) { clickItem(menuWindow, dialog.restore->GetMenu().GetPopup(), 1); },
         5,
         {edit, remove, restoreSaved}},
    };

    size_t checked = 0;
    auto check = [&](size_t index) {
        const ComboStep& step = steps[index];
        EXPECT_EQ(dialog.menusOpened, step.menusOpened) << step.what;
        EXPECT_EQ(dialog.commands, step.commands) << step.what;
        EXPECT_FALSE(ShowsPushed(fields)) << step.what << ": released once the menu closed";
        EXPECT_FALSE(ShowsPushed(restore)) << step.what;
        checked = index + 1;
    };
    owner.steps.push_back([&](HWND d) {
        fields = GetDlgItem(d, IDC_FIELDCOMBO);
        restore = GetDlgItem(d, IDC_RESTORECOMBO);
    });
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        owner.steps.push_back([&, i](HWND) {
            if (i > 0) check(i - 1);
            // Drawn by now: the first combo button released and focused, the second the default,
            // the glyph buttons enabled and disabled.
            if (i == 0) testkit::SaveScreenshot(dialog.GetHandle(), "combobutton");
            dialog.inMenu = steps[i].inMenu;
            steps[i].press();
        });
    }
    owner.steps.push_back([&](HWND d) {
        check(sizeof steps / sizeof steps[0] - 1);
        PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });

    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(checked, sizeof steps / sizeof steps[0]);
    EXPECT_TRUE(pushedInMenu);
    EXPECT_TRUE(focusedOnOpen) << "the press took the focus";
    // The menu's top-left corner is the button's lower-left corner.
    EXPECT_EQ(menuRect.left, buttonRect.left);
    EXPECT_EQ(menuRect.top, buttonRect.bottom);
    EXPECT_EQ(menusOnSecondPress, 1) << "no second menu";
    EXPECT_TRUE(pushedAfterSecondPress) << "the second press did not release the button";
}

TEST(ComboButton, PaintsOnlyWhileVisibleAndRedrawsOnStateChanges) {
    ComboDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    CountedCombo& button = *dialog.fields;
    // The first paint done, so that only the cases' own drawings count.
    RedrawWindow(dialog.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    struct Case {
        const char* what;
        std::function<void()> act;
        int drawings;
    } cases[] = {
        {"a paint message", [&] { button.SendMessage(WM_PAINT); }, 1},
        {"pushed", [&] { button.SendMessage(BM_SETSTATE, TRUE); }, 1},
        {"pushed again: no change, no drawing", [&] { button.SendMessage(BM_SETSTATE, TRUE); }, 0},
        {"released", [&] { button.SendMessage(BM_SETSTATE, FALSE); }, 1},
        // Sent as messages: a real focus change (and disabling the focused button, which takes
        // its focus) also depends on which window of the display is active, which other
        // programs under test may change meanwhile.
        {"focus lost", [&] { button.SendMessage(WM_KILLFOCUS, WPARAM(dialog.restore->GetHandle())); }, 1},
        {"disabled", [&] { button.SendMessage(WM_ENABLE, FALSE); }, 1},
        {"enabled", [&] { button.SendMessage(WM_ENABLE, TRUE); }, 1},
        {"focus gained", [&] { button.SendMessage(WM_SETFOCUS, WPARAM(dialog.restore->GetHandle())); }, 1},
        {"hidden: a paint message draws nothing",
         [&] {
             button.Show(SW_HIDE);
             button.SendMessage(WM_PAINT);
         },
         0},
        {"nor does a state change while hidden", [&] { button.SendMessage(BM_SETSTATE, TRUE); }, 0},
    };
    for (const Case& c : cases) {
        button.drawings = 0;
        c.act();
        EXPECT_EQ(button.drawings, c.drawings) << c.what;
    }
    EXPECT_TRUE(ShowsPushed(button.GetHandle())) << "the state itself still changed";
}

} // namespace
