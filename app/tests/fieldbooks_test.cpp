// The Field Book menu's commands on the stand-in editor: the name dialogs and their rules,
// new field books in the store and the editor, rename, remove (the book and everything it
// owned deleted), the settings dialog's record and the project's "Locked".
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "booksettings/booksettings.h"
#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "fieldbookdialogs.h"
#include "fieldbookids.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace apptest {
namespace {

// Menu commands run on the test's own thread while a second thread works the modal dialog they
// open. The outcome is then read back from the project database, from the state and calls the
// editor recorded, and from the message boxes that came up. The fixture starts with a new project
// that has one book, Field Book 1, on one editor page, and pages and books are matched by their
// position. Objects and containers taken from the database are given back after use, also inside
// the helpers.
const DWORD kWait = 20000;

TEST(FieldBookNames, TheProposalFollowsTheLargestNumberAfterTheStem) {
    struct Case {
        std::vector<std::string> names;
        const char* proposal;
    };
    // Numbers are compared as numbers: 10 and 2 give 11, where a comparison as text would take 2
    // for the larger and propose 3.
    const Case cases[] = {
        {{"Field Book 1", "Field Book 3"}, "Field Book 4"},
        {{"Field Book 10", "Field Book 2"}, "Field Book 11"},
        {{"North", "Road 7"}, "Field Book 1"},
        {{}, "Field Book 1"},
        {{"Field Book 1", "field book 7"}, "Field Book 2"}, // the stem is compared with case
        {{"Field Book", "Field Book x"}, "Field Book 1"},   // no digits count as 0
        {{"Field Book  5"}, "Field Book 6"},                // leading blanks skipped
    };
    for (const Case& item : cases)
        EXPECT_EQ(ProposeFieldBookName("Field Book", item.names), item.proposal) << item.proposal;
}

// Returns an empty string for a control that does not exist, as the buffer starts zeroed. Text
// beyond 299 characters is cut.
std::string Text(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::vector<std::string> ListLines(HWND dialog) {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(dialog, IDC_EXISTINGBOOKS);
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        // LB_GETTEXT is given no buffer size, so a line has to fit in 299 characters and the
        // closing null.
        char text[300] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

void ChooseLine(HWND dialog, int line) {
    HWND list = GetDlgItem(dialog, IDC_EXISTINGBOOKS);
    SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    // LB_SETCURSEL does not notify the parent, so the selection message a click would cause is
    // sent by hand. As it is sent and not posted, the dialog has dealt with it when the function
    // returns.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXISTINGBOOKS, LBN_SELCHANGE), LPARAM(list));
}

// The control with the focus in the dialog's thread.
HWND FocusOf(HWND dialog) {
    // GetFocus() answers just for the calling thread, and the scripts run on another thread than
    // the dialog. GetGUIThreadInfo() can ask about that thread, but needs the structure's size
    // filled in first.
    GUITHREADINFO info = {sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

// Presses OK while a warning box with the fragment is expected: the box is answered and the
// dialog must still be there afterwards.
bool OkIsRefusedWith(HWND dialog, const char* fragment) {
    // Set up before OK is pressed, so that it is already looking when the box appears.
    testkit::BoxAnswerer answerer(fragment, IDOK);
    testkit::PostCommand(dialog, IDOK);
    bool found = answerer.Found();
    // The sent message returns once the dialog's thread has taken it, which gives that thread time
    // to get past the OK before the window is looked at.
    SendMessageA(dialog, WM_NULL, 0, 0);
    // Visibility is tested as well as existence, because a dialog that is ending is hidden before
    // it is destroyed.
    return found && IsWindow(dialog) && IsWindowVisible(dialog);
}

// Gives each test a fresh project and helpers that read its books as plain copies. The db and
// project pointers are fetched once in SetUp(), so a test that opened another project would have
// to fetch them again.
class FieldBookTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // Cleared before the project is made, because the page of its first book has to be
        // recorded in the fresh state.
        ResetStandIns();
        // The answer to the file prompt must be waiting before the command asks for it.
        prompts.Choose(Path("harbour.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        db = App().GetDatabase();
        // Neither cast is checked at run time, so the object has to be a VProject.
        project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    }
    // Runs the command; its dialog of that caption is worked by the script on a thread of its
    // own (the dialog is cancelled when the script leaves it open).
    void WithDialog(UINT command, const char* caption, const std::function<void(HWND)>& script) {
        // The thread has to start first: Command() does not come back while the modal dialog is
        // open, so nothing after it could work the dialog.
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow(caption, kWait);
            ASSERT_TRUE(dialog) << caption;
            // The window can be found while it is still being set up. This message is answered
            // when its thread takes messages, so the script meets a dialog that is ready.
            SendMessageA(dialog, WM_NULL, 0, 0);
            script(dialog);
            // A dialog left open would keep Command() from returning, and the join below would
            // never be reached.
            if (IsWindow(dialog) && IsWindowVisible(dialog)) testkit::PostCommand(dialog, IDCANCEL);
        });
        Command(command);
        // After the join the script has ended, so the caller may read variables the script wrote
        // and let the ones it captured go.
        driver.join();
    }
    // A new field book through the dialog, with the name it proposes or the one given.
    void NewBook(const char* name = nullptr) {
        WithDialog(CM_NEWFIELDBOOK, "New Field Book", [&](HWND dialog) {
            // Without a name the proposal in the field is accepted as it stands.
            if (name) SetDlgItemTextA(dialog, IDC_NEWFBNAME, name);
            testkit::PressAndWaitGone(dialog, IDOK);
        });
    }
    // Holds copies, so an entry stays valid after its book has been released or deleted.
    struct Book {
        int32_t id;
        std::string name;
        uint32_t recordNumber;
        bool selected;
    };
    // Reads the books in the order of the project's list. A missing list gives an empty vector,
    // and a book that cannot be fetched still gets an entry, with an empty name, so that positions
    // and counts stay true.
    std::vector<Book> Books() {
        std::vector<Book> books;
        VObject* list = db->GetContainer(project->GetFBListId(), 0);
        if (!list) return books;
        auto* members = static_cast<VDBContainerBase*>(list);
        // The container itself keeps the place of the walk between FirstId() and NextId(), so two
        // walks over it must not be mixed.
        for (int32_t id = members->FirstId(); id != kNullObjectId; id = members->NextId()) {
            auto* book = static_cast<VRtti*>(db->GetObject(id, 0));
            Book entry = {id, "", 0, false};
            VString* name = nullptr;
            if (book && SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::Name, &name) && name) {
                entry.name = name->GetText();
                // The property hands out the string with a reference of its own, which is given
                // back once the text is copied.
                name->Release();
            }
            // The property is a four-byte BOOL written through a pointer, so it must not be read
            // straight into the one-byte bool of the entry.
            BOOL selected = FALSE;
            if (book) {
                SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::RecordNumber, &entry.recordNumber);
                SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::Selected, &selected);
                db->ReleaseObject(book);
            }
            entry.selected = selected != 0;
            books.push_back(entry);
        }
        db->ReleaseContainer(list);
        return books;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Book& book : Books())
            names.push_back(book.name);
        return names;
    }
    bool Locked() {
        BOOL locked = FALSE;
        SvrGetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::Locked, &locked);
        return locked != 0;
    }
    // The tests use 0 for the current page's book, 1 for all books and 2 for a chosen combination.
    void SetUsage(int32_t usage) {
        SvrSetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
    }
    int32_t Usage() {
        // Starts at a value that is not a usage, so a failed read cannot pass for 0, the current
        // book.
        int32_t usage = -1;
        SvrGetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
        return usage;
    }

    VDB* db = nullptr;
    VProject* project = nullptr;
};

TEST_F(FieldBookTest, TheNewDialogProposesANameAndRefusesEmptyAndDuplicateNames) {
    NewBook("Field Book 3");
    NewBook("field book 7");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Field Book 1", "Field Book 3", "field book 7"}));
    WithDialog(CM_NEWFIELDBOOK, "New Field Book", [&](HWND dialog) {
        // The proposal counts 3 as the largest number, since the book with the small letters does
        // not match the stem.
        EXPECT_EQ(Text(dialog, IDC_NEWFBNAME), "Field Book 4");
        EXPECT_EQ(ListLines(dialog),
                  (std::vector<std::string>{"Field Book 1", "Field Book 3", "field book 7"}));
        ChooseLine(dialog, 1);
        EXPECT_EQ(Text(dialog, IDC_NEWFBNAME), "Field Book 3");
        EXPECT_TRUE(OkIsRefusedWith(dialog, "Cannot duplicate field book names"));
        // Here case does not count: the name collides with "field book 7", although the proposal
        // passed that one over.
        SetDlgItemTextA(dialog, IDC_NEWFBNAME, "Field Book 7");
        EXPECT_TRUE(OkIsRefusedWith(dialog, "Cannot duplicate field book names"));
        SetDlgItemTextA(dialog, IDC_NEWFBNAME, "    ");
        EXPECT_TRUE(OkIsRefusedWith(dialog, "Field Book name must be provided"));
        // Trailing blanks are cut and leading ones kept, so the stored name becomes two blanks and
        // X.
        SetDlgItemTextA(dialog, IDC_NEWFBNAME, "  X  ");
        testkit::SaveScreenshot(nullptr, "tessarun_new_fieldbook");
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    std::vector<Book> books = Books();
    ASSERT_EQ(books.size(), 4u);
    EXPECT_EQ(books[3].name, "  X");
    EXPECT_EQ(books[3].recordNumber, 4u);
    EXPECT_EQ(EditorStandIn()->pages,
              (std::vector<std::string>{"Field Book 1", "Field Book 3", "field book 7", "  X"}));
    EXPECT_EQ(EditorStandIn()->calls.back(), "ReloadCurrentPage(1)");
}

TEST_F(FieldBookTest, CancellingTheNewDialogAddsNothing) {
    WithDialog(CM_NEWFIELDBOOK, "New Field Book",
               [](HWND dialog) { testkit::PostCommand(dialog, IDCANCEL); });
    EXPECT_EQ(Names(), (std::vector<std::string>{"Field Book 1"}));
    EXPECT_EQ(EditorStandIn()->pages.size(), 1u);
    EXPECT_FALSE(Locked());
}

TEST_F(FieldBookTest, ASecondPageLocksTheProjectAndRemoveIsOfferedOnlyThen) {
    // With one book Remove is greyed and the project unlocked; the second book turns both round.
    EXPECT_FALSE(MenuItemEnabled(CM_REMOVEFIELDBOOK));
    EXPECT_TRUE(MenuItemEnabled(CM_NEWFIELDBOOK));
    EXPECT_FALSE(Locked());
    NewBook();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Field Book 1", "Field Book 2"}));
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(MenuItemEnabled(CM_REMOVEFIELDBOOK));
}

TEST_F(FieldBookTest, ANewBookIsInUseAtOnceUnderAllBooksAndOpensTheUsageDialogUnderACombination) {
    App().UseAllFieldBooksForTest();
    NewBook();
    std::vector<Book> books = Books();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_TRUE(books[1].selected);
    EXPECT_EQ(Usage(), 1);
    EXPECT_EQ(UsageStandIn()->executed, 0);

    SetUsage(2);
    // The usage dialog's answer is laid down before the book is made, because making it opens the
    // dialog. Index 2 is the third book, the one about to be added.
    UsageStandIn()->answer = IDOK;
    UsageStandIn()->select = {2};
    NewBook();
    EXPECT_EQ(UsageStandIn()->executed, 1);
    books = Books();
    ASSERT_EQ(books.size(), 3u);
    // The choice made in the dialog replaces the earlier selection; it is not added to it.
    EXPECT_FALSE(books[0].selected);
    EXPECT_TRUE(books[2].selected);
    EXPECT_EQ(Usage(), 2);
}

TEST_F(FieldBookTest, RenameRefusesTheSameNameInOtherCaseAndRenamesThePage) {
    WithDialog(CM_RENAMEFIELDBOOK, "Rename Field Book", [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_CURRENTNAME), "Field Book 1");
        // Unlike the New dialog, this one proposes nothing.
        EXPECT_EQ(Text(dialog, IDC_RENAMEFBNAME), "");
        EXPECT_EQ(ListLines(dialog), (std::vector<std::string>{"Field Book 1"}));
        // The book being renamed is compared too, so a change of case alone is refused as a
        // duplicate of itself.
        SetDlgItemTextA(dialog, IDC_RENAMEFBNAME, "FIELD BOOK 1");
        EXPECT_TRUE(OkIsRefusedWith(dialog, "Cannot duplicate field book names"));
        SetDlgItemTextA(dialog, IDC_RENAMEFBNAME, "   ");
        EXPECT_TRUE(OkIsRefusedWith(dialog, "Field Book name must be provided"));
        EXPECT_EQ(FocusOf(dialog), GetDlgItem(dialog, IDC_RENAMEFBNAME));
        SetDlgItemTextA(dialog, IDC_RENAMEFBNAME, "North Road");
        testkit::SaveScreenshot(nullptr, "tessarun_rename_fieldbook");
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"North Road"}));
    EXPECT_EQ(EditorStandIn()->pages, (std::vector<std::string>{"North Road"}));
    // Searched for in the whole log, because other editor calls may follow the new title.
    EXPECT_NE(
        std::find(EditorStandIn()->calls.begin(), EditorStandIn()->calls.end(), "SetPageTitle(0,North Road)"),
        EditorStandIn()->calls.end());
}

TEST_F(FieldBookTest, RemoveAsksAndOnYesDeletesTheBookWithEverythingItOwned) {
    NewBook();
    NewBook();
    std::vector<Book> books = Books();
    ASSERT_EQ(books.size(), 3u);
    int32_t removedId = books[1].id;
    // A reduced point in the second book's point list.
    auto* second = static_cast<VFieldBook*>(db->GetObject(removedId, 0));
    ASSERT_TRUE(second);
    // The ids have to be read while the book exists; they are the only way to ask for its
    // containers after the removal.
    int32_t lists[4] = {second->GetRawDataListId(), second->GetPointListId(), second->GetMruListId1(),
                        second->GetMruListId2()};
    db->ReleaseObject(second);
    BOOL on = TRUE, off = FALSE;
    for (const Book& book : books) {
        // Leaves the second book as the one selected, so that the point reduced further down
        // belongs to it.
        VObject* object = db->GetObject(book.id, 0);
        SvrSetPropValue(static_cast<VRtti*>(object), ClassId::VFieldBook, FieldBookProp::Selected,
                        book.id == removedId ? &on : &off);
        db->ReleaseObject(object);
    }
    // A raw record in its raw data list and an entry in its first recently-used list.
    int32_t owned[2] = {kNullObjectId, kNullObjectId};
    const uint32_t ownedClasses[2] = {ClassId::VRecNote, ClassId::VMruString};
    const int32_t ownerLists[2] = {lists[0], lists[2]};
    for (int i = 0; i < 2; ++i) {
        // The new object is held until its id is in the owner's list, and released after that. The
        // list stores ids and not pointers, so the id is read from the object first.
        VObject* object = db->CreateObject(ownedClasses[i], nullptr);
        ASSERT_TRUE(object);
        SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &owned[i]);
        VObject* list = db->GetContainer(ownerLists[i], 0);
        ASSERT_TRUE(list);
        EXPECT_TRUE(static_cast<VDBContainerBase*>(list)->Put(owned[i], nullptr));
        db->ReleaseContainer(list);
        db->ReleaseObject(object);
    }
    // The reducer's result, a single point P1, is queued before the command runs. The id it is
    // stored under is kept for the check after the removal.
    ReducerStandIn()->scripts.push_back({0, {{"P1", {1, 2, 3}}}});
    EditorStandIn()->hasRecords = true;
    Command(CM_REDUCE);
    ASSERT_EQ(ReducerStandIn()->storedPoints.size(), 1u);
    int32_t pointId = ReducerStandIn()->storedPoints[0];

    // Remove acts on the current page, and page 1 is the second book.
    EditorStandIn()->currentPage = 1;
    {
        // The braces end this answerer before the next is made, so that the one saying No cannot
        // take the box meant for Yes.
        testkit::BoxAnswerer answerer("will be deleted from the project", IDNO);
        Command(CM_REMOVEFIELDBOOK);
        ASSERT_TRUE(answerer.Found());
        EXPECT_NE(answerer.Seen().text.find("Do you want to continue?"), std::string::npos);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Field Book 1", "Field Book 2", "Field Book 3"}));
    EXPECT_EQ(EditorStandIn()->pages.size(), 3u);
    for (int32_t id : owned) {
        VObject* kept = db->GetObject(id, 0);
        EXPECT_TRUE(kept) << id;
        // Looking an object up takes hold of it, so it is released again before the removal that
        // must delete it.
        if (kept) db->ReleaseObject(kept);
    }
    {
        testkit::BoxAnswerer answerer("will be deleted from the project", IDYES);
        Command(CM_REMOVEFIELDBOOK);
        ASSERT_TRUE(answerer.Found());
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Field Book 1", "Field Book 3"}));
    EXPECT_EQ(EditorStandIn()->pages, (std::vector<std::string>{"Field Book 1", "Field Book 3"}));
    // Two pages are left, which is still enough for the lock.
    EXPECT_TRUE(Locked());
    // The book, its record, point and recently-used entry and its four containers are gone.
    EXPECT_EQ(db->GetObject(removedId, 0), nullptr);
    EXPECT_EQ(db->GetObject(pointId, 0), nullptr);
    for (int32_t id : owned)
        EXPECT_EQ(db->GetObject(id, 0), nullptr) << id;
    for (int32_t list : lists)
        EXPECT_EQ(db->GetContainer(list, 0), nullptr) << list;
    // The point has to leave the project's own list as well as the book's; an id left there would
    // point to a deleted object.
    EXPECT_TRUE(project->GetReducedPointList()->GetCount() == 0);
}

TEST_F(FieldBookTest, AnEditorLeftWithoutPagesGetsANewBookWithTheSmallestFreeNumber) {
    NewBook();
    NewBook();
    EditorStandIn()->currentPage = 1;
    // The editor drops its pages altogether, while the database still has books 1 and 3.
    EditorStandIn()->removeAllPages = true;
    testkit::BoxAnswerer answerer("will be deleted from the project", IDYES);
    Command(CM_REMOVEFIELDBOOK);
    ASSERT_TRUE(answerer.Found());
    // The gap is filled: 1 and 3 are taken, so the new book is number 2, where the dialog's
    // proposal would be 4. It joins the end of the list.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Field Book 1", "Field Book 3", "Field Book 2"}));
    EXPECT_EQ(EditorStandIn()->pages, (std::vector<std::string>{"Field Book 2"}));
    // Three books but one page: the lock follows the editor's pages and not the number of books.
    EXPECT_FALSE(Locked());
}

TEST_F(FieldBookTest, TheFieldBookMenuListsTheBooksAndChoosesThePage) {
    NewBook();
    // The book items are read after the popups have had their opening message, as they would be
    // when a user opens the menu.
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
    std::vector<MenuItem> items = MenuItems(GetMenu(MainFrame()));
    // FindItem() is given items and the results are used below, so the vector has to outlive both
    // pointers.
    const MenuItem* first = FindItem(items, CM_FIRSTFIELDBOOK);
    const MenuItem* second = FindItem(items, CM_FIRSTFIELDBOOK + 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text, "Field Book 1");
    EXPECT_EQ(second->text, "Field Book 2");
    EXPECT_FALSE(first->checked);
    EXPECT_TRUE(second->checked); // the new book's page is the current one
    // The command number less CM_FIRSTFIELDBOOK is the page index, so this one chooses page 0.
    Command(CM_FIRSTFIELDBOOK);
    EXPECT_EQ(EditorStandIn()->currentPage, 0);
    EXPECT_EQ(EditorStandIn()->calls.back(), "SetCurrentPage(0)");
}

TEST_F(FieldBookTest, AnotherEditorPageSelectsItsBookUnderTheCurrentBookUsage) {
    NewBook();
    ASSERT_EQ(Usage(), 0);
    EditorStandIn()->currentPage = 0;
    // Setting currentPage tells nobody, so the hook is called by hand. Null data marks a change of
    // page.
    SvrCallHookChain(hmFieldBookChanged, nullptr);
    std::vector<Book> books = Books();
    EXPECT_TRUE(books[0].selected);
    EXPECT_FALSE(books[1].selected);
    EditorStandIn()->currentPage = 1;
    int flag = 1;
    SvrCallHookChain(hmFieldBookChanged, &flag); // with data: not a page change of this kind
    // The editor already shows page 1, yet the first book stays selected until the call without
    // data comes.
    EXPECT_TRUE(Books()[0].selected);
    SvrCallHookChain(hmFieldBookChanged, nullptr);
    books = Books();
    EXPECT_FALSE(books[0].selected);
    EXPECT_TRUE(books[1].selected);
    SetUsage(2);
    EditorStandIn()->currentPage = 0;
    SvrCallHookChain(hmFieldBookChanged, nullptr);
    EXPECT_TRUE(Books()[1].selected); // other usages keep their choice
}

TEST_F(FieldBookTest, TheSettingsDialogGetsTheCurrentPagesBookAndTheList) {
    NewBook();
    EditorStandIn()->currentPage = 1;
    Command(CM_FIELDBOOKSETTINGS);
    // A reference and not a copy, so the last check below sees the count after the second command.
    const SettingsStandInState& settings = *SettingsStandIn();
    EXPECT_EQ(settings.executed, 1);
    EXPECT_EQ(settings.destroyed, 1);
    VFBSettingsDlg::Ctor record;
    // Copied into a typed record so that the fields can be compared by name.
    memcpy(&record, settings.record, sizeof record);
    EXPECT_EQ(record.Header, 0u);
    EXPECT_EQ(record.Owner, MainFrame());
    EXPECT_EQ(record.UnitSettings, App().GetUnitSettings());
    EXPECT_EQ(record.Reserved, 1u);
    // The dialog has been destroyed by now, so the two pointers are just tested for null. What
    // they led to is checked through the book name and list count noted by the dialog.
    EXPECT_TRUE(record.FieldBookList && record.FieldBook);
    EXPECT_EQ(settings.bookName, "Field Book 2");
    EXPECT_EQ(settings.listCount, 2u);
    EXPECT_EQ(settings.profileFile, App().GetProfile().GetFileName());
    // Without its class nothing is shown.
    SettingsStandIn()->refuseCreation = true;
    Command(CM_FIELDBOOKSETTINGS);
    EXPECT_EQ(settings.executed, 1);
}

} // namespace
} // namespace apptest
