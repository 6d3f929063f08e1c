// Out of memory inside an engine call: the call answers DBI_OUT_OF_MEMORY, nothing is thrown
// into the caller, and the same call succeeds once memory is back.
#include "engine_fixture.h"
#include "exhaustedmemory.h"

using namespace enginetest;

namespace {

TEST_F(EngineTest, OutOfMemoryInsideACallAnswersItsResultAndTheEngineGoesOn) {
    ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    Record record(cursor);
    ASSERT_EQ(record.PutInt32(1, 42), DBI_OK);
    ASSERT_EQ(DbiOpenBlob(cursor, record.Data(), 4, DBI_BLOB_WRITE), DBI_OK);
    std::string bytes(testkit::ExhaustedMemory::kFailingSize, '\x5A');
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes.data());
    uint32_t length = static_cast<uint32_t>(bytes.size());
    DBIResult put = DBI_OK;
    {
        testkit::ExhaustedMemory exhausted;
        put = DbiPutBlob(cursor, record.Data(), 4, 0, length, source);
    }
    EXPECT_EQ(put, DBI_OUT_OF_MEMORY);
    uint32_t size = 1;
    ASSERT_EQ(DbiGetBlobSize(cursor, record.Data(), 4, &size), DBI_OK);
    EXPECT_EQ(size, 0u); // the BLOB is as it was

    ASSERT_EQ(DbiPutBlob(cursor, record.Data(), 4, 0, length, source), DBI_OK);
    ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
    Record found(cursor);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, found.Data()), DBI_OK);
    EXPECT_EQ(found.Int32(1), 42);
    EXPECT_TRUE(found.Blob(4) == bytes);
}

} // namespace
