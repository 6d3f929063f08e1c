// Plain, buffered and text files on real files in a temporary folder; what they answer is
// checked against the bytes on disk.
#include "baselib/file.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace {

// VFile objects are released through Destroy, not delete. Taking the base pointer lets one deleter
// serve all three pointer types below, and unique_ptr skips it for null, so a refused open needs
// no special handling.
struct FileDeleter {
    void operator()(VFile* file) const { file->Destroy(); }
};
using FilePtr = std::unique_ptr<VFile, FileDeleter>;
using BufferedPtr = std::unique_ptr<VBufferedFile, FileDeleter>;
using TextPtr = std::unique_ptr<VTextFile, FileDeleter>;

const uint32_t kReadWriteCreate = XEB_OPEN_READWRITE | XEB_OPEN_CREATE;

// n bytes of a pattern that shows where each byte came from.
std::string Pattern(size_t n) {
    std::string bytes(n, '\0');
    // Stepping by 7, which shares no factor with 26, visits all the letters, and i / 251 shifts
    // the cycle every 251 bytes. Byte 0 is 'A' but byte 4096 is (28672 + 16) % 26 = 10, 'K', so
    // data taken from the wrong 4096-byte buffer load does not match.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return bytes;
}

// Makes a single Read call and cuts the string to the count returned, so comparing the result
// checks count and content together. A short read shows as a shorter string, and a failed one as
// "<error>" rather than as an empty read.
std::string ReadAll(VStream* stream, uint32_t n) {
    std::string bytes(n, '\0');
    uint32_t got = stream->Read(&bytes[0], n);
    if (got == XEB_READ_ERROR) return "<error>";
    bytes.resize(got);
    return bytes;
}

class FileTest : public testing::Test {
protected:
    std::string Make(const std::string& name, const std::string& bytes) {
        std::string path = folder_.File(name);
        // EXPECT rather than ASSERT, because googletest's fatal assertions return without a value
        // and cannot be used in a function that returns one. The path is therefore returned even
        // after a failed write.
        EXPECT_TRUE(testkit::WriteFileBytes(path, bytes));
        return path;
    }
    // Goes round the classes under test, so bytes still held in a file's buffer do not show up
    // here. The file must be closed, or opened with read sharing, when this is called.
    std::string OnDisk(const std::string& path) { return testkit::ReadFileBytes(path); }

    // googletest builds a new fixture for each test. Pointers local to a test body are destroyed
    // before this member, so their files are closed by the time the folder object goes.
    testkit::TempFolder folder_{"xebfile"};
};

TEST_F(FileTest, FileTypes) {
    std::string file = Make("a.txt", "x");
    EXPECT_EQ(XebGetFileType(file.c_str()), XEB_TYPE_FILE);
    EXPECT_EQ(XebGetFileType(folder_.Path().c_str()), XEB_TYPE_DIRECTORY);
    EXPECT_EQ(XebGetFileType(folder_.File("missing.txt").c_str()), XEB_TYPE_NONE);
    EXPECT_EQ(XebGetFileType(nullptr), XEB_TYPE_NONE);
}

struct OpenCase {
    const char* what;
    bool exists;
    uint32_t flags;
    bool opens;
    const char* contentAfter; // what the file holds once opened and closed; null: no file
};

// The rows fix three rules: a missing file needs the create flag, creating over an existing file
// keeps its content, and truncating needs write access. A refused truncate must leave the old
// bytes in place.
const OpenCase kOpenCases[] = {
    {"missing, read", false, 0, false, nullptr},
    {"missing, write", false, XEB_OPEN_WRITE, false, nullptr},
    {"missing, create", false, XEB_OPEN_CREATE, true, ""},
    {"missing, create read-write", false, kReadWriteCreate, true, ""},
    {"existing, read", true, 0, true, "survey"},
    {"existing, create", true, kReadWriteCreate, true, "survey"},
    {"existing, read-write truncate", true, XEB_OPEN_READWRITE | XEB_OPEN_TRUNCATE, true, ""},
    {"existing, write truncate", true, XEB_OPEN_WRITE | XEB_OPEN_TRUNCATE, true, ""},
    {"existing, read truncate", true, XEB_OPEN_TRUNCATE, false, "survey"}, // cannot empty it
};

TEST_F(FileTest, OpeningFollowsTheFlags) {
    for (const OpenCase& c : kOpenCases) {
        std::string path = folder_.File("open.dat");
        // Each row reuses one name, so the file of the row before has to go or the "missing" rows
        // would find it. The result is ignored because the first row has nothing to delete.
        DeleteFileA(path.c_str());
        if (c.exists) Make("open.dat", "survey");
        FilePtr file(XebOpenFile(path.c_str(), c.flags));
        EXPECT_EQ(file != nullptr, c.opens) << c.what;
        // Closed before the disk is looked at: these rows pass no sharing flags, so an open handle
        // would keep others out, including the delete at the start of the next row.
        file.reset();
        if (c.contentAfter) {
            EXPECT_EQ(OnDisk(path), c.contentAfter) << c.what;
        } else {
            EXPECT_EQ(XebGetFileType(path.c_str()), XEB_TYPE_NONE) << c.what;
        }
    }
    EXPECT_EQ(XebOpenFile(folder_.Path().c_str(), kReadWriteCreate), nullptr); // a folder
    EXPECT_EQ(XebOpenBufFile(folder_.Path().c_str(), 0), nullptr);
    EXPECT_EQ(XebOpenTextFile(folder_.File("none.txt").c_str(), 0), nullptr);
    EXPECT_EQ(XebOpenFile(nullptr, kReadWriteCreate), nullptr);
}

TEST_F(FileTest, SharingFlagsDecideWhoElseMayOpen) {
    std::string path = Make("shared.dat", "data");
    // Windows checks sharing both ways: each open must also allow the access the other already
    // has. The second open shares enough for the first in every row, so the first one's flags
    // decide. The last two rows show that XEB_SHARE_WRITE | XEB_SHARE_READ admits a writer but no
    // reader, and so differs from XEB_SHARE_READWRITE.
    struct Case {
        uint32_t first;
        uint32_t second;
        bool secondOpens;
    } cases[] = {
        {0, XEB_SHARE_READWRITE, false},                                                // exclusive
        {XEB_SHARE_READ, XEB_SHARE_READ, true},                                         // two readers
        {XEB_SHARE_READ, XEB_OPEN_WRITE | XEB_SHARE_READWRITE, false},                  // no writer
        {XEB_SHARE_READWRITE, XEB_OPEN_READWRITE | XEB_SHARE_READWRITE, true},          // anyone
        {XEB_SHARE_WRITE | XEB_SHARE_READ, XEB_OPEN_WRITE | XEB_SHARE_READWRITE, true}, // write wins
        {XEB_SHARE_WRITE | XEB_SHARE_READ, XEB_SHARE_READWRITE, false},                 // ... over read
    };
    for (const Case& c : cases) {
        FilePtr first(XebOpenFile(path.c_str(), c.first));
        // Fatal, because with no first handle in place the second open would prove nothing about
        // sharing.
        ASSERT_TRUE(first);
        FilePtr second(XebOpenFile(path.c_str(), c.second));
        EXPECT_EQ(second != nullptr, c.secondOpens) << c.first << " then " << c.second;
    }
}

TEST_F(FileTest, PlainFileReadsSeeksAndKnowsItsEnd) {
    std::string path = Make("plain.dat", "0123456789");
    FilePtr file(XebOpenFile(path.c_str(), XEB_OPEN_READWRITE));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetType(), XEB_TYPE_FILE);
    EXPECT_STREQ(file->GetPath(), path.c_str());
    EXPECT_STREQ(file->GetName(), "plain.dat");
    EXPECT_EQ(file->GetSize(), 10u);
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(ReadAll(file.get(), 4), "0123");
    EXPECT_EQ(file->Tell(), 4u);
    EXPECT_TRUE(file->Seek(8));
    // Five bytes are asked at position 8 of 10, so two come back. Running short is not an error.
    EXPECT_EQ(ReadAll(file.get(), 5), "89");
    EXPECT_TRUE(file->IsEof());
    // A null buffer is accepted when nothing is asked for; with a count of 5, further down, it is
    // an error.
    EXPECT_EQ(file->Read(nullptr, 0), 0u);
    EXPECT_EQ(ReadAll(file.get(), 5), "");
    EXPECT_TRUE(file->Rewind());
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(file->Read(nullptr, 5), XEB_READ_ERROR);
    // Starts at byte 0, which shows that the refused read before it did not move the position.
    EXPECT_EQ(ReadAll(file.get(), 3), "012");
}

// A write inside the file leaves the bytes after it to be read.
TEST_F(FileTest, PlainFileWriteInsideTheFileKeepsWhatFollowsReadable) {
    std::string path = Make("patch.dat", "0123456789");
    FilePtr file(XebOpenFile(path.c_str(), XEB_OPEN_READWRITE));
    ASSERT_TRUE(file->Seek(2));
    EXPECT_TRUE(file->Write("ab", 2));
    EXPECT_FALSE(file->IsEof());
    // The write covered positions 2 and 3 and left the position at 4, so six of the ten bytes
    // follow.
    EXPECT_EQ(ReadAll(file.get(), 10), "456789");
    EXPECT_TRUE(file->Write("XYZ", 3)); // at the end: the file grows
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(file->GetSize(), 13u);
    EXPECT_TRUE(file->Seek(5));
    // Truncate takes no length: it cuts at the current position, here 5, which drops the rest of
    // the old digits and the appended "XYZ".
    EXPECT_TRUE(file->Truncate());
    EXPECT_EQ(file->GetSize(), 5u);
    file.reset();
    EXPECT_EQ(OnDisk(path), "01ab4");
}

// Every write of an appending file goes to the end, wherever it was moved to.
TEST_F(FileTest, AppendWritesAtTheEnd) {
    using Opener = VFile* (*)(const char*, uint32_t);
    // The lambdas give the three open functions one signature returning VFile*, so the same steps
    // run on each kind of file. The text written has no line feed, so the text file puts the same
    // bytes on disk as the others.
    const Opener openers[] = {
        [](const char* path, uint32_t flags) -> VFile* { return XebOpenFile(path, flags); },
        [](const char* path, uint32_t flags) -> VFile* { return XebOpenBufFile(path, flags); },
        [](const char* path, uint32_t flags) -> VFile* { return XebOpenTextFile(path, flags); },
    };
    for (Opener open : openers) {
        std::string path = Make("log.txt", "one");
        FilePtr file(open(path.c_str(), XEB_OPEN_WRITE | XEB_OPEN_APPEND));
        ASSERT_TRUE(file->Seek(0));
        EXPECT_TRUE(file->Write("two", 3));
        EXPECT_TRUE(file->Seek(1));
        EXPECT_TRUE(file->Write("3", 1));
        // 3 + 3 + 1 bytes: after an appending write the position is the new end, not one past the
        // 1 that was sought.
        EXPECT_EQ(file->Tell(), 7u);
        file.reset();
        EXPECT_EQ(OnDisk(path), "onetwo3");
    }
    FilePtr reader(XebOpenFile(folder_.File("log.txt").c_str(), 0));
    EXPECT_FALSE(reader->Write("x", 1)); // opened for reading only
}

TEST_F(FileTest, BufferedReadBeyondTheBufferDeliversEveryByteAsked) {
    const std::string bytes = Pattern(20000);
    std::string path = Make("big.dat", bytes);
    BufferedPtr file(XebOpenBufFile(path.c_str(), 0));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetType(), XEB_TYPE_BUFFERED_FILE);
    EXPECT_EQ(file->GetBufferSize(), 4096u);
    EXPECT_EQ(ReadAll(file.get(), 100), bytes.substr(0, 100));
    // More than two buffers of 4096 in one call, starting at 100, so the request cannot be met
    // from a single buffer load.
    EXPECT_EQ(ReadAll(file.get(), 10000), bytes.substr(100, 10000));
    EXPECT_EQ(file->Tell(), 10100u);
    // 9900 of the 20000 bytes are left, so the read comes back short of the 12000 asked.
    EXPECT_EQ(ReadAll(file.get(), 12000), bytes.substr(10100)); // a short direct read at the end
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(ReadAll(file.get(), 10), "");
}

TEST_F(FileTest, BufferedSeeksInsideAndOutsideTheBuffer) {
    const std::string bytes = Pattern(10000);
    std::string path = Make("seek.dat", bytes);
    BufferedPtr file(XebOpenBufFile(path.c_str(), 0));
    EXPECT_EQ(ReadAll(file.get(), 10), bytes.substr(0, 10));
    struct Step {
        uint32_t position;
        uint32_t length;
    } steps[] = {{3, 5}, {4096, 10}, {4000, 200}, {0, 1}, {9995, 10}, {20, 4090}};
    for (const Step& s : steps) {
        EXPECT_TRUE(file->Seek(s.position));
        EXPECT_EQ(file->Tell(), s.position);
        EXPECT_EQ(ReadAll(file.get(), s.length), bytes.substr(s.position, s.length)) << s.position;
    }
    EXPECT_TRUE(file->SetBufferSize(16));
    EXPECT_EQ(file->GetBufferSize(), 16u);
    // The last step ended at 20 + 4090 = 4110. Changing the buffer must keep that position, and 40
    // bytes then need more than one load of 16.
    EXPECT_EQ(ReadAll(file.get(), 40), bytes.substr(4110, 40));
    EXPECT_FALSE(file->SetBufferSize(0));
    EXPECT_EQ(file->GetBufferSize(), 16u);
}

TEST_F(FileTest, BufferedWritesReachTheDiskWhenFlushedAndMixWithReads) {
    std::string path = Make("mixed.dat", "0123456789");
    // Read sharing lets OnDisk look at the file while it is still open here; the checks before and
    // after the write-out depend on it.
    BufferedPtr file(XebOpenBufFile(path.c_str(), XEB_OPEN_READWRITE | XEB_SHARE_READ));
    ASSERT_TRUE(file->Seek(3));
    EXPECT_TRUE(file->Write("abc", 3));
    EXPECT_EQ(OnDisk(path), "0123456789");   // still in the buffer
    // The write ended at position 6, so the read continues there. Were the pending bytes not
    // written out first, the disk check that follows would still find "345".
    EXPECT_EQ(ReadAll(file.get(), 2), "67"); // reading writes it out first
    EXPECT_EQ(OnDisk(path), "012abc6789");
    EXPECT_TRUE(file->Seek(10));
    EXPECT_TRUE(file->Write("XY", 2));
    EXPECT_EQ(file->GetSize(), 12u); // counted before it is written out
    EXPECT_TRUE(file->IsEof());
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(OnDisk(path), "012abc6789XY");
    const std::string big = Pattern(9000); // more than a buffer: straight to the file
    EXPECT_TRUE(file->Write(big.data(), 9000));
    EXPECT_TRUE(file->Seek(4));
    EXPECT_TRUE(file->Truncate());
    file.reset();
    EXPECT_EQ(OnDisk(path), "012a");
}

// A file opened for reading cannot take the buffer: every operation that writes it out says so.
TEST_F(FileTest, BufferThatCannotBeWrittenOutIsReported) {
    std::string path = Make("readonly.dat", "0123456789");
    const std::string big = Pattern(5000);
    const std::string full = Pattern(4096);
    // Small writes succeed even on a file opened for reading, since they just enter the buffer;
    // the refusal appears when the buffer has to go to disk. A write of exactly 4096 bytes already
    // triggers that, so it fails by itself.
    struct Case {
        const char* what;
        std::function<bool(VBufferedFile*)> operation;
    } cases[] = {
        {"flush", [](VBufferedFile* f) { return f->Write("ab", 2) && f->Flush(); }},
        {"seek", [](VBufferedFile* f) { return f->Write("ab", 2) && f->Seek(0); }},
        {"truncate", [](VBufferedFile* f) { return f->Write("ab", 2) && f->Truncate(); }},
        {"spilling write", [&](VBufferedFile* f) { return f->Write(big.data(), 5000); }},
        {"write that fills the buffer", [&](VBufferedFile* f) { return f->Write(full.data(), 4096); }},
        {"change of buffer", [](VBufferedFile* f) { return f->Write("ab", 2) && f->SetBufferSize(64); }},
    };
    for (const Case& c : cases) {
        // A new file for each case, so that no pending bytes from the case before can cause the
        // failure.
        BufferedPtr file(XebOpenBufFile(path.c_str(), 0));
        EXPECT_FALSE(c.operation(file.get())) << c.what;
    }
    BufferedPtr file(XebOpenBufFile(path.c_str(), 0));
    EXPECT_TRUE(file->Write("ab", 2));
    // On a plain file this call answers 0. Here the pending "ab" must be written out before
    // anything else, and that failure is reported even though no bytes are asked for.
    EXPECT_EQ(file->Read(nullptr, 0), XEB_READ_ERROR); // the read that would write it out
    file.reset();
    EXPECT_EQ(OnDisk(path), "0123456789");
}

TEST_F(FileTest, AReadOfNothingLeavesThePlainFileWhereItWas) {
    std::string path = Make("ten.dat", "0123456789");
    FilePtr file(XebOpenFile(path.c_str(), 0));
    ASSERT_TRUE(file);
    char bytes[16];
    EXPECT_EQ(file->Read(bytes, 0), 0u);
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(ReadAll(file.get(), 10), "0123456789");
    EXPECT_EQ(file->Read(bytes, 0), 0u);
    // The end is judged by position: exactly ten bytes were read, and no read has had to run
    // short.
    EXPECT_TRUE(file->IsEof());
}

TEST_F(FileTest, ReadLineSplitsALineLongerThanTheBuffer) {
    const std::string line(300, 'x');
    std::string path = Make("long.txt", line + "\r\nab\r\nlast");
    TextPtr text(XebOpenTextFile(path.c_str(), 0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetType(), XEB_TYPE_TEXT_FILE);
    char buffer[261];
    // The size includes the terminator, so 261 leaves room for 260 characters. The rest of the
    // line stays for the next call: 40 letters plus the line feed make 41.
    EXPECT_EQ(text->ReadLine(buffer, 261), 260);
    EXPECT_EQ(std::string(buffer), line.substr(0, 260));
    EXPECT_EQ(text->ReadLine(buffer, 261), 41);
    EXPECT_EQ(std::string(buffer), line.substr(260) + "\n");
    EXPECT_EQ(text->ReadLine(buffer, 261), 3); // the carriage return is dropped
    EXPECT_STREQ(buffer, "ab\n");
    EXPECT_EQ(text->ReadLine(buffer, 261), 4); // a last line without a line feed
    EXPECT_STREQ(buffer, "last");
    // The line feed is kept and counted, so 0 here means the end of the file rather than an empty
    // line.
    EXPECT_EQ(text->ReadLine(buffer, 261), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(text->IsEof());
}

TEST_F(FileTest, ReadLineRefusesAMissingBuffer) {
    std::string path = Make("lines.txt", "ab\r\n");
    TextPtr text(XebOpenTextFile(path.c_str(), 0));
    char buffer[8];
    EXPECT_EQ(text->ReadLine(nullptr, 8), -1);
    EXPECT_EQ(text->ReadLine(buffer, 0), -1);
    EXPECT_EQ(text->ReadLine(buffer, -5), -1);
    // Two bytes hold one character and the terminator. Getting "a" also shows that the three
    // refused calls consumed nothing.
    EXPECT_EQ(text->ReadLine(buffer, 2), 1);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(text->ReadLine(buffer, 8), 2);
    EXPECT_STREQ(buffer, "b\n");
}

TEST_F(FileTest, TextWriteTurnsLineFeedsIntoCarriageReturnLineFeed) {
    std::string path = folder_.File("written.txt");
    {
        TextPtr text(XebOpenTextFile(path.c_str(), kReadWriteCreate | XEB_OPEN_TRUNCATE));
        ASSERT_TRUE(text);
        // The count is in characters given, not bytes stored: 3 go in and 4 reach the disk.
        EXPECT_TRUE(text->Write("a\nb", 3));
    }
    EXPECT_EQ(OnDisk(path), "a\r\nb");
    {
        // The C text with its terminator: five bytes.
        TextPtr text(XebOpenTextFile(path.c_str(), kReadWriteCreate | XEB_OPEN_TRUNCATE));
        EXPECT_TRUE(text->Write("a\nb", sizeof "a\nb"));
    }
    // The length is given because a string built from the literal alone would stop at the zero
    // byte.
    EXPECT_EQ(OnDisk(path), std::string("a\r\nb\0", 5));
    {
        TextPtr text(XebOpenTextFile(path.c_str(), kReadWriteCreate | XEB_OPEN_TRUNCATE));
        EXPECT_TRUE(text->WriteLine("STN 1"));
        // A line feed inside the text is converted as well, so this one call produces two lines on
        // disk.
        EXPECT_TRUE(text->WriteLine("two\nlines"));
        EXPECT_TRUE(text->WriteLine(""));
        // Null is refused and adds nothing, whereas the empty string before it adds a bare line
        // ending.
        EXPECT_FALSE(text->WriteLine(nullptr));
    }
    EXPECT_EQ(OnDisk(path), "STN 1\r\ntwo\r\nlines\r\n\r\n");
    TextPtr text(XebOpenTextFile(path.c_str(), 0));
    // Reading reverses the conversion: the 21 bytes on disk arrive as 17 characters, and the count
    // returned is that of the characters.
    EXPECT_EQ(ReadAll(text.get(), 100), "STN 1\ntwo\nlines\n\n");
}

} // namespace
