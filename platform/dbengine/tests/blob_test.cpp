// BLOB fields are written and read whole through record buffers.
#include "engine_fixture.h"

#include <memory>
#include <vector>

using namespace enginetest;

namespace {

std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return bytes;
}

class BlobTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
        ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    }
    DBIResult AppendObject(int32_t id, const std::string* blob) {
        Record record(cursor_);
        record.PutInt32(1, id);
        record.PutInt32(2, 0x0601);
        record.PutBool(3, false);
        if (blob && record.PutBlob(4, *blob) != DBI_OK) return DBI_ERR_INTERNAL;
        return DbiAppendRecord(cursor_, record.Data());
    }
    std::string ReadBlob(int32_t id) {
        Record key(cursor_), record(cursor_);
        key.PutInt32(1, id);
        if (DbiGetRecordForKey(cursor_, 0, 0, 0, key.Data(), nullptr) != DBI_OK) return "<missing>";
        if (DbiGetRecord(cursor_, DBI_NO_LOCK, record.Data()) != DBI_OK) return "<unreadable>";
        return record.Blob(4);
    }
    hDBICur cursor_ = nullptr;
};

TEST_F(BlobTest, TenKilobytesComeBackWholeAfterReopen) {
    const std::string blob = Pattern(10 * 1024, 1);
    const std::string empty;
    ASSERT_EQ(AppendObject(1, &blob), DBI_OK);
    ASSERT_EQ(AppendObject(2, &empty), DBI_OK);
    ASSERT_EQ(AppendObject(3, nullptr), DBI_OK);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    EXPECT_EQ(ReadBlob(1), blob);
    EXPECT_EQ(ReadBlob(2), "");
    EXPECT_EQ(ReadBlob(3), "");
}

TEST_F(BlobTest, PiecesAreReadAndWrittenAtTheirOffsets) {
    Record record(cursor_);
    record.PutInt32(1, 5);
    ASSERT_EQ(DbiOpenBlob(cursor_, record.Data(), 4, DBI_BLOB_WRITE), DBI_OK);
    const uint8_t first[] = "survey ", second[] = "points";
    ASSERT_EQ(DbiPutBlob(cursor_, record.Data(), 4, 0, 7, first), DBI_OK);
    ASSERT_EQ(DbiPutBlob(cursor_, record.Data(), 4, 7, 6, second), DBI_OK);
    EXPECT_EQ(DbiPutBlob(cursor_, record.Data(), 4, 20, 1, first), DBI_ERR_BAD_ARGUMENT) << "no gaps";
    ASSERT_EQ(DbiAppendRecord(cursor_, record.Data()), DBI_OK);
    ASSERT_EQ(DbiFreeBlob(cursor_, record.Data(), 4), DBI_OK);
    EXPECT_EQ(DbiFreeBlob(cursor_, record.Data(), 4), DBI_ERR_BLOB_NOT_OPEN);

    Record read(cursor_);
    ASSERT_EQ(DbiGetRecord(cursor_, DBI_NO_LOCK, read.Data()), DBI_OK);
    ASSERT_EQ(DbiOpenBlob(cursor_, read.Data(), 4, DBI_BLOB_READ), DBI_OK);
    uint8_t piece[8] = {};
    uint32_t copied = 0;
    ASSERT_EQ(DbiGetBlob(cursor_, read.Data(), 4, 7, 8, piece, &copied), DBI_OK);
    EXPECT_EQ(copied, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(piece), copied), "points");
    EXPECT_EQ(DbiPutBlob(cursor_, read.Data(), 4, 0, 1, first), DBI_ERR_BLOB_NOT_OPEN)
        << "opened for reading";
    EXPECT_EQ(DbiOpenBlob(cursor_, read.Data(), 2, DBI_BLOB_READ), DBI_ERR_WRONG_FIELD_TYPE);
    EXPECT_EQ(DbiGetField(cursor_, 4, read.Data(), piece, nullptr), DBI_ERR_WRONG_FIELD_TYPE);
}

TEST_F(BlobTest, ModifyReplacesTheBlobOnlyWhenOneIsWritten) {
    const std::string longer = Pattern(5000, 2), shorter = Pattern(10, 3);
    ASSERT_EQ(AppendObject(1, &longer), DBI_OK);
    // A modify of the other fields keeps the BLOB.
    Record key(cursor_), record(cursor_);
    key.PutInt32(1, 1);
    ASSERT_EQ(DbiGetRecordForKey(cursor_, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    record.PutInt32(2, 0x0602);
    ASSERT_EQ(DbiModifyRecord(cursor_, record.Data(), 1), DBI_OK);
    EXPECT_EQ(ReadBlob(1), longer);
    // A shorter BLOB written over it leaves nothing of the old one.
    ASSERT_EQ(DbiGetRecordForKey(cursor_, 0, 0, 0, key.Data(), record.Data()), DBI_OK);
    ASSERT_EQ(record.PutBlob(4, shorter), DBI_OK);
    ASSERT_EQ(DbiModifyRecord(cursor_, record.Data(), 1), DBI_OK);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    EXPECT_EQ(ReadBlob(1), shorter);
}

// DbiAppendRecords: rows with their BLOBs in one call, all or none, the last one current.
TEST_F(BlobTest, AppendRecordsWritesEveryRowWithItsBlobOrNone) {
    std::vector<std::unique_ptr<Record>> records;
    std::vector<const uint8_t*> pointers;
    for (int32_t id = 1; id <= 300; ++id) {
        records.push_back(std::make_unique<Record>(cursor_));
        Record& record = *records.back();
        record.PutInt32(1, id);
        record.PutInt32(2, 0x0600 + id % 7);
        record.PutBool(3, id % 2 == 0);
        if (id % 3 != 0) {
            ASSERT_EQ(record.PutBlob(4, Pattern(static_cast<size_t>(id), id)), DBI_OK);
        }
        pointers.push_back(record.Data());
    }
    ASSERT_EQ(DbiAppendRecords(cursor_, 300, pointers.data()), DBI_OK);
    Record current(cursor_);
    ASSERT_EQ(DbiGetRecord(cursor_, DBI_NO_LOCK, current.Data()), DBI_OK);
    EXPECT_EQ(current.Int32(1), 300);
    // A batch with a key already in the table is refused whole.
    Record fresh(cursor_), taken(cursor_);
    fresh.PutInt32(1, 301);
    taken.PutInt32(1, 5);
    const uint8_t* clash[] = {fresh.Data(), taken.Data()};
    EXPECT_EQ(DbiAppendRecords(cursor_, 2, clash), DBI_ERR_KEY_VIOLATION);
    EXPECT_EQ(DbiAppendRecords(cursor_, 0, nullptr), DBI_OK);
    const uint8_t* none[] = {nullptr};
    EXPECT_EQ(DbiAppendRecords(cursor_, 1, none), DBI_ERR_BAD_ARGUMENT);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    EXPECT_EQ(WalkIds(cursor_).size(), 300u);
    EXPECT_EQ(ReadBlob(301), "<missing>");
    for (int32_t id : {1, 2, 3, 299, 300})
        EXPECT_EQ(ReadBlob(id), id % 3 != 0 ? Pattern(static_cast<size_t>(id), id) : "") << id;
}

// A long batch goes in as statements of many rows each: a clashing key anywhere in it, at the
// edge of one of those statements or past the last of them, refuses the batch whole, whether
// the key is in the table already or earlier in the same batch.
TEST_F(BlobTest, AppendRecordsRefusesALongBatchWholeWhereverItsKeyClashes) {
    ASSERT_EQ(AppendObject(5, nullptr), DBI_OK);
    struct Case {
        size_t at;       // the row of the batch of 200 that clashes
        int32_t takenId; // the key it has: 5 is in the table, 1000 + n the n-th row of the batch
    };
    const Case cases[] = {{0, 5}, {63, 5}, {64, 5}, {127, 1000}, {130, 1129}, {199, 5}, {199, 1198}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Record>> records;
        std::vector<const uint8_t*> pointers;
        for (int32_t n = 0; n < 200; ++n) {
            records.push_back(std::make_unique<Record>(cursor_));
            records.back()->PutInt32(1, static_cast<size_t>(n) == c.at ? c.takenId : 1000 + n);
            ASSERT_EQ(records.back()->PutBlob(4, Pattern(40, static_cast<unsigned>(n))), DBI_OK);
            pointers.push_back(records.back()->Data());
        }
        EXPECT_EQ(DbiAppendRecords(cursor_, 200, pointers.data()), DBI_ERR_KEY_VIOLATION) << c.at;
        EXPECT_EQ(WalkIds(cursor_), std::vector<int32_t>({5})) << c.at;
    }
}

// The rows of a batch keep the order they were given: rows of equal keys come back in it.
TEST_F(BlobTest, AppendRecordsKeepsTheOrderOfTheBatch) {
    ASSERT_EQ(CreateMembershipTable(database_), DBI_OK);
    hDBICur memberships = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &memberships, "OBJECT_ID"), DBI_OK);
    std::vector<std::unique_ptr<Record>> records;
    std::vector<const uint8_t*> pointers;
    std::vector<int32_t> given;
    for (int32_t n = 0; n < 150; ++n) {
        records.push_back(std::make_unique<Record>(memberships));
        records.back()->PutInt32(1, 7);
        records.back()->PutInt32(2, (n * 37) % 150);
        given.push_back((n * 37) % 150);
        pointers.push_back(records.back()->Data());
    }
    ASSERT_EQ(DbiAppendRecords(memberships, 150, pointers.data()), DBI_OK);
    EXPECT_EQ(WalkIds(memberships, 2), given);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "ObjCnt", &memberships, "OBJECT_ID"), DBI_OK);
    EXPECT_EQ(WalkIds(memberships, 2), given);
}

} // namespace
