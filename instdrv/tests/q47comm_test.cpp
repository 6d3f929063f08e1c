// The WRQ receivers' sentence link against the receiver emulator: the set-up sentences, the
// five tries of a reply that is no "$PASHR", the session list and its names, the session
// download byte for byte with and without the ION block, claimed only whole, the queries and
// the clear; the hostile receivers of the shared case table. Every test runs on a clean line and
// once more on the seeded faulty line.
#include "../devices/gpsreceivers/q47comm.h"
#include "hostile_line.h"
#include "faulty_line.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "receiver_runs.h"
#include "testkit.h"
#include "wrq_receiver_emulator.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace instdrv_test {
namespace {

// GPS week and seconds of a day (with 5 h 17 s into it) and its day of the year, from
// Python's datetime: (date - 1980-01-06).days split into weeks and days.
struct GpsDay {
    const char* date;
    int16_t week;
    int32_t seconds;
    int dayOfYear;
};
const GpsDay kDays[] = {
    {"2026-02-14", 2405, 536417, 45}, {"2026-02-15", 2406, 18017, 46}, {"2024-12-31", 2347, 190817, 366},
    {"2000-02-29", 1051, 190817, 60}, {"1999-03-07", 1000, 18017, 66}, {"2026-01-01", 2399, 363617, 1},
};
const GpsDay& Day45 = kDays[0];
const GpsDay& Day46 = kDays[1];

void WINAPI KeepPercent(int percent, uint32_t user) {
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

using TestQ47Comm = MemoryWriterLink<Q47Comm>;

class Q47CommTest : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        FaultyLine(instrument, GetParam());
        instrument.PlugInto(creation);
        comm.reset(new TestQ47Comm(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
    }
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    std::vector<std::string> ListedNames() {
        DeviceFileRecord* list = nullptr;
        EXPECT_EQ(1, comm->GetFileList(nullptr, &list)) << comm->errorText;
        std::vector<std::string> names;
        for (DeviceFileRecord* r = list; r; r = r->next)
            names.push_back(r->name);
        FreeDeviceFileRecords(list);
        return names;
    }
    int Count(const std::string& sentence) const {
        return int(std::count(receiver.sentences.begin(), receiver.sentences.end(), sentence));
    }
    // The session file the receiver's memory makes: header, ION block (or zeros), the fixed
    // block from word 4010 and the session's words.
    std::string Expected(uint32_t session, bool withIon) const {
        const WrqSession& s = receiver.sessions[session];
        return receiver.Header(session) + (withIon ? receiver.ion : std::string(76, '\0')) +
               receiver.Words(4010, 1121) + receiver.Words(s.startAddress, s.words);
    }
    DeviceFileRecord Request(uint32_t session, const std::string& path) {
        DeviceFileRecord record = {};
        snprintf(record.name, sizeof record.name, "S%u.WRQ", session);
        snprintf(record.pcPath, sizeof record.pcPath, "%s", path.c_str());
        record.size = 2398 + 2 * receiver.sessions[session].words;
        record.deviceValue = session;
        return record;
    }

    WrqReceiverEmulator receiver{instrument, 8000, 77};
    std::unique_ptr<TestQ47Comm> comm;
    testkit::TempFolder folder;
};

TEST(Q47Names, DayOfYearOfTheSessionStart) {
    for (const GpsDay& day : kDays)
        EXPECT_EQ(day.dayOfYear, Q47Comm::SessionDayOfYear(day.week, day.seconds)) << day.date;
}

TEST(Q47Names, SessionLettersGoOnWithTwoLettersAfterZ) {
    const struct {
        int index;
        const char* letters;
    } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {99, "CV"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.letters, Q47Comm::SessionLetters(c.index)) << c.index;
}

TEST(Q47Names, ReplyFields) {
    const struct {
        const char* reply;
        int field;
        bool found;
        const char* text;
    } cases[] = {
        {"$PASHR,CRS,12,345*1F", 1, true, "$PASHR"},
        {"$PASHR,CRS,12,345*1F", 3, true, "12"},
        {"$PASHR,CRS,12,345*1F", 4, true, "345*1F"},
        {"$PASHR,CRS,12,345*1F", 5, false, ""},
        {"$PASHR*2A", 1, true, "$PASHR"},
        {"$PASHR*2A", 2, true, "2A"},
        {"$PASHR*2A", 3, false, ""},
    };
    for (const auto& c : cases) {
        std::string field = "x";
        EXPECT_EQ(c.found, Q47Comm::ReplyField(c.field, c.reply, &field)) << c.reply << " " << c.field;
        EXPECT_EQ(c.text, field) << c.reply << " " << c.field;
    }
}

TEST_P(Q47CommTest, TheSetUpSentencesAndTheReceiverKind) {
    ASSERT_EQ(1, comm->OpenLink()) << comm->errorText;
    const std::vector<std::string> expected = {
        "$PASHS,NME,ALL,A,OFF", "$PASHS,NME,ALL,B,OFF", "$PASHS,NME,ALL,C,OFF", "$PASHS,NME,ALL,D,OFF",
        "$PASHQ,PRT",           "$PASHQ,RID",           "$PASHS,REC,N"};
    EXPECT_EQ(expected, receiver.sentences);
    EXPECT_EQ(0, instrument.Heard()[0]) << "the reset byte first";
    EXPECT_EQ(1, comm->receiverKind);
    receiver.rid = "SC,00,0A";
    ASSERT_EQ(1, comm->OpenLink());
    EXPECT_EQ(0, comm->receiverKind);
}

TEST_P(Q47CommTest, AReplyThatIsNoPashrIsTriedFiveTimes) {
    receiver.junkReplies["$PASHQ,PRT"] = 5;
    EXPECT_EQ(0, comm->OpenLink());
    EXPECT_EQ(5, Count("$PASHQ,PRT"));
    EXPECT_EQ(0, Count("$PASHQ,RID"));

    receiver.sentences.clear();
    receiver.junkReplies["$PASHQ,PRT"] = 2;
    EXPECT_EQ(1, comm->OpenLink());
    EXPECT_EQ(3, Count("$PASHQ,PRT"));
}

TEST_P(Q47CommTest, ASilentReceiverFailsWithNoResponse) {
    receiver.silent["$PASHQ,RID"] = true;
    EXPECT_EQ(0, comm->OpenLink());
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
}

TEST_P(Q47CommTest, SessionsAreNamedBySiteDayAndLetter) {
    receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 30},
                         {"AB12", Day45.week, Day45.seconds + 7200, 5300, 40},
                         {"AB12", Day46.week, Day46.seconds, 5400, 50},
                         {"A?B1", Day46.week, Day46.seconds, 5500, 10},
                         {"XY  ", Day45.week, Day45.seconds, 5600, 1}};
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list)) << comm->errorText;
    const struct {
        const char* name;
        uint32_t size;
    } expected[] = {{"AB12045A.WRQ", 2398 + 60},
                    {"AB12045B.WRQ", 2398 + 80},
                    {"AB12046A.WRQ", 2398 + 100},
                    {"A$B1046B.WRQ", 2398 + 20},
                    {"XY045A.WRQ", 2398 + 2}};
    DeviceFileRecord* r = list;
    for (uint32_t i = 0; i < 5; ++i, r = r->next) {
        ASSERT_NE(nullptr, r) << i;
        EXPECT_STREQ(expected[i].name, r->name);
        EXPECT_EQ(expected[i].size, r->size) << r->name;
        EXPECT_EQ(i, r->deviceValue) << "the session number travels with the record";
    }
    EXPECT_EQ(nullptr, r);
    FreeDeviceFileRecords(list);
    EXPECT_EQ(1, Count("$PASHS,HOS"));
    EXPECT_FALSE(receiver.hostMode) << "the receiver is reset at the end";
}

TEST_P(Q47CommTest, TheTwentySeventhSessionOfADayTakesTwoLetters) {
    for (int i = 0; i < 28; ++i)
        receiver.sessions.push_back({"SITE", Day45.week, Day45.seconds + i, uint32_t(5200 + i), 1});
    const std::vector<std::string> names = ListedNames();
    ASSERT_EQ(28u, names.size());
    EXPECT_EQ("SITE045A.WRQ", names[0]);
    EXPECT_EQ("SITE045Z.WRQ", names[25]);
    EXPECT_EQ("SITE045AA.WRQ", names[26]);
    EXPECT_EQ("SITE045AB.WRQ", names[27]);
}

TEST_P(Q47CommTest, AnEmptyFirstSessionGivesAnEmptyList) {
    EXPECT_TRUE(ListedNames().empty());
}

TEST_P(Q47CommTest, AListThatFailsInTheMiddleKeepsItsEntries) {
    for (int i = 0; i < 4; ++i)
        receiver.sessions.push_back({"AB12", Day45.week, Day45.seconds, uint32_t(5200 + i), 4});
    receiver.silentFromSession = 2;
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->next);
    EXPECT_EQ(nullptr, list->next->next);
    FreeDeviceFileRecords(list);
}

// Session downloads: the receiver kind decides the ION block; the data spans several pieces.
TEST_P(Q47CommTest, ASessionDownloadsByteForByte) {
    const struct {
        const char* rid;
        bool withIon;
    } cases[] = {{"UZ,00,0A,R", true}, {"SC,00,0A,R", false}};
    for (const auto& c : cases) {
        receiver.rid = c.rid;
        receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 12},
                             {"AB12", Day45.week, Day45.seconds, 5400, 300}};
        receiver.sentences.clear();
        receiver.reads.clear();
        const std::string path = folder.File(std::string("s") + c.rid[0] + ".wrq");
        DeviceFileRecord request = Request(1, path);
        std::vector<int> percents;
        comm->progressProc = KeepPercent;
        comm->progressUserData = uint32_t(uintptr_t(&percents));
        ASSERT_EQ(1, comm->ReceiveFile(&request)) << comm->errorText;
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(Expected(1, c.withIon), content.str()) << c.rid;
        EXPECT_EQ(size_t(2398 + 600), content.str().size());
        EXPECT_EQ(c.withIon ? 1 : 0, Count("$PASHQ,ION")) << c.rid;
        // 1121 fixed words in pieces of 141, then 300 session words from 5400.
        ASSERT_EQ(8u + 3u, receiver.reads.size());
        EXPECT_EQ(std::make_pair(4010u, 141u), receiver.reads[0]);
        EXPECT_EQ(std::make_pair(4010u + 7 * 141, 1121u - 7 * 141), receiver.reads[7]);
        EXPECT_EQ(std::make_pair(5400u, 141u), receiver.reads[8]);
        EXPECT_EQ(std::make_pair(5400u + 282, 18u), receiver.reads[10]);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(0, percents.front());
        EXPECT_EQ(100, percents.back());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_FALSE(receiver.hostMode);
    }
}

TEST_P(Q47CommTest, AFailingSessionFileWriteGivesFileError) {
    receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 200}};
    for (size_t limit : {size_t(40), size_t(100), size_t(2398 + 10)}) {
        MemoryPcFile file;
        file.limit = limit;
        comm->memoryFile = &file;
        comm->SetError("");
        DeviceFileRecord request = Request(0, folder.File("never.wrq"));
        EXPECT_EQ(0, comm->ReceiveFile(&request)) << limit;
        EXPECT_EQ(3005, comm->errorMessageId) << limit;
        EXPECT_STREQ("File error.", comm->errorText) << limit;
        EXPECT_EQ(limit, file.Bytes().size());
        EXPECT_FALSE(receiver.hostMode) << "the receiver is reset after the failure";
    }
}

TEST_P(Q47CommTest, QueriesReadTheirFields) {
    long number = 0;
    EXPECT_EQ(1, comm->QueryCRS(&number));
    EXPECT_EQ(12, number);
    EXPECT_EQ(1, comm->QueryFLS(&number));
    EXPECT_EQ(678, number);
    EXPECT_EQ(1, Count("$PASHQ,CRS"));
    EXPECT_EQ(1, Count("$PASHQ,FLS,0"));
}

TEST_P(Q47CommTest, ClearMemoryDeletesThenClearsAndWaits) {
    ASSERT_EQ(1, comm->ClearMemory());
    const auto fil = std::find(receiver.sentences.begin(), receiver.sentences.end(), "$PASHS,FIL,D,999");
    ASSERT_NE(receiver.sentences.end(), fil);
    ASSERT_NE(receiver.sentences.end(), fil + 1);
    EXPECT_EQ("$PASHS,CLM", *(fil + 1));
    const DWORD clearedAt = instrument.HeardTimes().back();
    EXPECT_GE(serialio_test::TestClock::Now() - clearedAt, 15000u);
}

TEST_P(Q47CommTest, NothingIsSentOrDeleted) {
    EXPECT_EQ(0, comm->SendFiles(nullptr));
    EXPECT_EQ(0, comm->DeleteFile("AB12045A.WRQ"));
    EXPECT_TRUE(instrument.Heard().empty());
}

// A download is claimed only whole: a session whose header no longer gives the listed size (the
// receiver's memory changed since the listing), or a piece longer than asked for, fails with
// "Error getting response", resets the receiver and leaves no file.
TEST_P(Q47CommTest, ADownloadThatWouldEndShortOrLongFailsAndLeavesNoFile) {
    const struct {
        const char* what;
        uint32_t words;   // the session's words now
        uint32_t surplus; // bytes sent past a read of the session data
    } cases[] = {{"200 words where 300 were listed", 200, 0},
                 {"400 words where 300 were listed", 400, 0},
                 {"a piece with two bytes too many", 300, 2}};
    for (const auto& c : cases) {
        receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 300}};
        DeviceFileRecord request = Request(0, folder.File("AB12045A.WRQ"));
        receiver.sessions[0].words = c.words;
        receiver.tamper = [&c](const std::string& what, const std::string& reply) {
            return what == "read 5200" ? reply + std::string(c.surplus, 'x') : reply;
        };
        FolderWatch watch(folder.Path());
        comm->SetError("");
        EXPECT_EQ(0, comm->ReceiveFile(&request)) << c.what;
        EXPECT_STREQ("Error getting response", comm->errorText) << c.what;
        EXPECT_FALSE(watch.Claimed("AB12045A.WRQ")) << c.what;
        EXPECT_FALSE(watch.OtherNewFile("AB12045A.WRQ")) << c.what << ": no partial file is left";
        EXPECT_FALSE(receiver.hostMode) << c.what << ": the receiver is reset";
    }
}

TEST_P(Q47CommTest, AFailedDownloadLeavesTheOldFileAsItWas) {
    receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 30}};
    const std::string path = folder.File("AB12045A.WRQ");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "old"));
    DeviceFileRecord request = Request(0, path);
    receiver.silentFromSession = 0;
    EXPECT_EQ(0, comm->ReceiveFile(&request));
    EXPECT_EQ("old", testkit::ReadFileBytes(path));
    receiver.silentFromSession = -1;
    ASSERT_EQ(1, comm->ReceiveFile(&request)) << comm->errorText;
    EXPECT_EQ(Expected(0, true), testkit::ReadFileBytes(path)) << "a whole download replaces it";
}

// The endless listing of this receiver: one that never reports an empty session. The list asks
// for session numbers 0 to 99 and no further, and ends within the set-up (about 7 s with its
// reset), a 200 ms pause and an 80-byte header per session (up to 200 ms later each on the
// faulty line) and the closing reset.
TEST_P(Q47CommTest, TheSessionListEndsAtItsHundredSessions) {
    for (int i = 0; i < 120; ++i)
        receiver.sessions.push_back({"SITE", Day45.week, Day45.seconds + i, uint32_t(5200 + i), 1});
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(100u, ListedNames().size());
    const DWORD took = serialio_test::TestClock::Now() - start;
    const DWORD slack = GetParam() == Line::kFaulty ? kFaultyDelay + 5 : 5;
    EXPECT_LE(took, 7000 + 10 * slack + 100 * (200 + 2 * slack) + 5200 + slack) << "test-clock ms";
    // The identify requests heard, in order: 0x02 and the session number.
    const std::string heard = instrument.Heard();
    uint32_t next = 0;
    for (size_t at = 0; (at = heard.find(std::string("\x02") + char(next), at)) != std::string::npos; at += 2)
        ++next;
    EXPECT_EQ(100u, next) << "sessions 0 to 99 were asked for";
}

TEST_P(Q47CommTest, ACancelBeforeAnOperationSendsNothing) {
    receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 30}};
    comm->Session().Token().Cancel();
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    EXPECT_EQ(nullptr, list);
    DeviceFileRecord request = Request(0, folder.File("never.wrq"));
    EXPECT_EQ(0, comm->ReceiveFile(&request));
    long number = 0;
    EXPECT_EQ(0, comm->QueryCRS(&number));
    EXPECT_TRUE(instrument.Heard().empty());
    EXPECT_STREQ("", comm->errorText) << "a cancel records no error";
}

INSTANTIATE_TEST_SUITE_P(Lines, Q47CommTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

// The hostile receivers: a download of session 0, listed at 2398 + 600 bytes, from a receiver
// that does one thing wrong. Each sentence and each reset waits its 200 ms pause; each reply, echo
// and piece at most the port's 5000 ms of silence; a reset waits for one byte besides.
class Q47Hostile : public ReceiverHostileFixture<Q47Comm, HostileCase> {
protected:
    void SetUp() override {
        ReceiverHostileFixture::SetUp();
        if (HasFatalFailure()) return;
        receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 300}};
        receiver.tamper = [this](const std::string& what, const std::string& reply) {
            return Tamper(what, reply);
        };
    }
    std::string Tamper(const std::string& what, const std::string& reply) {
        const DWORD now = serialio_test::TestClock::Now();
        switch (std::get<0>(GetParam()).hostility) {
        case Hostility::kNoFrameStart:
            return what == "sentence $PASHQ,PRT" ? EndlessBytes('j') : reply;
        case Hostility::kNoFrameEnd:
            return what == "sentence $PASHQ,PRT" ? "$PASHR," + EndlessBytes('e') : reply;
        case Hostility::kSilence:
            return what == "header 0" ? std::string() : reply;
        case Hostility::kCutLine:
            return what == "read 5200" ? reply.substr(0, 40) : reply;
        case Hostility::kVanishedPort:
            if (what == "read 5200") VanishAt(instrument, now + 50, LLC_ERR_NO_SUCH_PORT);
            return what == "read 5200" ? std::string() : reply;
        case Hostility::kCancel:
            if (what != "read 5200") return reply;
            cancel->DueAt(now + 2000);
            return std::string();
        default:
            return reply;
        }
    }
    HostileOutcome Run() {
        const Hostility hostility = std::get<0>(GetParam()).hostility;
        DeviceFileRecord request = {};
        strcpy(request.name, "AB12045A.WRQ");
        strcpy(request.pcPath, folder.File("AB12045A.WRQ").c_str());
        request.size = 2398 + 2 * 300;
        // The receiver's session changed since the listing.
        if (hostility == Hostility::kShortFile) receiver.sessions[0].words = 299;
        if (hostility == Hostility::kLongFile) receiver.sessions[0].words = 301;
        return RunHostileOperation(*comm, instrument, folder.Path(), false, request, hostility, *cancel);
    }

    WrqReceiverEmulator receiver{instrument, 8000, 77};
};

TEST_P(Q47Hostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(std::get<0>(GetParam()), Run());
    if (std::get<0>(GetParam()).hostility == Hostility::kShortFile ||
        std::get<0>(GetParam()).hostility == Hostility::kLongFile) {
        EXPECT_TRUE(receiver.reads.empty()) << "no memory is read for a session that is not the listed one";
    }
}

// The set-up before a download: a reset (0 byte, 200 ms, a byte awaited for 5000 ms), the four
// NME sentences and the PRT, RID, REC and HOS sentences, each with its 200 ms pause, 1.8 s in
// all before the first reply is read, then the identify. A faulty line holds each reply back up to 200 ms.
const DWORD kSetUp = 5200 + 8 * 200, kSilence = 5000, kSlack = kFaultyDelay + 5;
// A reply or a drop after it takes at most: the 80 bytes of a reply, the byte past them, 1024
// bytes dropped, and the 1050 bytes of the port's queue that the next sentence drops.
const size_t kMostPerSentence = 81 + 1024 + 1050;
const HostileCase kQ47HostileCases[] = {
    {Hostility::kShortFile, "Error getting response", kSetUp + 5200 + 3 * kSlack, 0},
    {Hostility::kLongFile, "Error getting response", kSetUp + 5200 + 3 * kSlack, 0},
    {Hostility::kNoFrameStart, "Error getting response", 5200 + 5 * 200 + kSlack, 2 * kMostPerSentence},
    {Hostility::kNoFrameEnd, "Error getting response", 5200 + 6 * 200 + 2 * kSlack, 3 * kMostPerSentence},
    {Hostility::kSilence, "Error getting response", kSetUp + kSilence + 5200 + 2 * kSlack, 0},
    {Hostility::kCutLine, "Error getting response", kSetUp + 13 * kSilence + kSilence + 5200 + 20 * kSlack,
     0},
    {Hostility::kVanishedPort, "Error getting response (port error -14)",
     kSetUp + 13 * kSilence + 20 * kSlack, 0},
    {Hostility::kCancel, "", 1000, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, Q47Hostile,
                         testing::Combine(testing::ValuesIn(kQ47HostileCases),
                                          testing::Values(Line::kClean, Line::kFaulty)));

// A download over a line that drops or garbles the receiver's bytes (the seed decides which).
// The byte protocol carries no check, so a garbled byte of memory goes through as another; what
// the link guarantees is that a file is claimed only with its listed size, and that every other
// outcome fails with its text, claims no file and leaves none. A dropped byte leaves a piece short,
// which fails. The same seed gives the same outcome.
class Q47NoisyLine : public LinkTest {
protected:
    ReceiveOutcome Run(uint32_t seed, int dropPercent, int garblePercent) {
        ScriptedInstrument noisy(seed);
        noisy.PlugInto(creation);
        noisy.SetFaults(dropPercent, garblePercent, 50);
        WrqReceiverEmulator receiver(noisy, 8000, 77);
        receiver.sessions = {{"AB12", Day45.week, Day45.seconds, 5200, 30}};
        Q47Comm comm(&settings);
        EXPECT_EQ(1, comm.OpenPort());
        DeviceFileRecord request = {};
        strcpy(request.name, "AB12045A.WRQ");
        strcpy(request.pcPath, folder.File("AB12045A.WRQ").c_str());
        request.size = 2398 + 2 * 30;
        return ReceiveInto(comm, request, folder.Path());
    }

    testkit::TempFolder folder;
};

TEST_F(Q47NoisyLine, AFileIsClaimedOnlyWithItsListedSizeAndASeedReplays) {
    const struct { int drop, garble; } lines[] = {{1, 0}, {0, 1}};
    int whole = 0;
    for (const auto& line : lines) {
        int failed = 0;
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "drop " << line.drop << " garble " << line.garble << " seed " << seed);
            const ReceiveOutcome outcome = Run(seed, line.drop, line.garble);
            EXPECT_FALSE(outcome.partial) << "no partial file is left";
            EXPECT_EQ(outcome.received == 1, outcome.claimed);
            if (outcome.received == 1) {
                ++whole;
                EXPECT_EQ(2398u + 2 * 30, outcome.file.size()) << "a file claimed has its listed size";
            } else {
                ++failed;
                EXPECT_NE("", outcome.text) << "a failure says why";
            }
            if (seed == 1) {
                EXPECT_EQ(outcome, Run(seed, line.drop, line.garble)) << "the seed replays";
            }
        }
        if (line.drop) {
            EXPECT_EQ(4, failed) << "a dropped byte leaves a piece short";
        }
    }
    EXPECT_GT(whole, 0) << "garbled bytes go through as the receiver's";
}

} // namespace
} // namespace instdrv_test
