// The GPS record stream: records cut by type over any split of the bytes, the write-back one
// phase epoch late, the site check at the end with its generated StaticList, and failed writes.
#include "../devices/gpsreceivers/gpsrecordstream.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "boxanswerer.h"
#include "memory_pc_file.h"
#include "testkit.h"

namespace {

using MemoryFile = instdrv_test::MemoryPcFile;

// The length comes from the caller and must be at least 2, since the type and the zero after it
// are written over the fill. That zero is part of a well-formed record: the stream refuses a
// second byte of any other value.
std::string Record(uint8_t type, int32_t length, uint8_t fill) {
    std::string bytes(static_cast<size_t>(length), static_cast<char>(fill));
    bytes[0] = static_cast<char>(type);
    bytes[1] = 0;
    return bytes;
}

// The week goes in at offset 2 and the seconds of the week at offset 4, both in the machine's byte
// order. The rest keeps the fill, so a test can tell which epoch a copied byte came from.
std::string Phase(int16_t week, uint32_t seconds, uint8_t fill) {
    std::string bytes = Record(kGpsPhase, 116, fill);
    memcpy(&bytes[2], &week, 2);
    memcpy(&bytes[4], &seconds, 4);
    return bytes;
}

// All the bytes go in with a single Feed, so a test chooses the splits by the pieces it passes
// here.
bool FeedAll(GpsRecordStream& stream, const std::string& bytes, PcFileWriter& file) {
    return stream.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                       file);
}

std::string Fixture(const char* name) {
    return testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\" + name);
}

TEST(GpsRecordStream, RecordLengthsByType) {
    // The index is the type byte, and 0 marks a type that has no record: 0, 8, 10 and 11. The same
    // types are refused by Feed as soon as they are seen.
    const int32_t lengths[] = {0, 116, 72, 38, 32, 62, 62, 8, 0, 24, 0, 0};
    for (int type = 0; type < 12; ++type)
        EXPECT_EQ(lengths[type], GpsRecordLength(static_cast<uint8_t>(type))) << type;
    EXPECT_EQ(0, GpsRecordLength(255));
}

// A kinematic start and a kinematic list (a site record, which writes everything held) give
// the same file whether they come at once, a byte per call or in uneven blocks.
TEST(GpsRecordStream, AnySplitOfTheBytesGivesTheSameFile) {
    // The count 8 is needed because the second byte is 0: without it the string would end after
    // the type.
    const std::string start = std::string("\x07\x00\x11\x22\x33\x44\x55\x66", 8);
    const std::string bytes = start + Record(kGpsKinematicList, 62, 0x5A);
    // The two records are 8 + 62 = 70 bytes. 70 feeds both at once, 1 cuts everywhere, 3 and 7 end
    // a block inside the start record, and 9 brings the first byte of the list along with the
    // whole start.
    for (uint32_t block : {70u, 1u, 3u, 7u, 9u}) {
        GpsRecordStream stream;
        MemoryFile file;
        for (size_t at = 0; at < bytes.size(); at += block) {
            ASSERT_TRUE(FeedAll(stream, bytes.substr(at, block), file)) << block;
            // The last block is left out of this check: it completes the site record, and with it
            // the held start is written too.
            if (at + block < bytes.size()) {
                EXPECT_EQ("", file.Bytes()) << "nothing is written before the site";
            }
        }
        EXPECT_EQ(bytes, file.Bytes()) << block;
        ASSERT_TRUE(stream.Finish(file, true));
        EXPECT_EQ(bytes, file.Bytes()) << block;
    }
}

// The last case holds a whole 8-byte record before the bad one, and the file still stays empty, as
// a start record alone is held. WriteFailed stays false, which tells refused bytes from a file
// that took none.
TEST(GpsRecordStream, BytesThatAreNoRecordAreRefused) {
    struct Case {
        std::string bytes;
        const char* what;
    } cases[] = {
        {std::string("\x01\x05", 2), "second byte not 0"},
        {std::string("\x08", 1), "type 8"},
        {std::string("\x00", 1), "type 0"},
        {std::string("\x0A", 1), "type 10"},
        {std::string("\xFF", 1), "type 255"},
        {std::string("\x07\x00\x01\x02\x03\x04\x05\x06\x07\x01", 10), "type 7 then a second byte 1"},
    };
    // A new stream and file for each case, so that no held bytes reach the next one.
    for (const Case& c : cases) {
        GpsRecordStream stream;
        MemoryFile file;
        EXPECT_FALSE(FeedAll(stream, c.bytes, file)) << c.what;
        EXPECT_FALSE(stream.WriteFailed()) << c.what;
        EXPECT_EQ("", file.Bytes()) << c.what;
    }
}

// Three epochs at 0, 15 and 30 s of GPS week 1000 (1999-03-07) and no site record: the file
// gets the three records and a StaticList with 3 epochs at 15 s. The fixture was made apart
// from this code, from the record layout.
TEST(GpsRecordStream, GeneratedSiteRecordFollowsTheEpochs) {
    const std::string input = Fixture("gps_three_phases.hxw");
    // Three phase records of 116 bytes.
    ASSERT_EQ(348u, input.size());
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, input, file));
    // 232 is two records: each new epoch lets the one before it go to the file, so the third is
    // still held when the feeding ends.
    EXPECT_EQ(input.substr(0, 232), file.Bytes()) << "the latest epoch waits for the next write-back";
    ASSERT_TRUE(stream.Finish(file, false));
    const std::string expected = Fixture("gps_three_phases_site.hxw");
    // The 348 bytes of the epochs and a site record of 62.
    ASSERT_EQ(410u, expected.size());
    EXPECT_EQ(expected, file.Bytes());
    const std::string site = file.Bytes().substr(348);
    EXPECT_EQ("Missed_Site_Info", site.substr(2, 16));
    // The year is two bytes, low byte first: 0xCF and 0x07 make 0x07CF, 1999. The casts keep 0xCF
    // from turning negative where char is signed.
    EXPECT_EQ(1999, static_cast<uint8_t>(site[18]) | static_cast<uint8_t>(site[19]) << 8);
    EXPECT_EQ(7, site[22]);
    EXPECT_EQ(3, site[23]);
    // The epochs are counted from the times: 30 s from first to last at 15 s gives 30 / 15 + 1 =
    // 3.
    EXPECT_EQ(3, site[32]);
    EXPECT_EQ(15, site[34]);
}

TEST(GpsRecordStream, TheDateAndTimeAreThoseOfTheFirstEpoch) {
    // Week 1001, 1 day 13 h 45 min 20 s in: 1999-03-15 13:45; epochs every 5 s, the last 60 s
    // after the first.
    const uint32_t first = 86400 + 13 * 3600 + 45 * 60 + 20;
    GpsRecordStream stream;
    MemoryFile file;
    // Only three records are fed, but the site counts 13 epochs: 60 s at the 5 s between the first
    // two is 60 / 5 + 1. The fills 1, 2 and 3 show which epoch the copied bytes are from.
    ASSERT_TRUE(FeedAll(
        stream, Phase(1001, first, 1) + Phase(1001, first + 5, 2) + Phase(1001, first + 60, 3), file));
    ASSERT_TRUE(stream.Finish(file, false));
    ASSERT_EQ(3u * 116 + 62, file.Bytes().size());
    const std::string site = file.Bytes().substr(348);
    // Year 0x07CF, then minute, hour, day and month. The 20 seconds of the first epoch have no
    // place here. The checks from here on cover the site record without a gap, from offset 18 to
    // its last byte at 61.
    const uint8_t expected[] = {0xCF, 0x07, 45, 13, 15, 3};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), 6), site.substr(18, 6));
    EXPECT_EQ(std::string(8, '\0'), site.substr(24, 8));
    EXPECT_EQ(13, site[32]);
    EXPECT_EQ(0, site[33]);
    EXPECT_EQ(5, site[34]);
    EXPECT_EQ(std::string("\x00\x80\x00\x80\x00\x80\x00\x80", 8), site.substr(35, 8));
    EXPECT_EQ(std::string(12, '\x03'), site.substr(43, 12)) << "the kept bytes of the last epoch";
    EXPECT_EQ(std::string("\0\0\0\0\x03\0\0", 7), site.substr(55, 7));
}

// Two epochs at one time leave no interval: one epoch is counted.
TEST(GpsRecordStream, AnIntervalOfZeroCountsOneEpoch) {
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, Phase(1000, 30, 1) + Phase(1000, 30, 2), file));
    ASSERT_TRUE(stream.Finish(file, false));
    ASSERT_EQ(2u * 116 + 62, file.Bytes().size());
    // The site record begins after two epochs, at 232; the count is at its offset 32 and the
    // interval at 34.
    EXPECT_EQ(1, file.Bytes()[232 + 32]);
    EXPECT_EQ(0, file.Bytes()[232 + 34]);
}

// A site record in the middle writes everything up to it; the epochs and records after it are
// written at the end, and only a record cut short is dropped.
TEST(GpsRecordStream, RecordsAfterTheSiteRecordAreKept) {
    // The epoch ahead of the site record would be held if it stood alone; the site record sends it
    // out with the ephemeris.
    const std::string head = Phase(1000, 0, 1) + Record(kGpsEphemeris, 72, 2) + Record(kGpsStaticList, 62, 3);
    const std::string tail = Phase(1000, 15, 4) + Record(kGpsAlmanac, 38, 5) + Phase(1000, 30, 6) +
                             Record(kGpsIon, 32, 7) + Record(kGpsKinematicEnd, 24, 8);
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, head, file));
    EXPECT_EQ(head, file.Bytes());
    // 40 of the 72 bytes of an ephemeris: the record never completes, so Finish leaves it out and
    // still succeeds.
    ASSERT_TRUE(FeedAll(stream, tail + Record(kGpsEphemeris, 72, 9).substr(0, 40), file));
    ASSERT_TRUE(stream.Finish(file, true)) << "no question: the file has its site";
    EXPECT_EQ(head + tail, file.Bytes());
}

// Nothing is held after a closing site record, so Finish has nothing to write, and it generates no
// second site although two epochs would be enough for one.
TEST(GpsRecordStream, AFileEndingWithItsSiteRecordIsWrittenWhole) {
    const std::string bytes = Phase(1000, 0, 1) + Phase(1000, 15, 2) + Record(kGpsStaticList, 62, 3);
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, bytes, file));
    ASSERT_TRUE(stream.Finish(file, false));
    EXPECT_EQ(bytes, file.Bytes());
}

TEST(GpsRecordStream, TheQuestionAddsTheSiteOnOk) {
    const std::string input = Fixture("gps_three_phases.hxw");
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, input, file));
    // The answerer has to stand ready before Finish, which comes back only once its box is
    // answered.
    testkit::BoxAnswerer answer("Should I add a dummy site?", IDOK);
    ASSERT_TRUE(stream.Finish(file, true));
    ASSERT_TRUE(answer.Found());
    EXPECT_EQ("No site information for this file.\nShould I add a dummy site?", answer.Seen().text);
    EXPECT_EQ("Error", answer.Seen().caption) << "the system's default title";
    ASSERT_EQ(2u, answer.Seen().buttons.size());
    EXPECT_EQ(IDOK, answer.Seen().buttons[0].first);
    EXPECT_EQ(IDCANCEL, answer.Seen().buttons[1].first);
    EXPECT_TRUE(answer.Seen().hasIcon);
    EXPECT_EQ(Fixture("gps_three_phases_site.hxw"), file.Bytes());
}

// Finish answers false though no write failed, and WriteFailed tells the two apart. The third
// epoch, held until then, is not written either, so the file keeps just the first 232 bytes.
TEST(GpsRecordStream, CancelLeavesTheFileWithoutASite) {
    const std::string input = Fixture("gps_three_phases.hxw");
    GpsRecordStream stream;
    MemoryFile file;
    ASSERT_TRUE(FeedAll(stream, input, file));
    testkit::BoxAnswerer answer("Should I add a dummy site?", IDCANCEL);
    EXPECT_FALSE(stream.Finish(file, true));
    ASSERT_TRUE(answer.Found());
    EXPECT_EQ(input.substr(0, 232), file.Bytes());
    EXPECT_FALSE(stream.WriteFailed());
}

// A single epoch gives no interval, so the site fails whether the user is asked or not. The epoch
// itself stays held and the file empty.
TEST(GpsRecordStream, OneEpochCannotMakeASite) {
    const std::string phase = Phase(1000, 0, 1);
    for (bool ask : {false, true}) {
        GpsRecordStream stream;
        MemoryFile file;
        ASSERT_TRUE(FeedAll(stream, phase, file));
        // When asking, two boxes follow each other, the question and then the refusal, so each has
        // an answerer that knows it by its text.
        std::unique_ptr<testkit::BoxAnswerer> question;
        if (ask) question.reset(new testkit::BoxAnswerer("Should I add a dummy site?", IDOK));
        testkit::BoxAnswerer answer("Not enough information", IDOK);
        EXPECT_FALSE(stream.Finish(file, ask));
        ASSERT_TRUE(answer.Found()) << ask;
        if (question) {
            EXPECT_TRUE(question->Found());
        }
        EXPECT_EQ("Not enough information to generate the dummy site.", answer.Seen().text);
        EXPECT_EQ("Error", answer.Seen().caption);
        ASSERT_EQ(1u, answer.Seen().buttons.size());
        EXPECT_TRUE(answer.Seen().hasIcon);
        EXPECT_EQ("", file.Bytes());
    }
}

TEST(GpsRecordStream, AFailedWriteFailsTheFeed) {
    GpsRecordStream stream;
    MemoryFile file;
    // Less than one phase record. The first Feed still succeeds because its epoch is only held;
    // the second one has to write those 116 bytes and fails.
    file.limit = 100;
    ASSERT_TRUE(FeedAll(stream, Phase(1000, 0, 1), file));
    EXPECT_FALSE(FeedAll(stream, Phase(1000, 15, 2), file));
    EXPECT_TRUE(stream.WriteFailed());
}

TEST(GpsRecordStream, AFailedWriteFailsTheFinish) {
    const std::string input = Fixture("gps_three_phases.hxw");
    // Feeding writes 232 bytes, inside both limits. Finish then needs 348 for the held epoch,
    // which is past 300, and 410 with the site, which is past 380.
    for (size_t limit : {300u, 380u}) { // the held epoch, then the generated site
        GpsRecordStream stream;
        MemoryFile file;
        file.limit = limit;
        ASSERT_TRUE(FeedAll(stream, input, file));
        EXPECT_FALSE(stream.Finish(file, false)) << limit;
        EXPECT_TRUE(stream.WriteFailed()) << limit;
    }
}

TEST(GpsRecordStream, AHandleFileHoldsTheRecords) {
    testkit::TempFolder folder;
    const std::string path = folder.File("SITE01.HXW");
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    HandleFileWriter file(handle);
    GpsRecordStream stream;
    // The results are kept and checked after the handle is closed: it shares the file with nobody,
    // so the file cannot be read back while it is open.
    const bool fed = FeedAll(stream, Fixture("gps_three_phases.hxw"), file);
    const bool finished = stream.Finish(file, false);
    CloseHandle(handle);
    EXPECT_TRUE(fed);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Fixture("gps_three_phases_site.hxw"), testkit::ReadFileBytes(path));

    // A handle opened for reading only takes no bytes.
    HANDLE reading =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reading);
    HandleFileWriter readOnly(reading);
    EXPECT_FALSE(readOnly.Write("x", 1));
    CloseHandle(reading);
}

} // namespace
