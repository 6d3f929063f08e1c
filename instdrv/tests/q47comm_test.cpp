// The WRQ receivers' sentence link against the receiver emulator: the set-up sentences, the
// five tries of a reply that is no "$PASHR", the session list and its names, the session
// download byte for byte with and without the ION block, the queries and the clear.
#include "../devices/gpsreceivers/q47comm.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "testkit.h"
#include "wrq_receiver_emulator.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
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

class TestQ47Comm : public Q47Comm {
public:
    using Q47Comm::Q47Comm;
    MemoryPcFile* memoryFile = nullptr;

protected:
    std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) override {
        if (!memoryFile) return Q47Comm::CreateReceiveFile(path);
        struct Forward : PcFileWriter {
            explicit Forward(MemoryPcFile& target) : target(target) {}
            bool Write(const void* bytes, uint32_t count) override { return target.Write(bytes, count); }
            MemoryPcFile& target;
        };
        return std::unique_ptr<PcFileWriter>(new Forward(*memoryFile));
    }
};

class Q47CommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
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

TEST_F(Q47CommTest, TheSetUpSentencesAndTheReceiverKind) {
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

TEST_F(Q47CommTest, AReplyThatIsNoPashrIsTriedFiveTimes) {
    receiver.junkReplies["$PASHQ,PRT"] = 5;
    EXPECT_EQ(0, comm->OpenLink());
    EXPECT_EQ(5, Count("$PASHQ,PRT"));
    EXPECT_EQ(0, Count("$PASHQ,RID"));

    receiver.sentences.clear();
    receiver.junkReplies["$PASHQ,PRT"] = 2;
    EXPECT_EQ(1, comm->OpenLink());
    EXPECT_EQ(3, Count("$PASHQ,PRT"));
}

TEST_F(Q47CommTest, ASilentReceiverFailsWithNoResponse) {
    receiver.silent["$PASHQ,RID"] = true;
    EXPECT_EQ(0, comm->OpenLink());
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
}

TEST_F(Q47CommTest, SessionsAreNamedBySiteDayAndLetter) {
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

TEST_F(Q47CommTest, TheTwentySeventhSessionOfADayTakesTwoLetters) {
    for (int i = 0; i < 28; ++i)
        receiver.sessions.push_back({"SITE", Day45.week, Day45.seconds + i, uint32_t(5200 + i), 1});
    const std::vector<std::string> names = ListedNames();
    ASSERT_EQ(28u, names.size());
    EXPECT_EQ("SITE045A.WRQ", names[0]);
    EXPECT_EQ("SITE045Z.WRQ", names[25]);
    EXPECT_EQ("SITE045AA.WRQ", names[26]);
    EXPECT_EQ("SITE045AB.WRQ", names[27]);
}

TEST_F(Q47CommTest, AnEmptyFirstSessionGivesAnEmptyList) {
    EXPECT_TRUE(ListedNames().empty());
}

TEST_F(Q47CommTest, AListThatFailsInTheMiddleKeepsItsEntries) {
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
TEST_F(Q47CommTest, ASessionDownloadsByteForByte) {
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

TEST_F(Q47CommTest, AFailingSessionFileWriteGivesFileError) {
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

TEST_F(Q47CommTest, QueriesReadTheirFields) {
    long number = 0;
    EXPECT_EQ(1, comm->QueryCRS(&number));
    EXPECT_EQ(12, number);
    EXPECT_EQ(1, comm->QueryFLS(&number));
    EXPECT_EQ(678, number);
    EXPECT_EQ(1, Count("$PASHQ,CRS"));
    EXPECT_EQ(1, Count("$PASHQ,FLS,0"));
}

TEST_F(Q47CommTest, ClearMemoryDeletesThenClearsAndWaits) {
    ASSERT_EQ(1, comm->ClearMemory());
    const auto fil = std::find(receiver.sentences.begin(), receiver.sentences.end(), "$PASHS,FIL,D,999");
    ASSERT_NE(receiver.sentences.end(), fil);
    ASSERT_NE(receiver.sentences.end(), fil + 1);
    EXPECT_EQ("$PASHS,CLM", *(fil + 1));
    const DWORD clearedAt = instrument.HeardTimes().back();
    EXPECT_GE(serialio_test::TestClock::Now() - clearedAt, 15000u);
}

TEST_F(Q47CommTest, NothingIsSentOrDeleted) {
    EXPECT_EQ(0, comm->SendFiles(nullptr));
    EXPECT_EQ(0, comm->DeleteFile("AB12045A.WRQ"));
    EXPECT_TRUE(instrument.Heard().empty());
}

} // namespace
} // namespace instdrv_test
