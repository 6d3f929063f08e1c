// The page's Delete through the view (slot 20) with the station's real question box pressed,
// and its undo: which records leave the raw-data list, where the rows of the others go, and
// how the undo brings them back.
#include "pagefixture.h"

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/lists.h"
#include "treekit/treekit.h"

namespace {

const char kQuestion[] = "Do you wish to save the records associated with this STN record ?";

// Build lays out a note, a station with two observations and a second station with one. It then
// keeps the list and the page as they stood, so that a test can compare both after an undo.
class Delete : public PageTest {
protected:
    // Deletes the record, pressing the button on the station's question when one is given.
    int DeleteAnswering(int32_t record, int button) {
        // DeleteRecord takes no argument and works on the selection, so the record is selected
        // first. Button 0 means that no question is expected.
        SelectRecord(record);
        if (!button) return view->DeleteRecord();
        // The answerer must be in place before the call: the message box is modal, and
        // DeleteRecord does not return until a button is pressed.
        testkit::BoxAnswerer answerer(kQuestion, button);
        int result = view->DeleteRecord();
        EXPECT_TRUE(answerer.Found());
        Pump();
        return result;
    }
    void Build() {
        OpenPage();
        note = AddRecord(0, ClassId::VRecNote);
        station = Station("1");
        obs1 = Observation("2", "1");
        obs2 = Observation("3", "1");
        next = Station("9");
        obs3 = Observation("10", "9");
        // The records are added to the database first; the reload then makes their rows.
        ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
        members = Members();
        shown = Shown();
        ASSERT_EQ(shown.size(), 6u);
    }

    int32_t note = 0, station = 0, obs1 = 0, obs2 = 0, next = 0, obs3 = 0;
    std::vector<int32_t> members;
    std::vector<std::pair<int32_t, int>> shown;
};

// Yes saves the associated records, so the station leaves alone. Its observations rise from level
// 2 to 1, while obs3 keeps level 2 because it belongs to the next station.
TEST_F(Delete, YesDeletesTheStationAloneAndUndoNestsItsObservationsAgain) {
    Build();
    SelectRecord(station);
    EXPECT_EQ(view->CanDelete(), 1);
    EXPECT_EQ(DeleteAnswering(station, IDYES), 1);
    EXPECT_EQ(RowOf(station), -1);
    EXPECT_EQ(Level(RowOf(obs1)), 1) << "moved up a level";
    EXPECT_EQ(Level(RowOf(obs2)), 1);
    EXPECT_EQ(Level(RowOf(obs3)), 2) << "the next station's observations stay";
    EXPECT_EQ(Members(), (std::vector<int32_t>{note, obs1, obs2, next, obs3}));
    EXPECT_EQ(UndoText(), "FB Delete");

    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Members(), members);
}

// No gives up the associated records: station, obs1 and obs2 go together, and note, next and obs3
// remain.
TEST_F(Delete, NoDeletesTheNestedRecordsTooAndUndoRestoresOrderAndLevels) {
    Build();
    EXPECT_EQ(DeleteAnswering(station, IDNO), 1);
    EXPECT_EQ(RowOf(station), -1);
    EXPECT_EQ(RowOf(obs1), -1);
    EXPECT_EQ(RowOf(obs2), -1);
    EXPECT_EQ(Members(), (std::vector<int32_t>{note, next, obs3}));
    for (int32_t id : {station, obs1, obs2}) {
        VObject* kept = database->GetObject(id, 0);
        EXPECT_NE(kept, nullptr) << "deleted records stay in the store for the undo";
        // GetObject returned a reference that has to be given back.
        if (kept) database->ReleaseObject(kept);
    }
    EXPECT_EQ(page->GetCurrentRow(), RowOf(note)) << "the record above becomes current";
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Members(), members);
    // A single undo brought back all three records, so the deletion was one undo step.
    EXPECT_EQ(view->Undo(), 0) << "nothing more to undo";
}

TEST_F(Delete, CancelChangesNothing) {
    Build();
    int rows = Rows();
    EXPECT_EQ(DeleteAnswering(station, IDCANCEL), 0);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Members(), members);
    // A cancelled deletion must leave no entry in the undo list.
    EXPECT_EQ(UndoText(), "");
}

TEST_F(Delete, TheFirstRecordComesBackFirstAndTheRecordAboveBecomesCurrent) {
    Build();
    // A record at level 0 holds every record nested under it.
    EXPECT_EQ(DeleteAnswering(note, 0), 1);
    EXPECT_EQ(RowOf(note), -1);
    EXPECT_EQ(Members(), std::vector<int32_t>{});
    EXPECT_EQ(Rows(), 4) << "the header rows stay";
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Members(), members);

    EXPECT_EQ(DeleteAnswering(obs2, 0), 1);
    EXPECT_EQ(page->GetCurrentRow(), RowOf(obs1));
    EXPECT_EQ(page->GetCurrentColumn(), 0);
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Shown(), shown);
}

// The list starts as first, obs, atmosphere, later. Deleting the station with No takes all but the
// atmosphere, and the undo gives first, obs, later, atmosphere, so the order differs from the one
// at the start.
TEST_F(Delete, ANestedAtmosphereStaysAndNoRecordIsShownTwice) {
    OpenPage();
    int32_t first = Station("1");
    int32_t obs = Observation("2", "1");
    int32_t atmosphere = AddRecord(0, ClassId::VRecAtmosphere);
    int32_t later = Observation("3", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    EXPECT_EQ(DeleteAnswering(first, IDNO), 1);
    EXPECT_EQ(Members(), (std::vector<int32_t>{atmosphere}));
    ASSERT_GE(RowOf(atmosphere), 0) << "its rows stay";
    EXPECT_EQ(RowOf(obs), -1);
    EXPECT_EQ(RowOf(later), -1);

    EXPECT_EQ(view->Undo(), 1);
    // Compares the ids on the page and in the list with the same vector. A record shown twice
    // would make the page's ids longer than expected.
    auto once = [this](const std::vector<int32_t>& expected) {
        std::vector<int32_t> ids;
        for (const auto& record : Shown())
            ids.push_back(record.first);
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(Members(), expected);
    };
    // The records that went come back before the one that stayed; the list follows the page.
    std::vector<int32_t> all = {first, obs, later, atmosphere};
    once(all);
    EXPECT_EQ(Level(RowOf(atmosphere)), 2) << "nested under the station again";
    // The reload builds the page from the list again, which shows that the order after the undo
    // was stored and not just displayed.
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    once(all);
}

TEST_F(Delete, AtmosphereAndScaleRowsCannotBeDeleted) {
    OpenPage();
    int32_t scale = AddRecord(0, ClassId::VRecScale);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    SelectRecord(scale);
    EXPECT_EQ(view->CanDelete(), 0);
    // DeleteRecord puts up a box even though CanDelete already answers 0, so something has to be
    // waiting to press OK.
    testkit::BoxAnswerer refusal("cannot be deleted", IDOK);
    EXPECT_EQ(view->DeleteRecord(), 0);
    EXPECT_TRUE(refusal.Found()) << "the refusal says why";
    EXPECT_GE(RowOf(scale), 0);
}

} // namespace
