// The popup menu: which menu of a resource it shows, its editing operations, and where the
// chosen command goes when it is tracked for real (the menu loop's idle message to the owner
// is where the test picks an item with the keyboard).
#include "framework/popupmenu.h"

#include "framework/application.h"
#include "winlib/window.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework_tests_ids.h"

namespace {

// The buffer starts empty, so a position that doesn't exist gives an empty text; longer texts are
// cut to 63 characters.
std::string ItemText(HMENU menu, UINT position) {
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Lists the ids by position, so one comparison checks both which items exist and their order. An
// item that opens a submenu would appear as UINT(-1).
std::vector<UINT> ItemIds(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// A top-level window that records the commands it receives; when it owns an open menu it
// presses the keys of its script into it (a key per element, VK_ESCAPE closes).
class MenuOwner : public TWindow {
public:
    // The style and place have to be set before Create, which uses them to make the window.
    explicit MenuOwner(const char* title) : TWindow(nullptr, title) {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = 120;
        Attr.Y = 100;
        Attr.W = 300;
        Attr.H = 200;
        Create();
    }
    bool Find(TEventInfo& event) override;
    // Records the command and passes it to nobody else, so a command in the list means that it was
    // delivered to this very window.
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override {
        commands.push_back(id);
        return 0;
    }

    std::vector<UINT> keys;
    std::vector<UINT> commands;
    // Counts idle messages that come from menus; the first one also triggers the key script.
    int menusOwned = 0;
    RECT menuRect = {}; // the menu window, seen from its first idle message

private:
    void EvEnterIdle(UINT source, HWND menuWindow) {
        // Dialog boxes send this message as well, with another source.
        if (source != MSGF_MENU) return;
        if (menusOwned++ > 0) return; // keys once per menu
        ::GetWindowRect(menuWindow, &menuRect);
        // Posted, so that the menu loop reads the keys from the queue once this handler has
        // returned. All of them are queued together, so each next key is already waiting.
        for (UINT key : keys)
            ::PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
    }
    static const TResponse Responses[];
};

const TResponse MenuOwner::Responses[] = {
    On<WM_ENTERIDLE, &MenuOwner::EvEnterIdle>(),
};

bool MenuOwner::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

TEST(PopupMenu, TheFirstSubMenuOfTheResourceIsThePopup) {
    SPopupMenu menu(IDM_FIELDCOMMANDS);
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_EQ(ItemIds(menu.GetPopup()), (std::vector<UINT>{CM_NEWFIELD, CM_EDITFIELD, CM_DELETEFIELD}))
        << "the plain first item is passed over; the second sub-menu is not taken";
    EXPECT_EQ(ItemText(menu.GetPopup(), 1), "Edit field");
}

TEST(PopupMenu, WithoutASubMenuNothingCanBeShownOrEdited) {
    MenuOwner owner("No popup");
    struct Case {
        const char* what;
        TResId id;
    } cases[] = {{"a resource without a sub-menu", IDM_NOSUBMENU}, {"a missing resource", 9999}};
    // Without a popup every operation must simply answer false. The owner has no key script, so a
    // menu that did open would have nothing to close it.
    for (const Case& c : cases) {
        SPopupMenu menu(c.id);
        EXPECT_EQ(menu.GetPopup(), nullptr) << c.what;
        EXPECT_FALSE(menu.Track(10, 10, owner.GetHandle())) << c.what;
        EXPECT_FALSE(menu.AppendItem(CM_OTHERITEM, "Other")) << c.what;
        // The cast picks the overload that takes a string resource id instead of a text.
        EXPECT_FALSE(menu.AppendItem(CM_OTHERITEM, UINT(IDS_RESTOREDEFAULTS))) << c.what;
        EXPECT_FALSE(menu.InsertItem(0, CM_OTHERITEM, "Other")) << c.what;
        EXPECT_FALSE(menu.InsertItem(0, CM_OTHERITEM, UINT(IDS_RESTOREDEFAULTS))) << c.what;
        EXPECT_FALSE(menu.RemoveItem(0)) << c.what;
    }
    EXPECT_EQ(owner.menusOwned, 0);
    EXPECT_TRUE(owner.commands.empty());
}

TEST(PopupMenu, AnEmptyPopupIsFilledByTextStringIdPositionAndCommand) {
    SPopupMenu menu;
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_EQ(GetMenuItemCount(menu.GetPopup()), 0);
    EXPECT_TRUE(menu.AppendItem(CM_NEWFIELD, "New field"));
    EXPECT_TRUE(menu.AppendItem(CM_RESTOREDEFAULTS, UINT(IDS_RESTOREDEFAULTS)));
    EXPECT_TRUE(menu.InsertItem(1, CM_EDITFIELD, "Edit field"));
    // With MF_BYCOMMAND the first argument names the item to insert before, not a position. The
    // order grows from New, Defaults to New, Edit, Defaults and then New, Edit, Saved, Defaults.
    EXPECT_TRUE(menu.InsertItem(CM_RESTOREDEFAULTS, CM_RESTORESAVED, UINT(IDS_RESTORESAVED),
                                MF_BYCOMMAND | MF_STRING));
    EXPECT_TRUE(menu.AppendItem(CM_OTHERITEM, UINT(9998))) << "a missing string gives an empty text";
    EXPECT_EQ(ItemIds(menu.GetPopup()), (std::vector<UINT>{CM_NEWFIELD, CM_EDITFIELD, CM_RESTORESAVED,
                                                           CM_RESTOREDEFAULTS, CM_OTHERITEM}));
    EXPECT_EQ(ItemText(menu.GetPopup(), 2), "Restore saved settings");
    EXPECT_EQ(ItemText(menu.GetPopup(), 3), "Restore defaults");
    EXPECT_EQ(ItemText(menu.GetPopup(), 4), "");

    EXPECT_TRUE(menu.RemoveItem(CM_EDITFIELD, MF_BYCOMMAND));
    // Edit has already gone by its command, so position 0 is New, and three items are left.
    EXPECT_TRUE(menu.RemoveItem(0));
    EXPECT_FALSE(menu.RemoveItem(7)) << "no such position";
    EXPECT_EQ(ItemIds(menu.GetPopup()),
              (std::vector<UINT>{CM_RESTORESAVED, CM_RESTOREDEFAULTS, CM_OTHERITEM}));
}

TEST(PopupMenu, RemovingAnItemKeepsItsSubMenuAlive) {
    SPopupMenu menu;
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, CM_OTHERITEM, "Other");
    // With MF_POPUP the id argument carries the submenu's handle. Handles use only 32 bits even in
    // a 64-bit program, so the cast to UINT loses nothing.
    ASSERT_TRUE(menu.AppendItem(UINT(UINT_PTR(sub)), "More", MF_POPUP | MF_STRING));
    EXPECT_TRUE(menu.RemoveItem(0));
    EXPECT_EQ(GetMenuItemCount(menu.GetPopup()), 0);
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_EQ(GetMenuItemID(sub, 0), UINT(CM_OTHERITEM));
    // Once detached, the submenu is no longer destroyed along with the popup, so the test has to
    // do it.
    DestroyMenu(sub);
}

// Track without an owner: the main window of an SApplication takes the command, else the
// window the menu was shown in.
TEST(PopupMenu, TheChosenCommandGoesToTheOwnerRule) {
    // The first Down key highlights the first item, so one Down and Return choose "New field", and
    // two choose "Edit field".
    struct Case {
        const char* what;
        bool withApplication;
        bool givenOwner;
        std::vector<UINT> keys;
        std::vector<UINT> windowGets, mainGets, ownerGets;
    } cases[] = {
        {"no application object", false, false, {VK_DOWN, VK_DOWN, VK_RETURN}, {CM_EDITFIELD}, {}, {}},
        {"an SApplication", true, false, {VK_DOWN, VK_RETURN}, {}, {CM_NEWFIELD}, {}},
        {"a given owner wins", true, true, {VK_DOWN, VK_RETURN}, {}, {}, {CM_NEWFIELD}},
        {"closed without a choice", true, false, {VK_ESCAPE}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SApplication> application;
        MenuOwner* main = nullptr;
        if (c.withApplication) {
            application.reset(new SApplication("Popup test"));
            main = new MenuOwner("Main window");
            application->SetMainWindow(main);
            // Every window gets the same script, so whichever one owns the menu can finish it, and
            // the recorded commands show which it was.
            main->keys = c.keys;
        }
        MenuOwner window("Shown in");
        window.keys = c.keys;
        MenuOwner owner("Given owner");
        owner.keys = c.keys;
        SPopupMenu menu(IDM_FIELDCOMMANDS);
        // Closing the menu with Escape counts as success too: the result tells that the menu was
        // shown, not that something was chosen.
        EXPECT_TRUE(menu.Track(20, 30, window.GetHandle(), c.givenOwner ? owner.GetHandle() : nullptr))
            << c.what;
        // No messages are pumped after Track, so the command must have been delivered by the time
        // it returns.
        EXPECT_EQ(window.commands, c.windowGets) << c.what;
        EXPECT_EQ(owner.commands, c.ownerGets) << c.what;
        if (main) {
            EXPECT_EQ(main->commands, c.mainGets) << c.what;
        }
        int owners = window.menusOwned + owner.menusOwned + (main ? main->menusOwned : 0);
        EXPECT_EQ(owners, 1) << c.what << ": one menu, one owner";
        // The menu's top-left corner is the client point of the window it was shown in.
        POINT corner = {20, 30};
        ClientToScreen(window.GetHandle(), &corner);
        // Only the window that owned the menu saw its rectangle, so the choice follows the same
        // order of precedence as the command.
        const RECT& shown = c.givenOwner ? owner.menuRect : main ? main->menuRect : window.menuRect;
        EXPECT_EQ(shown.left, corner.x) << c.what;
        EXPECT_EQ(shown.top, corner.y) << c.what;
    }
}

} // namespace
