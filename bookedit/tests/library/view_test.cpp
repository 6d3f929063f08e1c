// The editor library as the main program meets it: the view class from the program folder's
// list, its answers without a page, the tabs of a project's field books with their notices,
// page switching by call and by mouse, the window's layout when resized, the column layout in
// the profile, and the settings dialog that changes nothing.
#include "projectfixture.h"

#include <commctrl.h>

#include <atomic>
#include <thread>

#include "apptools/printer.h"
#include "apptools/undolist.h"
#include "dbstore/dbstore.h"
#include "objserver/fmtparse.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "treekit/treekit.h"

namespace {

// Null when the window has no child with control id 121. TabTexts then gives an empty list,
// because a message sent to a null window answers 0.
HWND TabStrip(HWND window) {
    return GetDlgItem(window, 121);
}

// Asks the control itself for its tabs, left to right, so the tests compare what the user sees and
// not what the view remembers. The buffer holds 63 characters and the terminator; a longer title
// comes back cut.
std::vector<std::string> TabTexts(HWND tabs) {
    std::vector<std::string> texts;
    int count = int(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

// The visible page trees of the window (control 120).
std::vector<HWND> ShownPages(HWND window) {
    std::vector<HWND> shown;
    // The style bit is read instead of calling IsWindowVisible, which also wants the parents
    // visible: most tests here never show the host window, yet the chosen page must still be told
    // from the hidden ones.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 120 && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            shown.push_back(child);
    return shown;
}

// GetWindowRect answers in screen coordinates. Mapping from the null window turns them into the
// parent's client coordinates; the 2 says that the RECT is passed as two points, its top left and
// bottom right corners.
RECT RectIn(HWND child, HWND parent) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class View : public ProjectTest {};

// What every page operation answers when there is no page.
void ExpectNoPageAnswers(VBookeditWin* view, const char* when) {
    EXPECT_EQ(view->GetCurrentPage(), -1) << when;
    EXPECT_EQ(view->GetPageCount(), 0) << when;
    EXPECT_FALSE(view->HasRecords()) << when;
    char text[kUndoTextSize];
    // Filled with a letter first, so that the empty string expected below proves that GetUndoText
    // wrote a terminator even though it answers false.
    memset(text, 'x', sizeof text);
    EXPECT_FALSE(view->GetUndoText(text)) << when;
    EXPECT_STREQ(text, "") << when;
    EXPECT_EQ(view->Cut(), -1) << when;
    EXPECT_EQ(view->CopyCell(), -1) << when;
    EXPECT_EQ(view->Paste(), -1) << when;
    EXPECT_EQ(view->CanCut(), 0) << when;
    EXPECT_EQ(view->CanCopy(), 0) << when;
    EXPECT_EQ(view->CanPaste(), 0) << when;
    EXPECT_EQ(view->CanDelete(), 0) << when;
    EXPECT_EQ(view->ExpandLevel(), -1) << when;
    EXPECT_EQ(view->ExpandBranch(), -1) << when;
    EXPECT_EQ(view->ExpandAll(), -1) << when;
    EXPECT_EQ(view->CollapseBranch(), -1) << when;
    EXPECT_EQ(view->CollapseAll(), -1) << when;
    EXPECT_EQ(view->ShowContextMenu(), -1) << when;
    EXPECT_EQ(view->GetTitle(), nullptr) << when;
    EXPECT_EQ(view->ReloadCurrentPage(nullptr), 0) << when;
    EXPECT_EQ(view->Undo(), 0) << when;
    EXPECT_FALSE(view->HasUnreducedChanges()) << when;
    EXPECT_TRUE(view->CanClose()) << when;
    EXPECT_EQ(view->Reserved9(), 1) << when;
}

} // namespace

TEST_F(View, TheViewClassComesFromTheProgramFoldersListAsAKindOfView) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VBookeditWin);
    ASSERT_NE(meta, nullptr);
    EXPECT_TRUE(meta->IsKindOf(ClassId::VView));
    EXPECT_STREQ(meta->GetName(), "VBookeditWin");
    EXPECT_EQ(meta->GetBase(), SvrGetMetaClass(ClassId::VView));
    // The library is loaded on demand: it is in memory while an object of its class lives,
    // whichever plug-ins the list names after it.
    MakeProject({});
    // This local hides the fixture's member of the same name, so the test deletes the object
    // itself.
    VBookeditWin* view = NewView();
    ASSERT_NE(view, nullptr);
    // GetModuleHandleA finds a module that is already loaded and never loads one, so the check
    // itself cannot bring the library in.
    EXPECT_NE(GetModuleHandleA("bookedit.dll"), nullptr);
    SvrDeleteObject(view);
}

TEST_F(View, WithoutAWindowOrWithoutFieldBooksThereIsNoPage) {
    MakeProject({});
    // This view never gets a window. It must give the same answers as the view below, which has a
    // window but no tabs, so both go through ExpectNoPageAnswers.
    VBookeditWin* early = NewView();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->Impl(), early);
    ExpectNoPageAnswers(early, "before CreateWindow");
    early->Destroy();

    HWND window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TabTexts(TabStrip(window)).size(), 0u);
    ExpectNoPageAnswers(view, "without field books");
    EXPECT_TRUE(notices->values.empty());
    // With no tabs, index 0 is already out of range and the answer is the tab count, 0. A name
    // that no field book has adds no tab either.
    EXPECT_EQ(view->SetCurrentPage(0), 0);
    EXPECT_EQ(view->AddFieldBookPage("Nowhere"), 0);
}

TEST_F(View, CopyTakesOnlyAnotherEditorView) {
    MakeProject({"North"});
    OpenWindow();
    VObject* list = SvrCreateObject(ClassId::VUndoList, nullptr);
    ASSERT_NE(list, nullptr);
    // An undo list is an object of another class, so the copy is refused, and the page count after
    // it shows that the refusal left the view as it was.
    EXPECT_FALSE(view->Copy(list));
    EXPECT_EQ(view->GetPageCount(), 1);
    SvrDeleteObject(list);

    VBookeditWin* copy = NewView();
    ASSERT_TRUE(copy->Copy(view));
    EXPECT_EQ(copy->GetPageCount(), 1);
    EXPECT_STREQ(copy->GetTitle(), "North");
    copy->Destroy(); // the copy took the window over and deleted it
    view->Destroy();
    // The view was destroyed by hand, so the fixture's pointer to it must not stay set.
    view = nullptr;
}

TEST_F(View, AProjectsFieldBooksBecomeTabsInListOrder) {
    MakeProject({"North", "south", "East"});
    HWND window = OpenWindow();
    ASSERT_NE(window, nullptr);
    HWND tabs = TabStrip(window);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(testkit::ClassName(tabs), "SysTabControl32");
    EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"North", "south", "East"}));
    // Opening the window sends one notice for the page that becomes current, not one for each of
    // the three tabs.
    EXPECT_EQ(notices->values, std::vector<uintptr_t>{0});
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(view->GetCurrentPage(), 0);
    EXPECT_STREQ(view->GetTitle(), "North");
    EXPECT_EQ(ShownPages(window).size(), 1u);
    EXPECT_FALSE(view->HasRecords());
    EXPECT_EQ(view->ExpandLevel(), 0); // no selected row
    EXPECT_EQ(view->ExpandAll(), 0);   // no rows
    char text[kUndoTextSize];
    EXPECT_FALSE(view->GetUndoText(text));
    EXPECT_STREQ(text, "");

    // Out of range, below 0 too: nothing changes and the tab count is answered.
    for (int index : {3, -1}) {
        EXPECT_EQ(view->SetCurrentPage(index), 3) << index;
        EXPECT_EQ(view->RemovePage(index), 3) << index;
        EXPECT_EQ(view->SetPageTitle(index, "X"), 3) << index;
    }
    EXPECT_EQ(view->GetCurrentPage(), 0);
    EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"North", "south", "East"}));
    // Still the single notice from opening: the refused calls above announce nothing.
    EXPECT_EQ(notices->values.size(), 1u);

    // The answer is the tab count, 3, and not the new index, 2. A refused index gives the same 3,
    // so a caller learns from GetCurrentPage or GetTitle whether the switch took place.
    EXPECT_EQ(view->SetCurrentPage(2), 3);
    EXPECT_STREQ(view->GetTitle(), "East");
    EXPECT_EQ(notices->values, (std::vector<uintptr_t>{0, 0}));

    // The name is looked up without regard to case, and the tab gets the book's own spelling,
    // "south". The book already has a tab and still gets a second one, which becomes current and
    // sends a notice; the answer is the new count, 4.
    EXPECT_EQ(view->AddFieldBookPage("SOUTH"), 4);
    EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"North", "south", "East", "south"}));
    EXPECT_EQ(view->GetCurrentPage(), 3);
    EXPECT_EQ(notices->values, (std::vector<uintptr_t>{0, 0, 0}));
    EXPECT_EQ(ShownPages(window).size(), 1u);

    EXPECT_EQ(view->SetPageTitle(1, "South (2)"), 1);
    EXPECT_EQ(TabTexts(tabs)[1], "South (2)");
    // Page 3 is the current one when it goes. Three tabs remain, and one of their pages must come
    // into view, since the shown page was just removed.
    EXPECT_EQ(view->RemovePage(3), 3);
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(ShownPages(window).size(), 1u);
}

TEST_F(View, AClickOnATabShowsItsPageAndAnnouncesIt) {
    MakeProject({"North", "south", "East"});
    HWND window = OpenWindow();
    host->Show(SW_SHOWNOACTIVATE);
    Pump();
    HWND tabs = TabStrip(window);
    RECT item = {};
    // The control is asked where tab 1 lies, so the click hits it whatever the font or the title
    // widths. The rectangle is in the strip's client coordinates, which is also what the mouse
    // messages carry.
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
    LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // Drops the notice from opening the window, so the comparison below sees just what the click
    // caused.
    notices->values.clear();
    SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tabs, WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(view->GetCurrentPage(), 1);
    EXPECT_STREQ(view->GetTitle(), "south");
    EXPECT_EQ(notices->values, std::vector<uintptr_t>{0});
    std::vector<HWND> shown = ShownPages(window);
    ASSERT_EQ(shown.size(), 1u);
    testkit::SaveScreenshot(host->GetHandle(), "bookedit_window_tabs");
}

TEST_F(View, AResizeKeepsTheStripThirtyPixelsHighWithThePageBelow) {
    MakeProject({"North", "south"});
    HWND window = OpenWindow();
    // A window of 500 by 300 gives a strip from 0 to 30 and a page from 30 to 300, both at the
    // full width of 500. The rectangles are measured in the client area, so these figures also
    // need a window without a border.
    MoveWindow(window, 0, 0, 500, 300, TRUE);
    Pump();
    RECT strip = RectIn(TabStrip(window), window);
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.top, 0);
    EXPECT_EQ(strip.right, 500);
    EXPECT_EQ(strip.bottom, 30);
    std::vector<HWND> shown = ShownPages(window);
    ASSERT_EQ(shown.size(), 1u);
    RECT page = RectIn(shown[0], window);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 30);
    EXPECT_EQ(page.right, 500);
    EXPECT_EQ(page.bottom, 300);
}

TEST_F(View, TheColumnLayoutGoesToTheProfileAndComesBack) {
    MakeProject({"North"});
    HWND window = OpenWindow();
    EXPECT_EQ(view->SaveLayout(profile.c_str(), "Columns"), 1);
    char text[1001] = {};
    GetPrivateProfileStringA("FieldBookEdit", "Columns", "", text, sizeof text, profile.c_str());
    // The widths of the seven columns in order, joined by commas. The last column's -1 is written
    // as it stands, not as a width in pixels.
    EXPECT_STREQ(text, "75,100,25,100,100,100,-1");

    HWND tree = ShownPages(window).at(0);
    // The message fills one record for each column, so the buffer must have room for all seven.
    std::vector<TreeKitColumn> columns(7);
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(columns[0].cellAlignment, 2);
    EXPECT_EQ(columns[0].headingAlignment, 1);
    EXPECT_EQ(columns[1].flags, 2);
    EXPECT_STREQ(columns[0].title, "Reduced Point ID");
    EXPECT_STREQ(columns[6].title, "Feature Code");
    // Two widths differ from the ones saved above, 25 to 60 and 100 to 140, so the second save
    // shows that the widths are read from the control at that moment.
    columns[2].width = 60;
    columns[4].width = 140;
    for (TreeKitColumn& column : columns)
        column.title = nullptr;
    SendMessageA(tree, TKM_SETCOLUMNS, 7, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(view->SaveLayout(profile.c_str(), "Columns"), 1);
    GetPrivateProfileStringA("FieldBookEdit", "Columns", "", text, sizeof text, profile.c_str());
    EXPECT_STREQ(text, "75,100,60,100,140,100,-1");

    // Puts the starting widths into the profile while the control keeps 60 and 140. The loads that
    // must fail can then be told from the one that works.
    WritePrivateProfileStringA("FieldBookEdit", "Columns", "75,100,25,100,100,100,-1", profile.c_str());
    EXPECT_EQ(view->LoadLayout(profile.c_str(), "Before"), 0); // missing: nothing changes
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(columns[2].width, 60);
    // An empty value is treated like a missing one: the answer is 0 and the columns stay.
    WritePrivateProfileStringA("FieldBookEdit", "Empty", "", profile.c_str());
    EXPECT_EQ(view->LoadLayout(profile.c_str(), "Empty"), 0);
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(columns[4].width, 140);
    // The answer is the number of widths taken from the text: 7 here, and 2 for the short list
    // below.
    EXPECT_EQ(view->LoadLayout(profile.c_str(), "Columns"), 7);
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(columns[2].width, 25);
    // The fifth width in the profile is 100, so the 140 set through the control has been replaced.
    EXPECT_EQ(columns[4].width, 140 - 40);

    WritePrivateProfileStringA("FieldBookEdit", "Short", "90,110", profile.c_str());
    EXPECT_EQ(view->LoadLayout(profile.c_str(), "Short"), 2);
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    EXPECT_EQ(columns[0].width, 90);
    EXPECT_EQ(columns[1].width, 110);
    EXPECT_EQ(columns[2].width, 25); // the rest keep their widths
}

namespace {

// Counts property writes while it is registered.
class WriteCounter final : public VServerHook {
public:
    // Registered for property writes alone, so OnMessage can count without looking at the message.
    // The destructor takes the hook out again, which limits the count to the counter's scope.
    WriteCounter() { SvrAddHook(this, hmPropSet); }
    ~WriteCounter() { SvrRemoveHook(this, hmPropSet); }
    void OnMessage(uint32_t, void*) override { ++writes; }
    int writes = 0;
};

// From its own thread: waits for the dialog, ticks every check box, types into the edits and
// clicks the button.
void DriveSettingsDialog(int button, std::atomic<bool>& done) {
    // ShowSettingsDialog does not return before the dialog is closed, so another thread has to
    // work it. The wait ends after 10 seconds with null when no dialog appears.
    HWND dialog = testkit::WaitForTopWindow("Field Book Settings", 10000);
    if (dialog) {
        // A click turns a check box over, so the boxes must start unticked. SendMessageA waits
        // until the dialog's thread has handled each click, which makes the states ready to be
        // read below.
        for (int id : {201, 203, 204, 207, 208, 211})
            SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        SetWindowTextA(GetDlgItem(dialog, 205), "0.0012");
        SetWindowTextA(GetDlgItem(dialog, 206), "0.0034");
        // Setting the handle to null marks the failure. Later rounds then ask a null window, which
        // never answers BST_CHECKED, so the mark stays until it is reported through done.
        for (int id : {201, 203, 204, 207, 208, 211})
            if (IsDlgButtonChecked(dialog, id) != BST_CHECKED) dialog = nullptr;
        if (dialog && button == IDOK) testkit::SaveScreenshot(dialog, "bookedit_settings");
    }
    // The dialog is looked up again because the handle may have been set to null above. It has to
    // be closed even after a failure, or the test thread would stay in ShowSettingsDialog. The
    // click is posted, so this thread does not wait while the dialog closes.
    if (HWND shown = testkit::WaitForTopWindow("Field Book Settings", 0))
        PostMessageA(GetDlgItem(shown, button), BM_CLICK, 0, 0);
    done = dialog != nullptr;
}

} // namespace

TEST_F(View, TheSettingsDialogClosedWithOkOrCancelChangesNothing) {
    MakeProject({"North"});
    OpenWindow();
    // Gives the profile some content of its own, so the byte comparison after each run also
    // notices a file that was rewritten or emptied.
    WritePrivateProfileStringA("Preferences", "Kept", "1", profile.c_str());
    std::string before = testkit::ReadFileBytes(profile);
    for (int button : {IDOK, IDCANCEL}) {
        // New for each button, so writes made under OK could not be counted again under Cancel.
        WriteCounter counter;
        std::atomic<bool> driven{false};
        std::thread driver(DriveSettingsDialog, button, std::ref(driven));
        view->ShowSettingsDialog(host->GetHandle());
        // The driver holds a reference to driven, so it must have ended before the flag is read
        // and before the flag goes out of scope.
        driver.join();
        EXPECT_TRUE(driven) << button; // the dialog came and every box was ticked
        EXPECT_EQ(testkit::WaitForTopWindow("Field Book Settings", 0), nullptr) << button;
        EXPECT_EQ(counter.writes, 0) << button;
        EXPECT_EQ(testkit::ReadFileBytes(profile), before) << button;
        EXPECT_EQ(view->GetPageCount(), 1);
    }
}

TEST_F(View, PagesAreTreeGridsWithTheEditorsColumnsAndStyles) {
    MakeProject({"North", "south"});
    HWND window = OpenWindow();
    HWND tree = ShownPages(window).at(0);
    EXPECT_EQ(testkit::ClassName(tree), "SoftelTreeControl32");
    LONG style = GetWindowLongA(tree, GWL_STYLE);
    for (LONG bit :
         {LONG(WS_CLIPCHILDREN), LONG(WS_BORDER), LONG(WS_VSCROLL), LONG(WS_HSCROLL), LONG(TKS_GRIDLINES)})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    EXPECT_EQ(SendMessageA(tree, TKM_COLUMNCOUNT, 0, 0), 7);
    std::vector<TreeKitColumn> columns(7);
    SendMessageA(tree, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    // The starting layout, one line for each column: width, cell alignment, heading alignment,
    // flags and title. The first column differs from the rest in having flags 0, and the three
    // columns in the middle have no title.
    const struct {
        int width, cell, heading, flags;
        const char* title;
    } expected[7] = {
        {75, 2, 1, 0, "Reduced Point ID"},
        {100, 0, 1, 2, "Record type"},
        {25, 1, 1, 2, "DC"},
        {100, 0, 1, 2, ""},
        {100, 0, 1, 2, ""},
        {100, 0, 1, 2, ""},
        {-1, 0, 1, 2, "Feature Code"},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(columns[i].width, expected[i].width) << i;
        EXPECT_EQ(columns[i].cellAlignment, expected[i].cell) << i;
        EXPECT_EQ(columns[i].headingAlignment, expected[i].heading) << i;
        EXPECT_EQ(columns[i].flags, expected[i].flags) << i;
        // A null title counts as an empty one, because comparing a null pointer with "" would
        // fail.
        EXPECT_STREQ(columns[i].title ? columns[i].title : "", expected[i].title) << i;
    }
}

TEST_F(View, TheEditorShowsBoolValuesAsYAndN) {
    MakeProject({"North"});
    OpenWindow();
    VFmtParseAll* units = nullptr;
    ASSERT_TRUE(
        SvrGetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::FPAll, &units));
    VFmtParse* bools = units->GetFormatter(vtBool);
    ASSERT_NE(bools, nullptr);
    // Each name holds a short and a long form joined by a plus sign. The parse at the end of the
    // test shows that the long form, "Yes", is accepted as input.
    for (auto [index, text] : {std::pair<uint16_t, const char*>{FmtProp::BoolTrueName, "Y+Yes"},
                               std::pair<uint16_t, const char*>{FmtProp::BoolFalseName, "N+No"}}) {
        VString* name = nullptr;
        ASSERT_TRUE(SvrGetPropValue(bools, ClassId::VFPBool, index, &name));
        EXPECT_STREQ(name->GetText(), text);
        // The property hands out a string with a reference that the caller has to give back.
        name->Release();
    }
    // Starts at 0, so the 1 expected below can only have come from Parse.
    int32_t value = 0;
    EXPECT_TRUE(units->Parse(vtBool, "Yes", &value));
    EXPECT_EQ(value, 1);
}

TEST_F(View, ReloadedPagesHaveUnreducedChangesUntilTheReductionIsDone) {
    MakeProject({"North", "south"});
    OpenWindow();
    EXPECT_FALSE(view->HasUnreducedChanges());
    EXPECT_EQ(view->ReloadAllPages(nullptr), 2);
    EXPECT_FALSE(view->HasUnreducedChanges()); // no field book is selected for reduction
    // The list is borrowed from the database just to learn the first book's id and is given back
    // at once. The book is then fetched by that id and released in the same way.
    VObject* list = database->GetContainer(fieldBookListId, 0);
    int32_t first = static_cast<VDBContainerBase*>(static_cast<VRtti*>(list))->FirstId();
    database->ReleaseContainer(list);
    VObject* book = database->GetObject(first, 0);
    int32_t selected = 1;
    ASSERT_TRUE(
        SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Selected, &selected));
    database->ReleaseObject(book);
    // It takes both a reload and a selected field book: after the reload alone the answer was
    // still false, and selecting the book turns it to true without another reload.
    EXPECT_TRUE(view->HasUnreducedChanges());
    // Stands in for the end of a reduction: the view hears this message through the hook chain and
    // clears its mark. The book stays selected, so the next reload sets the mark again.
    SvrCallHookChain(hmReducedChanged, nullptr);
    EXPECT_FALSE(view->HasUnreducedChanges());
    EXPECT_EQ(view->ReloadCurrentPage(nullptr), 1);
    EXPECT_TRUE(view->HasUnreducedChanges());
    // Both calls answer the number of pages, 2, and each begin is paired with an end.
    EXPECT_EQ(view->BeginUpdate(), 2);
    EXPECT_EQ(view->EndUpdate(), 2);
}

namespace {

// A printer that records what the view asks of it.
class RecordingPrinter final : public VPrinter {
public:
    bool Copy(VObject*) override { return false; }
    // Does nothing because the test keeps the printer on the stack, where it must not delete
    // itself.
    void Destroy() override {}
    VMetaClass* GetMetaClass() override { return nullptr; }
    void SetDocName(const char*) override {}
    // The body is a fixed rectangle unlike the one given to BeginPrint, so the test can tell whose
    // figures reach the caller. The body pointer may be null.
    int NextPage(RECT* body) override {
        ++pages;
        if (body) *body = RECT{10, 20, 300, 400};
        return 1;
    }
    HDC GetDC() override { return nullptr; }
    int AddView(VView*) override { return 0; }
    int Print(HWND) override { return 0; }
    int Setup(HWND) override { return 0; }
    void Reset() override {}
    void EndPrint(char subPageLetter) override { ends.push_back(subPageLetter); }
    VObject* Impl() override { return this; }

    int pages = 0;
    std::vector<char> ends;
};

} // namespace

TEST_F(View, ThePrinterGivenToBeginPrintServesThePageCallbacks) {
    MakeProject({"North"});
    OpenWindow();
    RECT area = {};
    // Before BeginPrint the view has no printer to ask, so the answer is false.
    EXPECT_FALSE(view->PrintPage(&area)); // no printer kept yet
    RecordingPrinter printer;
    RECT start = {0, 0, 100, 100};
    view->BeginPrint(&printer, &start);
    EXPECT_TRUE(view->PrintPage(&area));
    // 20 is the top of the printer's own body; the start rectangle has 0 there.
    EXPECT_EQ(area.top, 20);
    view->EndPrint('a');
    // A letter of 0 is passed on like any other, so the printer sees both ends in the order of the
    // calls.
    view->EndPrint(0);
    EXPECT_EQ(printer.pages, 1);
    EXPECT_EQ(printer.ends, (std::vector<char>{'a', 0}));
}

TEST_F(View, ExpandAndCollapseActOnTheSelectedRowOfThePage) {
    MakeProject({"North"});
    HWND window = OpenWindow();
    HWND tree = ShownPages(window).at(0);
    // Row 0 has rows 1 to 3 below it, with row 2 under row 1; row 4 has row 5. The two separate
    // branches let the test tell an action on the selected branch from one on the whole page.
    const int levels[] = {0, 1, 2, 1, 0, 1};
    for (int level : levels) {
        // The rows are put straight into the control, with no records behind them, and the answer
        // is the new row's index.
        int row = int(SendMessageA(tree, TKM_ADDROW, 0, reinterpret_cast<LPARAM>("row")));
        SendMessageA(tree, TKM_SETLEVEL, row, level);
    }
    EXPECT_TRUE(view->HasRecords());
    EXPECT_EQ(view->ExpandLevel(), 0); // nothing selected
    SendMessageA(tree, TKM_SETSELECTEDROW, 0, 0);
    EXPECT_EQ(view->CollapseBranch(), 1);
    EXPECT_FALSE(SendMessageA(tree, TKM_ISSHOWN, 1, 0));
    EXPECT_EQ(view->ExpandLevel(), 1);
    EXPECT_TRUE(SendMessageA(tree, TKM_ISSHOWN, 1, 0));
    // The answer counts all six rows, not just those with something below them. Row 1 is closed as
    // well, so opening row 0 alone would not bring row 2 back.
    EXPECT_EQ(view->CollapseAll(), 6);
    EXPECT_FALSE(SendMessageA(tree, TKM_ISEXPANDED, 1, 0));
    EXPECT_FALSE(SendMessageA(tree, TKM_ISSHOWN, 5, 0));
    // Row 2 is seen only when rows 0 and 1 are both open, so its check proves that the whole
    // branch was opened. Row 5 belongs to row 4, outside the selected branch, and stays hidden.
    EXPECT_EQ(view->ExpandBranch(), 1);
    EXPECT_TRUE(SendMessageA(tree, TKM_ISSHOWN, 2, 0)); // every level below row 0
    EXPECT_FALSE(SendMessageA(tree, TKM_ISSHOWN, 5, 0));
    EXPECT_EQ(view->ExpandAll(), 6);
    EXPECT_TRUE(SendMessageA(tree, TKM_ISSHOWN, 5, 0));
}

TEST_F(View, ThePageTitleIsTheFieldBooksNameAsItIsNow) {
    MakeProject({"North"});
    OpenWindow();
    EXPECT_STREQ(view->GetTitle(), "North");
    VObject* list = database->GetContainer(fieldBookListId, 0);
    int32_t first = static_cast<VDBContainerBase*>(static_cast<VRtti*>(list))->FirstId();
    database->ReleaseContainer(list);
    VObject* book = database->GetObject(first, 0);
    // The test owns this string and releases it once the property is set; it passes the address of
    // the pointer, not the text.
    VString* name = SvrCreateStringA("North 2", 0, -1);
    ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &name));
    name->Release();
    database->ReleaseObject(book);
    // No reload lies between the renaming and this call, so the title is read from the book each
    // time and not kept from when the tab was made.
    EXPECT_STREQ(view->GetTitle(), "North 2");
}
