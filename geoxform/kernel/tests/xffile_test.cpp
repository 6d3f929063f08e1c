// The binary transformation file: header, records, walking, replacing, inserting, moving the
// rest of the file, damaged lengths and saving through a temporary file.
#include "geoxform/kernel/xffile.h"

#include "testkit.h"
#include "xffile_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string.h>

namespace {

using namespace xftest;

// Gives each test its own folder and a path in it where no file exists yet, as XfFileCreate
// requires.
class XfFileTest : public testing::Test {
protected:
    // Must stay above path, whose initialiser uses it: members are initialised in the order they
    // are declared.
    testkit::TempFolder folder{"xfm"};
    std::string path = folder.File("test.xfm");

    std::vector<Sequence> Three() { return {SampleSequence(0), SampleSequence(1), SampleSequence(2)}; }

    // Opens the file afresh, so it checks what reached the disk; callers close their own handle
    // first. A failed ASSERT leaves only this helper, and the calling test goes on.
    void ExpectWalk(const std::vector<Sequence>& expected) {
        XfFile* file = XfFileOpen(0, nullptr, path.c_str());
        ASSERT_TRUE(file);
        int answer = 0;
        const auto walked = Walk(file, &answer);
        EXPECT_EQ(answer, static_cast<int>(expected.size()));
        ASSERT_EQ(walked.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(SameSequence(walked[i].sequence, expected[i])) << i;
        // The header's end of data must match the real size, so a replacement by a shorter record
        // also has to shorten the file.
        EXPECT_EQ(file->endOfData, testkit::ReadFileBytes(path).size());
        XfFileClose(file);
    }

    // Patches bytes of the file in place.
    void Patch(uint32_t offset, const std::string& bytes) {
        // As many bytes are replaced as are given, so offsets taken earlier stay valid while the
        // patch lies inside the file.
        std::string content = testkit::ReadFileBytes(path);
        content.replace(offset, bytes.size(), bytes);
        ASSERT_TRUE(testkit::WriteFileBytes(path, content));
    }

    // Offsets hold until something in front of them changes length. For Three() with the
    // description "Test" they are 44, 87 and 243: a header of 39 + 5 bytes, then records of 43 and
    // 156.
    std::vector<uint32_t> Offsets() {
        XfFile* file = XfFileOpen(0, nullptr, path.c_str());
        int answer = 0;
        std::vector<uint32_t> offsets;
        for (const auto& w : Walk(file, &answer))
            offsets.push_back(w.offset);
        XfFileClose(file);
        return offsets;
    }
};

// Low byte first, as the file stores it: 0x1802 becomes 02 18. A 32-bit field is written as its
// low half followed by its high half.
std::string U16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

TEST_F(XfFileTest, RecordLayoutIsByteForByte) {
    const std::string record = BuildRecord(SampleSequence(0));
    // 22 fixed bytes with the name's zero, "UTM 31 N" (8), one descriptor (6), "UTM" + 0 (4), 3.
    ASSERT_EQ(record.size(), 22u + 8 + 6 + 4 + 3);
    EXPECT_EQ(record.substr(0, 2), U16(43));
    EXPECT_EQ(record.substr(2, 2), U16(1));
    EXPECT_EQ(record[4], 1);
    double a, f;
    // The doubles start at the odd offsets 5 and 13, so they are copied out instead of read
    // through a pointer that would not be aligned.
    memcpy(&a, record.data() + 5, 8);
    memcpy(&f, record.data() + 13, 8);
    EXPECT_EQ(a, 6378137.0);
    EXPECT_EQ(f, 298.257223563);
    // The explicit length of 9 takes the closing zero into the comparison; a plain literal would
    // stop before it.
    EXPECT_EQ(record.substr(21, 9), std::string("UTM 31 N\0", 9));
    // The descriptor holds family, class id and payload length. The node's name has no length
    // field and is found by its zero, at the start of the body.
    EXPECT_EQ(record.substr(30, 6), U16(3) + U16(0x1802) + U16(3));
    EXPECT_EQ(record.substr(36, 7), std::string("UTM\0\x1f\x00\x01", 7));
    // Answering pointers instead of writing in place builds the same bytes.
    EXPECT_EQ(BuildRecord(SampleSequence(0), true), record);
}

TEST_F(XfFileTest, HeaderLayoutAfterCreateAndAppend) {
    ASSERT_TRUE(WriteSequences(path, {SampleSequence(0)}, "Zones", XF_FILE_KIND_ZONE));
    const std::string bytes = testkit::ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, 29), "Olvaris Transformation File\r\n");
    // The two marker bytes follow 29 bytes of text. Behind them come the record count at 31, the
    // kind at 33, the end of data at 35 and the description at 39.
    EXPECT_EQ(bytes[29], 0x1A);
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(bytes.substr(31, 2), U16(1));
    EXPECT_EQ(bytes.substr(33, 2), U16(0x8002));
    // 39 fixed bytes, then "Zones" with its zero, make 45; with one record of 43 bytes the data
    // ends at 88.
    const uint32_t header = 39 + 6;
    EXPECT_EQ(bytes.substr(35, 4), U16(header + 43) + U16(0));
    EXPECT_EQ(bytes.substr(39, 6), std::string("Zones\0", 6));
    EXPECT_EQ(bytes.size(), header + 43);
}

TEST_F(XfFileTest, ThreeRecordsSurviveReplacingTheMiddleOneWithALongerAndAShorterOne) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    ExpectWalk(Three());
    // This offset serves both replacements, since replacing a record moves only what lies behind
    // it. The record there goes from 156 to 246 bytes and then to 43, so the third one moves back
    // by 90 and forward by 203.
    const uint32_t middle = Offsets()[1];

    const std::string longer = BuildRecord(SampleSequence(3));
    ASSERT_GT(longer.size(), BuildRecord(SampleSequence(1)).size());
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(XfFileReplaceRecord(reinterpret_cast<const uint8_t*>(longer.data()), middle, file));
    // Closed before the check, because ExpectWalk opens the file itself.
    XfFileClose(file);
    ExpectWalk({SampleSequence(0), SampleSequence(3), SampleSequence(2)});

    const std::string shorter = BuildRecord(SampleSequence(0));
    file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(XfFileReplaceRecord(reinterpret_cast<const uint8_t*>(shorter.data()), middle, file));
    XfFileClose(file);
    ExpectWalk({SampleSequence(0), SampleSequence(0), SampleSequence(2)});
}

TEST_F(XfFileTest, InsertPutsARecordBeforeTheOneAtTheOffset) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const uint32_t second = Offsets()[1];
    const std::string record = BuildRecord(SampleSequence(3));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(XfFileInsertRecord(reinterpret_cast<const uint8_t*>(record.data()), second, file));
    // The count kept in the open file must already include the new record, before any reopening.
    EXPECT_EQ(XfFileGetRecordCount(file), 4);
    XfFileClose(file);
    ExpectWalk({SampleSequence(0), SampleSequence(3), SampleSequence(1), SampleSequence(2)});
}

TEST_F(XfFileTest, ReadRecordAtKnownOffsets) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const auto offsets = Offsets();
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    for (size_t i = 0; i < offsets.size(); ++i) {
        Sequence got;
        // A lambda without captures converts to the plain function pointer the reader takes, so
        // the result has to travel through user.
        auto take = [](void* user, const XfParsedRecord* r) {
            *static_cast<Sequence*>(user) = FromParsed(r);
            // An arbitrary number, to show that the read passes the callback's own answer back to
            // the caller.
            return 7;
        };
        EXPECT_EQ(XfFileReadRecord(&got, take, offsets[i], file), 7);
        EXPECT_TRUE(SameSequence(got, Three()[i])) << i;
    }
    XfFileClose(file);
}

// Damaged lengths end the walk with an error after the intact records, and a single read of the
// damaged record is refused; nothing past the record is read.
struct Damage {
    const char* what;
    uint32_t at;    // offset inside the middle record
    uint16_t value; // the 16-bit value written there
    // What a single read answers. The walk reports XF_FILE_DAMAGED for each row, while the single
    // read tells a length that is too long apart from one that contradicts the record's contents.
    int readAnswer;
};

class DamagedRecord : public XfFileTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, EndsTheWalkAndIsRefused) {
    const Damage& damage = GetParam();
    ASSERT_TRUE(WriteSequences(path, Three()));
    // The offset is taken while the file is still intact; after the patch a walk no longer gets as
    // far as the middle record.
    const uint32_t middle = Offsets()[1];
    Patch(middle + damage.at, U16(damage.value));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(file);
    int answer = 0;
    const auto walked = Walk(file, &answer);
    EXPECT_EQ(answer, XF_FILE_DAMAGED) << damage.what;
    // Only the first record may reach the callback. The third is intact but cannot be found, since
    // its position follows from the damaged length.
    ASSERT_EQ(walked.size(), 1u) << damage.what;
    EXPECT_TRUE(SameSequence(walked[0].sequence, SampleSequence(0)));
    // If the reader called this for a damaged record, 99 would come back in place of the error.
    auto never = [](void*, const XfParsedRecord*) { return 99; };
    EXPECT_EQ(XfFileReadRecord(nullptr, never, middle, file), damage.readAnswer) << damage.what;
    XfFileClose(file);
}

// Sequence 1: name "OSGB" at 21 (zero at 25), descriptors at 26 and 32, bodies from 38.
const Damage kDamages[] = {
    {"length below the fixed fields", 0, 21, XF_FILE_DAMAGED},
    {"length ends inside the name", 0, 23, XF_FILE_DAMAGED},
    {"length ends inside the descriptors", 0, 30, XF_FILE_DAMAGED},
    {"length ends inside a payload", 0, 60, XF_FILE_DAMAGED},
    {"length beyond the end of data", 0, 1400, XF_FILE_TOO_LONG},
    {"length beyond any record", 0, 0xFFFF, XF_FILE_TOO_LONG},
    {"node count beyond the record", 2, 0x4000, XF_FILE_DAMAGED},
    {"payload length beyond the record", 30, 400, XF_FILE_DAMAGED},
};
// The intact middle record has 156 bytes. Length 23 ends after "OS", before the name's zero; 30
// cuts the descriptors, which need 38; 60 falls in the first payload, which runs from 45 to 103. A
// count of 0x4000 nodes would need 98304 bytes of descriptors, and offset 30 is the payload length
// in the first descriptor.
INSTANTIATE_TEST_SUITE_P(Lengths, DamagedRecord, testing::ValuesIn(kDamages));

TEST_F(XfFileTest, SingleReadOfALengthAbove512AnswersMinusTwo) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const uint32_t first = Offsets()[0];
    // 513 is the first length over the limit for a record.
    Patch(first, U16(513));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    auto never = [](void*, const XfParsedRecord*) { return 99; };
    EXPECT_EQ(XfFileReadRecord(nullptr, never, first, file), XF_FILE_TOO_LONG);
    EXPECT_EQ(XfFileReadRecord(nullptr, never, first, nullptr), XF_FILE_ERROR);
    XfFileClose(file);
}

TEST_F(XfFileTest, WalkFollowsTheHeaderCountAndTheCallback) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    Patch(31, U16(2)); // the header says two records; the third stays behind them
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    int answer = 0;
    EXPECT_EQ(Walk(file, &answer).size(), 2u);
    EXPECT_EQ(answer, 2);
    // The same open file is walked a second time, so each walk has to start again at the first
    // record. The record on which the callback stops still counts in the answer.
    EXPECT_EQ(Walk(file, &answer, 1).size(), 1u); // the callback answers 0 on the first
    EXPECT_EQ(answer, 1);
    XfFileClose(file);

    Patch(31, U16(5)); // more records promised than the data holds
    file = XfFileOpen(0, nullptr, path.c_str());
    // The three intact records are delivered before the missing fourth turns the answer into an
    // error.
    EXPECT_EQ(Walk(file, &answer).size(), 3u);
    EXPECT_EQ(answer, XF_FILE_DAMAGED);
    XfFileClose(file);
}

TEST_F(XfFileTest, HeaderIsFoundByTheMarkerBelowOffsetHundred) {
    struct Row {
        // Number of text bytes in front of the marker. The text itself is free; 99 is the last
        // place where the marker is accepted.
        size_t markerAt;
        bool opens;
    } rows[] = {{29, true}, {5, true}, {99, true}, {100, false}};
    for (const Row& row : rows) {
        std::string bytes(row.markerAt, 'x');
        bytes += std::string("\x1A\0", 2) + U16(0) + U16(0x8001);
        // The end of data counts the four bytes of its own field and the five of "Desc" with its
        // zero. With the marker at 29 that is 35 + 4 + 5 = 44.
        const uint32_t end = static_cast<uint32_t>(bytes.size() + 4 + 5);
        bytes += U16(end & 0xFFFF) + U16(end >> 16) + std::string("Desc\0", 5);
        ASSERT_TRUE(testkit::WriteFileBytes(path, bytes));
        // The starting text shows that the open really wrote the description.
        char description[32] = "unchanged";
        XfFile* file = XfFileOpen(sizeof(description), description, path.c_str());
        EXPECT_EQ(file != nullptr, row.opens) << row.markerAt;
        if (file) {
            EXPECT_STREQ(description, "Desc");
            EXPECT_EQ(XfFileGetKind(file), 0x8001);
            // Without records, the first record's place and the end of data coincide.
            EXPECT_EQ(file->firstRecord, end);
            EXPECT_FALSE(file->readOnly);
        }
        // Receives null for the row that does not open, so closing has to accept null.
        XfFileClose(file);
    }
}

TEST_F(XfFileTest, BadHeadersDoNotOpen) {
    // In order: an empty file, text without a marker, 1A followed by 1 instead of 0, a header that
    // ends after the record count, and a description of 300 characters with no closing zero.
    const std::string cases[] = {"", "no marker at all",
                                 std::string("abc\x1A\x01", 5) + std::string(20, '\0'),
                                 std::string("abc\x1A\0\1\0", 7),
                                 std::string("abc\x1A\0", 5) + std::string(8, '\0') + std::string(300, 'd')};
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(testkit::WriteFileBytes(path, bytes));
        XfFile* file = XfFileOpen(0, nullptr, path.c_str());
        EXPECT_EQ(file, nullptr) << bytes.size();
        XfFileClose(file);
    }
    EXPECT_EQ(XfFileOpen(0, nullptr, folder.File("missing.xfm").c_str()), nullptr);
}

TEST_F(XfFileTest, EndOfDataPastTheFileOpensForReadingOnly) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const uint32_t size = static_cast<uint32_t>(testkit::ReadFileBytes(path).size());
    // Offset 35 holds the end of data, raised here to 100 bytes more than the file has.
    Patch(35, U16((size + 100) & 0xFFFF) + U16((size + 100) >> 16));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->readOnly);
    int answer = 0;
    EXPECT_EQ(Walk(file, &answer).size(), 3u); // the records are still there to read
    const std::string record = BuildRecord(SampleSequence(0));
    EXPECT_EQ(XfFileAppendRecord(reinterpret_cast<const uint8_t*>(record.data()), file), XF_FILE_ERROR);
    XfFileClose(file);
    // Neither the refused append nor the close may stretch the file to the end its header
    // promises.
    EXPECT_EQ(testkit::ReadFileBytes(path).size(), size);
}

TEST_F(XfFileTest, CreateRefusesAnExistingFileAndALongDescription) {
    ASSERT_TRUE(testkit::WriteFileBytes(path, "keep me"));
    EXPECT_EQ(XfFileCreate(0, "x", path.c_str()), nullptr);
    // A refused create must leave the contents of the existing file as they were.
    EXPECT_EQ(testkit::ReadFileBytes(path), "keep me");
    const std::string longest(XF_DESCRIPTION_MAX, 'd');
    XfFile* file = XfFileCreate(0, longest.c_str(), folder.File("a.xfm").c_str());
    ASSERT_TRUE(file);
    XfFileClose(file);
    // Larger than the longest description with its zero, so the comparison below cannot suffer
    // from a cut.
    char description[300];
    file = XfFileOpen(sizeof(description), description, folder.File("a.xfm").c_str());
    ASSERT_TRUE(file); // the whole header lies within 256 bytes
    EXPECT_EQ(std::string(description), longest);
    XfFileClose(file);
    EXPECT_EQ(XfFileCreate(0, (longest + "d").c_str(), folder.File("b.xfm").c_str()), nullptr);
}

TEST_F(XfFileTest, DescriptionIsCutToTheGivenRoom) {
    ASSERT_TRUE(WriteSequences(path, {}, "Thirteen char"));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    char out[16];
    // The room includes the closing zero, so 5 leaves four characters. The 13 characters of the
    // whole text need 14 and fit into 16.
    XfFileGetDescription(5, out, file);
    EXPECT_STREQ(out, "Thir");
    XfFileGetDescription(sizeof(out), out, file);
    EXPECT_STREQ(out, "Thirteen char");
    XfFileClose(file);
}

TEST_F(XfFileTest, WritesToAFileOpenedForReadingOnlyAreRefused) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const std::string before = testkit::ReadFileBytes(path);
    // Another reader that shares no writing makes the read/write open fail.
    HANDLE other =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    ASSERT_TRUE(file);
    // When it cannot get write access, the open falls back to reading instead of failing.
    EXPECT_TRUE(file->readOnly);
    const std::string record = BuildRecord(SampleSequence(0));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.data());
    EXPECT_EQ(XfFileAppendRecord(bytes, file), XF_FILE_ERROR);
    // Both calls get the offset of a real record, so it is not a bad offset that makes them fail.
    EXPECT_FALSE(XfFileReplaceRecord(bytes, file->firstRecord, file));
    EXPECT_FALSE(XfFileInsertRecord(bytes, file->firstRecord, file));
    XfFileClose(file);
    CloseHandle(other);
    EXPECT_EQ(testkit::ReadFileBytes(path), before);
}

TEST_F(XfFileTest, AppendRefusesRecordsOutsideTheLengthsAFileTakes) {
    ASSERT_TRUE(WriteSequences(path, {}));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    // Longer than any length claimed below, so even 513 describes bytes that exist in the buffer.
    std::string record(600, '\0');
    // 21 is one less than the 22 fixed bytes of a record, and 513 one more than the largest
    // record.
    for (uint16_t length : {uint16_t(0), uint16_t(21), uint16_t(513)}) {
        record.replace(0, 2, U16(length));
        EXPECT_EQ(XfFileAppendRecord(reinterpret_cast<const uint8_t*>(record.data()), file),
                  XF_FILE_TOO_LONG);
    }
    EXPECT_EQ(XfFileGetRecordCount(file), 0);
    XfFileClose(file);
}

TEST_F(XfFileTest, OpeningAGapMovesTheRecordsIntactBehindIt) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    const std::string before = testkit::ReadFileBytes(path);
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    const uint32_t first = file->firstRecord;
    // The gap call works on the bare handle and answers 0 on success. It leaves the header alone,
    // so until the gap is closed the count and the end of data still describe the old layout.
    ASSERT_EQ(XfFileOpenGap(10, first, file->handle), 0);
    DWORD written = 0;
    // Moving the data shifts the file pointer, so it is set again before the gap is filled.
    SetFilePointer(file->handle, first, nullptr, FILE_BEGIN);
    ASSERT_TRUE(WriteFile(file->handle, "0123456789", 10, &written, nullptr));
    XfFileClose(file);
    const std::string after = testkit::ReadFileBytes(path);
    ASSERT_EQ(after.size(), before.size() + 10);
    EXPECT_EQ(after.substr(0, first), before.substr(0, first));
    EXPECT_EQ(after.substr(first, 10), "0123456789");
    EXPECT_EQ(after.substr(first + 10), before.substr(first));

    file = XfFileOpen(0, nullptr, path.c_str());
    // Closing the gap drops the ten bytes and shortens the file, which must then equal the
    // original to the last byte, header included.
    ASSERT_EQ(XfFileCloseGap(10, first, file->handle), 0);
    XfFileClose(file);
    EXPECT_EQ(testkit::ReadFileBytes(path), before);
}

TEST_F(XfFileTest, LargeGapsMoveEveryByte) {
    std::string bytes;
    // The term i / 256 breaks the pattern's period: bytes 256 apart would otherwise be equal, but
    // now differ by one, so a block moved to the wrong place is noticed.
    for (int i = 0; i < 20000; ++i)
        bytes.push_back(static_cast<char>(i * 13 + i / 256));
    ASSERT_TRUE(testkit::WriteFileBytes(path, bytes));
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The 19223 bytes behind offset 777 move by only 5000, so old and new places overlap. A copy
    // in blocks has to start at the end, or it would overwrite bytes not yet moved. The file needs
    // no valid header for this.
    ASSERT_EQ(XfFileOpenGap(5000, 777, handle), 0);
    CloseHandle(handle);
    const std::string after = testkit::ReadFileBytes(path);
    ASSERT_EQ(after.size(), bytes.size() + 5000);
    EXPECT_EQ(after.substr(0, 777), bytes.substr(0, 777));
    EXPECT_EQ(after.substr(777 + 5000), bytes.substr(777));
}

TEST_F(XfFileTest, FreeSpaceIsThatOfTheFilesOwnVolume) {
    ASSERT_TRUE(WriteSequences(path, Three()));
    XfFile* file = XfFileOpen(0, nullptr, path.c_str());
    const int64_t space = XfFileFreeSpace(file->handle);
    XfFileClose(file);
    ULARGE_INTEGER available, total, free;
    char root[MAX_PATH];
    // A volume can be mounted in a folder, so the root is asked for rather than taken from the
    // drive letter.
    ASSERT_TRUE(GetVolumePathNameA(path.c_str(), root, sizeof(root)));
    ASSERT_TRUE(GetDiskFreeSpaceExA(root, &available, &total, &free));
    EXPECT_GT(space, 0);
    // The volume's free bytes plus at most one cluster of the file's own slack.
    EXPECT_GE(space, static_cast<int64_t>(available.QuadPart) - (1 << 20));
    // The margin of 1 MiB either way also takes up small changes on the disk between the two
    // measurements.
    EXPECT_LE(space, static_cast<int64_t>(available.QuadPart) + (1 << 20));
    EXPECT_EQ(XfFileFreeSpace(INVALID_HANDLE_VALUE), -1);
}

TEST_F(XfFileTest, BuildRefusesARecordThatWouldNotFit) {
    Sequence big = SampleSequence(1);
    // Each added node takes 6 + 19 + 72 = 97 bytes. Four of them bring the 156 bytes of sequence 1
    // to 544, over the limit of 512; three give 447, which fits.
    for (int i = 0; i < 4; ++i)
        big.nodes.push_back({4, 0x2014, "Helmert plane node", std::string(72, 'h')});
    // Larger than the 544 bytes of the whole record, so a builder that ran past its room would
    // still write inside the vector, where the changed 0xEE bytes give it away.
    std::vector<uint8_t> buffer(700, 0xEE);
    NodeSource source = {&big, 0, false};
    EXPECT_EQ(XfFileBuildRecord(buffer.data(), 512, &source, NodeCallback, &big.pair, 1,
                                static_cast<uint16_t>(big.nodes.size()), big.name.c_str()),
              0);
    for (size_t i = 512; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xEE) << i; // nothing past the room
    // The same sequence with one node fewer fits.
    big.nodes.pop_back();
    EXPECT_FALSE(BuildRecord(big).empty());
    // A small capacity is a limit of its own.
    EXPECT_TRUE(BuildRecord(SampleSequence(0), false, 42).empty());
    // 43 bytes is the exact size of sequence 0, so a record may fill its room completely.
    EXPECT_FALSE(BuildRecord(SampleSequence(0), false, 43).empty());
}

TEST_F(XfFileTest, BuildRefusesANameWrittenOtherThanAnnounced) {
    const Sequence sequence = SampleSequence(0);
    // Wraps the honest source, so that the callback below can change one answer and forward the
    // other commands to NodeCallback.
    struct Liar {
        NodeSource inner;
    } liar = {{&sequence, 0, false}};
    auto callback = [](uint32_t command, void* source, uint8_t* destination) -> uintptr_t {
        if (command == XF_NODE_CMD_NAME_LENGTH) return 6; // says 6, writes "UTM"
        return NodeCallback(command, &static_cast<Liar*>(source)->inner, destination);
    };
    uint8_t buffer[512];
    EXPECT_EQ(XfFileBuildRecord(buffer, sizeof(buffer), &liar, callback, nullptr, 1, 1, "x"), 0);
}

class XfFileSaveTest : public XfFileTest {
protected:
    // Record source for XfFileSave: builds the sequence at the given index straight into the
    // buffer it is handed. user points to the vector of sequences, which must outlive the save.
    static int Source(void* user, uint16_t index, uint8_t* buffer, uint32_t capacity) {
        const auto* sequences = static_cast<std::vector<Sequence>*>(user);
        // An index past the list answers 0, just as a refused build does, and the save treats it
        // as a failure.
        if (index >= sequences->size()) return 0;
        // A new source for each record starts again at the first node.
        NodeSource source = {&(*sequences)[index], 0, false};
        const Sequence& s = (*sequences)[index];
        return XfFileBuildRecord(buffer, capacity, &source, NodeCallback, &s.pair, s.inputKind,
                                 static_cast<uint16_t>(s.nodes.size()), s.name.c_str());
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(folder.File("*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (strcmp(data.cFileName, ".") && strcmp(data.cFileName, "..")) names.push_back(data.cFileName);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        // The order in which the system lists a folder depends on its file system, so the names
        // are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(XfFileSaveTest, SaveBesideFilesZeroAndOneUsesTwoAndLeavesOnlyTheTarget) {
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("0"), "zero"));
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("1"), "one"));
    ASSERT_TRUE(testkit::WriteFileBytes(path, "old contents"));
    char temp[MAX_PATH];
    ASSERT_TRUE(XfFileTempPath(path.c_str(), temp, sizeof(temp)));
    // 0 and 1 are taken, so the first free number in the target's folder is 2.
    EXPECT_EQ(std::string(temp), folder.File("2"));
    std::vector<Sequence> sequences = Three();
    ASSERT_TRUE(XfFileSave(path.c_str(), XF_FILE_KIND_DATUM, "Saved", 3, &sequences, Source));
    // A temporary file left behind by the save would show up here as "2".
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "1", "test.xfm"}));
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("0")), "zero");
    ExpectWalk(Three());
}

TEST_F(XfFileSaveTest, FailedRecordKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ASSERT_TRUE(testkit::WriteFileBytes(path, "old contents"));
    std::vector<Sequence> sequences = Three();
    EXPECT_FALSE(XfFileSave(path.c_str(), 0, "Saved", 4, &sequences, Source)); // the fourth is missing
    // The target may be replaced only when all records have been written, so a failure on the last
    // one leaves it untouched.
    EXPECT_EQ(testkit::ReadFileBytes(path), "old contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"test.xfm"});
}

TEST_F(XfFileSaveTest, FailedReplacementKeepsTheTemporaryFile) {
    const std::string temp = folder.File("0");
    ASSERT_TRUE(testkit::WriteFileBytes(temp, "new"));
    // The target's folder does not exist, so the replacement fails. The temporary file then holds
    // the only copy of the new contents and must not be deleted.
    EXPECT_FALSE(XfFileCommitTemp(temp.c_str(), folder.File("missing\\target.xfm").c_str()));
    EXPECT_EQ(testkit::ReadFileBytes(temp), "new");
    // The same temporary file can be committed again, here to a target that does not exist yet.
    ASSERT_TRUE(XfFileCommitTemp(temp.c_str(), path.c_str()));
    EXPECT_EQ(testkit::ReadFileBytes(path), "new");
}

TEST_F(XfFileSaveTest, PathsTooLongOrInMissingFoldersAreRefused) {
    std::vector<Sequence> sequences = Three();
    // 270 characters for the name alone exceed MAX_PATH, which is 260.
    const std::string tooLong = folder.File(std::string(270, 'n'));
    EXPECT_FALSE(XfFileSave(tooLong.c_str(), 0, "", 3, &sequences, Source));
    EXPECT_FALSE(XfFileSave(folder.File("missing\\x.xfm").c_str(), 0, "", 3, &sequences, Source));
    char temp[MAX_PATH];
    EXPECT_FALSE(XfFileTempPath(folder.File("missing\\x.xfm").c_str(), temp, sizeof(temp)));
    // A bare file name has no folder part and must still give a temporary path.
    EXPECT_TRUE(XfFileTempPath("plain.xfm", temp, sizeof(temp)));
}

} // namespace
