// The write run and read block of the engine's file layer, over a file in memory that records
// every call it gets: the file must always be as SQLite wrote it whenever SQLite looks at it or
// syncs it, and a read answers as the file itself would (short reads near its end included).
#include "../src/filebuffers.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

using dbengine::FileBuffers;

namespace {

// A file in memory: its bytes, and every call in the order it came ("W offset length",
// "R offset length").
struct MemoryFile {
    sqlite3_file base;
    std::string bytes;
    std::vector<std::string> calls;
    int failWrites = 0; // the next writes that fail with SQLITE_IOERR_WRITE
};

MemoryFile* Of(sqlite3_file* file) {
    return reinterpret_cast<MemoryFile*>(file);
}

std::string Call(char kind, sqlite3_int64 offset, int amount) {
    return std::string(1, kind) + " " + std::to_string(offset) + " " + std::to_string(amount);
}

int Write(sqlite3_file* file, const void* bytes, int amount, sqlite3_int64 offset) {
    MemoryFile* memory = Of(file);
    memory->calls.push_back(Call('W', offset, amount));
    if (memory->failWrites > 0) {
        --memory->failWrites;
        return SQLITE_IOERR_WRITE;
    }
    size_t end = static_cast<size_t>(offset) + static_cast<size_t>(amount);
    if (memory->bytes.size() < end) memory->bytes.resize(end, '\0');
    memcpy(&memory->bytes[static_cast<size_t>(offset)], bytes, static_cast<size_t>(amount));
    return SQLITE_OK;
}

// As SQLite's own files: a read past the end fills the rest with zeros and says so.
int Read(sqlite3_file* file, void* bytes, int amount, sqlite3_int64 offset) {
    MemoryFile* memory = Of(file);
    memory->calls.push_back(Call('R', offset, amount));
    memset(bytes, 0, static_cast<size_t>(amount));
    size_t size = memory->bytes.size(), at = static_cast<size_t>(offset);
    size_t held = at < size ? std::min(size - at, static_cast<size_t>(amount)) : 0;
    if (held) memcpy(bytes, memory->bytes.data() + at, held);
    return held == static_cast<size_t>(amount) ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}

const sqlite3_io_methods kMemoryMethods = {1, nullptr, Read, Write};

class FileBuffersTest : public testing::Test {
protected:
    FileBuffersTest() { file_.base.pMethods = &kMemoryMethods; }

    static std::string Bytes(size_t count, char first) {
        std::string bytes(count, '\0');
        for (size_t k = 0; k < count; ++k)
            bytes[k] = static_cast<char>(first + k % 23);
        return bytes;
    }
    int WriteAt(FileBuffers& buffers, const std::string& bytes, sqlite3_int64 offset) {
        return buffers.Write(bytes.data(), static_cast<int>(bytes.size()), offset);
    }
    sqlite3_file* Real() { return &file_.base; }

    MemoryFile file_;
};

// Frames of a write-ahead log: a 24-byte header, then its page, one after another.
TEST_F(FileBuffersTest, WritesThatContinueEachOtherReachTheFileAsOneWriteBeforeItIsRead) {
    FileBuffers buffers(Real(), false);
    std::string expected;
    for (int frame = 0; frame < 8; ++frame) {
        std::string header = Bytes(24, static_cast<char>('a' + frame)), page = Bytes(4096, 'A');
        ASSERT_EQ(WriteAt(buffers, header, 32 + frame * 4120), SQLITE_OK);
        ASSERT_EQ(WriteAt(buffers, page, 32 + frame * 4120 + 24), SQLITE_OK);
        expected += header + page;
    }
    EXPECT_TRUE(file_.calls.empty());
    std::string read(expected.size(), '\0');
    ASSERT_EQ(buffers.Read(&read[0], static_cast<int>(read.size()), 32, 32 + expected.size()), SQLITE_OK);
    EXPECT_EQ(read, expected);
    const std::vector<std::string> calls = {Call('W', 32, 8 * 4120), Call('R', 32, 8 * 4120)};
    EXPECT_EQ(file_.calls, calls);
}

TEST_F(FileBuffersTest, AWriteElsewhereOrTooLargeToGatherPassesTheRunOnFirst) {
    FileBuffers buffers(Real(), false);
    ASSERT_EQ(WriteAt(buffers, Bytes(100, 'a'), 0), SQLITE_OK);
    ASSERT_EQ(WriteAt(buffers, Bytes(50, 'b'), 100), SQLITE_OK);
    ASSERT_EQ(WriteAt(buffers, Bytes(10, 'c'), 4000), SQLITE_OK); // not where the run ended
    ASSERT_EQ(WriteAt(buffers, Bytes(FileBuffers::kRunBytes, 'd'), 4010), SQLITE_OK);
    ASSERT_EQ(buffers.Flush(), SQLITE_OK);
    const std::vector<std::string> calls = {Call('W', 0, 150), Call('W', 4000, 10),
                                            Call('W', 4010, FileBuffers::kRunBytes)};
    EXPECT_EQ(file_.calls, calls);
    EXPECT_EQ(file_.bytes.substr(0, 150), Bytes(100, 'a') + Bytes(50, 'b'));
    EXPECT_EQ(file_.bytes.substr(4000, 10), Bytes(10, 'c'));
}

TEST_F(FileBuffersTest, ARunThatCannotBeWrittenIsReportedAndNotWrittenAgain) {
    FileBuffers buffers(Real(), false);
    ASSERT_EQ(WriteAt(buffers, Bytes(100, 'a'), 0), SQLITE_OK);
    file_.failWrites = 1;
    EXPECT_EQ(buffers.Flush(), SQLITE_IOERR_WRITE);
    EXPECT_EQ(buffers.Flush(), SQLITE_OK);
    ASSERT_EQ(WriteAt(buffers, Bytes(10, 'b'), 100), SQLITE_OK);
    ASSERT_EQ(buffers.Flush(), SQLITE_OK);
    const std::vector<std::string> calls = {Call('W', 0, 100), Call('W', 100, 10)};
    EXPECT_EQ(file_.calls, calls);
}

// The checkpoint reads a log's frames one after another: one block serves them.
TEST_F(FileBuffersTest, ReadsAheadInBlocksAndAnswersAsTheFileNearItsEnd) {
    file_.bytes = Bytes(FileBuffers::kBlockBytes + 5000, 'x');
    sqlite3_int64 size = static_cast<sqlite3_int64>(file_.bytes.size());
    FileBuffers buffers(Real(), true);
    std::string page(4096, '\0');
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(buffers.Read(&page[0], 4096, 32 + frame * 4120, size), SQLITE_OK);
        EXPECT_EQ(page, file_.bytes.substr(32 + frame * 4120, 4096));
    }
    std::string last(4096, '\0');
    EXPECT_EQ(buffers.Read(&last[0], 4096, size - 1000, size), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(last, file_.bytes.substr(size - 1000) + std::string(3096, '\0'));
    const std::vector<std::string> calls = {Call('R', 32, FileBuffers::kBlockBytes),
                                            Call('R', size - 1000, 4096)};
    EXPECT_EQ(file_.calls, calls);
}

TEST_F(FileBuffersTest, AWriteDropsTheBlockSoReadsSeeTheNewBytes) {
    file_.bytes = Bytes(20000, 'x');
    FileBuffers buffers(Real(), true);
    std::string read(100, '\0');
    ASSERT_EQ(buffers.Read(&read[0], 100, 0, 20000), SQLITE_OK);
    ASSERT_EQ(WriteAt(buffers, Bytes(100, 'n'), 50), SQLITE_OK);
    ASSERT_EQ(buffers.Read(&read[0], 100, 50, 20000), SQLITE_OK);
    EXPECT_EQ(read, Bytes(100, 'n'));
    EXPECT_EQ(file_.bytes.substr(50, 100), Bytes(100, 'n'));
}

} // namespace
