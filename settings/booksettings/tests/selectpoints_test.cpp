// The point selection dialog over a real project folder with two field books of reduced
// points, driven by messages at the idles of its modal loop: the tables' set-up in both
// coordinate orders, the moves, the destination field book and its questions, and OK with
// its pairs and count. Message boxes are answered by a hook of the test's thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/nullreal.h"
#include "objtestkit.h"
#include "storedobjects.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/redcoord.h"
#include "resource.h"
#include "selectptdialog.h"
#include "spreadkit/spreadkit.h"
#include "testkit.h"

namespace {

using objtest::Owned;

// The caller owns the reference returned and releases it once the object or property that needs
// the text has been given it.
VString* NewText(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

using objtest::IdOf;

// Answers every message box of the thread with a button (IDOK for a box without it) and keeps
// what each one said.
class BoxHook {
public:
    explicit BoxHook(int button) : button_(button) {
        // A hook procedure receives no user data, so it finds its object through this static
        // pointer, which is set before the hook can run. Hence one BoxHook at a time: a second
        // would take over the pointer, and its destructor would clear it for both.
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, &BoxHook::Procedure, nullptr, GetCurrentThreadId());
    }
    ~BoxHook() {
        // The hook goes first, so that no later call can reach an object being destroyed.
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
        BoxHook* self = current_;
        // Windows reports HCBT_ACTIVATE when a window is about to become active, with its handle
        // in wParam. By then the box's controls exist and its text can be read.
        if (self && code == HCBT_ACTIVATE) {
            HWND window = reinterpret_cast<HWND>(wParam);
            char name[16] = "";
            GetClassNameA(window, name, sizeof name);
            // The window class alone does not tell a message box, as ordinary dialogs share
            // #32770. The control with id 0xFFFF, which holds a message box's text, is required as
            // well.
            HWND text = GetDlgItem(window, 0xFFFF);
            if (std::string(name) == "#32770" && text) {
                char said[256] = "";
                GetWindowTextA(text, said, sizeof said);
                self->texts.push_back(said);
                // A hook set to IDNO can still meet a box that has just an OK button, such as the
                // one for a field book not found. Without the fallback that box would stay open
                // and the test would hang.
                int button = GetDlgItem(window, self->button_) ? self->button_ : IDOK;
                // The click is posted, not sent, so that the box finishes its activation and takes
                // the click in its own message loop.
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    int button_;
    HHOOK hook_ = nullptr;
    static inline BoxHook* current_ = nullptr;
};

// These texts are compared exactly with what the boxes say, so a change in the program's wording
// must be repeated here.
const char kDiscard[] = "Destination field book already loaded. Do you want to discard all changes?";
const char kNotFound[] = "Destination field book not found";
const char kUnfilled[] = "Required cell in the Destination table is not filled! Please fill the cell.";

struct Point {
    const char* id;
    double north, east, elevation;
    const char* code;
};

// The fixture holds a real store with three field books, and pairs and count stand for the Helmert
// dialog's variables. A test fills the books' point lists first and then calls Run, because the
// dialog reads the current field book's points while it is being set up.
class SelectPointsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string store = folder.File("Job.dir");
        ASSERT_TRUE(CreateDirectoryA(store.c_str(), nullptr));
        db.reset(static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr)));
        ASSERT_TRUE(db && db->Create(store.c_str()));
        formatters.reset(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr)));
        ASSERT_TRUE(formatters);
        // Three decimals for distances give the cell texts that the tests expect, such as
        // "1000.000".
        formatters->SetPrecision(vtDist, 3);
        list = db->CreateContainer(ClassId::VFBList, nullptr);
        ASSERT_TRUE(list);
        // The tests use the books by index: 0 is the current field book, 1 the usual destination,
        // and 2 the one that a test deletes from the store.
        for (const char* name : {"Harbour", "Control", "Gone"})
            books.push_back(NewBook(name));
        // The pairs start as null reals, so that a pair the dialog did not write can be told from
        // one it wrote.
        for (int i = 0; i < kMaxPointPairs; ++i)
            pairs[i] = {null, null, null, null, null, null};
    }
    // This runs even when SetUp stopped at a failed assertion, hence the null checks. The books
    // and the list are released before Close, which is expected to succeed with nothing of the
    // fixture's still held.
    void TearDown() override {
        for (VObject* book : books)
            if (book) db->ReleaseObject(book);
        if (list) db->ReleaseContainer(list);
        if (db) {
            EXPECT_TRUE(db->Close());
        }
    }
    // The container stays in the store after its release. A field book's record takes the list by
    // id, so no pointer to it has to be kept.
    int32_t NewListId(uint32_t classId) {
        VObject* made = db->CreateContainer(classId, nullptr);
        int32_t id = IdOf(made);
        if (made) db->ReleaseContainer(made);
        return id;
    }
    // The book returned is still held by the fixture, which releases it in TearDown. The creation
    // record takes the ids of four lists made just for this book, so points added to one book do
    // not show in another.
    VObject* NewBook(const char* name) {
        VString* profile = NewText(folder.File("Tessarun.INI").c_str());
        VFieldBook::Ctor record = {{0},
                                   1,
                                   NewListId(ClassId::VRawDataList),
                                   NewListId(ClassId::VPointList),
                                   NewListId(ClassId::VMru),
                                   NewListId(ClassId::VMru),
                                   db.get(),
                                   profile};
        VObject* book = db->CreateObject(ClassId::VFieldBook, &record);
        profile->Release();
        EXPECT_TRUE(book);
        VString* text = NewText(name);
        // The name is set as a property after the creation. It must be there before the dialog
        // opens, since Choose looks for the book by this name in the combo box.
        SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &text);
        text->Release();
        // Being in the store is not enough: the dialog offers the books whose ids are in this
        // list.
        EXPECT_TRUE(static_cast<VDBContainerBase*>(static_cast<VRtti*>(list))->Put(IdOf(book), nullptr));
        return book;
    }
    void AddPoints(size_t book, const std::vector<Point>& points) {
        // The point list is reached through the book's own id for it, the same list the dialog
        // will open. It is released at the end of this method, so the dialog opens it anew.
        int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(books[book]))->GetPointListId();
        VObject* pointList = db->GetContainer(listId, 0);
        ASSERT_TRUE(pointList);
        for (const Point& p : points) {
            VString* id = NewText(p.id);
            VString* code = NewText(p.code ? p.code : "");
            // The point names its field book by id, and the same text serves for the three id
            // arguments of the record.
            VRedCoord::Ctor record = {
                {0}, id, {p.north, p.east, p.elevation}, code, IdOf(books[book]), 1, id, id, {0, 0, 0}};
            VObject* point = db->CreateObject(ClassId::VRedCoord, &record);
            // Both texts are released before the assertion, so a failed creation does not leak
            // them.
            id->Release();
            code->Release();
            ASSERT_TRUE(point);
            EXPECT_TRUE(
                static_cast<VDBContainerBase*>(static_cast<VRtti*>(pointList))->Put(IdOf(point), nullptr));
            // The list was given the point's id, so the point itself need not stay held.
            db->ReleaseObject(point);
        }
        db->ReleaseContainer(pointList);
    }
    void SetNorthFirst(bool northFirst) {
        // The property is set through an address and is a BOOL, so the bool is widened first; the
        // address of a one-byte bool would be read past its end.
        BOOL value = northFirst;
        ASSERT_TRUE(SvrSetPropValue(formatters.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst, &value));
    }
    // Runs the dialog over the first book with the steps, each at one idle of its loop; what is
    // left open at the end is cancelled.
    int Run(std::vector<std::function<void(HWND)>> steps, uint16_t initialCount = 0) {
        // The starting count lets a test tell a count the dialog wrote from one it left alone, as
        // with 5 in the test of OK and Cancel.
        count = initialCount;
        testkit::DialogScriptOwner owner("Helmert", 10, 10, 700, 560);
        owner.steps = std::move(steps);
        // A script that ends without OK or Cancel would otherwise leave the modal loop running and
        // Run would not return.
        owner.cancelWhenDone = true;
        SelectPtDialog dialog(&owner, pairs, &count, list,
                              static_cast<VFieldBook*>(static_cast<VRtti*>(books[0])), formatters.get());
        return dialog.Execute();
    }

    static HWND Grid(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static std::string Text(HWND dialog, int grid, SS_COORD col, SS_COORD row) {
        char text[SPREADKIT_TEXT_MAX + 1] = "";
        SSGetData(Grid(dialog, grid), col, row, text);
        return text;
    }
    // This counts the rows that hold data, unlike SSGetMaxRows, which gives the size of the table.
    // With three points the field book table has 3 data rows but 8 rows in all.
    static SS_COORD DataRows(HWND dialog, int grid) {
        SS_COORD cols = 0, rows = 0;
        SSGetDataCnt(Grid(dialog, grid), &cols, &rows);
        return rows;
    }
    static void Choose(HWND dialog, const char* book) {
        HWND combo = GetDlgItem(dialog, IDC_SP_DESTBOOK);
        LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(book));
        ASSERT_GE(item, 0) << book;
        SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
        // cause is sent by hand. It is sent, not posted, so the dialog has dealt with the choice,
        // message boxes included, when Choose returns.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SP_DESTBOOK, CBN_SELCHANGE), LPARAM(combo));
    }
    static void Press(HWND dialog, int id) {
        // Sending makes the button's work finish before the next line, so a test can check the
        // tables right after Press.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
    }
    // A click on the row's header: the top of each row is found by clicking down column 1.
    static void ClickRowHeader(HWND grid, SS_COORD row) {
        // The width of the header column gives both x positions: header + 4 lies just inside
        // column 1, and header / 2 lies in the middle of the row header.
        int header = 0;
        SSGetColWidthInPixels(grid, SS_HEADER, &header);
        RECT client = {};
        GetClientRect(grid, &client);
        // Row heights are not assumed: the click moves down one pixel at a time until the grid
        // reports the wanted row as active.
        for (int y = 0; y < client.bottom; ++y) {
            LPARAM at = MAKELPARAM(header + 4, y);
            SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(grid, WM_LBUTTONUP, 0, at);
            SS_COORD col = 0, active = 0;
            SSGetActiveCell(grid, &col, &active);
            if (active == row) {
                // Two pixels further down, the click lands inside the header cell and not on the
                // border between two rows, where a grid may take it for the start of a resize.
                LPARAM onHeader = MAKELPARAM(header / 2, y + 2);
                SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, onHeader);
                SendMessageA(grid, WM_LBUTTONUP, 0, onHeader);
                return;
            }
        }
        // Reached when no click in the client area made the row active, for example when the row
        // is scrolled out of view.
        ADD_FAILURE() << "row " << row << " not found";
    }

    const double null = objsvr::NullReal();
    // Members are destroyed in reverse order, so with the folder declared first, the database
    // object is gone before the folder that holds its store.
    testkit::TempFolder folder{"selectpoints"};
    Owned<VDB> db;
    Owned<VFmtParseAll> formatters;
    VObject* list = nullptr;
    std::vector<VObject*> books;
    PointPair pairs[kMaxPointPairs];
    uint16_t count = 0;
};

// A1 and A3 have partners in kDestination and A2 has none, so the middle row shows what happens to
// a point without a match.
const std::vector<Point> kSource = {{"A1", 1000.0, 2000.0, 10.0, "PEG"},
                                    {"A2", 1100.0, 2100.0, 11.0, "PEG"},
                                    {"A3", 1200.0, 2200.0, 12.0, "NAIL"}};
// The order differs from kSource, so a match by position would fail where one by id succeeds. Each
// common point is shifted by 50000 north, 30000 east and 100 in elevation: A3 goes from 1200,
// 2200, 12 to 51200, 32200, 112. Z9 is in the destination alone.
const std::vector<Point> kDestination = {
    {"A3", 51200.0, 32200.0, 112.0, "N"}, {"A1", 51000.0, 32000.0, 110.0, "M"}, {"Z9", 1.0, 2.0, 3.0, ""}};

// The parameter is true for north before east and false for the reverse, so the whole path runs in
// both column orders.
class SelectPointsOrder : public SelectPointsTest, public testing::WithParamInterface<bool> {};

TEST_P(SelectPointsOrder, AddAllAndADestinationBookGiveThePairsOfTheCommonPoints) {
    const bool northFirst = GetParam();
    SetNorthFirst(northFirst);
    AddPoints(0, kSource);
    AddPoints(1, kDestination);
    // The steps store what they read in these locals, because the dialog and its grids no longer
    // exist when Run returns.
    std::vector<std::vector<std::string>> headers;
    SS_COORD rows[3] = {};
    std::string sourceBook, destRow1;
    int result =
        Run({[&](HWND d) {
                 char name[64] = "";
                 GetDlgItemTextA(d, IDC_SP_SOURCEBOOK, name, sizeof name);
                 sourceBook = name;
                 for (int grid : {IDC_SP_BOOKGRID, IDC_SP_SOURCEGRID, IDC_SP_DESTGRID}) {
                     headers.push_back({});
                     for (SS_COORD col = 1; col <= 5; ++col)
                         headers.back().push_back(Text(d, grid, col, SS_HEADER));
                     // The list of headers has just grown by one, so its size less one is the
                     // index of the present table.
                     rows[headers.size() - 1] = SSGetMaxRows(Grid(d, grid));
                 }
                 EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, 1, 3), "A3");
                 // North moves with the column order: A1's 1000.000 is in column 2 when north
                 // comes first and in column 3 otherwise.
                 EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, northFirst ? 2 : 3, 1), "1000.000");
                 EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, 5, 3), "NAIL");
                 Press(d, IDC_SP_ADDALL);
             },
             [&](HWND d) {
                 EXPECT_EQ(DataRows(d, IDC_SP_BOOKGRID), 0);
                 EXPECT_EQ(DataRows(d, IDC_SP_SOURCEGRID), 3);
                 Choose(d, "Control");
                 destRow1 = Text(d, IDC_SP_DESTGRID, 1, 1);
                 EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 1, 2), "") << "A2 is not in the destination";
                 EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 1, 3), "A3");
                 // The row of A2 found no match but still offers the destination's three ids, so
                 // the user can choose one.
                 EXPECT_EQ(SSComboBoxSendMessage(Grid(d, IDC_SP_DESTGRID), 1, 2, CB_GETCOUNT, 0, 0), 3);
             },
             [&](HWND d) {
                 // Everything is painted at once, so that the screenshot does not catch tables
                 // with updates still pending.
                 RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 testkit::SaveScreenshot(d, northFirst ? "booksettings_selectpoints"
                                                       : "booksettings_selectpoints_eastfirst");
                 Press(d, IDOK);
             }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sourceBook, "Harbour");
    const std::string north = northFirst ? "North" : "East", east = northFirst ? "East" : "North";
    EXPECT_EQ(headers[0], (std::vector<std::string>{"Point ID", north, east, "Elevation", "Code"}));
    EXPECT_EQ(headers[1], (std::vector<std::string>{"ID", north, east, "Elevation", "Code"}));
    EXPECT_EQ(headers[2], headers[1]);
    for (SS_COORD r : rows)
        EXPECT_EQ(r, 8) << "three points give eight rows";
    EXPECT_EQ(destRow1, "A1");
    ASSERT_EQ(count, 2u) << "the row of A2 has no destination and is passed over";
    // The expected values run north, east, elevation for both parameters: the column order changes
    // the tables but must not swap the values in the pairs.
    const double expected[2][6] = {{1000, 2000, 10, 51000, 32000, 110}, {1200, 2200, 12, 51200, 32200, 112}};
    for (int i = 0; i < 2; ++i) {
        const PointPair& p = pairs[i];
        const double got[6] = {p.sourceNorth, p.sourceEast, p.sourceElev,
                               p.destNorth,   p.destEast,   p.destElev};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[k], expected[i][k], 1e-9) << i << ":" << k;
    }
    EXPECT_TRUE(objsvr::IsNullReal(pairs[2].destNorth)) << "the rest stays as the caller set it";
}

INSTANTIATE_TEST_SUITE_P(NorthFirstAndEastFirst, SelectPointsOrder, testing::Values(true, false));

TEST_F(SelectPointsTest, OkWithAnEmptyDestinationTableGivesNoPairs) {
    AddPoints(0, kSource);
    EXPECT_EQ(Run({[&](HWND d) { Press(d, IDOK); }}, 5), IDOK);
    // OK replaces the 5 passed in by 0, as no row had a destination.
    EXPECT_EQ(count, 0u);
    // Cancel writes nothing.
    EXPECT_EQ(Run({[&](HWND d) { Press(d, IDCANCEL); }}, 5), IDCANCEL);
    EXPECT_EQ(count, 5u);
}

TEST_F(SelectPointsTest, ARowWithNorthAndNoEastKeepsTheDialogOpenAndCancelLeavesTheNullCount) {
    AddPoints(0, kSource);
    BoxHook boxes(IDOK);
    bool stillOpen = false;
    int result = Run({[&](HWND d) { Press(d, IDC_SP_ADDALL); },
                      [&](HWND d) {
                          // North alone is filled, through the grid's own call and without any
                          // typing, so it is the check made by OK that has to find the empty east
                          // cell.
                          SSSetData(Grid(d, IDC_SP_DESTGRID), 2, 1, "5.000");
                          Press(d, IDOK);
                      },
                      [&](HWND d) {
                          stillOpen = IsWindowVisible(d) != FALSE;
                          SS_COORD col = 0, row = 0;
                          SSGetActiveCell(Grid(d, IDC_SP_DESTGRID), &col, &row);
                          EXPECT_EQ(col, 3) << "the empty east cell is made active";
                          EXPECT_EQ(row, 1);
                          // The step ends the dialog itself, so that the IDCANCEL expected below
                          // comes from a real Cancel after the refused OK.
                          Press(d, IDCANCEL);
                      }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{kUnfilled});
    // The count went in as 0, so 0xFFFF was written by the refused OK, and Cancel did not put the
    // old value back.
    EXPECT_EQ(count, 0xFFFFu);
}

TEST_F(SelectPointsTest, ATextThatIsNoDistanceKeepsTheDialogOpenToo) {
    AddPoints(0, kSource);
    BoxHook boxes(IDOK);
    Run({[&](HWND d) { Press(d, IDC_SP_ADDALL); },
         [&](HWND d) {
             SSSetData(Grid(d, IDC_SP_DESTGRID), 2, 1, "5.000");
             // This cell is filled, but its text cannot be read as a distance. OK refuses it with
             // the same message as an empty cell.
             SSSetData(Grid(d, IDC_SP_DESTGRID), 3, 1, "east");
             Press(d, IDOK);
         }});
    EXPECT_EQ(boxes.texts, std::vector<std::string>{kUnfilled});
    EXPECT_EQ(count, 0xFFFFu);
}

TEST_F(SelectPointsTest, OnlyEightRowsAreReadAndARowWithoutNorthAndEastIsPassedOver) {
    std::vector<Point> ten;
    static const char* kIds[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};
    // Row n gets source north 100n and elevation n - 1, so the numbers in a pair tell which row it
    // came from.
    for (int i = 0; i < 10; ++i)
        ten.push_back({kIds[i], 100.0 * (i + 1), 200.0 * (i + 1), double(i), ""});
    AddPoints(0, ten);
    Run({[&](HWND d) { Press(d, IDC_SP_ADDALL); },
         [&](HWND d) {
             ASSERT_EQ(DataRows(d, IDC_SP_SOURCEGRID), 10);
             for (SS_COORD row = 1; row <= 10; ++row) {
                 // Row 2 stays without north and east. Of the ten rows, 9 and 10 lie beyond the
                 // limit of eight, and leaving out row 2 as well gives the seven pairs expected.
                 if (row == 2) continue;
                 SSSetData(Grid(d, IDC_SP_DESTGRID), 2, row, std::to_string(row * 10).c_str());
                 SSSetData(Grid(d, IDC_SP_DESTGRID), 3, row, std::to_string(row * 20).c_str());
             }
             Press(d, IDOK);
         }});
    ASSERT_EQ(count, 7u);
    // The pairs close up over the row passed over: pairs[1] comes from row 3, with destination 30
    // and 60 and source north 300.
    const int rowsRead[7] = {1, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(pairs[i].destNorth, rowsRead[i] * 10.0) << i;
        EXPECT_DOUBLE_EQ(pairs[i].destEast, rowsRead[i] * 20.0) << i;
        EXPECT_TRUE(objsvr::IsNullReal(pairs[i].destElev)) << "an empty elevation is the null distance";
        EXPECT_DOUBLE_EQ(pairs[i].sourceNorth, 100.0 * rowsRead[i]) << i;
        EXPECT_DOUBLE_EQ(pairs[i].sourceElev, rowsRead[i] - 1.0) << i;
    }
}

TEST_F(SelectPointsTest, ASecondDestinationAsksAndAFailedChoiceLeavesNothingToAsk) {
    AddPoints(0, kSource);
    AddPoints(1, kDestination);
    AddPoints(2, {{"A2", 7.0, 8.0, 9.0, ""}});
    // With IDNO the question about discarding is declined, while the box for the missing book,
    // which has no such button, is answered with OK.
    BoxHook boxes(IDNO);
    // The id is taken while the book is still held, because the deletion below needs it after the
    // release.
    int32_t gone = IdOf(books[2]);
    Run({[&](HWND d) {
             Press(d, IDC_SP_ADDALL);
             // The book goes from the store after the list was filled.
             db->ReleaseObject(books[2]);
             // The null keeps TearDown from releasing the book a second time.
             books[2] = nullptr;
             ASSERT_TRUE(db->DeleteObject(gone));
             Choose(d, "Gone");
         },
         [&](HWND d) {
             EXPECT_EQ(boxes.texts, std::vector<std::string>{kNotFound});
             Choose(d, "Control");
             // A choice that failed must not count as a loaded destination, or this one would
             // raise the question and the IDNO would refuse it.
             EXPECT_EQ(boxes.texts.size(), 1u) << "nothing was loaded: no question";
             EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 1, 3), "A3");
             // A2 has no match, so loading the destination would not produce this value; finding
             // it again later shows that the table was not filled anew.
             SSSetData(Grid(d, IDC_SP_DESTGRID), 2, 2, "77.000");
             // The same book is chosen again, and the question still comes, since it depends on a
             // destination being loaded and not on the book being a different one.
             Choose(d, "Control");
         },
         [&](HWND d) {
             EXPECT_EQ(boxes.texts, (std::vector<std::string>{kNotFound, kDiscard}));
             EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 2, 2), "77.000") << "No changes nothing";
             EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 1, 3), "A3");
             Press(d, IDCANCEL);
         }});
}

TEST_F(SelectPointsTest, AddWithoutABlockAndAllCommonWithoutADestinationDoNothing) {
    AddPoints(0, kSource);
    AddPoints(1, kDestination);
    Run({[&](HWND d) {
        // No rows are selected and no destination is loaded at this point, so neither button has
        // anything to work on.
        Press(d, IDC_SP_ADD);
        Press(d, IDC_SP_ALLCOMMON);
        EXPECT_EQ(DataRows(d, IDC_SP_SOURCEGRID), 0);
        EXPECT_EQ(DataRows(d, IDC_SP_BOOKGRID), 3);
        Choose(d, "Control");
        Press(d, IDC_SP_ALLCOMMON);
        // A1 and A3 are moved in the order of the field book table, and A2 closes up to row 1
        // there. The destination list has A3 first, so the order was not taken from it.
        EXPECT_EQ(DataRows(d, IDC_SP_SOURCEGRID), 2);
        EXPECT_EQ(Text(d, IDC_SP_SOURCEGRID, 1, 1), "A1");
        EXPECT_EQ(Text(d, IDC_SP_SOURCEGRID, 1, 2), "A3");
        EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, 1, 1), "A2") << "the one not in common stays";
        EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 2, 2), "51200.000");
        // One row chosen by its header goes down with Add and back with Remove.
        ClickRowHeader(Grid(d, IDC_SP_BOOKGRID), 1);
        Press(d, IDC_SP_ADD);
        EXPECT_EQ(DataRows(d, IDC_SP_BOOKGRID), 0);
        EXPECT_EQ(Text(d, IDC_SP_SOURCEGRID, 1, 3), "A2");
        // The row's user data has to travel with its texts. It is the point's id, through which a
        // removed row can be read back from the store.
        long data = 0;
        EXPECT_TRUE(SSGetRowUserData(Grid(d, IDC_SP_SOURCEGRID), 3, &data));
        EXPECT_NE(data, 0);
        Press(d, IDC_SP_REMOVEALL);
        EXPECT_EQ(DataRows(d, IDC_SP_SOURCEGRID), 0);
        EXPECT_EQ(DataRows(d, IDC_SP_DESTGRID), 0);
        EXPECT_EQ(DataRows(d, IDC_SP_BOOKGRID), 3);
        EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, 5, 1), "PEG") << "the code read again from the point";
    }});
}

TEST_F(SelectPointsTest, RemovingASourceRowTakesItsDestinationRowAlong) {
    AddPoints(0, kSource);
    Run({[&](HWND d) { Press(d, IDC_SP_ADDALL); },
         [&](HWND d) {
             for (SS_COORD row = 1; row <= 3; ++row) {
                 // Each row gets values of its own, 10 and 20, 20 and 40, 30 and 60, so a
                 // destination left with the wrong source row would show in the pairs.
                 SSSetData(Grid(d, IDC_SP_DESTGRID), 2, row, std::to_string(row * 10).c_str());
                 SSSetData(Grid(d, IDC_SP_DESTGRID), 3, row, std::to_string(row * 20).c_str());
             }
             ClickRowHeader(Grid(d, IDC_SP_SOURCEGRID), 2);
             // Confirms that the header click really selected row 2; otherwise a failure below
             // could come from the click and not from Remove.
             SS_CELLCOORD first = {}, last = {};
             ASSERT_TRUE(SSGetSelectBlock(Grid(d, IDC_SP_SOURCEGRID), &first, &last));
             EXPECT_EQ(first.row, 2);
             Press(d, IDC_SP_REMOVE);
             // The source table closes the gap, so A3 moves from row 3 to row 2, and its
             // destination has to make the same move.
             EXPECT_EQ(Text(d, IDC_SP_SOURCEGRID, 1, 2), "A3");
             EXPECT_EQ(Text(d, IDC_SP_BOOKGRID, 1, 1), "A2");
             Press(d, IDOK);
         }});
    ASSERT_EQ(count, 2u);
    EXPECT_DOUBLE_EQ(pairs[0].sourceNorth, 1000.0);
    EXPECT_DOUBLE_EQ(pairs[0].destNorth, 10.0);
    EXPECT_DOUBLE_EQ(pairs[1].sourceNorth, 1200.0);
    EXPECT_DOUBLE_EQ(pairs[1].destNorth, 30.0) << "row 3 kept its own destination";
}

// The user's choice of an id in a destination row, as the grid reports it.
void ChooseId(HWND dialog, SS_COORD row, const char* id) {
    HWND grid = GetDlgItem(dialog, IDC_SP_DESTGRID);
    // The id must be among those the cell offers, as a user could not choose any other. The
    // assertion leaves just this helper, so the calling test goes on after a failure.
    LRESULT item = SSComboBoxSendMessage(grid, 1, row, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(id));
    ASSERT_GE(item, 0) << id;
    // Setting the text by call does not stand for a user's choice, so the message that the grid
    // would send is sent by hand below, with the column and row of the cell.
    SSSetData(grid, 1, row, id);
    SS_CELLNOTIFY cell = {1, int32_t(row), 0};
    SendMessageA(dialog, SSM_COMBOSELCHANGE, IDC_SP_DESTGRID, reinterpret_cast<LPARAM>(&cell));
}

TEST_F(SelectPointsTest, AnIdChosenInADestinationRowBringsItsPointAndAnUnknownOneNothing) {
    AddPoints(0, kSource);
    AddPoints(1, kDestination);
    Run({[&](HWND d) {
        Press(d, IDC_SP_ADDALL);
        Choose(d, "Control");
        ASSERT_EQ(Text(d, IDC_SP_DESTGRID, 2, 2), "") << "A2 has no destination yet";
        ChooseId(d, 2, "Z9");
        EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 1, 2), "Z9");
        EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 2, 2), "1.000");
        EXPECT_EQ(Text(d, IDC_SP_DESTGRID, 4, 2), "3.000");
        // Z9 leaves the destination book while the dialog offers it: choosing it again
        // empties the row, which OK then passes over.
        VObject* book = books[1];
        int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetPointListId();
        VObject* points = db->GetContainer(listId, 0);
        auto* members = static_cast<VDBContainerBase*>(static_cast<VRtti*>(points));
        // The index is set first, so that the key given to FindByKey is compared with point ids.
        members->SetIndex("PointID");
        int32_t z9 = members->FindByKey("Z9");
        ASSERT_NE(z9, kNullObjectId);
        // The point leaves the list but its id stays in the table's combo box, which was filled
        // when the book was chosen. ChooseId can therefore still find it.
        ASSERT_TRUE(members->Remove(z9));
        db->ReleaseContainer(points);
        ChooseId(d, 2, "Z9");
        // The old values 1.000, 2.000 and 3.000 must go, or OK would pair A2 with a point that the
        // destination no longer has.
        for (SS_COORD col = 2; col <= 4; ++col)
            EXPECT_EQ(Text(d, IDC_SP_DESTGRID, col, 2), "") << col;
        Press(d, IDOK);
    }});
    EXPECT_EQ(count, 2u) << "A1 and A3; the emptied row is passed over";
}

TEST_F(SelectPointsTest, ABookOfManyPointsGivesEveryTableARowForEach) {
    std::vector<std::string> ids;
    std::vector<Point> many;
    // The ids are completed before any c_str() is taken below. In a single loop, growth of the
    // vector would move the strings, and short ones such as "M0" may hold their characters inside
    // the object, leaving earlier pointers dangling.
    for (int i = 0; i < 250; ++i)
        ids.push_back("M" + std::to_string(i));
    for (int i = 0; i < 250; ++i)
        many.push_back({ids[i].c_str(), double(i), double(i), 0.0, ""});
    AddPoints(0, many);
    SS_COORD rows[3] = {};
    Run({[&](HWND d) {
        int i = 0;
        // 250 is above both the least size of 8 and the dialog's kRows of 100. The source and
        // destination tables need the full number too, as Add All can move all the points into
        // them.
        for (int grid : {IDC_SP_BOOKGRID, IDC_SP_SOURCEGRID, IDC_SP_DESTGRID})
            rows[i++] = SSGetMaxRows(Grid(d, grid));
        EXPECT_EQ(DataRows(d, IDC_SP_BOOKGRID), 250);
    }});
    for (SS_COORD r : rows)
        EXPECT_EQ(r, 250);
}

} // namespace
