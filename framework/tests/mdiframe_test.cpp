// The decorated MDI frame of an SApplication, made for real but driven without a message
// loop: the recently-used list in the profile and in its menu, menu hints in the status
// bar, command enabling of menus and tool bar buttons, bars that toggle, and the printer
// that follows the default printer.
#include "framework/application.h"
#include "framework/mdiframe.h"

#include "winlib/enabler.h"
#include "winlib/gadgetwindow.h"
#include "winlib/mdi.h"
#include "winlib/printer.h"

#include "pathname.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework_tests_ids.h"

namespace {

// Stands in for a real program: its handlers count or record what reaches them, and its response
// table decides which commands the frame finds enabled.
class FrameApplication : public SApplication {
public:
    FrameApplication() : SApplication("FrameTest") {}
    bool Find(TEventInfo& event) override;

    TControlBar* CreateControlBar(TDecoratedFrame* frame) override {
        auto* bar = new TControlBar(frame);
        // The three buttons cover the three cases of enabling: a command with a handler, one
        // without, and one whose handler is overruled by an enabler.
        for (int id : {CM_NEWPROJECT, CM_NOHANDLER, CM_DISABLED})
            bar->Insert(new TButtonGadget(IDB_NEWPROJECT, id));
        frame->Insert(*bar, TDecoratedFrame::Top);
        return bar;
    }
    TStatusBar* CreateStatusBar(TDecoratedFrame* frame) override {
        auto* bar = new TStatusBar(frame, TGadget::Recessed, TStatusBar::CapsLock | TStatusBar::SizeGrip);
        frame->Insert(*bar, TDecoratedFrame::Bottom);
        return bar;
    }
    // Records the path instead of opening it, so a test can check which entry was chosen and in
    // what order.
    void OpenMruFile(const char* path) override { opened.push_back(path); }

    std::vector<std::string> opened;
    int newProjects = 0;

private:
    void CmNewProject() { ++newProjects; }
    // Does nothing, but its entries in the table give a command a handler, which is what makes it
    // count as available.
    void CmNothing() {}
    void CeDisabled(TCommandEnabler& enabler) { enabler.Enable(false); }
    void CmViewControlBar() { ToggleBar(GetControlBar()); }
    void CeViewControlBar(TCommandEnabler& enabler) { CeBar(GetControlBar(), enabler); }
    static const TResponse Responses[];
};

// CM_NOHANDLER and CM_CLOSEPROJECT have no entry here, and the menu test expects both to be
// disabled. Adding a handler for either changes that expected result.
const TResponse FrameApplication::Responses[] = {
    OnCommand<&FrameApplication::CmNewProject>(CM_NEWPROJECT),
    OnCommand<&FrameApplication::CmNothing>(CM_OPENPROJECT),
    OnCommand<&FrameApplication::CmNothing>(CM_DISABLED),
    OnCommandEnable<&FrameApplication::CeDisabled>(CM_DISABLED),
    OnCommand<&FrameApplication::CmViewControlBar>(CM_VIEWCONTROLBAR),
    OnCommandEnable<&FrameApplication::CeViewControlBar>(CM_VIEWCONTROLBAR),
};

// The own table is searched first; the base class is asked only when nothing matched, which keeps
// its commands, such as the recently-used entries, within reach.
bool FrameApplication::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SApplication::Find(event);
}

// The commands of the menu entries of the recently-used list: the n-th entry shown is
// 31990 + n - 1, whatever its key in the profile.
const UINT kMru1 = 31990, kMru2 = 31991, kMru3 = 31992, kMru4 = 31993;
// The third window of the Window menu's list, counted from the MDI client's first child id 32001.
const UINT kThirdWindow = 32003;
const UINT kExitCommand = 24310;
const UINT kPopupItem = UINT(-1); // GetMenuItemID of an item that opens a submenu
const UINT kSeparator = 0;
const UINT kMenuClosed = 0xFFFF; // WM_MENUSELECT's flags when the menu closes

// The profile lies beside the test program under its name. The fixture fills and reads this file
// directly, so it must be the one the application uses.
std::string ProfilePath() {
    return ReplaceExtension(testkit::ThisProgram(), ".INI");
}

// One menu entry as a test compares it. The equality operator lets whole menus be compared as
// vectors, and the stream operator below makes a mismatch readable in the test output.
struct MenuItem {
    UINT id;
    std::string text;
    bool enabled;
    bool checked;
    bool operator==(const MenuItem& other) const {
        return id == other.id && text == other.text && enabled == other.enabled && checked == other.checked;
    }
};

std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
    return out << "{" << item.id << ", \"" << item.text << "\", " << item.enabled << ", " << item.checked
               << "}";
}

class MainFrame : public testing::Test {
protected:
    // A profile left by an earlier run would add its own entries to the list.
    void SetUp() override { DeleteFileA(ProfilePath().c_str()); }
    void TearDown() override {
        // The application goes first, so that anything it writes to the profile while ending is
        // deleted with the file.
        application.reset();
        DeleteFileA(ProfilePath().c_str());
    }
    // Makes a fresh application with a real, visible frame. The client and frame pointers are
    // replaced each time, so a pointer taken from an earlier frame must not be used after a second
    // Build.
    void Build(int maximum = 4) {
        application.reset(); // the module's application object is the one made first
        // A single reset with the new object would construct it before destroying the old one, and
        // two applications would exist at once.
        application.reset(new FrameApplication);
        client = new TMDIClient;
        frame = new SDecoratedMDIFrame("Frame test", IDM_MAIN, *client, true, nullptr, CM_MRUPLACEHOLDER,
                                       maximum);
        // IsWindowVisible also looks at the parents, so the bars could not count as visible inside
        // a hidden frame.
        frame->Attr.Style |= WS_VISIBLE;
        frame->Attr.X = 20;
        frame->Attr.Y = 20;
        frame->Attr.W = 640;
        frame->Attr.H = 480;
        application->SetMainWindow(frame);
        ASSERT_TRUE(frame->Create());
    }
    // Keys are given in full, "MRU0" and so on, so that a test can leave gaps or store empty
    // values. Tests call it before Build, so the entries are there when the frame is made.
    void WriteProfile(const std::vector<std::pair<std::string, std::string>>& entries) {
        SProfile profile(ProfilePath().c_str());
        for (const auto& entry : entries)
            profile.WriteString("MRU", entry.first.c_str(), entry.second.c_str());
    }
    // Reads the keys MRU0 to MRU9 in order and leaves out empty ones. The result shows the order
    // of the entries but not their keys: values under MRU0 and MRU2 come back as two neighbours.
    std::vector<std::string> StoredEntries() {
        std::vector<std::string> stored;
        SProfile profile(ProfilePath().c_str());
        for (int i = 0; i < 10; ++i) {
            std::string value = profile.ReadString("MRU", ("MRU" + std::to_string(i)).c_str());
            if (!value.empty()) stored.push_back(value);
        }
        return stored;
    }
    // Both arguments are positions, not commands. A negative sub returns the top-level popup
    // itself; Popup(0, 2) is the "Reopen Project" list, the third entry of the first menu.
    HMENU Popup(int top, int sub = -1) {
        HMENU popup = GetSubMenu(GetMenu(frame->GetHandle()), top);
        return sub < 0 ? popup : GetSubMenu(popup, sub);
    }
    // The items of a popup after its WM_INITMENUPOPUP, as the user would see them.
    std::vector<MenuItem> Open(HMENU popup) {
        // Windows sends this message before it shows a popup. Sending it by hand makes the frame
        // fill the list and run the enablers without a menu being opened on screen.
        frame->SendMessage(WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(0, FALSE));
        std::vector<MenuItem> items;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[256] = "";
            GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
            // For an entry that opens a submenu the high byte holds its number of items, but the
            // flags stay in the low byte, so the same masks work for both kinds.
            UINT state = GetMenuState(popup, i, MF_BYPOSITION);
            items.push_back({GetMenuItemID(popup, i), text, !(state & (MF_GRAYED | MF_DISABLED)),
                             (state & MF_CHECKED) != 0});
        }
        return items;
    }
    std::vector<MenuItem> OpenReopen() { return Open(Popup(0, 2)); }

    std::unique_ptr<FrameApplication> application;
    TMDIClient* client = nullptr;
    SDecoratedMDIFrame* frame = nullptr;
};

// One call of UpdateMru, where null means nothing to remove or nothing to add. In the cases below
// the result is true when the entry to remove was found; an addition gives false, even when it
// replaces the same path in another case.
struct Update {
    const char* remove;
    const char* add;
    bool result;
};

// The profile before the frame is made, the updates to apply, and what the profile and the popup
// must hold afterwards. The stored list is compared only for a case that has updates.
struct MruCase {
    const char* name;
    int maximum;
    std::vector<std::pair<std::string, std::string>> initial;
    std::vector<Update> updates;
    std::vector<std::string> stored;
    std::vector<MenuItem> items;
};

TEST_F(MainFrame, RecentlyUsedList) {
    const MruCase cases[] = {
        {"the first entry",
         4,
         {},
         {{nullptr, "C:\\Data\\Job1.TPQ", false}},
         {"C:\\Data\\Job1.TPQ"},
         {{kMru1, "&1 c:\\data\\JOB1.TPQ", true, false}}},
        {"a path in another case moves to the front with its new text",
         4,
         {{"MRU0", "C:\\Data\\Job2.TPQ"}, {"MRU1", "C:\\Data\\Job1.TPQ"}},
         {{nullptr, "c:\\DATA\\job1.tpq", false}},
         {"c:\\DATA\\job1.tpq", "C:\\Data\\Job2.TPQ"},
         {{kMru1, "&1 c:\\data\\JOB1.TPQ", true, false}, {kMru2, "&2 c:\\data\\JOB2.TPQ", true, false}}},
        {"the maximum drops the oldest",
         4,
         {{"MRU0", "D:\\A.TPQ"}, {"MRU1", "D:\\B.TPQ"}, {"MRU2", "D:\\C.TPQ"}, {"MRU3", "D:\\D.TPQ"}},
         {{nullptr, "D:\\E.TPQ", false}},
         {"D:\\E.TPQ", "D:\\A.TPQ", "D:\\B.TPQ", "D:\\C.TPQ"},
         {{kMru1, "&1 d:\\E.TPQ", true, false},
          {kMru2, "&2 d:\\A.TPQ", true, false},
          {kMru3, "&3 d:\\B.TPQ", true, false},
          {kMru4, "&4 d:\\C.TPQ", true, false}}},
        {"numbering closes the gaps of the keys",
         4,
         {{"MRU0", "C:\\Jobs\\North.TPQ"}, {"MRU2", "C:\\Jobs\\South.TPQ"}},
         {},
         {"C:\\Jobs\\North.TPQ", "C:\\Jobs\\South.TPQ"},
         {{kMru1, "&1 c:\\jobs\\NORTH.TPQ", true, false}, {kMru2, "&2 c:\\jobs\\SOUTH.TPQ", true, false}}},
        {"removing the middle entry",
         4,
         {{"MRU0", "D:\\A.TPQ"}, {"MRU1", "D:\\B.TPQ"}, {"MRU2", "D:\\C.TPQ"}},
         {{"d:\\b.tpq", nullptr, true}, {"D:\\Missing.TPQ", nullptr, false}},
         {"D:\\A.TPQ", "D:\\C.TPQ"},
         {{kMru1, "&1 d:\\A.TPQ", true, false}, {kMru2, "&2 d:\\C.TPQ", true, false}}},
        {"removing the last entry brings the place-holder back, disabled",
         4,
         {{"MRU0", "D:\\A.TPQ"}},
         {{"D:\\A.TPQ", nullptr, true}},
         {},
         {{CM_MRUPLACEHOLDER, "(Empty)", false, false}}},
        {"empty entries do not count",
         4,
         {{"MRU0", ""}, {"MRU1", "JOB.TPQ"}},
         {},
         {"JOB.TPQ"},
         {{kMru1, "&1 JOB.TPQ", true, false}}},
    };
    // Every case gets its own profile and its own frame, so no case depends on the one before.
    for (const MruCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(ProfilePath().c_str());
        WriteProfile(c.initial);
        Build(c.maximum);
        // The menu is built once before the updates, so that the updates have to rebuild it.
        OpenReopen();
        for (const Update& update : c.updates)
            EXPECT_EQ(frame->UpdateMru(update.remove, update.add), update.result);
        // In the case of the maximum, adding E to A, B, C and D pushes out D: four paths stay
        // stored, and the count stays at 4.
        if (!c.updates.empty()) {
            EXPECT_EQ(StoredEntries(), c.stored);
            EXPECT_EQ(frame->GetMruCount(), int(c.stored.size()));
        }
        // The menu text differs from the stored text: folders appear in lower case and the file
        // name in upper case, so "C:\Data\Job1.TPQ" shows as "&1 c:\data\JOB1.TPQ". Commands
        // follow the place shown, so entries stored under MRU0 and MRU2 get 31990 and 31991.
        EXPECT_EQ(OpenReopen(), c.items);
    }
}

TEST_F(MainFrame, AnEmptyListDisablesThePlaceHolderAndTheMaximumIsTen) {
    // A request for twelve entries is cut to ten, which is also the number of keys StoredEntries
    // reads.
    Build(12);
    EXPECT_EQ(frame->GetMruMaximum(), 10);
    EXPECT_EQ(OpenReopen(), (std::vector<MenuItem>{{CM_MRUPLACEHOLDER, "(Empty)", false, false}}));
}

TEST_F(MainFrame, ChoosingAnItemReachesTheApplication) {
    WriteProfile({{"MRU0", "C:\\Jobs\\North.TPQ"}, {"MRU2", "C:\\Jobs\\South.TPQ"}});
    Build();
    OpenReopen();
    // The second entry shown is South, although its key is MRU2: the command counts shown entries,
    // not keys.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kMru2, 0), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kMru1, 0), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kMru4, 0), 0); // no fourth entry
    EXPECT_EQ(application->opened, (std::vector<std::string>{"C:\\Jobs\\South.TPQ", "C:\\Jobs\\North.TPQ"}));
    // The application hands additions to the frame.
    EXPECT_FALSE(application->AddToMru(nullptr, "E:\\New.TPQ"));
    // The list is now New, North, South. The path is matched without regard to case, so North goes
    // and two entries stay.
    EXPECT_TRUE(application->RemoveFromMru("c:\\jobs\\north.tpq"));
    EXPECT_EQ(StoredEntries(), (std::vector<std::string>{"E:\\New.TPQ", "C:\\Jobs\\South.TPQ"}));
}

TEST_F(MainFrame, MenuHintsAppearInTheStatusBar) {
    WriteProfile({{"MRU0", "C:\\Jobs\\North.TPQ"}});
    Build();
    TStatusBar* bar = application->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // The text the last case must find again: a hint covers it while the menu is open, and closing
    // the menu brings it back.
    bar->SetText("Ready");
    HMENU file = Popup(0);
    struct Case {
        const char* name;
        UINT item;
        UINT flags;
        HMENU menu;
        const char* pane;
    } cases[] = {
        {"a command", CM_NEWPROJECT, MF_STRING, file, "Create a new project"},
        {"another command", CM_CLOSEPROJECT, MF_STRING, file, "Close the current project"},
        {"a command without a hint", CM_NOHANDLER, MF_STRING, file, ""},
        {"the popup of the list", 2, MF_POPUP, file, "Open a project used lately"},
        {"an item of the list", kMru1, MF_STRING, Popup(0, 2), "Open this project again"},
        {"a window of the window list", kThirdWindow, MF_STRING, Popup(2), "Bring this window to the front"},
        {"the menu closes", 0, kMenuClosed, nullptr, "Ready"},
    };
    for (const Case& c : cases) {
        // The low word is a command id for a plain item but a position for a popup, which is why
        // the list's popup is given as 2. Flags of 0xFFFF with a null menu mean that the menu has
        // closed.
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), LPARAM(c.menu));
        EXPECT_EQ(bar->GetPaneText(), c.pane) << c.name;
        if (std::string(c.name) == "an item of the list") OpenReopen(); // the popup now begins with kMru1
    }
    // Asked once more because the popup has been rebuilt since the first time and its first item
    // has changed; the hint must not depend on that.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(2, MF_POPUP), LPARAM(file));
    EXPECT_EQ(bar->GetPaneText(), "Open a project used lately") << "31989: the list's popup";
}

TEST_F(MainFrame, CommandsWithoutHandlerOrWithADisablingEnablerAreDisabled) {
    Build();
    // "Open Project" is enabled because the table gives it the empty handler. "Disabled" has a
    // handler too, but its enabler has the last word.
    EXPECT_EQ(Open(Popup(0)), (std::vector<MenuItem>{
                                  {CM_NEWPROJECT, "&New Project...", true, false},
                                  {CM_OPENPROJECT, "&Open Project...", true, false},
                                  {kPopupItem, "Reopen Pro&ject", true, false},
                                  {CM_CLOSEPROJECT, "&Close Project", false, false},
                                  {CM_NOHANDLER, "No handler", false, false},
                                  {CM_DISABLED, "Disabled", false, false},
                                  {kSeparator, "", false, false},
                                  {kExitCommand, "E&xit", true, false},
                              }));
    // The window commands follow the MDI children.
    EXPECT_FALSE(Open(Popup(2))[0].enabled);
    // Constructing the child is not enough; the window commands are checked after Create has made
    // its window.
    auto* child = new TMDIChild(*client, "Job 1");
    ASSERT_TRUE(child->Create());
    EXPECT_TRUE(Open(Popup(2))[0].enabled);
    // Closing the child deletes its object; the commands are disabled again.
    client->SendMessage(WM_COMMAND, MAKEWPARAM(CM_CLOSECHILDREN, 0), 0);
    EXPECT_TRUE(client->GetMDIChildren().empty());
    EXPECT_FALSE(Open(Popup(2))[0].enabled);

    // Tool bar buttons are switched by the same enablers in idle processing.
    TControlBar* bar = application->GetControlBar();
    ASSERT_NE(bar, nullptr);
    // Called directly because no message loop runs in this test; the buttons take their state from
    // this call.
    application->IdleAction(0);
    EXPECT_TRUE(bar->GadgetWithId(CM_NEWPROJECT)->GetEnabled());
    EXPECT_FALSE(bar->GadgetWithId(CM_NOHANDLER)->GetEnabled());
    EXPECT_FALSE(bar->GadgetWithId(CM_DISABLED)->GetEnabled());
    // A click on an enabled button sends its command; a disabled one sends nothing.
    for (int id : {CM_NEWPROJECT, CM_DISABLED}) {
        // The bounds are in the bar's own client coordinates, as the mouse messages need. Three
        // pixels in from the corner lies inside the button, and press and release share the point
        // so that they make a click.
        TRect bounds = bar->GadgetWithId(id)->GetBounds();
        LPARAM at = MAKELPARAM(bounds.left + 3, bounds.top + 3);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar->SendMessage(WM_LBUTTONUP, 0, at);
    }
    // Only CmNewProject counts, so one means that the click on the enabled button arrived exactly
    // once.
    EXPECT_EQ(application->newProjects, 1);
}

TEST_F(MainFrame, BarsToggleAndTheClientFillsTheRest) {
    Build();
    TControlBar* controlBar = application->GetControlBar();
    TStatusBar* statusBar = application->GetStatusBar();
    auto clientPlace = [&] {
        TRect place = client->GetWindowRect();
        // The rectangle is passed as two points, its corners, and both are turned from screen
        // coordinates into the frame's client coordinates. With a count of 1 only the top-left
        // corner would be converted.
        MapWindowPoints(nullptr, frame->GetHandle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    TRect inside = frame->GetClientRect();
    // The tool bar lies at the top of the client area, so its height is where the MDI client
    // begins; the status bar's height is taken off the bottom in the same way.
    EXPECT_EQ(clientPlace().top, controlBar->GetWindowRect().Height());
    EXPECT_EQ(clientPlace().bottom, inside.bottom - statusBar->GetWindowRect().Height());
    EXPECT_EQ(Open(Popup(1))[0], (MenuItem{CM_VIEWCONTROLBAR, "&Tool Bar", true, true}));

    // The command runs through the response table to ToggleBar. Hiding the bar must also lay the
    // frame out again, so the client is expected to move up to 0 and the menu entry to lose its
    // check mark.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(CM_VIEWCONTROLBAR, 0), 0);
    EXPECT_FALSE(IsWindowVisible(controlBar->GetHandle()));
    EXPECT_EQ(clientPlace().top, 0);
    EXPECT_EQ(Open(Popup(1))[0], (MenuItem{CM_VIEWCONTROLBAR, "&Tool Bar", true, false}));

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(CM_VIEWCONTROLBAR, 0), 0);
    EXPECT_TRUE(IsWindowVisible(controlBar->GetHandle()));
    EXPECT_EQ(clientPlace().top, controlBar->GetWindowRect().Height());

    // For a person to look at: the frame with its bars and two children.
    statusBar->SetText("Ready");
    (new TMDIChild(*client, "Job 1"))->Create();
    (new TMDIChild(*client, "Job 2"))->Create();
    // Brings the buttons to their enabled or disabled state before the picture is taken; the
    // painting is then forced and waiting messages are handled.
    application->IdleAction(0);
    UpdateWindow(frame->GetHandle());
    testkit::DispatchPending();
    testkit::SaveScreenshot(frame->GetHandle(), "framework_main_frame");
}

TEST_F(MainFrame, ThePrinterFollowsTheDefaultPrinter) {
    // This is the user's real default printer, put back by the last line of the test. The checks
    // in this body are all EXPECTs, which go on after a failure; an ASSERT here would return
    // before the setting is restored.
    char original[256] = "";
    GetProfileStringA("windows", "device", "", original, sizeof original);
    // The value is a printer name, a driver and a port separated by commas, and the three getters
    // below must return exactly these parts.
    WriteProfileStringA("windows", "device", "Survey Plotter,winspool,LPT1:");
    Build();
    TPrinter* printer = application->GetPrinter();
    EXPECT_EQ(printer->GetError(), 0u);
    EXPECT_EQ(printer->GetDevice(), "Survey Plotter");
    EXPECT_EQ(printer->GetDriver(), "winspool");
    EXPECT_EQ(printer->GetPort(), "LPT1:");
    EXPECT_EQ(application->GetPrinter(), printer) << "made once";

    struct Case {
        const char* device; // null: WIN.INI unchanged
        const char* section;
        bool replaced;
    } cases[] = {
        {nullptr, "windows", false},
        {nullptr, "intl", false},
        {"Survey Plotter,winspool,LPT2:", "intl", false},
        {nullptr, "windows", true}, // the change above is seen with the next "windows" change
        {"Survey Plotter,winspool,LPT2:", "windows", false},
        {"", "windows", true},
    };
    // The cases build on one another and can't be reordered. The third writes LPT2 but announces
    // "intl", so the printer stays; the fourth announces "windows", finds LPT2 in place of LPT1
    // and replaces it. The fifth writes the same value again, and nothing changes.
    for (const Case& c : cases) {
        if (c.device) WriteProfileStringA("windows", "device", c.device);
        TPrinter* before = application->GetPrinter();
        // Through the main frame, as Windows tells it.
        frame->SendMessage(WM_SETTINGCHANGE, 0, LPARAM(c.section));
        EXPECT_EQ(application->GetPrinter() != before, c.replaced)
            << (c.device ? c.device : "-") << " " << c.section;
    }
    // The last case left an empty device, so the new printer object exists but reports that there
    // is no default printer.
    EXPECT_EQ(application->GetPrinter()->GetError(), DWORD(PDERR_NODEFAULTPRN));
    WriteProfileStringA("windows", "device", original);
}

} // namespace
