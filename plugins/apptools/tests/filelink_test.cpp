// The file link over real files in a temporary folder: its states through Close, the three
// opens, Attach and Delete, the kind rule of the opens, and its stream form.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>

#include <string>

#include "apptools/filelink.h"
#include "objserver/objserver.h"
#include "testkit.h"

namespace {

// Follows a link between its states, as seen through CanOpen, which answers 1 after Close and 0
// while a file is open or after Delete. Each test makes a real file in a temporary folder, hands
// it to a link and then checks which opens answer the file, which answer null and what stays open.
// The stream test writes a link to memory, compares the exact bytes and reads a second link back
// from them.
const uint16_t kReadWrite = XEB_OPEN_READWRITE | XEB_OPEN_CREATE;

VFileLink* LinkTo(VFile* file) {
    // The link takes the open file over: the tests do not close it themselves, and deleting the
    // link closes it.
    VFileLink::Ctor record = {{0}, file};
    return static_cast<VFileLink*>(SvrCreateObject(ClassId::VFileLink, &record));
}

std::string PathOf(VFileLink* link) {
    VString* path = link->GetPath();
    // Keeps a link with no path string apart from a deleted one, whose path is "".
    if (!path) return "(none)";
    std::string text = path->GetText();
    // GetPath hands out a reference that the caller must release, so the text is copied first.
    path->Release();
    return text;
}

// A byte stream in memory for the persistent stream.
class MemoryBytes : public VStream {
public:
    uint32_t Read(void* buffer, uint32_t n) override {
        // Gives no more than what is left: with 3 bytes remaining a request for 4 returns 3, and
        // at the end it returns 0.
        uint32_t count = uint32_t(std::min<size_t>(n, bytes.size() - position));
        memcpy(buffer, bytes.data() + position, count);
        position += count;
        return count;
    }
    bool Write(const void* buffer, uint32_t n) override {
        // Writing leaves the read position alone, so a reader made after the writer starts at the
        // first byte.
        bytes.append(static_cast<const char*>(buffer), n);
        return true;
    }
    std::string bytes;
    size_t position = 0;
};

class FileLink : public testing::Test {
protected:
    // Declared before the path, which is built from it; members are initialized in order of
    // declaration.
    testkit::TempFolder folder{"lnk"};
    std::string path = folder.File("station.txt");
};

TEST_F(FileLink, StatesThroughCloseOpenAndDelete) {
    ASSERT_TRUE(testkit::WriteFileBytes(path, "STN1\r\n"));
    VFile* file = XebOpenFile(path.c_str(), XEB_OPEN_READWRITE);
    ASSERT_NE(file, nullptr);
    VFileLink* link = LinkTo(file);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Impl(), link);

    EXPECT_EQ(PathOf(link), path);
    EXPECT_EQ(link->CanOpen(), 0) << "a link made from an open file";
    // While a file is open, an open hands back that same object and makes no second one.
    EXPECT_EQ(link->OpenFile(0, kReadWrite), file) << "the open file itself";

    link->Close();
    EXPECT_EQ(link->CanOpen(), 1);
    VTextFile* text = link->OpenTextFile(0, XEB_OPEN_READWRITE);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetType(), XEB_TYPE_TEXT_FILE);
    EXPECT_EQ(link->CanOpen(), 0);
    // A text file serves the plain and buffered opens too.
    EXPECT_EQ(link->OpenFile(0, kReadWrite), text);
    EXPECT_EQ(link->OpenBufFile(0, kReadWrite), text);
    char line[16] = "";
    // The six bytes "STN1\r\n" read as the five characters "STN1\n", since the line end becomes a
    // single newline.
    EXPECT_EQ(text->ReadLine(line, sizeof line), 5);
    EXPECT_STREQ(line, "STN1\n");

    link->Close();
    VBufferedFile* buffered = link->OpenBufFile(0, XEB_OPEN_READWRITE);
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(buffered->GetType(), XEB_TYPE_BUFFERED_FILE);
    // Text is the narrower kind: a text file answers a buffered open, but a buffered file does not
    // answer a text open. The refusal leaves the open file in place.
    EXPECT_EQ(link->OpenTextFile(0, kReadWrite), nullptr) << "a buffered file is no text file";
    EXPECT_EQ(link->OpenBufFile(0, kReadWrite), buffered) << "and it stays open";

    link->Delete();
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the file left the disk";
    EXPECT_EQ(PathOf(link), "");
    EXPECT_EQ(link->CanOpen(), 0);
    EXPECT_EQ(link->OpenFile(0, kReadWrite), nullptr);
    // Closing a deleted link without an open file keeps it deleted.
    link->Close();
    EXPECT_EQ(link->CanOpen(), 0);
    EXPECT_EQ(link->OpenTextFile(0, kReadWrite), nullptr);
    SvrDeleteObject(link);
}

TEST_F(FileLink, ATextOpenOnAnOpenPlainFileGivesNoneAndKeepsIt) {
    // The fixture only names the file, so the create flag is needed to make it.
    VFile* file = XebOpenFile(path.c_str(), kReadWrite);
    ASSERT_NE(file, nullptr);
    VFileLink* link = LinkTo(file);
    EXPECT_EQ(link->OpenTextFile(0, kReadWrite), nullptr);
    // A plain file serves neither of the two richer kinds; only OpenFile gives it back.
    EXPECT_EQ(link->OpenBufFile(0, kReadWrite), nullptr);
    EXPECT_EQ(link->OpenFile(0, kReadWrite), file);
    SvrDeleteObject(link);
    // The link closed its file when it went: the file can be deleted.
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(FileLink, AFailedOpenLeavesNoFileAndTheClosedState) {
    VFile* file = XebOpenFile(path.c_str(), kReadWrite);
    VFileLink* link = LinkTo(file);
    link->Close();
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    // Opened without the create flag, so the missing file stays missing.
    EXPECT_EQ(link->OpenFile(0, XEB_OPEN_READWRITE), nullptr) << "no such file, not created";
    // The failed open leaves the link ready for another try, and the next call, with the create
    // flag, succeeds on the same link.
    EXPECT_EQ(link->CanOpen(), 1);
    VFile* created = link->OpenFile(0, kReadWrite);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetType(), XEB_TYPE_FILE);
    SvrDeleteObject(link);
}

TEST_F(FileLink, AttachTakesTheNewFileAndPathButNotTheOldPathString) {
    std::string other = folder.File("backsight.txt");
    VFileLink* link = LinkTo(XebOpenFile(path.c_str(), kReadWrite));
    // A reference held across Attach, to show that the link takes another string and does not
    // change this one.
    VString* oldPath = link->GetPath();
    link->Close();
    VFile* second = XebOpenFile(other.c_str(), kReadWrite);
    ASSERT_NE(second, nullptr);
    link->Attach(second);
    EXPECT_EQ(PathOf(link), other);
    EXPECT_STREQ(oldPath->GetText(), path.c_str()) << "another holder keeps the old text";
    EXPECT_EQ(link->CanOpen(), 0);
    EXPECT_EQ(link->OpenFile(0, kReadWrite), second);
    oldPath->Release();
    // Attach keeps the state: after Close the link may open the new path.
    link->Close();
    EXPECT_EQ(link->CanOpen(), 1);
    SvrDeleteObject(link);
}

TEST_F(FileLink, AStreamRoundTripKeepsPathAndStateWithNoFileOpen) {
    VFileLink* link = LinkTo(XebOpenFile(path.c_str(), kReadWrite));
    // Closed first, so the link is written in state 1, the last four bytes expected below.
    link->Close();
    // One buffer serves both directions: the writer fills it and the reader then takes it from the
    // start.
    MemoryBytes bytes;
    VPersistStream* writer = SvrCreatePersistStream(&bytes, true);
    ASSERT_TRUE(writer->WriteObject(link));
    EXPECT_EQ(writer->GetError(), 0u);
    writer->Destroy();
    // Tag 251, the class id, then the path as a stream string and the state as a u32.
    std::string expected = std::string("\xFB\x01\x07\x00\x00", 5);
    uint32_t length = uint32_t(path.size());
    // The path is stored as a four-byte length and then its characters, with no terminator.
    expected.append(reinterpret_cast<const char*>(&length), 4);
    expected += path;
    expected.append("\x01\x00\x00\x00", 4);
    EXPECT_EQ(bytes.bytes, expected);

    VPersistStream* reader = SvrCreatePersistStream(&bytes, false);
    auto* copy = static_cast<VFileLink*>(reader->ReadObject(ClassId::VFileLink));
    EXPECT_EQ(reader->GetError(), 0u);
    reader->Destroy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PathOf(copy), path);
    EXPECT_EQ(copy->CanOpen(), 1) << "state 1 and no file open";
    SvrDeleteObject(copy);
    SvrDeleteObject(link);
}

TEST_F(FileLink, WithoutARecordOrAfterCopy) {
    auto* empty = static_cast<VFileLink*>(SvrCreateObject(ClassId::VFileLink, nullptr));
    ASSERT_NE(empty, nullptr);
    // A link made without a record has no path string at all, unlike a deleted link, whose path is
    // empty.
    EXPECT_EQ(empty->GetPath(), nullptr);
    EXPECT_EQ(empty->CanOpen(), 0);
    EXPECT_EQ(empty->OpenFile(0, kReadWrite), nullptr);
    VFileLink* link = LinkTo(XebOpenFile(path.c_str(), kReadWrite));
    link->Close();
    // The copy takes over the path and the closed state, so the empty link, which could open
    // nothing before, now answers 1.
    EXPECT_TRUE(empty->Copy(link));
    EXPECT_EQ(PathOf(empty), path);
    EXPECT_EQ(empty->CanOpen(), 1);
    SvrDeleteObject(empty);
    SvrDeleteObject(link);
}

} // namespace
