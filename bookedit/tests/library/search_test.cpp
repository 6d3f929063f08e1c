// Search and replace on a field book page over a real project folder: the text matching
// table, then the Search and Replace dialogs run from the page's commands under Xvfb, driven
// with button commands, their boxes answered by pressing OK, and their histories read back
// from the field book's recently-used lists.
#include "pagefixture.h"

#include <memory>

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/recbase.h"
#include "recschema/recnote.h"
#include "recschema/recobservation.h"
#include "resource.h"
#include "searchreplace.h"
#include "treekit/treekit.h"
#include "testkit.h"

namespace {

// One row of the table, filled by position, so the order of the fields matters: in the braces the
// third value is matchCase and the fourth wholeWord, the same order in which MatchText takes them.
struct MatchCase {
    const char* value;
    const char* search;
    bool matchCase;
    bool wholeWord;
    bool matches;
};

// For "12" in "12A 12" as a whole word, the hit at index 0 is followed by 'A' and fails, and the
// "12" at index 4, which would pass, is not reached, so the row expects false.
const MatchCase kMatchCases[] = {
    {"12A", "12", false, true, false},    // a letter follows
    {"A12", "12", false, true, true},     // the character before is not looked at
    {"12A 12", "12", false, true, false}, // only the first occurrence is tried
    {"12-4", "12", false, true, true},    // a sign ends the word
    {"12A", "12", false, false, true},    {"ABC", "abc", false, false, true},
    {"ABC", "abc", true, false, false},   {"abc", "abc", true, false, true},
    {"peg", "pegs", false, false, false}, {"", "a", false, false, false},
};

// The rows are checked with EXPECT, so a failing one does not hide those after it; the message
// prints both texts and both flags because the loop gives the rows no names.
TEST(MatchText, Table) {
    for (const MatchCase& c : kMatchCases)
        EXPECT_EQ(MatchText(c.value, c.search, c.matchCase, c.wholeWord), c.matches)
            << '"' << c.search << "\" in \"" << c.value << "\" case " << c.matchCase << " word "
            << c.wholeWord;
}

// The last argument is the match-case flag: when true, "Fence" stays and "fence" changes. In the
// "aa" case the two letters each become "aa", four in all; searching the replaced text again would
// find a new "a" without end.
TEST(ReplaceEvery, EveryOccurrenceLeftToRight) {
    EXPECT_EQ(ReplaceEvery("Fence fence FENCE", "fence", "wall", false), "wall wall wall");
    EXPECT_EQ(ReplaceEvery("Fence fence", "fence", "wall", true), "Fence wall");
    EXPECT_EQ(ReplaceEvery("aa", "a", "aa", false), "aaaa") << "a replacement is not searched again";
}

// Sends the notice straight to the dialog instead of posting it, so the call returns after the
// button's handler has finished, together with any modal box the handler showed. A box must
// therefore have its answerer in place before this is called.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// Presses the button and answers with OK the message box that it shows over the dialog; the
// box's text, "" when none came.
std::string PressForBox(HWND dialog, int id) {
    // The dialog under test is itself a dialog, so it is named as the exception; otherwise a rule
    // that takes any dialog could pick it instead of the message box.
    testkit::BoxRule rule;
    rule.anyDialog = true;
    rule.except = dialog;
    // The watcher has to exist before the press: a modal box runs its own message loop inside
    // Press, and nothing after that line runs until the box is closed.
    testkit::BoxWatcher watcher(rule);
    Press(dialog, id);
    return watcher.First();
}

// Paints the dialog with its controls and keeps its picture under the name.
void Shoot(HWND dialog, const char* name) {
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes the controls along,
    // so the picture does not depend on a later WM_PAINT.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG message;
    // Handles what is still queued before the picture is taken. PeekMessageA returns at once on an
    // empty queue, so the loop ends instead of waiting as GetMessage would.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    testkit::SaveScreenshot(dialog, name);
}

// Returns the list entries from top to bottom, which lets the tests compare the order of a history
// as well as its content.
std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    int count = int(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so the texts that a test puts in a combo must stay
        // below 256 characters with their closing null.
        char text[256] = {};
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, LPARAM(text));
        items.push_back(text);
    }
    return items;
}

// Finds the record type by the class id kept as item data. The search starts at 1 because item 0
// is the "all records" entry; -1 means that the class is not listed, so callers test for a result
// above 0.
int ItemOfClass(HWND list, uint32_t classId) {
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 1; i < count; ++i)
        if (uint32_t(SendMessageA(list, LB_GETITEMDATA, i, 0)) == classId) return i;
    return -1;
}

// Clicks a list item as the mouse does: caret, selection toggled, then the change notice.
void ToggleItem(HWND dialog, int listId, int item) {
    HWND list = GetDlgItem(dialog, listId);
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and a negative
    // one on error, hence the comparison with 0 and not a plain truth test.
    bool selected = SendMessageA(list, LB_GETSEL, item, 0) > 0;
    SendMessageA(list, LB_SETCARETINDEX, item, 0);
    SendMessageA(list, LB_SETSEL, !selected, item);
    // LB_SETSEL changes the selection without notifying the parent, so the notice is sent by hand.
    // Without it the dialog would not get to clear the "all records" item or the record types in
    // answer to the click.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), LPARAM(list));
}

// Asks the items one by one from 0 upwards, so the result is in ascending order and can be
// compared with a plain vector; item 0, "all records", is included.
std::vector<int> Selected(HWND dialog, int listId) {
    HWND list = GetDlgItem(dialog, listId);
    std::vector<int> selected;
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0) selected.push_back(i);
    return selected;
}

// Adds to the page fixture the records that searches look for and the scripted run of a dialog.
// The builders write to the book, so a test that has already opened its page reloads it before the
// run.
class SearchPage : public PageTest {
protected:
    int32_t Note(const char* text) {
        int32_t id = AddRecord(0, ClassId::VRecNote);
        SetText(id, ClassId::VRecNote, RecNoteProp::Note, text);
        return id;
    }
    // An observation of the target from point "1" with the text as its feature code; the ids are
    // plain digits in these tests, so a search for letters can hit the code alone.
    int32_t Coded(const char* target, const char* code) {
        int32_t id = Observation(target, "1");
        SetText(id, ClassId::VRecObservation, RecObservationProp::FeatureCode, code);
        return id;
    }
    // Runs the page's Search (or Replace) command over a scripted owner; each step gets the
    // dialog, and the dialog is closed after the last.
    void Run(bool replace, std::vector<std::function<void(HWND)>> steps) {
        // The commands do not return until their dialog is closed, so the steps run inside the
        // call below. That is why they may capture the test's locals by reference and why their
        // results can be read after Run.
        testkit::DialogScriptOwner owner("Search owner", 40, 40, 600, 500);
        owner.steps = std::move(steps);
        owner.cancelWhenDone = true;
        // Takes the selection away first, so that a run does not start from a row left selected by
        // something earlier.
        SendMessageA(tree, TKM_SETSELECTEDROW, WPARAM(-1), 0);
        EXPECT_EQ(replace ? view->Replace(owner.GetHandle()) : view->Search(owner.GetHandle()), 1);
        // If the dialog did not open, the expectations inside the steps would be skipped silently;
        // comparing the count of steps run with the count given turns that into a failure.
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
    }
    int SelectedRow() { return int(SendMessageA(tree, TKM_GETSELECTEDROW, 0, 0)); }
    // Gives the id of one of the book's two history lists: the first holds the search texts, the
    // second the replacements. The book is held just long enough to read the id and is released
    // before returning.
    int32_t MruList(bool second) {
        VObject* object = database->GetObject(bookIds[0], 0);
        auto* book = static_cast<VFieldBook*>(static_cast<VRtti*>(object));
        int32_t id = second ? book->GetMruListId2() : book->GetMruListId1();
        database->ReleaseObject(object);
        return id;
    }
};

// Four records, three of them with the text: "peg at gate PEG" holds it twice but gives one stop,
// "kerb" is passed over, and the feature code "pegline" shows that notes are not the only records
// searched.
TEST_F(SearchPage, SearchNextFindsOneMatchPerRowInRowOrderThenTellsThereIsNoMore) {
    OpenPage();
    int32_t first = Note("peg at gate PEG");
    Note("kerb");
    int32_t second = Note("Peg by fence");
    int32_t coded = Coded("7", "pegline");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::vector<int> found;
    std::string afterLast, backwardAtFirst;
    Run(false, {[&](HWND dialog) {
            Shoot(dialog, "bookedit_search");
            ExpectItemsWhole(GetDlgItem(dialog, IDC_S_RECORDS));
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_S_FORWARD), BST_CHECKED);
            for (int id : {IDC_S_TEXT, IDC_S_FEATURECODE, IDC_S_DERIVATIONCODE, IDC_S_POINTID})
                EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_CHECKED) << id;
            EXPECT_EQ(Selected(dialog, IDC_S_RECORDS), std::vector<int>{0});
            EXPECT_EQ(PressForBox(dialog, IDC_S_SEARCHNEXT), "Search string cannot be empty");
            SetDlgItemTextA(dialog, IDC_S_SEARCH, "peg");
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(PressForBox(dialog, IDC_S_SEARCHNEXT), "") << i;
                found.push_back(SelectedRow());
                // Looks for "eg" and not "peg" because the cells found differ in their first
                // letter: "peg", "Peg" and "pegline".
                EXPECT_NE(Cell(SelectedRow(), page->GetCurrentColumn()).find("eg"), std::string::npos);
            }
            afterLast = PressForBox(dialog, IDC_S_SEARCHNEXT);
            CheckRadioButton(dialog, IDC_S_FORWARD, IDC_S_BACKWARD, IDC_S_BACKWARD);
            // Nothing before the first hit holds the text, so going backward from there finds
            // nothing. The box still says that there are no more and not that the text was not
            // found, because this run has already hit it.
            page->SetCurrentCell(RowOf(first), 0);
            backwardAtFirst = PressForBox(dialog, IDC_S_SEARCHNEXT);
        }});
    EXPECT_EQ(found, (std::vector<int>{RowOf(first), RowOf(second), RowOf(coded)}));
    EXPECT_EQ(afterLast, "No more occurances of Search item");
    EXPECT_EQ(backwardAtFirst, "No more occurances of Search item") << "the earlier hits count";
}

TEST_F(SearchPage, ANeverFoundTextSaysNotFoundAndARecordTypeLimitsTheHits) {
    OpenPage();
    Note("peg");
    int32_t coded = Coded("7", "PEG");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string missing;
    int hit = -1;
    Run(false, {[&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_S_SEARCH, "zzz");
            missing = PressForBox(dialog, IDC_S_SEARCHNEXT);
            int observations = ItemOfClass(GetDlgItem(dialog, IDC_S_RECORDS), ClassId::VRecObservation);
            // A failed ASSERT here leaves the step and not the test. The value must be above 0,
            // since -1 means that the type is not listed and 0 would be the "all records" entry.
            ASSERT_GT(observations, 0);
            ToggleItem(dialog, IDC_S_RECORDS, observations);
            EXPECT_EQ(Selected(dialog, IDC_S_RECORDS), std::vector<int>{observations})
                << "all records cleared";
            ToggleItem(dialog, IDC_S_RECORDS, 0);
            EXPECT_EQ(Selected(dialog, IDC_S_RECORDS), std::vector<int>{0}) << "the record type cleared";
            ToggleItem(dialog, IDC_S_RECORDS, observations);
            // The note "peg" comes before the observation and would be hit first if the record
            // type were ignored; "PEG" also shows that the limited search still disregards case.
            SetDlgItemTextA(dialog, IDC_S_SEARCH, "peg");
            EXPECT_EQ(PressForBox(dialog, IDC_S_SEARCHNEXT), "");
            hit = SelectedRow();
        }});
    EXPECT_EQ(missing, "Search string not found");
    EXPECT_EQ(hit, RowOf(coded)) << "the note is not an observation";
}

// The Replace dialog finds only what it can replace: string cells whose values the page lets
// be changed (the feature codes and user ids, not the job header's derivation code or the
// reduced ids of the tree column), and every occurrence in such a cell is rewritten.
TEST_F(SearchPage, ReplaceFindsAndRewritesOnlyCellsThePageLetsChange) {
    OpenPage();
    int32_t job = AddRecord(0, ClassId::VRecJob);
    SetText(job, ClassId::VRecBase, RecBaseProp::DerivationCode, "NM");
    int32_t coded = Coded("7", "Fence fence");
    int32_t other = Coded("8", "old FENCE");
    int32_t target = Observation("9", "p1P1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    Run(true, {[&](HWND dialog) {
            Shoot(dialog, "bookedit_replace");
            ExpectItemsWhole(GetDlgItem(dialog, IDC_R_RECORDS));
            HWND pointId = GetDlgItem(dialog, IDC_R_POINTID);
            EXPECT_FALSE(IsWindowVisible(pointId));
            EXPECT_FALSE(IsWindowEnabled(pointId));
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_R_POINTID), BST_UNCHECKED);
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "NM");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "XX");
            EXPECT_EQ(PressForBox(dialog, IDC_R_SEARCHNEXT), "Search string not found")
                << "the job header is kept as it is";
            // A Replace that finds nothing puts "Nothing was replaced." before the reason, whereas
            // Search Next gives the reason alone.
            EXPECT_EQ(PressForBox(dialog, IDC_R_REPLACEONE),
                      "Nothing was replaced.\nSearch string not found");
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "fence");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "wall");
            EXPECT_EQ(PressForBox(dialog, IDC_R_SEARCHNEXT), "");
            EXPECT_EQ(SelectedRow(), RowOf(coded));
            // Replace rewrites the cell that was found and moves on to the next hit, silently
            // while there is one. The first press turns "Fence fence" into "wall wall" and selects
            // the second observation; the next press makes "old wall" and finds no further hit.
            EXPECT_EQ(PressForBox(dialog, IDC_R_REPLACEONE), "") << "the search goes on";
            EXPECT_EQ(SelectedRow(), RowOf(other));
            EXPECT_EQ(PressForBox(dialog, IDC_R_REPLACEONE), "No more occurances of Search item")
                << "the last one was replaced";
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "p1");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "Q");
            EXPECT_EQ(PressForBox(dialog, IDC_R_SEARCHNEXT), "");
            EXPECT_EQ(SelectedRow(), RowOf(target));
            EXPECT_EQ(PressForBox(dialog, IDC_R_REPLACEONE), "No more occurances of Search item");
        }});
    EXPECT_EQ(Text(job, ClassId::VRecBase, RecBaseProp::DerivationCode), "NM");
    EXPECT_EQ(Text(coded, ClassId::VRecObservation, RecObservationProp::FeatureCode), "wall wall");
    EXPECT_EQ(Text(other, ClassId::VRecObservation, RecObservationProp::FeatureCode), "old wall");
    EXPECT_EQ(Text(target, ClassId::VRecObservation, RecObservationProp::SourcePointId), "QQ")
        << "every occurrence, whatever its case";
    // Asked once without a buffer and once with one, since both forms of the call must say that
    // there is nothing to undo.
    EXPECT_EQ(page->GetUndoText(nullptr, 0), false);
    char undo[64] = {};
    EXPECT_FALSE(page->GetUndoText(undo, sizeof undo)) << "a replacement is not undoable";
}

// A point id typed as "5" and replaced by "15": the target id as recorded is what is found and
// replaced, never the reduced id of the tree column; what was not replaced is said.
struct PointIdReplace {
    // Also the name of the test instance, so it must be unique in the table and made of letters
    // and digits.
    const char* what;
    uint32_t renumber; // the book's mode: 0 reduced = recorded, 2 recorded + 1000
    const char* search;
    bool searchFirst; // Search Next before Replace
    // The recorded target id expected after the run; in the case where nothing is replaced it
    // equals the id that the observation was created with.
    const char* target;
    const char* box; // of the last press
};

const PointIdReplace kPointIdReplaces[] = {
    {"SearchNextThenReplace", 0, "5", true, "15", "No more occurances of Search item"},
    {"ReplaceFindsReplaceReplaces", 0, "5", false, "15", "No more occurances of Search item"},
    {"ATextOnlyTheReducedIdHolds", 2, "1005", false, "5", "Nothing was replaced.\nSearch string not found"},
};

class ReplacePointId : public SearchPage, public ::testing::WithParamInterface<PointIdReplace> {};

TEST_P(ReplacePointId, RewritesTheRecordedIdOrSaysNothingWasReplaced) {
    const PointIdReplace& c = GetParam();
    OpenPage();
    uint32_t mode = c.renumber;
    VObject* book = database->GetObject(bookIds[0], 0);
    // The mode is written before the records are added and the page is reloaded, so the reduced id
    // checked below belongs to it: recorded "5" gives "5" in mode 0 and 5 + 1000 = "1005" in mode
    // 2.
    SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Renumber, &mode);
    database->ReleaseObject(book);
    Station("1");
    int32_t observation = Observation("5", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    EXPECT_EQ(Text(observation, ClassId::VRecObservation, RecObservationProp::TargetReducedId),
              c.renumber ? "1005" : "5");
    int foundColumn = -1;
    std::string last;
    Run(true, {[&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_R_SEARCH, c.search);
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "15");
            // In mode 2 "1005" stands in the tree column alone, so a single press is enough to get
            // the refusal and the step ends there.
            if (c.renumber) {
                last = PressForBox(dialog, IDC_R_REPLACEONE);
                return;
            }
            // Both ways the first press just finds: Search Next by its nature, and Replace because
            // there is no hit yet to rewrite. The second press replaces "5" by "15", and although
            // "15" holds "5" again, the search goes on past that cell and reports no more.
            EXPECT_EQ(PressForBox(dialog, c.searchFirst ? IDC_R_SEARCHNEXT : IDC_R_REPLACEONE), "");
            foundColumn = page->GetCurrentColumn();
            EXPECT_EQ(SelectedRow(), RowOf(observation));
            last = PressForBox(dialog, IDC_R_REPLACEONE);
        }});
    EXPECT_EQ(last, c.box);
    if (!c.renumber) EXPECT_NE(foundColumn, 0) << "not the tree column's reduced id";
    EXPECT_EQ(Text(observation, ClassId::VRecObservation, RecObservationProp::TargetPointId), c.target);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacePointId, ::testing::ValuesIn(kPointIdReplaces),
                         [](const ::testing::TestParamInfo<PointIdReplace>& info) {
                             return info.param.what;
                         });

// "pks" still holds "pk", so a Replace All that looked at a rewritten cell again would not end.
// Each of the two cells is rewritten once: "pk" to "pks" and "xpk" to "xpks".
TEST_F(SearchPage, ReplaceAllWhoseReplacementHoldsTheTextEnds) {
    OpenPage();
    int32_t a = Observation("7", "pk");
    int32_t b = Observation("8", "xpk");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string answer;
    Run(true, {[&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "pk");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "pks");
            answer = PressForBox(dialog, IDC_R_REPLACEALL);
        }});
    EXPECT_EQ(answer, "No more occurances of Search item");
    EXPECT_EQ(Text(a, ClassId::VRecObservation, RecObservationProp::SourcePointId), "pks");
    EXPECT_EQ(Text(b, ClassId::VRecObservation, RecObservationProp::SourcePointId), "xpks");
}

TEST_F(SearchPage, TheTextsOfOneRunAreInTheCombosOfTheNextAfterTheProjectIsOpenedAgain) {
    OpenPage();
    Coded("7", "peg");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    Run(true, {[&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "peg");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "pin");
            EXPECT_EQ(PressForBox(dialog, IDC_R_SEARCHNEXT), "");
            SetDlgItemTextA(dialog, IDC_R_SEARCH, "kerb");
            SetDlgItemTextA(dialog, IDC_R_REPLACEWITH, "edge");
            // Nothing matches "kerb", so a box comes up; it has to be answered for the step to go
            // on, but its text does not matter here. The press is what puts the second pair of
            // texts into the histories.
            PressForBox(dialog, IDC_R_SEARCHNEXT);
        }});
    // The two lists are expected in different orders: the search texts with the latest first, the
    // replacements in the order in which they were used.
    EXPECT_EQ(LoadHistory(database, MruList(false)), (std::vector<std::string>{"kerb", "peg"}));
    EXPECT_EQ(LoadHistory(database, MruList(true)), (std::vector<std::string>{"pin", "edge"}));
    // Closing and opening the project again shows that the combos are filled from what the book
    // has stored and not from something left in memory by the first dialog.
    ReopenProject();
    ShowPage();
    std::vector<std::string> searches, replaces;
    Run(true, {[&](HWND dialog) {
            searches = ComboItems(dialog, IDC_R_SEARCH);
            replaces = ComboItems(dialog, IDC_R_REPLACEWITH);
        }});
    EXPECT_EQ(searches, (std::vector<std::string>{"kerb", "peg"}));
    EXPECT_EQ(replaces, (std::vector<std::string>{"pin", "edge"}));
}

} // namespace
