// Database rows: records fetched by id for every read and released again, a class-id valued
// path step that leads to another record, cells indexed under the record's object id, and
// database actions that fetch their record again when they are undone.
#include "gridfixture.h"

#include "fakedb.h"

using namespace gridtest;

namespace {

// The fixture fills an in-memory database with three records: 7, whose station is 3; 3, whose
// station is the null id; and 8, which names an absent station. Tests add rows by object id, with
// cells that show either the record's own offset or, through a one-step path, the offset of its
// station. Results are checked as cell text, as index entries under the record's key, and as a
// balance between the database's fetch and release counters.
class DatabaseRows : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        grid->database_ = &db;
        db.AddRecord(7, 1.5, 3);
        db.AddRecord(3, 10.0, kNullObjectId);
        db.AddRecord(8, 2.0, 99); // its station is not in the database
    }
    void TearDown() override {
        GridTest::TearDown(); // the grid goes before the database
    }
    std::string OffsetText(double value) {
        char text[81] = {};
        grid->units_->Format(vtDist, &value, text, sizeof text);
        return std::string("Offset: ") + text;
    }
    CellDescr RecordCell(uint16_t index, uint8_t column) {
        CellDescr cell;
        cell.ClassId = kRecordClass;
        cell.Index = index;
        cell.Column = column;
        return cell;
    }
    // The cell's own index names the station property and its single path step names the offset
    // there, so on record 7 it shows the 10.0 of record 3. The cell only points at stationStep,
    // which therefore has to outlive it.
    CellDescr StationOffsetCell(uint8_t column) {
        CellDescr cell = RecordCell(rpStation, column);
        cell.PathDepth = 1;
        cell.Path = &stationStep;
        return cell;
    }
    // Reads past the grid, straight from the database, and adds one fetch and one release, so a
    // later balance check still holds. The id must be present.
    double Offset(int32_t id) {
        double value = 0;
        VObject* record = db.GetObject(id, 0);
        EXPECT_NE(record, nullptr);
        EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(record), kRecordClass, rpOffset, &value));
        db.ReleaseObject(record);
        return value;
    }
    static CellKey KeyOf(int32_t id) { return CellKey{1, uint32_t(id), kRecordClass, rpOffset}; }

    FakeDB db;
    CellPathStep stationStep = {kRecordClass, rpOffset, 0};
};

} // namespace

TEST_F(DatabaseRows, RecordsAreFetchedForEachReadAndReleasedAgain) {
    AddDatabaseRow(0, 7, {RecordCell(rpOffset, 1), StationOffsetCell(2)}, "Obs 7");
    AddDatabaseRow(0, 3, {RecordCell(rpOffset, 1)}, "Stn 3");
    EXPECT_EQ(Text(0, 1), OffsetText(1.5));
    EXPECT_EQ(Text(0, 2), OffsetText(10.0)); // the station's offset
    EXPECT_EQ(Text(1, 1), OffsetText(10.0));
    // Without this, the equality below would also pass with both counters at zero.
    EXPECT_GT(db.fetches, 0);
    EXPECT_EQ(db.fetches, db.releases);
    // Two cells show record 3's offset: its own cell in row 1 and the station cell of row 0. Both
    // are indexed under id 3, not under the row's record.
    EXPECT_EQ(grid->CountIndexed(KeyOf(3)), 2);
    EXPECT_EQ(grid->CountIndexed(KeyOf(7)), 1);
    EXPECT_EQ(grid->FindDatabaseRow(3), 1);

    // The record is changed behind the grid's back. The new texts below can only appear if the
    // cells read the record again.
    VObject* station = db.GetObject(3, 0);
    double moved = 12.25;
    ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(station), kRecordClass, rpOffset, &moved));
    db.ReleaseObject(station);
    EXPECT_EQ(Text(0, 2), OffsetText(12.25));
    EXPECT_EQ(Text(1, 1), OffsetText(12.25));
    EXPECT_EQ(Text(0, 1), OffsetText(1.5));
    EXPECT_EQ(db.fetches, db.releases);
}

TEST_F(DatabaseRows, AStationThatIsNotInTheDatabaseEndsTheWalk) {
    AddDatabaseRow(0, 8, {RecordCell(rpOffset, 1), StationOffsetCell(2)}, "Obs 8");
    AddDatabaseRow(0, 3, {StationOffsetCell(1)}, "Stn 3 without a station");
    AddDatabaseRow(0, 42, {RecordCell(rpOffset, 1)}, "No record");
    double null;
    TySetNull(vtDist, &null);
    EXPECT_EQ(Text(0, 1), OffsetText(2.0));
    EXPECT_EQ(Text(0, 2), OffsetText(null));
    EXPECT_EQ(Text(1, 1), OffsetText(null));
    EXPECT_EQ(Text(2, 1), OffsetText(null));
    EXPECT_EQ(grid->CountIndexed(KeyOf(8)), 1);
    EXPECT_EQ(grid->CountIndexed(KeyOf(99)), 0);
    EXPECT_EQ(grid->CountIndexed(KeyOf(42)), 0);
    // FakeDB counts no fetch for an id it cannot find, so the failed lookups of 99 and 42 need no
    // release.
    EXPECT_EQ(db.fetches, db.releases);
}

TEST_F(DatabaseRows, AnEditIsUndoneOnTheRecordFetchedAgain) {
    AddDatabaseRow(0, 3, {RecordCell(rpOffset, 1)}, "Stn 3");
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("4");
    Key(VK_RETURN);
    EXPECT_EQ(Offset(3), 4.0);
    EXPECT_EQ(Text(0, 1), OffsetText(4.0));
    ASSERT_EQ(grid->undo_->CanUndo(), 1);
    // Taken after the edit, so the increase below belongs to the undo alone.
    int fetchesBefore = db.fetches;
    grid->undo_->Undo();
    EXPECT_GT(db.fetches, fetchesBefore);
    EXPECT_EQ(Offset(3), 10.0);
    EXPECT_EQ(Text(0, 1), OffsetText(10.0));
    EXPECT_EQ(db.fetches - db.releases, 1); // the current cell holds its record
    grid->ClearRows();
    EXPECT_EQ(db.fetches, db.releases);
}

TEST_F(DatabaseRows, UndoingAnEditOfARecordThatIsGoneDoesNothing) {
    AddDatabaseRow(0, 3, {RecordCell(rpOffset, 1)}, "Stn 3");
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("4");
    Key(VK_RETURN);
    // The pointer stays usable after the release and after Forget, because FakeDB keeps a
    // forgotten record alive until its destructor.
    VObject* record = db.GetObject(3, 0);
    db.ReleaseObject(record);
    db.Forget(3);
    ASSERT_EQ(grid->undo_->CanUndo(), 1);
    grid->undo_->Undo();
    // The action is used up even though it found no record to write to.
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
    double value = 0;
    ASSERT_TRUE(SvrGetPropValue(static_cast<VRtti*>(record), kRecordClass, rpOffset, &value));
    EXPECT_EQ(value, 4.0); // the old value was not written anywhere
    grid->ClearRows();
    EXPECT_EQ(db.fetches, db.releases);
}

TEST_F(DatabaseRows, WithoutADatabaseADatabaseRowHasNoTarget) {
    // Replaces the pointer set in SetUp and must come before the row is added, so that the row
    // never sees a database.
    grid->database_ = nullptr;
    AddDatabaseRow(0, 3, {RecordCell(rpOffset, 1)}, "Stn 3");
    double null;
    TySetNull(vtDist, &null);
    EXPECT_EQ(Text(0, 1), OffsetText(null));
    EXPECT_EQ(grid->CountIndexed(KeyOf(3)), 0);
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("4");
    Key(VK_RETURN); // no target: the edit is cancelled
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}
