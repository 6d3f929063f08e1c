// Walking tables: key order on the primary and secondary indexes, the end codes, look-ups,
// ranges on composite keys, bookmarks, and where a cursor stands after each write.
#include "engine_fixture.h"

#include <algorithm>
#include <utility>

using namespace enginetest;

namespace {

// Drives the engine's cursor calls over small tables and compares what comes back with row lists
// worked out by hand. Each test creates its tables through database_, opens a cursor, appends rows
// and reads them in the order of the cursor's index. A cursor can stand on a row, before the first
// or past the last, and much of what is checked is the code that each of these places gives.
// Walking moves the cursor, so a test that needs a certain row has to position again after a walk.
// Reopening the database or switching the index calls for a new cursor handle.
class OrderTest : public EngineTest {
protected:
    // Appends (OBJECT_ID, CLASS_ID) rows to the object table.
    void AppendObjects(hDBICur cursor, const std::vector<std::pair<int32_t, int32_t>>& rows) {
        for (const auto& row : rows) {
            Record record(cursor);
            record.PutInt32(1, row.first);
            record.PutInt32(2, row.second);
            record.PutBool(3, false);
            // A failed ASSERT returns from this helper alone and the calling test goes on, so the
            // printed id tells which row stopped the appends.
            ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK) << row.first;
        }
    }
    // Rows go in exactly in the order given; the test of duplicates depends on that, as append
    // order is what it checks.
    void AppendMemberships(hDBICur cursor, const std::vector<std::pair<int32_t, int32_t>>& rows) {
        for (const auto& row : rows) {
            Record record(cursor);
            record.PutInt32(1, row.first);
            record.PutInt32(2, row.second);
            ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK) << row.first << "/" << row.second;
        }
    }
    // (field 1, field 2) of every row the cursor sees, from the start.
    std::vector<std::pair<int32_t, int32_t>> WalkPairs(hDBICur cursor) {
        std::vector<std::pair<int32_t, int32_t>> rows;
        Record record(cursor);
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // do not compile in a function that returns one.
        EXPECT_EQ(DbiSetToBegin(cursor), DBI_OK);
        // Any code but DBI_OK ends the walk, so an error halfway shows up as a list that is too
        // short. After a full walk the cursor stands past the last row.
        while (DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK)
            rows.emplace_back(record.Int32(1), record.Int32(2));
        return rows;
    }
};

TEST_F(OrderTest, RowsComeBackInPrimaryKeyOrderAfterReopen) {
    ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    // Unsorted on purpose, with negatives and both ends of the int32 range: an index that compared
    // the keys as unsigned would put -5 after 2147483647. The minimum is written as a subtraction
    // because 2147483648 does not fit an int, so its negation would not be an int literal.
    std::vector<int32_t> ids = {17, 3, -5, 1000000, 42, 0, 8, 2147483647, -2147483647 - 1, 9};
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (int32_t id : ids)
        rows.emplace_back(id, id / 2);
    AppendObjects(cursor, rows);
    Reopen();
    // The rows are read through a cursor opened after the reopen, so the order cannot come from
    // anything the appending cursor remembered.
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(WalkIds(cursor), sorted);

    std::vector<int32_t> backwards;
    Record record(cursor);
    // The end is the place behind the last row, so the first step back returns the last row, here
    // 2147483647, and skips none.
    ASSERT_EQ(DbiSetToEnd(cursor), DBI_OK);
    while (DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK)
        backwards.push_back(record.Int32(1));
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(backwards, sorted);
    uint32_t count = 0;
    ASSERT_EQ(DbiGetRecordCount(cursor, &count), DBI_OK);
    EXPECT_EQ(count, ids.size());
}

TEST_F(OrderTest, EndCodesAndLookupCodesComeAtTheRightMoments) {
    ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
    EXPECT_EQ(CreateObjectTable(database_), DBI_OK) << "overwrite replaces";
    // With false as the last argument an existing table is not replaced, and the call reports it
    // instead.
    EXPECT_EQ(CreateTable(database_, "Main", {FieldDesc("OBJECT_ID", 1, DBI_FIELD_INT32)}, {}, false),
              DBI_TABLE_EXISTS);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    Record record(cursor);
    // An empty table.
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    // In an empty table both ends meet: a step forward gives the end code and a step back the
    // begin code, whichever was tried before.
    EXPECT_EQ(DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_BEGIN);
    EXPECT_EQ(DbiSetToEnd(cursor), DBI_OK);
    EXPECT_EQ(DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_BEGIN);

    AppendObjects(cursor, {{1, 10}, {2, 20}});
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    // Before the first row there is no current record, and reading it gives the code of that end
    // rather than DBI_ERR_NO_CURRENT_RECORD, which is kept for the gap left by a delete.
    EXPECT_EQ(DbiGetRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_BEGIN);
    EXPECT_EQ(DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_BEGIN);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(1), 2);
    // This failing step still moves the cursor from row 2 to the place past it. That is why the
    // step back further down returns row 2 again and not row 1.
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    EXPECT_EQ(DbiGetRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    ASSERT_EQ(DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(1), 2);

    // A look-up key is a whole record buffer in which just the fields of the active index need to
    // be filled.
    Record key(cursor);
    key.PutInt32(1, 3);
    EXPECT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_RECORD_NOT_FOUND);
    EXPECT_EQ(record.Int32(1), 2) << "a failed look-up leaves the cursor and the buffer";
    key.PutInt32(1, 1);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(2), 10);

    // A second row with the key of a unique index writes nothing.
    Record duplicate(cursor);
    // Key 2 is taken; the 99 would show in the walk below if the refused append had replaced the
    // row.
    duplicate.PutInt32(1, 2);
    duplicate.PutInt32(2, 99);
    EXPECT_EQ(DbiAppendRecord(cursor, duplicate.Data()), DBI_ERR_KEY_VIOLATION);
    EXPECT_EQ(WalkPairs(cursor), (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {2, 20}}));
}

TEST_F(OrderTest, CompositeKeyRangeSeesExactlyOneObjectsRows) {
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &cursor), DBI_OK);
    // The rows around object 7 are there to catch a wrong range: 6 and 8 are its direct
    // neighbours, -7 tests the sign, and 70 would slip in if keys were compared as text prefixes.
    AppendMemberships(cursor, {{7, 300}, {6, 100}, {7, 100}, {8, 100}, {7, 200}, {-7, 5}, {70, 1}, {6, 900}});
    Record low(cursor), high(cursor);
    low.PutInt32(1, 7);
    high.PutInt32(1, 8);
    // Each bound uses one key field, the object. The low one is included and the high one is not,
    // so the range is 7 <= object < 8: (7, 100) to (7, 300) are in, and (8, 100) is out whatever
    // its container.
    ASSERT_EQ(DbiSetRange(cursor, 1, low.Data(), 1, 1, high.Data(), 0), DBI_OK);
    uint32_t count = 0;
    // The count follows the range: 3 rows, not the 8 in the table.
    ASSERT_EQ(DbiGetRecordCount(cursor, &count), DBI_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(WalkPairs(cursor), (std::vector<std::pair<int32_t, int32_t>>{{7, 100}, {7, 200}, {7, 300}}));
    std::vector<int32_t> backwards;
    Record record(cursor);
    // With a range set, the end is the end of the range, so stepping back begins at (7, 300) and
    // not at (70, 1).
    ASSERT_EQ(DbiSetToEnd(cursor), DBI_OK);
    while (DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK)
        backwards.push_back(record.Int32(2));
    EXPECT_EQ(backwards, (std::vector<int32_t>{300, 200, 100}));

    // Deleting inside the range walks on to the next row of the object.
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    ASSERT_EQ(DbiDeleteRecord(cursor, nullptr), DBI_OK);
    // The cursor now stands in the gap where (7, 100) was. There is no row to read, but the place
    // is kept, so the next step gives (7, 200) and does not skip to (7, 300).
    EXPECT_EQ(DbiGetRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_ERR_NO_CURRENT_RECORD);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(2), 200);
    // A key outside the range is not found, one inside is.
    Record key(cursor);
    // The row (8, 100) does exist in the table, so the code can come from the range alone.
    key.PutInt32(1, 8);
    key.PutInt32(2, 100);
    EXPECT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), nullptr), DBI_RECORD_NOT_FOUND);
    key.PutInt32(1, 7);
    key.PutInt32(2, 300);
    EXPECT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), nullptr), DBI_OK);

    // Without a range every row is seen again, in (object, container) order.
    ASSERT_EQ(DbiSetRange(cursor, 0, nullptr, 0, 0, nullptr, 0), DBI_OK);
    // Seven of the eight rows are left, as (7, 100) was deleted above.
    EXPECT_EQ(WalkPairs(cursor), (std::vector<std::pair<int32_t, int32_t>>{
                                     {-7, 5}, {6, 100}, {6, 900}, {7, 200}, {7, 300}, {8, 100}, {70, 1}}));
}

TEST_F(OrderTest, NonUniqueIndexKeepsDuplicatesInAppendOrder) {
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &cursor), DBI_OK);
    // (object, container): object 5 is a member of four containers, appended in this order.
    AppendMemberships(cursor, {{5, 40}, {9, 1}, {5, 10}, {1, 7}, {5, 30}, {5, 20}});
    // A unique index cannot be laid over duplicates; nothing of it is left.
    DbiIndexDesc unique = IndexDesc("OBJ_UNIQUE", 0, false, true, false, {1});
    // Object 5 occurs four times, so an index on field 1 alone cannot be unique.
    EXPECT_EQ(DbiAddIndex(database_, cursor, nullptr, "PARADOX", &unique), DBI_ERR_KEY_VIOLATION);
    hDBICur other = nullptr;
    EXPECT_EQ(OpenTable(database_, "ObjCnt", &other, "OBJ_UNIQUE"), DBI_ERR_NO_SUCH_INDEX);
    ASSERT_EQ(DbiSwitchToIndex(&cursor, "OBJECT_ID"), DBI_OK);
    // Sorted by object, with the containers of object 5 as they were appended: 40, 10, 30, 20. The
    // primary index would give 10, 20, 30, 40, so the list also proves which index is in use.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 7},  {5, 40}, {5, 10},
                                                               {5, 30}, {5, 20}, {9, 1}};
    EXPECT_EQ(WalkPairs(cursor), expected);
    // The same order after a modify of another row, after reopening and walking backwards.
    Record key(cursor), record(cursor);
    key.PutInt32(1, 9);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    // The container is no part of the OBJECT_ID key, so the row must keep its place in this index
    // although its (object, container) key changes from (9, 1) to (9, 2).
    record.PutInt32(2, 2);
    ASSERT_EQ(DbiModifyRecord(cursor, record.Data(), 1), DBI_OK);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &cursor, "OBJECT_ID"), DBI_OK);
    // Record buffers are built from a cursor, so they are made anew for the one just opened; the
    // key buffer follows below.
    record = Record(cursor);
    std::vector<std::pair<int32_t, int32_t>> after = expected;
    after.back().second = 2;
    EXPECT_EQ(WalkPairs(cursor), after);
    std::vector<std::pair<int32_t, int32_t>> backwards;
    ASSERT_EQ(DbiSetToEnd(cursor), DBI_OK);
    while (DbiGetPriorRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK)
        backwards.emplace_back(record.Int32(1), record.Int32(2));
    // Turned round, the backward walk must equal the forward one, so the duplicates have to come
    // back as 20, 30, 10, 40 and not in append order again.
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, after);
    // A look-up finds the first of the duplicates.
    key = Record(cursor);
    key.PutInt32(1, 5);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(2), 40);
    // The look-up also places the cursor in the index, so the next step reaches the second
    // duplicate.
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(2), 10);
}

TEST_F(OrderTest, CaseInsensitiveIndexOrdersAndFindsIgnoringCase) {
    ASSERT_EQ(
        CreateTable(database_, "17",
                    {FieldDesc("ObjectID", 1, DBI_FIELD_INT32), FieldDesc("PointID", 2, DBI_FIELD_TEXT, 16)},
                    {IndexDesc("ObjID", 1, true, true, false, {1})}),
        DBI_OK);
    // The three flags are primary, unique and ignoring case, followed by the key field: a unique
    // secondary index on the text in field 2.
    DbiIndexDesc byPoint = IndexDesc("PointID", 2, false, true, true, {2});
    ASSERT_EQ(DbiAddIndex(database_, nullptr, "17", "PARADOX", &byPoint), DBI_OK);
    EXPECT_EQ(DbiAddIndex(database_, nullptr, "17", "PARADOX", &byPoint), DBI_ERR_INDEX_EXISTS);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "17", &cursor, "PointID"), DBI_OK);
    // Ids are given from 1 in this order. Folded and sorted the texts are 10, _x, a1, a3, b1, b2,
    // which makes the ids 6, 5, 2, 3, 4, 1.
    const char* points[] = {"b2", "A1", "a3", "B1", "_x", "10"};
    for (int32_t i = 0; i < 6; ++i) {
        Record record(cursor);
        record.PutInt32(1, i + 1);
        record.PutText(2, points[i]);
        ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK) << points[i];
    }
    // SQLite's NOCASE folds ASCII letters to lower case, so '_' (0x5F) sorts before 'a' (0x61).
    EXPECT_EQ(WalkIds(cursor), (std::vector<int32_t>{6, 5, 2, 3, 4, 1}));
    Record record(cursor), key(cursor);
    key.PutText(2, "B2");
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    // The match ignores case, but the row comes back with the text as it was stored.
    EXPECT_EQ(record.Text(2), "b2");
    Record duplicate(cursor);
    // Id 7 is new, so the violation can come only from "A3" meeting "a3" in the secondary index.
    duplicate.PutInt32(1, 7);
    duplicate.PutText(2, "A3");
    EXPECT_EQ(DbiAppendRecord(cursor, duplicate.Data()), DBI_ERR_KEY_VIOLATION);

    DbiIndexDesc active = {};
    // Index 0 asks for the one the cursor is on: PointID here, and the primary index after the
    // switch below.
    ASSERT_EQ(DbiGetIndexDesc(cursor, 0, &active), DBI_OK);
    EXPECT_STREQ(active.name, "PointID");
    EXPECT_EQ(active.number, 2);
    EXPECT_EQ(active.keyFields[0], 2);
    // A null name selects the primary index, which reports number 0 even though it was described
    // with 1 when the table was created.
    ASSERT_EQ(DbiSwitchToIndex(&cursor, nullptr), DBI_OK);
    ASSERT_EQ(DbiGetIndexDesc(cursor, 0, &active), DBI_OK);
    EXPECT_EQ(active.number, 0) << "the primary index";
    EXPECT_EQ(active.keyFields[0], 1);
}

TEST_F(OrderTest, BookmarkBringsTheCursorBack) {
    ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    AppendObjects(cursor, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    DbiCursorProps props = {};
    ASSERT_EQ(DbiGetCursorProps(cursor, &props), DBI_OK);
    // The engine sets the size of a bookmark, so the buffers are sized from the cursor's
    // properties before anything is written into them.
    std::vector<uint8_t> bookmark(props.bookmarkSize), atEnd(props.bookmarkSize);
    Record record(cursor), key(cursor);
    key.PutInt32(1, 2);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    ASSERT_EQ(DbiGetBookMark(cursor, bookmark.data()), DBI_OK);
    ASSERT_EQ(DbiSetToEnd(cursor), DBI_OK);
    // A place without a current row can be bookmarked too.
    ASSERT_EQ(DbiGetBookMark(cursor, atEnd.data()), DBI_OK);
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    // Rows appended before the bookmarked one do not move it.
    AppendObjects(cursor, {{0, 0}});
    // Row 2 was second and is now third, after 0 and 1. A bookmark that held a position would lead
    // to row 1.
    ASSERT_EQ(DbiSetToBookMark(cursor, bookmark.data()), DBI_OK);
    ASSERT_EQ(DbiGetRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(1), 2);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(1), 3);
    ASSERT_EQ(DbiSetToBookMark(cursor, atEnd.data()), DBI_OK);
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    // A bookmark of a deleted row, or of another table, is refused.
    ASSERT_EQ(DbiSetToBookMark(cursor, bookmark.data()), DBI_OK);
    ASSERT_EQ(DbiDeleteRecord(cursor, nullptr), DBI_OK);
    EXPECT_EQ(DbiSetToBookMark(cursor, bookmark.data()), DBI_ERR_BOOKMARK_INVALID);
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur other = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &other), DBI_OK);
    // The end bookmark is used here because it was still accepted by its own table; the other one
    // is already refused for its deleted row.
    EXPECT_EQ(DbiSetToBookMark(other, atEnd.data()), DBI_ERR_BOOKMARK_INVALID);
}

TEST_F(OrderTest, ModifyMovesTheRowToItsNewKeyPlace) {
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &cursor), DBI_OK);
    AppendMemberships(cursor, {{1, 1}, {2, 1}, {3, 1}});
    Record key(cursor), record(cursor);
    key.PutInt32(1, 1);
    key.PutInt32(2, 1);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    record.PutInt32(1, 4);
    ASSERT_EQ(DbiModifyRecord(cursor, record.Data(), 1), DBI_OK);
    // The cursor goes with the row from (1, 1) to (4, 1). Had it stayed at the old place, this
    // step would return (2, 1).
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END) << "the row now stands last";
    EXPECT_EQ(WalkPairs(cursor), (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 1}, {4, 1}}));
    // Modifying into a key that exists is a key violation and changes nothing.
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    // The buffer holds (2, 1), so this makes it (3, 1), the key of another row.
    record.PutInt32(1, 3);
    EXPECT_EQ(DbiModifyRecord(cursor, record.Data(), 1), DBI_ERR_KEY_VIOLATION);
    EXPECT_EQ(WalkPairs(cursor), (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 1}, {4, 1}}));
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    // Before the first row there is nothing to change or delete. Writes report a missing current
    // record here, whereas DbiGetRecord gives the begin code at the same place.
    EXPECT_EQ(DbiModifyRecord(cursor, record.Data(), 1), DBI_ERR_NO_CURRENT_RECORD);
    EXPECT_EQ(DbiDeleteRecord(cursor, nullptr), DBI_ERR_NO_CURRENT_RECORD);
}

TEST_F(OrderTest, TablesCanBeEmptiedAndDeletedUnderOpenCursors) {
    ASSERT_EQ(CreateObjectTable(database_, "21"), DBI_OK);
    hDBICur cursor = nullptr, other = nullptr;
    ASSERT_EQ(OpenTable(database_, "21", &cursor), DBI_OK);
    AppendObjects(cursor, {{1, 1}, {2, 2}});
    ASSERT_EQ(DbiEmptyTable(database_, nullptr, "21", "PARADOX"), DBI_OK);
    // Starts at 99 so that the 0 checked below must have been written by the call.
    uint32_t count = 99;
    ASSERT_EQ(DbiGetRecordCount(cursor, &count), DBI_OK);
    EXPECT_EQ(count, 0u);
    Record record(cursor);
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_AT_END);
    // The cursor opened before the table was emptied can still append.
    AppendObjects(cursor, {{3, 3}});
    ASSERT_EQ(DbiDeleteTable(database_, "21", "PARADOX"), DBI_OK);
    // The handle itself is still known, so the code names the deleted table and not a bad handle.
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_ERR_TABLE_DELETED);
    EXPECT_EQ(OpenTable(database_, "21", &other), DBI_ERR_NO_SUCH_TABLE);
    EXPECT_EQ(DbiDeleteTable(database_, "21", "PARADOX"), DBI_ERR_NO_SUCH_TABLE);
    // A new table of the same name is a table of its own.
    ASSERT_EQ(CreateObjectTable(database_, "21"), DBI_OK);
    ASSERT_EQ(OpenTable(database_, "21", &other), DBI_OK);
    EXPECT_EQ(WalkIds(other), std::vector<int32_t>{});
    // The old cursor belongs to the deleted table and not to its name, so it does not pick up the
    // new one.
    EXPECT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_ERR_TABLE_DELETED);
}

TEST_F(OrderTest, SwitchingIndexClosesTheOldCursor) {
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &cursor), DBI_OK);
    hDBICur old = cursor;
    EXPECT_EQ(DbiSwitchToIndex(&cursor, "NO_SUCH"), DBI_ERR_NO_SUCH_INDEX);
    EXPECT_EQ(cursor, old) << "a failed switch keeps the cursor";
    // A successful switch writes a new handle through the pointer and ends the old one. Any copy
    // of the old handle, such as the one kept here, is refused from then on.
    ASSERT_EQ(DbiSwitchToIndex(&cursor, "OBJECT_ID"), DBI_OK);
    EXPECT_NE(cursor, old);
    EXPECT_EQ(DbiSetToBegin(old), DBI_ERR_BAD_HANDLE);
    EXPECT_EQ(DbiSetToBegin(cursor), DBI_OK);
    // An index needs at least one key field; an empty list has a code of its own.
    DbiIndexDesc noKeys = IndexDesc("EMPTY", 0, false, false, false, {});
    EXPECT_EQ(DbiAddIndex(database_, cursor, nullptr, "PARADOX", &noKeys), DBI_NO_INDEX_KEYS);
}

} // namespace
