// The view windows of a project: the field book editor (the stand-in editor view) and the
// reduced coordinates window opened by New Project and by their commands, shown again instead
// of made twice, the editor's commands and context menu, the reduced window's caption, and
// the views saved into the project's view list when it closes and opened again, at their
// places and in their states, when it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "recschema/viewlist.h"
#include "resource.h"
#include "standins.h"
#include "testapp.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

namespace apptest {
namespace {

// The reduced window adds the field books in use to this text, as in "Reduced Coordinates View:
// All Field Books", so ReducedWindow compares only the beginning. The editor's caption must match
// as a whole.
const char kReducedCaption[] = "Reduced Coordinates View";
const char kEditorCaption[] = "Field Book Editor";

HWND MDIClient() {
    return FindWindowExA(MainFrame(), nullptr, "MDICLIENT", nullptr);
}

std::vector<HWND> MDIChildren() {
    std::vector<HWND> children;
    // GetWindow walks the children in z order, topmost first. The MDI client may also hold the
    // title windows of minimised children; those have an owner and are left out, so that a
    // minimised view is not counted twice.
    for (HWND child = GetWindow(MDIClient(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindow(child, GW_OWNER) == nullptr) children.push_back(child);
    return children;
}

HWND ReducedWindow() {
    for (HWND child : MDIChildren())
        if (testkit::WindowText(child).rfind(kReducedCaption, 0) == 0) return child;
    return nullptr;
}

HWND EditorWindow() {
    for (HWND child : MDIChildren())
        if (testkit::WindowText(child) == kEditorCaption) return child;
    return nullptr;
}

HWND ActiveChild() {
    return reinterpret_cast<HWND>(SendMessageA(MDIClient(), WM_MDIGETACTIVE, 0, 0));
}

// The request goes to the MDI client, which has to keep its own record of children and of the
// active one. It is sent, not posted, so the child is gone when this returns.
void CloseChild(HWND child) {
    SendMessageA(MDIClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
}

// The window's rectangle in the MDI client's client coordinates.
RECT PlaceInClient(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates, which is what GetWindowRect gives. The two
    // points are the rectangle's top left and bottom right corners.
    MapWindowPoints(nullptr, MDIClient(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// RECT has no comparison of its own; a vector can be compared by EXPECT_EQ and is printed edge by
// edge when a test fails.
std::vector<long> Edges(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// One member of the stored view list. Type 0 is the field book editor and 1 the reduced
// coordinates window; state 0 is normal, 1 minimised and 2 maximised. The placement is the text
// "left,top,right,bottom" in the MDI client's coordinates. It is filled only for writing:
// ReadViewList leaves it null and puts the texts into placements.
struct SavedView {
    int32_t type;
    bool visible;
    const char* placement;
    int32_t state;
};

// Drives the application through its menu commands and looks at the stored view list from outside.
// The list is read or written only between closing a project and opening it again, because
// WithViewList opens the store through a database object of its own.
class ViewsTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
    }
    EditorStandInState& Editor() { return *EditorStandIn(); }
    void NewProject(const std::string& name) {
        // The file name is chosen before the command is given, because the command asks for it
        // while it runs.
        prompts.Choose(Path(name));
        Command(CM_NEWPROJECT);
        // A failed ASSERT in a helper leaves the helper alone and the test goes on, so the tests
        // check the windows they need once more.
        ASSERT_TRUE(App().IsProjectOpen());
    }
    void OpenProject(const std::string& name) {
        prompts.Choose(LowerPath(name));
        Command(CM_OPENPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
    }
    // Runs the action on the closed project's store and view list.
    void WithViewList(const std::string& folder, const std::function<void(VDB*, VDBContainerBase*)>& action) {
        auto* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Open(LowerPath(folder).c_str()));
        // The way to the list starts at the one object known by name: "VantorProject" gives the
        // project container, and that gives the id of its view list.
        auto* project = static_cast<VProject*>(db->GetContainer(db->GetNamedObject("VantorProject"), 0));
        ASSERT_TRUE(project);
        VObject* list = db->GetContainer(project->GetViewListId(), 0);
        ASSERT_TRUE(list);
        action(db, static_cast<VDBContainerBase*>(list));
        // What was taken from the store is given back in reverse order before the store is closed,
        // and the database object is deleted last. The action must therefore keep no pointer to
        // the list or its members.
        db->ReleaseContainer(list);
        db->ReleaseContainer(project);
        EXPECT_TRUE(db->Close());
        SvrDeleteObject(db);
    }
    std::vector<SavedView> ReadViewList(const std::string& folder) {
        std::vector<SavedView> views;
        WithViewList(folder, [&](VDB* db, VDBContainerBase* list) {
            for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
                auto* info = static_cast<VRtti*>(db->GetObject(id, 0));
                // An id for which the store has no object is passed over, so the result can be
                // shorter than the list.
                if (!info) continue;
                // The -1 values match no type or state that a test expects, so a property left
                // unread cannot pass for a real 0.
                SavedView view = {-1, false, nullptr, -1};
                // The property is exchanged as a BOOL, which is wider than the bool in SavedView,
                // so it needs a variable of its own.
                BOOL visible = FALSE;
                SvrGetPropValue(info, ClassId::VViewInfo, ViewInfoProp::ViewType, &view.type);
                SvrGetPropValue(info, ClassId::VViewInfo, ViewInfoProp::Visible, &visible);
                SvrGetPropValue(info, ClassId::VViewInfo, ViewInfoProp::ViewState, &view.state);
                view.visible = visible != 0;
                VString* text = nullptr;
                SvrGetPropValue(info, ClassId::VViewInfo, ViewInfoProp::SizeAndPosition, &text);
                // The text is copied before the string object is released. A missing string
                // becomes an empty text, which keeps placements in step with the views of this
                // read.
                placements.push_back(text && text->GetText() ? text->GetText() : "");
                if (text) text->Release();
                views.push_back(view);
                db->ReleaseObject(info);
            }
        });
        return views;
    }
    // Replaces the closed project's view list with these views, in this order.
    void WriteViewList(const std::string& folder, const std::vector<SavedView>& views) {
        WithViewList(folder, [&](VDB* db, VDBContainerBase* list) {
            // The list keeps the position of the walk itself, since NextId takes no argument. All
            // ids are therefore gathered before the first object is deleted.
            std::vector<int32_t> old;
            for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
                old.push_back(id);
            for (int32_t id : old)
                db->DeleteObject(id);
            for (const SavedView& view : views) {
                auto* info = static_cast<VRtti*>(db->CreateObject(ClassId::VViewInfo, nullptr));
                ASSERT_TRUE(info);
                BOOL visible = view.visible ? TRUE : FALSE;
                SvrSetPropValue(info, ClassId::VViewInfo, ViewInfoProp::ViewType, &view.type);
                SvrSetPropValue(info, ClassId::VViewInfo, ViewInfoProp::Visible, &visible);
                SvrSetPropValue(info, ClassId::VViewInfo, ViewInfoProp::ViewState, &view.state);
                VString* text = SvrCreateStringW(view.placement, 0, -1);
                SvrSetPropValue(info, ClassId::VViewInfo, ViewInfoProp::SizeAndPosition, &text);
                // The string was created here, so this reference is given up once the property has
                // been set.
                text->Release();
                int32_t id = kNullObjectId;
                // The list stores object ids, not pointers. The id is a property of the VDBObject
                // part of the new object and has to be read back before the object can be put into
                // the list.
                SvrGetPropValue(info, ClassId::VDBObject, dpObjectId, &id);
                EXPECT_TRUE(list->Put(id, nullptr));
                db->ReleaseObject(info);
            }
        });
    }
    // Works on the open project only. As the caption cases show, 0 stands for the current field
    // book, 1 for all of them and 2 for the selected ones.
    void SetProjectUsage(int32_t usage) {
        EXPECT_TRUE(
            SvrSetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FieldBookUsage, &usage));
    }
    // The placement texts found by ReadViewList, in list order. They are added to and not cleared
    // by a further read, so an index matches a view only after the first read of a test.
    std::vector<std::string> placements;
};

TEST_F(ViewsTest, ANewProjectShowsTheEditorInTheTopHalfAndTheReducedCoordinatesInTheBottomHalf) {
    NewProject("harbour.tpq");
    HWND reduced = ReducedWindow();
    HWND editor = EditorWindow();
    ASSERT_TRUE(reduced);
    ASSERT_TRUE(editor);
    EXPECT_EQ(MDIChildren().size(), 2u);
    EXPECT_TRUE(IsWindowVisible(reduced));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(ActiveChild(), editor);
    RECT client;
    GetClientRect(MDIClient(), &client);
    // The halves meet at the integer quotient: in a client area 601 high the editor takes 0 to 300
    // and the reduced window 300 to 601, so the odd line falls to the lower one.
    EXPECT_EQ(Edges(PlaceInClient(reduced)),
              (std::vector<long>{0, client.bottom / 2, client.right, client.bottom}));
    EXPECT_EQ(Edges(PlaceInClient(editor)), (std::vector<long>{0, 0, client.right, client.bottom / 2}));

    // The editor view was made from the project's objects, its window became the child's
    // client, its pages were loaded under a progress object and its layout read.
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    EXPECT_EQ(Editor().record.Header, 0u);
    EXPECT_EQ(Editor().record.UnitSettings, App().GetUnitSettings());
    EXPECT_EQ(Editor().record.FieldBookListId, project->GetFBListId());
    EXPECT_EQ(Editor().record.Project, project);
    EXPECT_EQ(Editor().record.Database, App().GetDatabase());
    EXPECT_EQ(Editor().parent, editor);
    EXPECT_EQ(GetParent(Editor().window), editor);
    EXPECT_EQ(Editor().pages, (std::vector<std::string>{"Field Book 1"}));
    // Then the first field book became the one in use, and the reduced list was rebuilt
    // with the editor's pages kept busy.
    EXPECT_EQ(Editor().calls,
              (std::vector<std::string>{"CreateWindow", "ReloadAllPages(1)", "LoadLayout(FieldBook)",
                                        "BeginUpdate", "EndUpdate"}));
    EXPECT_EQ(testkit::WindowText(reduced), "Reduced Coordinates View: Current - Field Book 1");
    // The view's list is the child's client: the tree control with its six columns.
    HWND list = FindWindowExA(reduced, nullptr, TREEKIT_CLASS_NAME, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(GetDlgCtrlID(list), 200);
    EXPECT_EQ(SendMessageA(list, TKM_COLUMNCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageA(list, TKM_ROWCOUNT, 0, 0), 0);
    // Messages still waiting, painting among them, are handled first so that the picture shows the
    // finished windows.
    testkit::DispatchPending();
    testkit::SaveScreenshot(MainFrame(), "tessarun_views");
}

TEST_F(ViewsTest, TheCommandShowsTheOpenWindowAgainInsteadOfASecondOne) {
    NewProject("harbour.tpq");
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    // The command is tried on both states of an existing window: minimised, where it has to
    // restore it, and already open, where it must neither minimise it nor add a second one.
    ShowWindow(reduced, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(reduced));
    Command(CM_REDUCEDCOORDINATES);
    EXPECT_FALSE(IsIconic(reduced));
    EXPECT_EQ(MDIChildren().size(), 2u);
    EXPECT_EQ(ReducedWindow(), reduced);
    Command(CM_REDUCEDCOORDINATES);
    EXPECT_EQ(MDIChildren().size(), 2u);
    EXPECT_FALSE(IsIconic(reduced));
}

TEST_F(ViewsTest, TheEditorCommandRestoresAMinimisedEditorAndRaisesAnOpenOne) {
    // The count of views made is compared with its value at the start of the test. One more at the
    // end means that New Project made the view and the command made none.
    int created = Editor().created;
    NewProject("harbour.tpq");
    HWND editor = EditorWindow();
    ASSERT_TRUE(editor);
    ShowWindow(editor, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(editor));
    Command(CM_FIELDBOOKEDITOR);
    EXPECT_FALSE(IsIconic(editor));
    EXPECT_EQ(EditorWindow(), editor);
    EXPECT_EQ(MDIChildren().size(), 2u);
    EXPECT_EQ(Editor().created, created + 1);

    // Open and under the reduced window: it is only raised.
    RECT before = PlaceInClient(editor);
    // Only the z order is changed: the flags keep place and size and ask for no activation. The
    // next check makes sure that the editor really is covered, as otherwise the raising below
    // would prove nothing.
    SetWindowPos(editor, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_NE(GetWindow(MDIClient(), GW_CHILD), editor);
    Command(CM_FIELDBOOKEDITOR);
    EXPECT_EQ(GetWindow(MDIClient(), GW_CHILD), editor);
    EXPECT_EQ(Edges(PlaceInClient(editor)), Edges(before));
    EXPECT_EQ(MDIChildren().size(), 2u);
    EXPECT_EQ(Editor().created, created + 1);
}

TEST_F(ViewsTest, TheCaptionNamesTheFieldBooksInUse) {
    NewProject("harbour.tpq");
    ASSERT_TRUE(ReducedWindow());
    // Usage and the selected flag of the single field book decide the caption together. With usage
    // 0 and no book selected the text ends after "Current " with a blank; with the book selected,
    // " - Field Book 1" follows. With usage 1 no name is shown.
    struct Case {
        int32_t usage;
        bool selected;
        const char* caption;
    };
    const Case cases[] = {
        {1, false, "Reduced Coordinates View: All Field Books"},
        {0, false, "Reduced Coordinates View: Current "},
        {2, false, "Reduced Coordinates View: "},
        {0, true, "Reduced Coordinates View: Current - Field Book 1"},
        {2, true, "Reduced Coordinates View: Field Book 1"},
    };
    VDB* db = App().GetDatabase();
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    VObject* books = db->GetContainer(project->GetFBListId(), 0);
    ASSERT_TRUE(books);
    // Only the id is kept, so the list can be released at once; each case fetches the book again
    // through the id.
    int32_t bookId = static_cast<VDBContainerBase*>(books)->FirstId();
    db->ReleaseContainer(books);
    for (const Case& item : cases) {
        VObject* book = db->GetObject(bookId, 0);
        ASSERT_TRUE(book);
        BOOL selected = item.selected ? TRUE : FALSE;
        // The flag is set in every case, both ways, because the book keeps it from one case to the
        // next.
        SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Selected, &selected);
        db->ReleaseObject(book);
        SetProjectUsage(item.usage);
        App().UpdateReducedCaptionForTest();
        EXPECT_EQ(testkit::WindowText(ReducedWindow()), item.caption) << item.usage << " " << item.selected;
    }
}

TEST_F(ViewsTest, AMinimisedViewComesBackMinimisedAndTheListHoldsOneInfo) {
    NewProject("harbour.tpq");
    // With the editor gone, the reduced window is the only view left to be saved, which is why the
    // list must hold exactly one info.
    CloseChild(EditorWindow());
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    // Taken before minimising; afterwards the window's rectangle is that of its icon.
    RECT normal = PlaceInClient(reduced);
    ShowWindow(reduced, SW_MINIMIZE);
    Command(CM_CLOSEPROJECT);
    EXPECT_TRUE(MDIChildren().empty());
    // The project must be closed by now, both because closing is what writes the list and because
    // the store is opened again here.
    std::vector<SavedView> saved = ReadViewList("harbour.dir");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].type, 1);
    EXPECT_TRUE(saved[0].visible);
    EXPECT_EQ(saved[0].state, 1);
    char text[64];
    snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", normal.left, normal.top, normal.right, normal.bottom);
    EXPECT_EQ(placements[0], text); // the normal place, not the icon's

    OpenProject("harbour.tpq");
    reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    EXPECT_TRUE(IsIconic(reduced));
    // Restoring shows whether the normal place was given to the window along with the minimised
    // state.
    ShowWindow(reduced, SW_RESTORE);
    EXPECT_EQ(Edges(PlaceInClient(reduced)), Edges(normal));
    EXPECT_FALSE(EditorWindow());
}

TEST_F(ViewsTest, AMaximisedViewComesBackMaximisedAtItsNormalSize) {
    ASSERT_TRUE(MakeProject("harbour.tpq"));
    // A placement written by hand makes the expected numbers independent of the client area:
    // "10,20,410,320" is a window 400 wide and 300 high with its corner at 10,20.
    WriteViewList("harbour.dir", {{1, true, "10,20,410,320", 0}});
    OpenProject("harbour.tpq");
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    EXPECT_EQ(Edges(PlaceInClient(reduced)), (std::vector<long>{10, 20, 410, 320}));
    ShowWindow(reduced, SW_MAXIMIZE);
    Command(CM_CLOSEPROJECT);
    // The views themselves are not needed; the call is made for the text it adds to placements.
    ReadViewList("harbour.dir");
    ASSERT_EQ(placements.size(), 1u);
    // The window was maximised when the project closed, yet the stored rectangle is the one it
    // returns to, not the one that filled the client area.
    EXPECT_EQ(placements[0], "10,20,410,320");

    OpenProject("harbour.tpq");
    reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    EXPECT_TRUE(IsZoomed(reduced));
    ShowWindow(reduced, SW_RESTORE);
    EXPECT_EQ(Edges(PlaceInClient(reduced)), (std::vector<long>{10, 20, 410, 320}));
}

TEST_F(ViewsTest, RestoringSkipsHiddenViewsAndStopsAtAnUnknownType) {
    ASSERT_TRUE(MakeProject("harbour.tpq"));
    struct Case {
        const char* label;
        std::vector<SavedView> list; // walked from the last member to the first
        bool reducedOpens;
    };
    // The walk runs backwards. In {7, 1} it meets the reduced window first and opens it, then
    // stops at type 7; in {1, 7} it stops at once and nothing opens. In the case with the unknown
    // state 9, two infos name the same view, and still at most one window may appear.
    const Case cases[] = {
        {"a hidden view", {{1, false, "10,20,410,320", 0}}, false},
        {"an unknown type after the view in the walk",
         {{7, true, "0,0,100,100", 0}, {1, true, "10,20,410,320", 0}},
         true},
        {"an unknown type before the view in the walk",
         {{1, true, "10,20,410,320", 0}, {7, true, "0,0,100,100", 0}},
         false},
        {"an unknown state", {{1, true, "10,20,410,320", 0}, {1, true, "10,20,410,320", 9}}, true},
        {"no views", {}, false},
    };
    for (const Case& item : cases) {
        // The list is written anew for each case, since closing the project at the end of the
        // previous one has stored its own views.
        WriteViewList("harbour.dir", item.list);
        OpenProject("harbour.tpq");
        EXPECT_EQ(ReducedWindow() != nullptr, item.reducedOpens) << item.label;
        EXPECT_LE(MDIChildren().size(), 1u) << item.label;
        Command(CM_CLOSEPROJECT);
    }
}

TEST_F(ViewsTest, ClosingWithNoViewOpenEmptiesTheViewList) {
    NewProject("harbour.tpq");
    ASSERT_TRUE(ReducedWindow());
    ASSERT_TRUE(EditorWindow());
    CloseChild(ReducedWindow());
    CloseChild(EditorWindow());
    EXPECT_FALSE(ReducedWindow());
    EXPECT_FALSE(EditorWindow());
    Command(CM_CLOSEPROJECT);
    EXPECT_TRUE(ReadViewList("harbour.dir").empty());
    // Opening goes by the stored list, unlike New Project, which shows both windows. An empty list
    // therefore leaves the client area empty.
    OpenProject("harbour.tpq");
    EXPECT_TRUE(MDIChildren().empty());
}

// Watches for the popup menu that a right click opens in this process, keeps its item texts
// and closes it.
class PopupWatcher {
public:
    // Watching needs a second thread: while a popup menu is open, the test's own thread is held in
    // the menu's message loop and the SendMessageA that brought the click does not return until
    // the menu is closed.
    PopupWatcher() : thread_([this] { Watch(); }) {}
    ~PopupWatcher() {
        // Does the work of Items for a test that leaves its block early. After Items the thread is
        // already joined, and a second join is skipped.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Stops watching; the texts of the menu that was open, empty when none opened.
    std::vector<std::string> Items() {
        stop_ = true;
        // The join comes before the texts are read, so the two threads never use items_ at the
        // same time and no lock is needed.
        if (thread_.joinable()) thread_.join();
        return items_;
    }

private:
    void Watch() {
        const UINT kGetMenuHandle = 0x01E1; // MN_GETHMENU
        HWND popup = nullptr;
        // "#32768" is the system's window class for menus, and FindWindowA searches the whole
        // desktop. The process check keeps a menu of another program from being read and closed.
        auto opened = [&] {
            popup = FindWindowA("#32768", nullptr);
            DWORD process = 0;
            if (popup) GetWindowThreadProcessId(popup, &process);
            return popup && process == GetCurrentProcessId() && IsWindowVisible(popup);
        };
        // The wait is cut into short pieces so that stop_ is looked at again between them; without
        // that, a click that opens no menu would leave Items waiting in its join.
        while (!stop_) {
            if (!testkit::WaitUntil(opened, 100)) continue;
            auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, kGetMenuHandle, 0, 0));
            for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
                // The buffer is cleared for each item, so one without a text adds an empty string
                // and not the text of the item before it.
                char text[128] = {};
                GetMenuStringA(menu, UINT(item), text, sizeof text, MF_BYPOSITION);
                items_.push_back(text);
            }
            // Both messages are meant to end the menu, one through the main window and one as an
            // Escape key to the popup. They are posted so that this thread does not wait for the
            // menu's thread to handle them.
            PostMessageA(MainFrame(), WM_CANCELMODE, 0, 0);
            PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
    }
    std::atomic<bool> stop_{false};
    std::vector<std::string> items_;
    // Declared last on purpose of order: members are initialised as they are declared, and Watch
    // uses stop_ and items_ as soon as the thread starts.
    std::thread thread_;
};

TEST_F(ViewsTest, ThePointCommandsIncludeAndExcludeTheSelectedPoint) {
    NewProject("harbour.tpq");
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    // The point commands go to the active child.
    SendMessageA(MDIClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(reduced), 0);
    HWND list = FindWindowExA(reduced, nullptr, TREEKIT_CLASS_NAME, nullptr);
    ASSERT_TRUE(list);
    // An empty list offers neither command, and a right click in it opens no menu.
    EXPECT_FALSE(MenuItemEnabled(CM_INCLUDEPOINTS));
    EXPECT_FALSE(MenuItemEnabled(CM_EXCLUDEPOINTS));
    {
        PopupWatcher watcher;
        SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 60));
        SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(40, 60));
        EXPECT_TRUE(watcher.Items().empty());
    }

    // A point reduced into the project's list, as the reduction puts it there.
    VDB* db = App().GetDatabase();
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    VObject* books = db->GetContainer(project->GetFBListId(), 0);
    ASSERT_TRUE(books);
    int32_t bookId = static_cast<VDBContainerBase*>(books)->FirstId();
    db->ReleaseContainer(books);
    VString* pointId = SvrCreateStringW("100", 0, -1);
    VString* empty = SvrCreateStringW("", 0, -1);
    VString* bookName = SvrCreateStringW("Field Book 1", 0, -1);
    VRedCoord::Ctor record = {{0},      pointId,  {5000.0, 3000.0, 12.0}, empty, bookId, 4, pointId,
                              bookName, {0, 0, 0}};
    VObject* point = db->CreateObject(ClassId::VRedCoord, &record);
    // The strings were needed for the constructor record only. The point itself stays held until
    // the end of the test, so its property can be read after each command.
    pointId->Release();
    empty->Release();
    bookName->Release();
    ASSERT_TRUE(point);
    int32_t id = kNullObjectId;
    SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VDBObject, dpObjectId, &id);
    // The project's list names a point by its object id and its text, so the id is read back from
    // the new object first.
    ReducedPointEntry entry = {uint32_t(id), "100"};
    ASSERT_TRUE(project->GetReducedPointList()->AddTail(&entry));
    // Adding to the list does not tell the window. This message does, and the row count below
    // shows that the window has read the list again.
    SvrCallHookChain(hmReducedChanged, nullptr);
    ASSERT_EQ(SendMessageA(list, TKM_ROWCOUNT, 0, 0), 1);

    // A right click on the row opens the window's context menu.
    RECT cell = {0, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(list, TKM_GETCELLRECT, 0, reinterpret_cast<LPARAM>(&cell)));
    {
        PopupWatcher watcher;
        // The click lands inside the row: 4 pixels from the cell's left edge and halfway down. For
        // a cell from 20 to 40 that is a height of 30.
        SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON,
                     MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
        EXPECT_EQ(watcher.Items(),
                  (std::vector<std::string>{"Field Book &Usage", "&Print...\tCtrl+P", "&Include in output",
                                            "&Exclude from output", "&Show Excluded Points", "&Export..."}));
    }
    // The button is released only now, because the press did not return until the watcher had
    // closed the menu.
    SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
    // Takes the selection off the rows, so that the next check does not depend on what the right
    // click selected.
    SendMessageA(list, TKM_SELECTROW, 0, -1);

    // Nothing selected: both tests answer 1, so neither command is offered.
    EXPECT_FALSE(MenuItemEnabled(CM_EXCLUDEPOINTS));
    SendMessageA(list, TKM_SETCARET, 0, 0);
    SendMessageA(list, TKM_SELECTROW, 1, 0);
    // The point starts out included, so only excluding it is offered. After each command the offer
    // is expected to change sides.
    EXPECT_TRUE(MenuItemEnabled(CM_EXCLUDEPOINTS));
    EXPECT_FALSE(MenuItemEnabled(CM_INCLUDEPOINTS));
    // Cleared so that the record holds the calls of this one command: the editor's pages are
    // marked busy and freed again around the change.
    Editor().calls.clear();
    Command(CM_EXCLUDEPOINTS);
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
    BOOL excluded = FALSE;
    SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::ExcludeOutput, &excluded);
    EXPECT_TRUE(excluded);
    EXPECT_FALSE(MenuItemEnabled(CM_EXCLUDEPOINTS));
    EXPECT_TRUE(MenuItemEnabled(CM_INCLUDEPOINTS));
    Command(CM_INCLUDEPOINTS);
    SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::ExcludeOutput, &excluded);
    EXPECT_FALSE(excluded);
    db->ReleaseObject(point);
}

// The popups are initialised first because a handler may rewrite an item's text, as happens with
// the undo item. A command that is not in the menu gives an empty text.
std::string MenuText(UINT command) {
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
    char text[128] = {};
    GetMenuStringA(GetMenu(MainFrame()), command, text, sizeof text, MF_BYCOMMAND);
    return text;
}

TEST_F(ViewsTest, TheEditCommandsGoToTheEditorViewAndAreEnabledFromItsAnswers) {
    NewProject("harbour.tpq");
    ASSERT_EQ(ActiveChild(), EditorWindow());
    // Each row ties a command to the one call it must cause in the editor view. A null answer
    // means that no reply of the view is needed, only a current page, as for inserting a record.
    struct Case {
        UINT command;
        const char* call;
        // The answers that enable the command; with all of them false it is disabled.
        bool EditorStandInState::*answer;
        bool needsPage; // also disabled without a current page
    };
    const Case cases[] = {
        {CM_EDITCUT, "Cut", &EditorStandInState::canCut, true},
        {CM_EDITCOPY, "CopyCell", &EditorStandInState::canCopy, true},
        {CM_EDITPASTE, "Paste", &EditorStandInState::canPaste, true},
        {CM_INSERTRECORD, "InsertRecord(main)", nullptr, true},
        {CM_DELETERECORD, "DeleteRecord", &EditorStandInState::canDelete, false},
        {CM_SEARCH, "Search(main)", &EditorStandInState::hasRecords, false},
        {CM_REPLACE, "Replace(main)", &EditorStandInState::hasRecords, false},
        {CM_EXPANDLEVEL, "ExpandLevel", &EditorStandInState::hasRecords, false},
        {CM_EXPANDBRANCH, "ExpandBranch", &EditorStandInState::hasRecords, false},
        {CM_EXPANDALL, "ExpandAll", &EditorStandInState::hasRecords, false},
        {CM_COLLAPSEBRANCH, "CollapseBranch", &EditorStandInState::hasRecords, false},
        {CM_COLLAPSEALL, "CollapseAll", &EditorStandInState::hasRecords, false},
    };
    // For CM_EDITCUT the steps are: disabled while canCut is false, enabled once it is true,
    // disabled again with page -1, and with page 0 restored the command leaves just "Cut" in the
    // record. CM_DELETERECORD differs in the third step, where it stays enabled.
    for (const Case& item : cases) {
        // Clears the answers and calls of the case before; an answer left at true would spoil the
        // check that the command starts out disabled.
        ResetStandIns();
        Editor().currentPage = 0;
        if (item.answer) {
            EXPECT_FALSE(MenuItemEnabled(item.command)) << item.call;
            // The member pointer picks the answer to change; the expression is read as
            // Editor().*(item.answer).
            Editor().*item.answer = true;
        }
        EXPECT_TRUE(MenuItemEnabled(item.command)) << item.call;
        Editor().currentPage = -1;
        EXPECT_EQ(MenuItemEnabled(item.command), !item.needsPage) << item.call;
        Editor().currentPage = 0;
        Command(item.command);
        EXPECT_EQ(Editor().calls, (std::vector<std::string>{item.call})) << item.call;
    }
}

TEST_F(ViewsTest, TheUndoItemNamesTheActionThatUndoTakesBack) {
    NewProject("harbour.tpq");
    // With nothing to undo the label still ends in a blank, because the action's name is put after
    // "&Undo " and is empty here.
    EXPECT_EQ(MenuText(CM_EDITUNDO), "&Undo ");
    EXPECT_FALSE(MenuItemEnabled(CM_EDITUNDO));
    Editor().undoText = "Edit cell";
    EXPECT_EQ(MenuText(CM_EDITUNDO), "&Undo Edit cell");
    EXPECT_TRUE(MenuItemEnabled(CM_EDITUNDO));
    Command(CM_EDITUNDO);
    EXPECT_EQ(Editor().calls.back(), "Undo");
    // With no editor the command is neither answered nor offered.
    CloseChild(EditorWindow());
    EXPECT_FALSE(MenuItemEnabled(CM_EDITUNDO));
}

TEST_F(ViewsTest, ARightClickOverRecordsShowsTheEditorsContextMenu) {
    NewProject("harbour.tpq");
    // The clicks go to the view's own window inside the MDI child, not to the child.
    HWND view = Editor().window;
    ASSERT_TRUE(view);
    {
        PopupWatcher watcher;
        SendMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
        EXPECT_TRUE(watcher.Items().empty());
    }
    // Tells two cases apart that look the same to the watcher: the view was not asked for its menu
    // at all, as opposed to a menu that failed to open.
    EXPECT_EQ(std::count(Editor().calls.begin(), Editor().calls.end(), "ShowContextMenu"), 0);
    // Records in the view are the only thing that changes between the two clicks, so the menu
    // depends on them.
    Editor().hasRecords = true;
    {
        PopupWatcher watcher;
        SendMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
        EXPECT_EQ(watcher.Items(),
                  (std::vector<std::string>{"&Reduce\tCtrl+G", "&Undo ", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                            "&Paste\tCtrl+V", "Field Book &Settings...",
                                            "&Insert Record...\tCtrl+I", "&Delete Record...\tCtrl+D",
                                            "&Print...\tCtrl+P", "E&xpand", "C&ollapse"}));
    }
    EXPECT_EQ(Editor().calls.back(), "ShowContextMenu");
}

TEST_F(ViewsTest, AnEditorThatCannotBeMadeLeavesNoWindow) {
    // Set before the project is made, because New Project already creates the editor.
    Editor().refuseCreation = true;
    NewProject("harbour.tpq");
    EXPECT_FALSE(EditorWindow());
    EXPECT_TRUE(ReducedWindow());
    Command(CM_FIELDBOOKEDITOR);
    EXPECT_FALSE(EditorWindow());
    // Only the reduced window remains: the MDI child that was to hold the view must not stay
    // behind empty.
    EXPECT_EQ(MDIChildren().size(), 1u);
    EXPECT_FALSE(MenuItemEnabled(CM_NEWFIELDBOOK));
    // A refused creation must leave nothing that blocks a later one, so the same command has to
    // succeed now.
    Editor().refuseCreation = false;
    Command(CM_FIELDBOOKEDITOR);
    EXPECT_TRUE(EditorWindow());
    EXPECT_TRUE(MenuItemEnabled(CM_NEWFIELDBOOK));
}

TEST_F(ViewsTest, AClosedEditorMarksItsPagesBusyThenDeletesItsView) {
    NewProject("harbour.tpq");
    int destroyed = Editor().destroyed;
    Editor().calls.clear();
    CloseChild(EditorWindow());
    EXPECT_FALSE(EditorWindow());
    EXPECT_EQ(Editor().destroyed, destroyed + 1);
    EXPECT_EQ(Editor().view, nullptr);
    // No EndUpdate follows, since the pages go away together with the view.
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"BeginUpdate", "Destroy"}));
    // Its hook has gone with it: a hook message reaches nothing of the window.
    SvrCallHookChain(hmReduceRequest, nullptr);
    EXPECT_EQ(Editor().calls.size(), 2u);
}

// The MDI client hands a maximised child's state to the child it activates, so a maximised
// view is always the active one.
TEST_F(ViewsTest, BothViewsComeBackInTheirStates) {
    NewProject("harbour.tpq");
    HWND editor = EditorWindow();
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(editor && reduced);
    // The reduced window is minimised first and the editor maximised last, which leaves the editor
    // as the active child; the three checks below confirm this starting point.
    ShowWindow(reduced, SW_MINIMIZE);
    ShowWindow(editor, SW_MAXIMIZE);
    ASSERT_TRUE(IsIconic(reduced));
    ASSERT_TRUE(IsZoomed(editor));
    ASSERT_EQ(ActiveChild(), editor);
    Command(CM_CLOSEPROJECT);
    std::vector<SavedView> saved = ReadViewList("harbour.dir");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].type, 0); // the active one first
    EXPECT_EQ(saved[0].state, 2);
    EXPECT_EQ(saved[1].type, 1);
    EXPECT_EQ(saved[1].state, 1);
    EXPECT_TRUE(saved[0].visible && saved[1].visible);
    EXPECT_EQ(Editor().calls.back(), "Destroy");
    // The layout has to be saved while the view still exists, so "Destroy" is the last call and
    // the saving stands somewhere before it.
    EXPECT_NE(std::find(Editor().calls.begin(), Editor().calls.end(), "SaveLayout(FieldBook)"),
              Editor().calls.end());

    OpenProject("harbour.tpq");
    editor = EditorWindow();
    reduced = ReducedWindow();
    ASSERT_TRUE(editor && reduced);
    EXPECT_TRUE(IsZoomed(editor));
    EXPECT_TRUE(IsIconic(reduced));
    // The list is saved from the top window down and walked from its end when it is opened. The
    // editor, stored first, is therefore opened last and becomes the active child again.
    EXPECT_EQ(ActiveChild(), editor);
    EXPECT_EQ(MDIChildren().size(), 2u);
}

TEST_F(ViewsTest, TheViewActiveAtClosingComesBackOnTop) {
    NewProject("harbour.tpq");
    HWND reduced = ReducedWindow();
    ASSERT_TRUE(reduced);
    // New Project leaves the editor active, so the order is turned round here to show that it is
    // the saved order that counts and not the type of the view.
    SendMessageA(MDIClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(reduced), 0);
    ASSERT_EQ(ActiveChild(), reduced);
    Command(CM_CLOSEPROJECT);
    std::vector<SavedView> saved = ReadViewList("harbour.dir");
    ASSERT_EQ(saved.size(), 2u);
    // The reduced window, active at closing, is stored before the editor. On opening, the editor
    // is made first and the reduced window after it, on top.
    EXPECT_EQ(saved[0].type, 1);
    EXPECT_EQ(saved[1].type, 0);

    OpenProject("harbour.tpq");
    reduced = ReducedWindow();
    ASSERT_TRUE(reduced && EditorWindow());
    EXPECT_EQ(ActiveChild(), reduced);
    EXPECT_EQ(GetWindow(MDIClient(), GW_CHILD), reduced);
    // Coming back on top must not alter the states: both views were normal at closing and have to
    // be normal again.
    EXPECT_FALSE(IsIconic(reduced) || IsZoomed(reduced) || IsIconic(EditorWindow()));
}

} // namespace
} // namespace apptest
