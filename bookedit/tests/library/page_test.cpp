// The field book page on real project folders: loading a conventional book (header rows,
// nesting, progress), the property rules after edits typed by keys and after other modules'
// writes, suspension, point synchronisation both ways, and printing through slot 3.
#include "pagefixture.h"

#include <set>

#include "apptools/progress.h"
#include "apptools/printer.h"
#include "dbstore/dbstore.h"
#include "metafilepages.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recobservation.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

// Keeps what the hook messages of one number carried.
class Recorder final : public VServerHook {
public:
    // Hooks itself on construction and unhooks in the destructor with the same number, so a
    // recorder counts just the messages sent during its own lifetime. Tests create it right before
    // the step they measure, after the setup that might send the same message.
    explicit Recorder(uint32_t message) : message_(message) { SvrAddHook(this, message); }
    ~Recorder() { SvrRemoveHook(this, message_); }
    // Counts each message but reads the payload just for hmSyncPointView, since the cast to
    // PointSyncMessage fits no other number. The texts are copied into strings, so they outlast
    // the sender's buffers, and a null text is stored as an empty one.
    void OnMessage(uint32_t, void* data) override {
        ++count;
        if (message_ == hmSyncPointView && data) {
            auto* sync = static_cast<PointSyncMessage*>(data);
            points.push_back(
                {sync->PointId ? sync->PointId : "", sync->FieldBookName ? sync->FieldBookName : ""});
        }
    }
    int count = 0;
    std::vector<std::pair<std::string, std::string>> points;

private:
    uint32_t message_;
};

// Stands in for a progress display and keeps what a load reports to it.
class RecordingProgress final : public VProgress {
public:
    bool Progress(VString* text, uint16_t percent) override {
        // The text may be null. Otherwise this method takes over the reference: it copies the
        // characters first and then releases the string, which must not be touched after that.
        if (text) {
            texts.insert(text->GetText());
            text->Release();
        }
        percents.push_back(percent);
        return false;
    }
    std::vector<uint16_t> percents;
    // A set, so the same text passed at 151 steps leaves one entry and a stray second text would
    // show up.
    std::set<std::string> texts;
};

class Page : public PageTest {
protected:
    void SetBook(size_t book, uint16_t index, uint32_t value) {
        SetValue(bookIds.at(book), ClassId::VFieldBook, index, value);
    }
    // Sets both switches, the one of the book and the one of the project. The project switch is
    // shared, so a second call for another book merely sets it again. A failing ASSERT here leaves
    // this helper, not the test that called it.
    void SelectForReduction(size_t book) {
        SetBook(book, FieldBookProp::Selected, 1);
        uint32_t automatic = 1;
        ASSERT_TRUE(SvrSetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject,
                                    ProjectProp::FBReduction, &automatic));
    }
    // Adds the note to book 0. The derivation code belongs to the base class, so it is written
    // under VRecBase while the text goes under VRecNote.
    int32_t Note(const char* text, const char* code = "") {
        int32_t id = AddRecord(0, ClassId::VRecNote);
        SetText(id, ClassId::VRecNote, 0, text);
        SetText(id, ClassId::VRecBase, RecBaseProp::DerivationCode, code);
        return id;
    }
    // Types the text into the cell as a user would: the first character opens the edit box.
    void TypeInto(int row, int column, const std::string& text) {
        // The text needs at least one character, because it is the first one, sent to the tree
        // itself, that creates the edit box. The remaining characters go to that box, which is
        // looked up again for each.
        ASSERT_TRUE(page->SetCurrentCell(row, column));
        for (size_t i = 0; i < text.size(); ++i) {
            HWND target = i == 0 ? tree : GetDlgItem(tree, kTreeEditEditId);
            ASSERT_NE(target, nullptr);
            // The cast to unsigned char keeps a character above 127 from being sign-extended into
            // a huge WPARAM.
            SendMessageA(target, WM_CHAR, WPARAM((unsigned char)text[i]), 1);
        }
        // Return commits the edit. Pumping afterwards lets posted messages run before the check
        // that the box is gone.
        SendMessageA(GetDlgItem(tree, kTreeEditEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        EXPECT_EQ(GetDlgItem(tree, kTreeEditEditId), nullptr) << "the editor closed";
    }
    // The levels of the first rows of the records, in page order.
    std::vector<int> SummaryLevels() {
        std::vector<int> levels;
        int32_t previous = 0;
        for (int row = 0; row < Rows(); ++row) {
            FBItemDescr* binding = Binding(row);
            // Rows without a binding and header rows, whose flag is 0, are passed over. A record
            // with several flagged rows in succession counts once, through its id; since previous
            // starts at 0, a record id of 0 would be skipped too.
            if (!binding || binding->RecordFlag != 1 || binding->RecordId == previous) continue;
            previous = binding->RecordId;
            levels.push_back(Level(row));
        }
        return levels;
    }
};

TEST_F(Page, AConventionalBookLoadsAsHeaderRowsAndNestedRecords) {
    OpenPage();
    SetBook(0, FieldBookProp::AtmosphereCorr, 1);
    SetBook(0, FieldBookProp::SeaLevelCorr, 0);
    // The scale factor is a double, so it cannot go through SetBook, which passes a uint32_t. The
    // object fetched for the write has to be released again.
    double scale = 1.0;
    VObject* book = database->GetObject(bookIds[0], 0);
    SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::ScaleFactor, &scale);
    database->ReleaseObject(book);

    int32_t job = AddRecord(0, ClassId::VRecJob);
    for (int i = 0; i < 3; ++i)
        Note("header", "CP");
    AddRecord(0, ClassId::VRecScale);
    Station("1");
    Observation("2", "1");
    Observation("3", "1");
    AddRecord(0, ClassId::VRecSetObservations);
    Observation("4", "1");
    Note("check", "CC");
    Station("5");
    Observation("6", "5");
    int32_t user = AddRecord(0, ClassId::VRecUserDefined);

    EXPECT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_GE(Rows(), 4);
    EXPECT_EQ(Cell(0, 1), "Fbk Settings");
    EXPECT_EQ(Level(0), 0);
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(Level(row), 1);
        EXPECT_EQ(Binding(row)->RecordFlag, 0u);
        EXPECT_EQ(Binding(row)->EditorClass, 0u);
        EXPECT_NE(Binding(row)->ReadOnly, 0u);
    }
    EXPECT_EQ(Cell(1, 3), "Atmos Crn:Yes");
    EXPECT_EQ(Cell(1, 4), "Sea Level Crn:No");
    EXPECT_EQ(Cell(3, 3), "Refr Const:0.14");
    EXPECT_EQ(Cell(3, 4), "Scale Factor:      1.00000000");
    // In order: job 0, three header notes and the scale record 2, station "1" 1, its two
    // observations and the set 2, the observation and the check note inside the set 3, station "5"
    // back to 1 and its observation 2. The user-defined record adds no entry.
    EXPECT_EQ(SummaryLevels(), (std::vector<int>{0, 2, 2, 2, 2, 1, 2, 2, 2, 3, 3, 1, 2}));
    EXPECT_EQ(RowOf(user), -1);
    EXPECT_NE(Binding(RowOf(job))->ReadOnly, 0u) << "the job comes in read-only";
    // The offset of 2 relies on the job taking two rows.
    EXPECT_NE(Binding(RowOf(job) + 2)->ReadOnly, 0u) << "so does the first header note";
    EXPECT_TRUE(view->HasRecords());

    // A settings change refreshes the header rows.
    SetBook(0, FieldBookProp::AtmosphereCorr, 0);
    // Writing the property is followed by the hook message, with the book as its data, and no
    // reload. The book stays fetched until the hook chain has returned.
    book = database->GetObject(bookIds[0], 0);
    SvrCallHookChain(hmFBSettingsChanged, book);
    database->ReleaseObject(book);
    EXPECT_EQ(Cell(1, 3), "Atmos Crn:No");
    Screenshot("bookedit_page_loaded");
}

TEST_F(Page, AnEmptyBookGivesAnEmptyPageAndProgressCountsEveryShownRecord) {
    OpenPage();
    EXPECT_EQ(view->ReloadCurrentPage(nullptr), 1);
    EXPECT_EQ(Rows(), 0) << "no header rows without records";
    for (int i = 0; i < 150; ++i)
        Note("n");
    AddRecord(0, ClassId::VRecUserDefined);
    // A type without an editor shows no rows and counts no step; a GPS record shows its two
    // lines and counts one.
    int32_t gps = AddRecord(0, ClassId::VRecGPS);
    // 150 notes and the GPS record make 151 steps. The percentage climbs by one per step and
    // starts over after 100: step index 99 reports 100, index 100 reports 1 and the last, index
    // 150, reports 51.
    RecordingProgress progress;
    EXPECT_EQ(view->ReloadCurrentPage(&progress), 1);
    ASSERT_EQ(progress.percents.size(), 151u);
    EXPECT_EQ(progress.percents.back(), 51);
    // Four header rows and 150 one-row notes put the GPS record at row 154; the user-defined
    // record before it takes no row.
    EXPECT_EQ(RowOf(gps), 4 + 150);
    for (size_t i = 0; i < 151; ++i)
        EXPECT_EQ(progress.percents[i], i < 100 ? i + 1 : i - 99) << i;
    EXPECT_EQ(progress.texts, std::set<std::string>{"Loading data into Field Book"});
    EXPECT_EQ(Rows(), 4 + 150 + 2);
}

TEST_F(Page, AStationIdTypedByKeysBecomesTheSourceOfItsObservationsAndUndoTakesItBack) {
    OpenPage();
    SelectForReduction(0);
    SetBook(0, FieldBookProp::Renumber, 0);
    int32_t station = Station("1");
    int32_t obs1 = Observation("2", "1");
    int32_t set = AddRecord(0, ClassId::VRecSetObservations);
    // The set carries the station's old id as its text, so a replacement that went by value alone
    // would change it and fail the check below.
    SetText(set, ClassId::VRecSetObservations, 0, "1");
    int32_t obs2 = Observation("3", "1");
    int32_t note = Note("n");
    int32_t next = Station("9");
    // Has the same source "1" as the observations above, so just its place behind station "9" can
    // keep it from changing.
    int32_t beyond = Observation("4", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    Recorder requests(hmReduceRequest);

    TypeInto(RowOf(station), 3, "77");
    EXPECT_EQ(Text(station, ClassId::VNEEBase, NEEBaseProp::PointId), "77");
    for (int32_t obs : {obs1, obs2}) {
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "77");
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourceReducedId), "77")
            << "renumbered";
    }
    EXPECT_EQ(Text(station, ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "77");
    EXPECT_EQ(Text(set, ClassId::VRecSetObservations, 0), "1") << "a set is left alone";
    EXPECT_EQ(Text(note, ClassId::VRecNote, 0), "n");
    EXPECT_EQ(Text(beyond, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1")
        << "past the next station nothing changes";
    // One edit changes the station and two observations but asks for a single reduction.
    EXPECT_EQ(requests.count, 1);
    (void)next;

    // Moves the current cell away from the station first, so the undo has to find its records by
    // itself. One undo step must restore the station and both observations together.
    ASSERT_TRUE(page->SetCurrentCell(RowOf(note), 3));
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Text(station, ClassId::VNEEBase, NEEBaseProp::PointId), "1");
    for (int32_t obs : {obs1, obs2}) {
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1");
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourceReducedId), "1");
    }
}

TEST_F(Page, AVetoedEditIsTakenBackOnceWithoutRunningTheRulesAgain) {
    OpenPage();
    int32_t station = Station("1");
    int32_t obs = Observation("2", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // Without its raw-data list the station cannot carry its new id to its observations.
    ASSERT_TRUE(database->DeleteContainer(RawDataListId(0)));
    TypeInto(RowOf(station), 3, "77");
    EXPECT_EQ(Text(station, ClassId::VNEEBase, NEEBaseProp::PointId), "1");
    EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1");
    char text[kUndoTextSize] = {};
    EXPECT_FALSE(view->GetUndoText(text)) << "the edit was undone and left the list";
    // The stored id and the displayed cell are checked separately, because the page must also show
    // the value that was put back.
    EXPECT_EQ(Cell(RowOf(station), 3), "PointID: 1");
}

TEST_F(Page, WritesOfOtherModulesRunTheRulesOfTheirRecordUnlessThePageIsSuspended) {
    OpenPage({"Harbour", "South"});
    SelectForReduction(0);
    // Both books are selected, so the empty reduced id expected in South further down cannot be
    // put down to an unselected book.
    SelectForReduction(1);
    SetBook(0, FieldBookProp::Renumber, 0);
    Station("1");
    int32_t mc = AddRecord(0, ClassId::VRecObservationMC);
    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "5");
    int32_t elsewhere = AddRecord(1, ClassId::VRecObservationMC);
    // Loads the current page alone, so the record in South stays unshown. Loading also runs the
    // rules: the target "5" was written before any page showed the record, yet its reduced id is
    // filled afterwards.
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "5");

    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "6");
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "6");

    SetText(elsewhere, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "8");
    EXPECT_EQ(Text(elsewhere, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "")
        << "no page shows it";

    // From here each write uses a new number, so the reduced id tells which step last ran the
    // rules: it stays 6 after the write of 7, becomes 7 through the settings message, and 8
    // through the reloads.
    view->BeginUpdate();
    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "7");
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "6");
    // A settings change renumbers and leaves the page suspended.
    VObject* book = database->GetObject(bookIds[0], 0);
    SvrCallHookChain(hmFBSettingsChanged, book);
    database->ReleaseObject(book);
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "7");
    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "8");
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "7")
        << "still suspended after the renumber";
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(view->ReloadAllPages(nullptr), 2);
    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "9");
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "8")
        << "and after the reloads";
    // Ends the suspension, after which a plain write runs the rules again.
    view->EndUpdate();
    SetText(mc, ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "10");
    EXPECT_EQ(Text(mc, ClassId::VRecObservationMC, RecObservationProp::TargetReducedId), "10");
}

TEST_F(Page, PointSynchronisationSelectsTheRecordAndADoubleClickAnnouncesThePoint) {
    OpenPage({"Harbour", "South"});
    SelectForReduction(1);
    AddRecord(1, ClassId::VRecNote);
    AddRecord(1, ClassId::VRecStation);
    int32_t obs = AddRecord(1, ClassId::VRecObservation);
    // The leading blanks are deliberate input: the announced point further down must read "42".
    SetText(obs, ClassId::VRecObservation, RecObservationProp::TargetPointId, "  42");
    ASSERT_EQ(view->SetCurrentPage(1), 2);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // Both pages' trees are siblings with control id 120, so the visible one is taken while South
    // is the current page. The style bit is read instead of IsWindowVisible, which would also
    // require the parent windows to be visible.
    HWND southTree = nullptr;
    for (HWND child = GetWindow(GetParent(tree), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 120 && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) southTree = child;
    ASSERT_NE(southTree, nullptr);
    FBTab* south = static_cast<FBTab*>(TWindow::FromHandle(southTree));
    // Goes back to the first page and clears the notices, so the switch seen below can come from
    // the sync message alone.
    ASSERT_EQ(view->SetCurrentPage(0), 2);
    notices->values.clear();

    // The book is named in capitals although it was opened as "South", so the match ignores case.
    // The 3 counts records from one and means the observation, the third record added.
    FieldBookSyncMessage sync = {"SOUTH", 3};
    SvrCallHookChain(hmSyncFieldBook, &sync);
    Pump();
    EXPECT_EQ(view->GetCurrentPage(), 1);
    EXPECT_EQ(notices->values, std::vector<uintptr_t>{1});
    // Points the fixture's members at South, since the row lookup and the mouse messages below
    // must work on that page.
    tree = southTree;
    page = south;
    int row = RowOf(obs);
    EXPECT_EQ(page->GetCurrentRow(), row);
    EXPECT_EQ(page->GetCurrentColumn(), 0);

    Recorder points(hmSyncPointView);
    // The rectangle is input and output: its left field carries the column, 3, into the message,
    // and the tree replaces it with the bounds of the cell.
    RECT cell = {3};
    ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLRECT, row, reinterpret_cast<LPARAM>(&cell)));
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // Sends the full sequence Windows produces for a double click: down, up, double click, up.
    // Exactly one announcement may come out of the four messages.
    SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tree, WM_LBUTTONUP, 0, at);
    SendMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(tree, WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_EQ(points.points.size(), 1u);
    EXPECT_EQ(points.points[0].first, "42");
    EXPECT_EQ(points.points[0].second, "South");
    EXPECT_NE(GetDlgItem(tree, kTreeEditEditId), nullptr) << "the cell's editor is open";
    // Escape leaves the open editor, so the test does not end in the middle of an edit.
    SendMessageA(GetDlgItem(tree, kTreeEditEditId), WM_KEYDOWN, VK_ESCAPE, 1);
}

// A printer over an enhanced metafile: each page is marked, each end recorded.
class MetafilePrinter final : public VPrinter {
public:
    // Without a file name the metafile lives in memory, and without a reference device it takes
    // the display's measures.
    MetafilePrinter() { dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr); }
    ~MetafilePrinter() {
        // Closing the device context yields a metafile handle that must be deleted as well. After
        // Close() the context is null and nothing is left to do here.
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    bool Copy(VObject*) override { return false; }
    // Does nothing because the printer is a local variable of the test.
    void Destroy() override {}
    VMetaClass* GetMetaClass() override { return nullptr; }
    void SetDocName(const char*) override {}
    // The mark lets ReadPages split the single recording into pages later. The body of 800 by 200
    // matches the area the test passes and is too low for 30 notes, which forces page breaks.
    int NextPage(RECT* body) override {
        ++pages;
        testkit::metafile::MarkPage(dc_);
        if (body) *body = RECT{0, 0, 800, 200};
        return 1;
    }
    HDC GetDC() override { return dc_; }
    int AddView(VView*) override { return 0; }
    int Print(HWND) override { return 0; }
    int Setup(HWND) override { return 0; }
    void Reset() override {}
    void EndPrint(char letter) override { ends.push_back(letter); }
    VObject* Impl() override { return this; }
    // Call once, after printing: it ends the recording and clears dc_, so GetDC returns null from
    // then on. The pages are read before the metafile is deleted.
    std::vector<testkit::metafile::Page> Close() {
        HENHMETAFILE file = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        std::vector<testkit::metafile::Page> read = testkit::metafile::ReadPages(file);
        DeleteEnhMetaFile(file);
        return read;
    }

    int pages = 0;
    std::vector<char> ends;

private:
    HDC dc_ = nullptr;
};

TEST_F(Page, SlotThreePrintsEveryRowPageByPage) {
    OpenPage();
    for (int i = 0; i < 30; ++i)
        Note(("note " + std::to_string(i)).c_str());
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    MetafilePrinter printer;
    RECT area = {0, 0, 800, 200};
    EXPECT_TRUE(view->BeginPrint(&printer, &area));
    EXPECT_GT(printer.pages, 1);
    // Compares count and content at once: as many ends as pages, each with the letter 0.
    EXPECT_EQ(printer.ends, std::vector<char>(size_t(printer.pages), 0)) << "one end per page";
    std::vector<testkit::metafile::Page> pages = printer.Close();
    ASSERT_EQ(pages.size(), size_t(printer.pages));
    for (int i = 0; i < 30; ++i) {
        std::string text = "Note: note " + std::to_string(i);
        // Counts the pages holding the text. Zero would mean a row lost at a page break, two a row
        // repeated on the next page.
        int found = 0;
        for (const auto& page : pages)
            found += page.HasText(text) ? 1 : 0;
        EXPECT_EQ(found, 1) << text;
    }
}

} // namespace

TEST_F(Page, TheViewCopiesAndPastesTheCurrentCellThroughThePage) {
    OpenPage();
    SetBook(0, FieldBookProp::Renumber, 0);
    int32_t first = Station("101");
    int32_t second = Station("205");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_TRUE(page->SetCurrentCell(RowOf(first), 3));
    EXPECT_EQ(view->CanCopy(), 1);
    EXPECT_EQ(view->CopyCell(), 1);
    ASSERT_TRUE(page->SetCurrentCell(RowOf(second), 3));
    EXPECT_EQ(view->CanPaste(), 1);
    EXPECT_EQ(view->Paste(), 1);
    // The second station's id was "205", so "101" can only have come from the copied cell.
    EXPECT_EQ(Text(second, ClassId::VNEEBase, NEEBaseProp::PointId), "101");
    char undo[64] = {};
    EXPECT_TRUE(view->GetUndoText(undo));
    EXPECT_STREQ(undo, "Paste");
    // OpenClipboard fails while another window holds the clipboard open, so success shows that
    // copy and paste both closed it. The test must then close it in turn.
    ASSERT_TRUE(OpenClipboard(nullptr)) << "the page closed the clipboard";
    CloseClipboard();
}
