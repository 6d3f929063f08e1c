// The command table with no project open: every command of the main menu reaches the object
// that answers it and is enabled or disabled as the table says; the tool bar, the
// accelerators, the help commands, the Field Book list and the client's popup.
#include <gtest/gtest.h>

#include <set>

#include "framework/help.h"
#include "mainframe.h"
#include "resource.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"
#include "winlib/gadgetwindow.h"

namespace {

// Who answers a command: the application's table, the frame (the window class library's
// Exit), the MDI client (the Window menu), a view window (the editing and point commands,
// unanswered while no view is open) or the recently-used list (its place-holder).
enum class Answer { Application, Frame, Client, View, RecentList };

// One row for each command of the main menu. The rows are compared with the menu as a set, so a
// command added to the menu or taken from it needs the same change here.
struct CommandCase {
    UINT id;
    Answer answer;
    bool enabledWithoutProject;
};

const CommandCase kCommands[] = {
    {CM_NEWPROJECT, Answer::Application, true},
    {CM_OPENPROJECT, Answer::Application, true},
    {CM_REOPENPROJECT, Answer::RecentList, false}, // the list is empty
    {CM_CLOSEPROJECT, Answer::Application, false},
    {CM_RENAMEMOVEPROJECT, Answer::Application, false},
    {CM_SNAPSHOTCOPY, Answer::Application, false},
    {CM_ABANDONCHANGES, Answer::Application, false},
    {CM_UPDATEBACKUP, Answer::Application, false},
    {CM_SENDRECEIVE, Answer::Application, true},
    {CM_IMPORT, Answer::Application, false},
    {CM_EXPORT, Answer::Application, false},
    {CM_PRINT, Answer::Application, false},
    {CM_PRINTSETUP, Answer::Application, true},
    {CM_LIBRARYEXIT, Answer::Frame, true},
    {CM_EDITUNDO, Answer::View, false},
    {CM_EDITCUT, Answer::View, false},
    {CM_EDITCOPY, Answer::View, false},
    {CM_EDITPASTE, Answer::View, false},
    {CM_INSERTRECORD, Answer::View, false},
    {CM_DELETERECORD, Answer::View, false},
    {CM_SEARCH, Answer::View, false},
    {CM_REPLACE, Answer::View, false},
    {CM_EXPANDLEVEL, Answer::View, false},
    {CM_EXPANDBRANCH, Answer::View, false},
    {CM_EXPANDALL, Answer::View, false},
    {CM_COLLAPSEBRANCH, Answer::View, false},
    {CM_COLLAPSEALL, Answer::View, false},
    {CM_FIELDBOOKEDITOR, Answer::Application, false},
    {CM_REDUCEDCOORDINATES, Answer::Application, false},
    {CM_NEWFIELDBOOK, Answer::Application, false},
    {CM_RENAMEFIELDBOOK, Answer::Application, false},
    {CM_REMOVEFIELDBOOK, Answer::Application, false},
    {CM_REDUCE, Answer::Application, false},
    {CM_FIELDBOOKSETTINGS, Answer::Application, false},
    {CM_USECURRENTFIELDBOOK, Answer::Application, false},
    {CM_USEALLFIELDBOOKS, Answer::Application, false},
    {CM_FIELDBOOKCOMBINATION, Answer::Application, false},
    {CM_INCLUDEPOINTS, Answer::View, false},
    {CM_EXCLUDEPOINTS, Answer::View, false},
    {CM_SHOWEXCLUDED, Answer::Application, false},
    {CM_UNITSETTINGS, Answer::Application, true},
    {CM_PREFERENCES, Answer::Application, true},
    {CM_CONVERSIONDEFINITIONS, Answer::Application, true},
    {CM_COORDINATESYSTEMS, Answer::Application, true},
    {CM_LIBRARYCASCADE, Answer::Client, false}, // no child window to arrange
    {CM_LIBRARYTILEHORIZ, Answer::Client, false},
    {CM_LIBRARYTILE, Answer::Client, false},
    {CM_LIBRARYARRANGEICONS, Answer::Client, false},
    {CM_LIBRARYCLOSEALL, Answer::Client, false},
    {CM_HELPCONTENTS, Answer::Application, true}, // the test program's help file exists
    {CM_HELPSEARCH, Answer::Application, true},
    {CM_HELPONHELP, Answer::Application, true},
    {CM_ABOUT, Answer::Application, true},
};

// Looks the command up in the handler's response table without dispatching it, so even Exit and
// the project commands can be asked about with no effect on the running program.
bool Answers(TEventHandler& handler, UINT id) {
    TEventInfo command(TEventKind::Command, id);
    return handler.Find(command);
}

// The popups are initialised before the items are read, because the enablers set an item's state
// when its popup is about to open; without this the states could be stale.
std::vector<apptest::MenuItem> EnabledMainMenu() {
    HMENU menu = GetMenu(MainFrame());
    apptest::InitMenuPopups(MainFrame(), menu);
    return apptest::MenuItems(menu);
}

TEST(CommandTable, TheMainMenuHoldsExactlyTheTablesCommands) {
    // Sets ignore order and repetition, so the comparison fails just when an id is present on one
    // side and absent on the other.
    std::set<UINT> menu, table;
    for (const apptest::MenuItem& item : apptest::MenuItems(GetMenu(MainFrame())))
        menu.insert(item.id);
    for (const CommandCase& command : kCommands)
        table.insert(command.id);
    EXPECT_EQ(menu, table);
}

TEST(CommandTable, EveryCommandReachesTheObjectThatAnswersIt) {
    ADecoratedMDIFrame& frame = *App().GetFrame();
    VantorMDIClient& client = frame.GetClient();
    for (const CommandCase& command : kCommands) {
        SCOPED_TRACE(command.id);
        // The application and the client are checked in both directions: they must answer their
        // own rows and must not answer the rest. The frame is asked for its own rows, where it
        // must answer, and for the view rows, where it must not. For the recently-used list's row
        // the test shows just that neither the application nor the client takes it.
        EXPECT_EQ(Answers(App(), command.id), command.answer == Answer::Application);
        EXPECT_EQ(Answers(client, command.id), command.answer == Answer::Client);
        if (command.answer == Answer::Frame) {
            EXPECT_TRUE(Answers(frame, command.id));
        }
        if (command.answer == Answer::View) {
            EXPECT_FALSE(Answers(frame, command.id));
        }
    }
}

TEST(CommandTable, EnabledAsTheTableSaysWithoutAProject) {
    std::vector<apptest::MenuItem> items = EnabledMainMenu();
    for (const CommandCase& command : kCommands) {
        SCOPED_TRACE(command.id);
        const apptest::MenuItem* item = apptest::FindItem(items, command.id);
        // A missing item ends the test here, before the pointer is used in the next check.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->enabled, command.enabledWithoutProject);
    }
    // Excluded points are shown from the start: the item is checked, though disabled.
    EXPECT_TRUE(apptest::FindItem(items, CM_SHOWEXCLUDED)->checked);
}

TEST(CommandTable, ProjectCommandsFollowTheOpenProjectAndTheNTFlag) {
    HMENU file = GetSubMenu(GetMenu(MainFrame()), 0);
    int dummy = 0;
    // The address of a local integer serves as a project that is merely present, so nothing run
    // while it is set may use it as an object. It is taken out again before the first check, so a
    // failing assertion cannot leave the application with a pointer into a finished stack frame.
    App().SetProjectForTest(reinterpret_cast<VRtti*>(&dummy));
    // The message runs the enablers for the File popup while the project is set. The states are
    // copied into items straight afterwards, so the later checks do not depend on the live menu.
    SendMessageA(MainFrame(), WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, FALSE));
    std::vector<apptest::MenuItem> items = apptest::MenuItems(file);
    App().SetProjectForTest(nullptr);
    for (UINT id : {CM_CLOSEPROJECT, CM_RENAMEMOVEPROJECT, CM_SNAPSHOTCOPY, CM_UPDATEBACKUP})
        EXPECT_TRUE(apptest::FindItem(items, id)->enabled) << id;
    // Wine reports a Windows NT system, as every current Windows does.
    ASSERT_TRUE(App().IsNT());
    // This command stays disabled although a project is set, which is the effect of the NT flag
    // checked just above.
    EXPECT_FALSE(apptest::FindItem(items, CM_ABANDONCHANGES)->enabled);
    // Import needs the field book editor as well.
    EXPECT_FALSE(apptest::FindItem(items, CM_IMPORT)->enabled);
}

TEST(CommandTable, ToolBarButtonsFollowTheEnablers) {
    struct Gadget {
        UINT id;   // a button's command, 0 for a separator
        int width; // a separator's width
        bool enabled;
    };
    // The gadgets from left to right. An id of 0 marks a separator, for which the width alone is
    // compared; for a button the width is ignored. CM_SENDRECEIVE stands twice in a row because
    // two buttons send the same command.
    const Gadget expected[] = {
        {CM_NEWPROJECT, 0, true},
        {CM_OPENPROJECT, 0, true},
        {0, 5, false},
        {CM_PRINT, 0, false},
        {0, 10, false},
        {CM_SENDRECEIVE, 0, true},
        {CM_SENDRECEIVE, 0, true},
        {0, 5, false},
        {CM_IMPORT, 0, false},
        {CM_EXPORT, 0, false},
        {0, 10, false},
        {CM_EDITCUT, 0, false},
        {CM_EDITCOPY, 0, false},
        {CM_EDITPASTE, 0, false},
        {0, 5, false},
        {CM_EDITUNDO, 0, false},
        {0, 10, false},
        {CM_FIELDBOOKEDITOR, 0, false},
        {CM_REDUCEDCOORDINATES, 0, false},
        {0, 10, false},
        {CM_REDUCE, 0, false},
        {0, 10, false},
        {CM_FIELDBOOKSETTINGS, 0, false},
        {0, 10, false},
        {CM_HELPCONTENTS, 0, true},
    };
    TControlBar* bar = App().GetControlBar();
    ASSERT_NE(bar, nullptr);
    // Idle processing brings the buttons' enabled states up to date, so it has to run before they
    // are read.
    App().IdleAction(0);
    const std::vector<TGadget*>& gadgets = bar->Gadgets();
    ASSERT_EQ(gadgets.size(), std::size(expected));
    for (size_t i = 0; i < gadgets.size(); ++i) {
        SCOPED_TRACE(i);
        // The cast gives null for a gadget that is no button. Both branches assert on that, so a
        // separator and a button that changed places are reported at their index.
        auto* button = dynamic_cast<TButtonGadget*>(gadgets[i]);
        if (expected[i].id == 0) {
            ASSERT_EQ(button, nullptr);
            EXPECT_EQ(gadgets[i]->GetDesiredSize().cx, expected[i].width);
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(UINT(button->GetId()), expected[i].id);
        EXPECT_EQ(button->GetButtonType(), TButtonGadget::Command);
        EXPECT_EQ(button->GetEnabled(), expected[i].enabled);
    }
    // The bar's font: 10 points.
    LOGFONTA font = bar->GetFont().GetObject();
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch, 10 points give 10 * 96 / 72 = 13.3, rounded to 13, so lfHeight is -13.
    EXPECT_EQ(font.lfHeight, -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    // The bound also accepts a weight of 0, which leaves the choice to the font mapper.
    EXPECT_EQ(font.lfWeight <= FW_NORMAL, true);
    EXPECT_FALSE(font.lfItalic);
}

TEST(CommandTable, AcceleratorsTakeCtrlWithTheirLetters) {
    const std::pair<char, UINT> expected[] = {
        {'N', CM_NEWPROJECT},   {'O', CM_OPENPROJECT},  {'P', CM_PRINT},
        {'X', CM_EDITCUT},      {'C', CM_EDITCOPY},     {'V', CM_EDITPASTE},
        {'S', CM_SEARCH},       {'R', CM_REPLACE},      {'Z', CM_EDITUNDO},
        {'F', CM_NEWFIELDBOOK}, {'W', CM_CLOSEPROJECT}, {'I', CM_INSERTRECORD},
        {'D', CM_DELETERECORD}, {'G', CM_REDUCE},       {'B', CM_FIELDBOOKSETTINGS},
    };
    HACCEL table = App().LoadAccelerators(IDA_MAIN);
    ASSERT_NE(table, nullptr);
    // The buffer has room for more than the 15 expected entries, so extra accelerators show up as
    // a wrong count instead of being cut off unnoticed.
    ACCEL entries[32];
    int count = CopyAcceleratorTableA(table, entries, 32);
    ASSERT_EQ(count, int(std::size(expected)));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // With FVIRTKEY set the key is a virtual-key code, and for letters that equals the
        // upper-case character, so the table can be written with plain characters.
        EXPECT_EQ(entries[i].key, WORD(expected[i].first));
        EXPECT_EQ(entries[i].cmd, WORD(expected[i].second));
        // The mask keeps the modifier bits and the virtual-key bit and drops other flags. Equality
        // then also shows that neither Shift nor Alt is asked for.
        EXPECT_EQ(entries[i].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), FVIRTKEY | FCONTROL);
    }
    DestroyAcceleratorTable(table);
}

struct HelpCall {
    HWND owner;
    UINT command;
    std::string key;
};
std::vector<HelpCall> helpCalls;

BOOL WINAPI RecordHelp(HWND owner, LPCSTR file, UINT command, ULONG_PTR data) {
    // The data is a string pointer for HELP_PARTIALKEY, so it is read for that command alone. The
    // text is copied, since the caller's buffer need not outlive the call.
    std::string key = command == HELP_PARTIALKEY ? reinterpret_cast<const char*>(data) : "";
    helpCalls.push_back({owner, command, key});
    return TRUE;
}

TEST(CommandTable, HelpCommandsCallTheHelpOwnedByTheMainWindow) {
    // The recorder takes the place of the real help call. SendMessage returns after the command
    // has been handled, so all three calls are recorded by the time the previous engine is put
    // back, and that happens before any assertion can leave the test.
    SHelp::HelpEngine previous = SHelp::SetHelpEngine(RecordHelp);
    helpCalls.clear();
    for (UINT id : {CM_HELPCONTENTS, CM_HELPSEARCH, CM_HELPONHELP})
        SendMessageA(MainFrame(), WM_COMMAND, id, 0);
    SHelp::SetHelpEngine(previous);
    ASSERT_EQ(helpCalls.size(), 3u);
    EXPECT_EQ(helpCalls[0].command, UINT(HELP_CONTENTS));
    EXPECT_EQ(helpCalls[1].command, UINT(HELP_PARTIALKEY));
    EXPECT_EQ(helpCalls[1].key, "");
    EXPECT_EQ(helpCalls[2].command, UINT(HELP_HELPONHELP));
    for (const HelpCall& call : helpCalls)
        EXPECT_EQ(call.owner, MainFrame());
}

TEST(CommandTable, HelpCommandsAreDisabledWithoutAHelpFile) {
    std::string helpFile = App().GetHelpFile();
    ASSERT_FALSE(helpFile.empty());
    std::string kept = helpFile + ".kept";
    // Renaming the file makes it absent for the second SetHelpFile call. The name is kept
    // beforehand because it is needed to move the file back.
    ASSERT_TRUE(MoveFileA(helpFile.c_str(), kept.c_str()));
    App().SetHelpFile();
    std::vector<apptest::MenuItem> items = EnabledMainMenu();
    // The file and the application's setting are restored before the checks, so a failure below
    // does not leave the later tests without help. The checks work on the items read in between.
    MoveFileA(kept.c_str(), helpFile.c_str());
    App().SetHelpFile();
    for (UINT id : {CM_HELPCONTENTS, CM_HELPSEARCH, CM_HELPONHELP})
        EXPECT_FALSE(apptest::FindItem(items, id)->enabled) << id;
    EXPECT_TRUE(apptest::FindItem(items, CM_ABOUT)->enabled);
}

// The Field Book popup of the main menu and its item count as the resource has it.
HMENU FieldBookPopup() {
    // Positions count from zero, so this is the fourth popup of the menu bar; the callers pass the
    // same 3 to OpenPopup.
    return GetSubMenu(GetMenu(MainFrame()), 3);
}

// Sends what Windows sends just before a popup is shown, without showing it. The low word of the
// last parameter is the popup's position and FALSE says it is not the window menu. The handler has
// finished when this returns, so the items can be read at once.
void OpenPopup(HMENU popup, int index) {
    SendMessageA(MainFrame(), WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(index, FALSE));
}

class FieldBookList : public testing::Test {
protected:
    void SetUp() override {
        HMENU popup = FieldBookPopup();
        App().listFieldBooks = false;
        // Opening the popup with the listing off removes books left from before, so the count
        // taken next covers the resource's items alone and serves as the base for the tests'
        // arithmetic.
        OpenPopup(popup, 3);
        resourceItems_ = GetMenuItemCount(popup);
    }
    void TearDown() override {
        // The application and its menu are shared by the tests, so the settings go back to their
        // idle values and the popup is opened once more to take the listed books out of it.
        App().listFieldBooks = false;
        App().fieldBooks.clear();
        App().currentPage = -1;
        App().selectedPages.clear();
        OpenPopup(FieldBookPopup(), 3);
    }
    int resourceItems_ = 0;
};

TEST_F(FieldBookList, ListsAtMostTwentyFiveBooksWithTheCurrentPageChecked) {
    // Thirty books exceed the limit of 25, so the last five, "Job 26" to "Job 30", must not
    // appear.
    for (int i = 1; i <= 30; ++i)
        App().fieldBooks.push_back("Job " + std::to_string(i));
    App().listFieldBooks = true;
    App().currentPage = 2;
    HMENU popup = FieldBookPopup();
    OpenPopup(popup, 3);
    // The list adds one separator and 25 books. The separator takes position resourceItems_, the
    // first book the position after it.
    ASSERT_EQ(GetMenuItemCount(popup), resourceItems_ + 1 + 25);
    EXPECT_EQ(GetMenuState(popup, UINT(resourceItems_), MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    for (int i = 0; i < 25; ++i) {
        UINT position = UINT(resourceItems_ + 1 + i);
        EXPECT_EQ(GetMenuItemID(popup, int(position)), UINT(CM_FIRSTFIELDBOOK + i));
        char text[64] = "";
        GetMenuStringA(popup, position, text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(std::string(text), "Job " + std::to_string(i + 1));
        bool checked = GetMenuState(popup, position, MF_BYPOSITION) & MF_CHECKED;
        // Pages count from zero while the names count from one, so currentPage 2 puts the check
        // mark on "Job 3".
        EXPECT_EQ(checked, i == 2) << i;
    }
    // Opened again, the menu shows the list once.
    OpenPopup(popup, 3);
    EXPECT_EQ(GetMenuItemCount(popup), resourceItems_ + 1 + 25);
}

TEST_F(FieldBookList, WithoutAnEditorOnlyTheResourceItemsShow) {
    App().fieldBooks = {"North", "South"};
    App().listFieldBooks = true;
    HMENU popup = FieldBookPopup();
    OpenPopup(popup, 3);
    // The three added items are the separator and the two books.
    EXPECT_EQ(GetMenuItemCount(popup), resourceItems_ + 3);
    App().listFieldBooks = false;
    // Opening the popup with the listing off must take out the items added by the previous
    // opening, the separator included.
    OpenPopup(popup, 3);
    EXPECT_EQ(GetMenuItemCount(popup), resourceItems_);
}

TEST_F(FieldBookList, OtherPopupsAreLeftAlone) {
    App().fieldBooks = {"North"};
    App().listFieldBooks = true;
    HMENU file = GetSubMenu(GetMenu(MainFrame()), 0);
    int before = GetMenuItemCount(file);
    OpenPopup(file, 0);
    EXPECT_EQ(GetMenuItemCount(file), before);
}

TEST_F(FieldBookList, ChoosingTheThirdBookSelectsPageTwo) {
    SendMessageA(MainFrame(), WM_COMMAND, CM_FIRSTFIELDBOOK + 2, 0);
    SendMessageA(MainFrame(), WM_COMMAND, CM_LASTFIELDBOOK, 0);
    // The page is the command's distance from CM_FIRSTFIELDBOOK. The last id gives 24, so the id
    // range covers the same 25 books as the menu's limit. No popup has to be opened for the
    // commands to work.
    EXPECT_EQ(App().selectedPages, (std::vector<int>{2, 24}));
}

// The popup menu that the client shows, read while it is open and then closed.
std::vector<apptest::MenuItem> shownPopup;

// Runs from the message loop of the open menu, which dispatches timer messages while the test
// waits in SendMessage. If the menu window is not there yet, the timer is left running and tries
// again at its next tick. Otherwise the timer is stopped, the items are copied while the menu
// still exists, and EndMenu lets the waiting call return.
void CALLBACK ReadShownPopup(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32768" is the window class that Windows gives to popup menus.
    HWND popup = testkit::FindProcessWindow(GetCurrentProcessId(), "#32768");
    if (!popup) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    shownPopup = apptest::MenuItems(menu);
    EndMenu();
}

TEST(ClientPopup, RightButtonInTheEmptyClientOffersTheProjectCommands) {
    HWND client = App().GetFrame()->GetClient().GetHandle();
    shownPopup.clear();
    // The timer must be set before the click, because the click does not return until the menu is
    // closed.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, ReadShownPopup);
    SendMessageA(client, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
    // Stops the timer in case no menu appeared; after a successful read it is already gone and the
    // call has no effect. An unread menu leaves shownPopup empty and fails the count below.
    KillTimer(nullptr, timer);
    ASSERT_EQ(shownPopup.size(), 3u);
    EXPECT_EQ(shownPopup[0].id, UINT(CM_NEWPROJECT));
    EXPECT_EQ(shownPopup[1].id, UINT(CM_OPENPROJECT));
    EXPECT_EQ(shownPopup[2].id, UINT(CM_CLOSEPROJECT));
    EXPECT_TRUE(shownPopup[0].enabled);
    EXPECT_TRUE(shownPopup[1].enabled);
    EXPECT_FALSE(shownPopup[2].enabled);
}

} // namespace
