// The field book usage dialog over a real project folder: its rows and ticks from the
// project's field book list, OK writing every tick back through the object server, Cancel
// writing nothing, stale members and empty lists, and the store's users given back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bookusage/bookusage.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "folderview.h"
#include "objserver/classids.h"
#include "objtestkit.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "storedobjects.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

namespace {

using objtest::Owned;

// The id of the dialog's check list, IDC_USAGELIST in resource.h.
constexpr int kListId = 102;

// The caller owns the string and must release it.
VString* NewText(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

VRtti* Rtti(VObject* object) {
    return static_cast<VRtti*>(object);
}

using objtest::IdOf;

// A project folder with a store, a project and its lists.
class UsageDialogTest : public testing::Test {
protected:
    // Builds from the bottom up: folder, store, the lists' ids, then the project whose record
    // names them. An ASSERT that fails leaves the later members null, which TearDown allows for.
    void SetUp() override {
        storeFolder = folder.File("Job.dir");
        ASSERT_TRUE(CreateDirectoryA(storeFolder.c_str(), nullptr));
        db.reset(static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr)));
        ASSERT_TRUE(db && db->Create(storeFolder.c_str()));
        profile = NewText(folder.File("Tessarun.INI").c_str());
        VString* name = NewText("Job.TPQ");
        // Kept apart from the record, because AddMember and the user count test reach the list by
        // its id.
        fbList = NewListId(ClassId::VFBList);
        VProject::Ctor record = {
            {0},      name,   1, fbList, NewListId(ClassId::VPointList), NewListId(ClassId::VViewList),
            db.get(), profile};
        project = static_cast<VProject*>(db->CreateContainer(ClassId::VProject, &record));
        // The name served only to create the project, whereas profile stays until TearDown, since
        // AddBook puts it in the record of each book.
        name->Release();
        ASSERT_TRUE(project);
        // Lets a test fetch the project again after closing the store, when the pointer is no
        // longer usable.
        projectId = IdOf(project);
    }
    // The project goes back before the store closes. It is null here when a test failed between
    // closing and opening the store.
    void TearDown() override {
        if (project) db->ReleaseContainer(project);
        project = nullptr;
        if (db) {
            EXPECT_TRUE(db->Close());
        }
        if (profile) profile->Release();
    }

    int32_t NewListId(uint32_t classId) { return objtest::NewListId(db.get(), classId); }
    // A field book in the project's list; a null name leaves "Name" unset.
    int32_t AddBook(const char* name, bool selected) {
        VFieldBook::Ctor record = {{0},
                                   1,
                                   NewListId(ClassId::VRawDataList),
                                   NewListId(ClassId::VPointList),
                                   NewListId(ClassId::VMru),
                                   NewListId(ClassId::VMru),
                                   db.get(),
                                   profile};
        VObject* book = db->CreateObject(ClassId::VFieldBook, &record);
        EXPECT_TRUE(book);
        if (name) {
            VString* text = NewText(name);
            EXPECT_TRUE(SvrSetPropValue(Rtti(book), ClassId::VFieldBook, FieldBookProp::Name, &text));
            text->Release();
        }
        // The property is passed by address as a BOOL, which is wider than a C++ bool, so the
        // parameter's own address would not do.
        BOOL flag = selected ? TRUE : FALSE;
        EXPECT_TRUE(SvrSetPropValue(Rtti(book), ClassId::VFieldBook, FieldBookProp::Selected, &flag));
        int32_t id = IdOf(book);
        // Gives back the user that CreateObject handed out. From here on the book is known by its
        // id alone, which is what the list stores.
        db->ReleaseObject(book);
        AddMember(id);
        return id;
    }
    void AddMember(int32_t id) {
        VObject* list = db->GetContainer(fbList, 0);
        ASSERT_TRUE(list);
        EXPECT_TRUE(static_cast<VDBContainerBase*>(list)->Put(id, nullptr));
        db->ReleaseObject(list);
    }
    void AddThreeBooks() {
        // A braced list is evaluated from left to right, so the books join the project's list in
        // this order, and books matches the dialog's rows index by index. The starting ticks are
        // 1, 0, 1.
        books = {AddBook("North Road", true), AddBook(nullptr, false), AddBook("Quarry", true)};
    }
    bool Selected(int32_t id) {
        VObject* book = db->GetObject(id, 0);
        // EXPECT does not leave the function, hence the tests for null below; a book that cannot
        // be fetched counts as not selected.
        EXPECT_TRUE(book);
        BOOL selected = FALSE;
        if (book) SvrGetPropValue(Rtti(book), ClassId::VFieldBook, FieldBookProp::Selected, &selected);
        if (book) db->ReleaseObject(book);
        return selected != FALSE;
    }
    std::vector<bool> SelectedOfBooks() {
        std::vector<bool> states;
        for (int32_t id : books)
            states.push_back(Selected(id));
        return states;
    }
    // Closes the store and opens the folder again.
    void Reopen() {
        // The project must go back before Close, and is then fetched anew by its id. What a test
        // reads afterwards comes from the folder, not from objects the dialog worked on.
        db->ReleaseContainer(project);
        project = nullptr;
        ASSERT_TRUE(db->Close());
        ASSERT_TRUE(db->Open(storeFolder.c_str()));
        project = static_cast<VProject*>(db->GetContainer(projectId, 0));
    }

    // Runs the dialog with the steps, each at one idle of its loop; answers Execute's result.
    int Run(std::vector<std::function<void(HWND)>> steps) {
        // Stands before the dialog object and so outlives it: the record borrows its window
        // handle.
        testkit::DialogScriptOwner owner("Usage owner", 10, 10, 500, 400);
        owner.steps = std::move(steps);
        // A script that never closes the dialog itself still ends, with Cancel, so Run then
        // answers 2.
        owner.cancelWhenDone = true;
        VFBUsageDlg::Ctor record = {0, owner.GetHandle(), project, db.get()};
        // Made by class id through the object server, so the library's registration and factory
        // take part in each run.
        Owned<VFBUsageDlg> dialog(static_cast<VFBUsageDlg*>(SvrCreateObject(ClassId::VFBUsageDlg, &record)));
        // Differs from both results Execute can give, IDOK (1) and IDCANCEL (2).
        if (!dialog) return -1;
        return dialog->Execute();
    }
    static std::vector<std::string> Rows(HWND dialog) {
        HWND tree = GetDlgItem(dialog, kListId);
        std::vector<std::string> rows;
        int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            rows.push_back(butest::RowText(tree, row));
        return rows;
    }
    static std::vector<int> Shown(HWND dialog) {
        HWND tree = GetDlgItem(dialog, kListId);
        std::vector<int> states;
        int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            states.push_back(butest::ShownState(tree, row));
        return states;
    }
    // Toggles a row as the keyboard would: the space bar acts on the focused row, so the caret is
    // placed first. The change is done when this returns.
    static void PressSpaceOn(HWND dialog, int row) {
        HWND tree = GetDlgItem(dialog, kListId);
        SendMessageA(tree, TKM_SETCARET, WPARAM(row), 0);
        SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    }

    // Declared first and so destroyed last, after the store that works inside it.
    testkit::TempFolder folder{"fbusage"};
    std::string storeFolder;
    Owned<VDB> db;
    VString* profile = nullptr;
    VProject* project = nullptr;
    int32_t projectId = 0;
    int32_t fbList = 0;
    // The ids from AddThreeBooks, in row order.
    std::vector<int32_t> books;
};

// The property writes of "Selected" on field books, as the hook hears them.
struct SelectedWrites {
    objtest::RecordingHook hook{hmPropSet};
    std::vector<int32_t> books;
    SelectedWrites() {
        // The action holds this object's address, so the object must stay where it was made while
        // the hook lives.
        hook.action = [this](uint32_t, void* data) {
            auto* set = static_cast<PropSetMessage*>(data);
            // Leaves out writes of other properties and classes, so that books lists just the
            // dialog's ticks, in the order written.
            if (set->ClassId == ClassId::VFieldBook && set->Index == FieldBookProp::Selected)
                books.push_back(IdOf(set->Object));
        };
    }
};

TEST_F(UsageDialogTest, RowsStandInListOrderWithTheirNamesAndTicks) {
    AddThreeBooks();
    std::vector<std::string> rows;
    std::vector<int> shown;
    std::string caption, group;
    // The step copies what it needs into the test's variables, because the window is gone when Run
    // returns.
    int result = Run({[&](HWND dialog) {
        rows = Rows(dialog);
        shown = Shown(dialog);
        char text[128] = "";
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        // 101 is the group box, IDC_USAGEGROUP.
        GetDlgItemTextA(dialog, 101, text, sizeof text);
        group = text;
        // Paints at once, child windows too, so that the screenshot does not catch a half-drawn
        // dialog.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::SaveScreenshot(dialog, "bookusage_dialog");
    }});
    EXPECT_EQ(result, 2) << "closed with Cancel";
    EXPECT_EQ(caption, "Field Book Combination");
    EXPECT_EQ(group, "Field Books Used in View");
    // The book without a name has its row all the same, with empty text.
    EXPECT_EQ(rows, (std::vector<std::string>{"North Road", "", "Quarry"}));
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
}

TEST_F(UsageDialogTest, OkWritesEveryRowBackThroughTheObjectServer) {
    AddThreeBooks();
    // Set up after the books are made, so that AddBook's own writes of the property are not
    // counted.
    SelectedWrites writes;
    std::vector<int> shown;
    // From 1, 0, 1 the two keys give 0, 0, 0. The click on row 1 is only posted and takes effect
    // after this step returns, which is why the rest waits for a second step.
    int result = Run({[&](HWND dialog) {
                          PressSpaceOn(dialog, 0);
                          PressSpaceOn(dialog, 2);
                          butest::ClickPicture(GetDlgItem(dialog, kListId), 1); // notification 30: ticks it
                      },
                      [&](HWND dialog) {
                          PressSpaceOn(dialog, 1); // and off again
                          shown = Shown(dialog);
                          testkit::PostCommand(dialog, IDOK);
                      }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0}));
    // Row 1 ends as it began, unticked, and is written too: OK does not look for changes.
    EXPECT_EQ(writes.books, books) << "one write for each book, the unnamed one too, in row order";
    Reopen();
    EXPECT_EQ(SelectedOfBooks(), (std::vector<bool>{false, false, false}));
}

TEST_F(UsageDialogTest, OkAfterTickingStoresTheTicks) {
    AddThreeBooks();
    // From 1, 0, 1 the keys tick row 1 and untick row 2, which leaves 1, 1, 0. Row 0 is not
    // touched and must keep its tick.
    int result = Run({[&](HWND dialog) {
        PressSpaceOn(dialog, 1);
        PressSpaceOn(dialog, 2);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(result, 1);
    Reopen();
    EXPECT_EQ(SelectedOfBooks(), (std::vector<bool>{true, true, false}));
}

TEST_F(UsageDialogTest, CancelAfterChangingTicksWritesNothing) {
    AddThreeBooks();
    SelectedWrites writes;
    std::vector<int> shown;
    int result = Run({[&](HWND dialog) {
        PressSpaceOn(dialog, 0);
        PressSpaceOn(dialog, 1);
        shown = Shown(dialog);
        testkit::PostCommand(dialog, IDCANCEL);
    }});
    EXPECT_EQ(result, 2);
    // The list did change, from 1, 0, 1 to 0, 1, 1, so the missing writes below are due to Cancel.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(writes.books.empty());
    Reopen();
    // The ticks given to AddBook, as if the dialog had never run.
    EXPECT_EQ(SelectedOfBooks(), (std::vector<bool>{true, false, true}));
}

TEST_F(UsageDialogTest, EmptyListShowsNoRowsAndOkWritesNothing) {
    SelectedWrites writes;
    // The filler makes the test fail if the step never runs, since rows would then not be empty.
    std::vector<std::string> rows{"not read"};
    int result = Run({[&](HWND dialog) {
        rows = Rows(dialog);
        // With no row to focus, the space bar must do nothing.
        PressSpaceOn(dialog, 0);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(writes.books.empty());
}

TEST_F(UsageDialogTest, AMemberTheStoreCannotGiveHasNoRowAndIsNotWritten) {
    AddThreeBooks();
    // Joins the project's list as a fourth member but not books, which therefore stays the
    // expected result.
    int32_t damaged = AddBook("Damaged", true);
    // Its row names a class no library registers: the list still holds it, but the store
    // cannot make it.
    db->ReleaseContainer(project);
    // Cleared at once, so that TearDown does not give the project back twice if an ASSERT below
    // fails.
    project = nullptr;
    ASSERT_TRUE(db->Close());
    {
        // Works on the closed store's folder. The braces end its life before the store opens the
        // folder again.
        dbtest::FolderView engine(storeFolder);
        ASSERT_EQ(engine.OpenResult(), DBI_OK);
        ASSERT_EQ(engine.SetClass(damaged, 0x7E57), DBI_OK);
    }
    ASSERT_TRUE(db->Open(storeFolder.c_str()));
    project = static_cast<VProject*>(db->GetContainer(projectId, 0));
    ASSERT_TRUE(project);
    // Checks the premise: without it the test would pass even if the member could still be
    // fetched.
    ASSERT_FALSE(db->GetObject(damaged, 0));
    SelectedWrites writes;
    std::vector<std::string> rows;
    int result = Run({[&](HWND dialog) {
        rows = Rows(dialog);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"North Road", "", "Quarry"}));
    EXPECT_EQ(writes.books, books);
}

TEST_F(UsageDialogTest, TheStoreGetsBackEveryUserItGaveTheDialog) {
    AddThreeBooks();
    // Both ways out are tried, because OK goes through CanClose and its writes while Cancel must
    // give the books back without them.
    for (int press : {IDOK, IDCANCEL}) {
        Run({[&](HWND dialog) { testkit::PostCommand(dialog, press); }});
        // One user of each book now, ours: given back once, then none is left.
        for (int32_t id : books) {
            // GetObject adds one user. The first release takes it away, and the second can only
            // succeed if the dialog left one behind.
            ASSERT_TRUE(db->GetObject(id, 0));
            EXPECT_TRUE(db->ReleaseObjectId(id)) << id;
            EXPECT_FALSE(db->ReleaseObjectId(id)) << id << ": the dialog kept a user";
        }
        // The same count for the list container, which LoadBooks fetches and must give back once
        // the rows are made.
        VObject* list = db->GetContainer(fbList, 0);
        ASSERT_TRUE(list);
        EXPECT_TRUE(db->ReleaseObjectId(fbList));
        EXPECT_FALSE(db->ReleaseObjectId(fbList)) << "the dialog kept a user of the list";
    }
}

TEST_F(UsageDialogTest, WithoutAProjectOrStoreTheDialogDoesNotOpen) {
    // The store alone is not enough: with a null project Execute answers 2 without opening a
    // window.
    VFBUsageDlg::Ctor record = {0, nullptr, nullptr, db.get()};
    Owned<VFBUsageDlg> dialog(static_cast<VFBUsageDlg*>(SvrCreateObject(ClassId::VFBUsageDlg, &record)));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Execute(), 2);
    // A copy takes the three values of another dialog object.
    testkit::DialogScriptOwner owner("Usage owner", 10, 10, 300, 200);
    // There are no steps, so the script cancels the dialog once it is idle.
    owner.cancelWhenDone = true;
    VFBUsageDlg::Ctor full = {0, owner.GetHandle(), project, db.get()};
    Owned<VFBUsageDlg> other(static_cast<VFBUsageDlg*>(SvrCreateObject(ClassId::VFBUsageDlg, &full)));
    ASSERT_TRUE(other);
    EXPECT_TRUE(dialog->Copy(other.get()));
    EXPECT_EQ(dialog->Execute(), 2) << "opened, then cancelled by the script";
    // Both calls of Execute answer 2; only the idle count tells that the second one really opened
    // the dialog with the copied values.
    EXPECT_GT(owner.idleCalls, 0);
}

} // namespace
