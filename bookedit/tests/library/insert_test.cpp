// Undoable record insertion on a real page: where a new record goes, what its undo takes
// away, and a station that takes the observations after it as its own.
#include "pagefixture.h"

#include <algorithm>

#include "apptools/undolist.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recordactions.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recobservation.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

// The tests insert through the same editor and undo action as the program and then compare three
// views of the result: the list's members, the page's rows and their nesting levels. Undo has to
// bring these back, along with the source ids that a new station wrote into the observations after
// it.
class Insertion : public PageTest {
protected:
    // A new record of the class (not yet in the list) inserted as the Insert Record dialog
    // does: its editor at the current row, the action put into the page's undo list.
    int32_t InsertNew(uint32_t classId, uint32_t editorClass, const std::function<void(int32_t)>& fill = {}) {
        VObject* record = database->CreateObject(classId, nullptr);
        EXPECT_NE(record, nullptr);
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VDBObject, dpObjectId, &id);
        database->ReleaseObject(record);
        // The record is filled before the editor and the action are made, so a station already has
        // its point id when the insertion passes that id on to the observations.
        if (fill) fill(id);
        VFBInterface* editor = NewEditor(editorClass, id, -1, page->GetCurrentRow());
        ActionFBInsert* action = MakeInsertAction(database, RawDataListId(0), page, editor, id);
        SvrDeleteObject(editor);
        EXPECT_NE(page->GetUndoList()->Add(action), nullptr);
        Pump();
        return id;
    }
};

TEST_F(Insertion, ANewRecordGoesAfterTheCurrentRecordOrAtTheEndAndUndoTakesItAway) {
    OpenPage();
    int32_t station = Station("1");
    int32_t obs1 = Observation("2", "1");
    int32_t obs2 = Observation("3", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int rows = Rows();

    // The cell lies inside the observation's two rows. The new record must go after the whole
    // observation and not between its lines.
    ASSERT_TRUE(page->SetCurrentCell(RowOf(obs1) + 1, 3)) << "the observation's second line";
    int32_t target = InsertNew(ClassId::VRecTarget, Ed::VFBTarget);
    EXPECT_EQ(Members(), (std::vector<int32_t>{station, obs1, target, obs2}));
    EXPECT_EQ(RowOf(target), RowOf(obs1) + 2);
    // Level 2 is one below the station, so the target has joined the station's group.
    EXPECT_EQ(Level(RowOf(target)), 2);
    EXPECT_EQ(page->GetCurrentRow(), RowOf(target)) << "the new summary row is selected";
    EXPECT_EQ(UndoText(), "FB Insert");

    // The current row is still the target's, in the middle of the page, yet the instrument goes to
    // the end.
    int32_t instrument = InsertNew(ClassId::VRecInstrument, Ed::VFBInstrument);
    EXPECT_EQ(Members().back(), instrument) << "placed after the last row";
    // An instrument takes four rows, so the sum equals the row count only when it is last.
    EXPECT_EQ(RowOf(instrument) + 4, Rows());

    // Undo works backwards: the instrument goes first, then the target.
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(RowOf(instrument), -1);
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(RowOf(target), -1);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Members(), (std::vector<int32_t>{station, obs1, obs2}));
}

TEST_F(Insertion, TheFirstRecordOfAnEmptyPageBecomesRecordOne) {
    OpenPage();
    // An empty page has no record to insert after, so this covers the case with no neighbour to
    // take a position or number from.
    int32_t note = InsertNew(ClassId::VRecNote, Ed::VFBNote);
    EXPECT_EQ(Members(), std::vector<int32_t>{note});
    VObject* record = database->GetObject(note, 0);
    uint32_t number = 0;
    SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
    database->ReleaseObject(record);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(Insertion, AStationBeforeObservationsBecomesTheirSourceNestsThemAndUndoRestoresThem) {
    OpenPage();
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::Renumber, 0);
    // Twenty characters, so that a saved copy cut to a shorter length would show up when Undo
    // restores the id.
    const std::string longId = "ABCDEFGHIJKLMNOPQRST";
    AddRecord(0, ClassId::VRecJob);
    int32_t note = AddRecord(0, ClassId::VRecNote);
    int32_t obs1 = Observation("2", longId.c_str());
    int32_t fixed = Observation("3", "5");
    // An observation with the derivation code IN keeps its own source id 5 when the station
    // arrives, though it is nested like the others.
    SetText(fixed, ClassId::VRecBase, RecBaseProp::DerivationCode, "IN");
    int32_t obs3 = Observation("4", "7");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(Level(RowOf(obs1)), 1);

    // The station is inserted after the note, which puts it ahead of the three observations.
    ASSERT_TRUE(page->SetCurrentCell(RowOf(note), 0));
    int32_t station = InsertNew(ClassId::VRecStation, Ed::VFBStation, [this](int32_t id) {
        SetText(id, ClassId::VNEEBase, NEEBaseProp::PointId, "S1");
    });
    EXPECT_EQ(RowOf(station), RowOf(note) + 1);
    EXPECT_EQ(Level(RowOf(station)), 1);
    // The fixed observation stands between these two, so the station's reach does not stop at a
    // record it leaves unchanged.
    for (int32_t obs : {obs1, obs3}) {
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "S1");
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourceReducedId), "S1")
            << "renumbered";
        EXPECT_EQ(Level(RowOf(obs)), 2) << "nested";
    }
    EXPECT_EQ(Text(fixed, ClassId::VRecObservation, RecObservationProp::SourcePointId), "5");
    EXPECT_EQ(Level(RowOf(fixed)), 2);

    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(RowOf(station), -1);
    // Both ids come back at full length, and each observation gets its own former source again.
    EXPECT_EQ(Text(obs1, ClassId::VRecObservation, RecObservationProp::SourcePointId), longId);
    EXPECT_EQ(Text(obs1, ClassId::VRecObservation, RecObservationProp::SourceReducedId), longId);
    EXPECT_EQ(Text(obs3, ClassId::VRecObservation, RecObservationProp::SourcePointId), "7");
    for (int32_t obs : {obs1, fixed, obs3})
        EXPECT_EQ(Level(RowOf(obs)), 1);
    // Besides losing its rows, the station must be gone from the stored list itself.
    std::vector<int32_t> members = Members();
    EXPECT_EQ(std::count(members.begin(), members.end(), station), 0);
}

// The other station editors insert the same way: a GPS station (a point record) becomes the
// source of the observations after it; a latitude/longitude or level station, which has no
// point id, nests them and leaves their sources as they were.
TEST_F(Insertion, EveryStationEditorNestsWhatFollowsAndOnlyAPointStationBecomesItsSource) {
    const struct {
        uint32_t recordClass, editorClass;
        const char* source; // after the insert
    } stations[] = {
        {ClassId::VRecGPSStation, Ed::VFBGPSStation, "G1"},
        {ClassId::VRecLLHStation, Ed::VFBLLHStation, "7"},
        {ClassId::VRecLevelStn, Ed::VFBLevelStn, "7"},
    };
    OpenPage();
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::Renumber, 0);
    AddRecord(0, ClassId::VRecJob);
    int32_t note = AddRecord(0, ClassId::VRecNote);
    int32_t obs = Observation("2", "7");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // Each pass ends with an Undo that is checked, so the next station type starts from the same
    // note and observation.
    for (const auto& c : stations) {
        SCOPED_TRACE(c.recordClass);
        ASSERT_TRUE(page->SetCurrentCell(RowOf(note), 0));
        // Only the GPS station is given a point id, G1; the other two leave the observation's
        // source at 7.
        int32_t station = InsertNew(c.recordClass, c.editorClass, [&](int32_t id) {
            if (c.recordClass == ClassId::VRecGPSStation)
                SetText(id, ClassId::VNEEBase, NEEBaseProp::PointId, "G1");
        });
        ASSERT_EQ(RowOf(station), RowOf(note) + 1);
        // The level is compared with the station's own rather than with a fixed number, so only
        // the nesting itself is checked.
        EXPECT_EQ(Level(RowOf(obs)), Level(RowOf(station)) + 1) << "nested";
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), c.source);
        EXPECT_EQ(view->Undo(), 1);
        EXPECT_EQ(RowOf(station), -1);
        EXPECT_EQ(Level(RowOf(obs)), 1);
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "7");
    }
}

} // namespace
