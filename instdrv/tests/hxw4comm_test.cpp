// The HXW4 frame link against a scripted receiver written from the frame tables: frames with
// their 8-bit sum byte for byte, three tries, replies with a wrong header, sum or end byte, the
// two areas of the listing, device names with their area letter, the card status codes and
// receives by counted blocks, claimed only whole; the hostile receivers of the shared case
// table. Every test runs on a clean line and once more on the seeded faulty line.
#include "../devices/gpsreceivers/hxw4comm.h"
#include "hostile_line.h"
#include "faulty_line.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "receiver_replies.h"
#include "receiver_runs.h"
#include "testkit.h"

#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace instdrv_test {
namespace {

// The receiver: takes the program's frames and answers each with what the test's answer gives
// (the whole reply bytes; empty: silence).
struct Hxw4Receiver {
    struct Heard {
        uint8_t command;
        std::string data;
        std::string frame;
    };
    std::function<std::string(const Heard&)> answer;
    std::vector<Heard> heard;
    std::string pending;

    void Take(ScriptedInstrument& instrument, const std::string& bytes, DWORD at) {
        pending += bytes;
        while (pending.size() >= 8) {
            const size_t length = uint8_t(pending[4]) | uint8_t(pending[5]) << 8;
            if (pending.size() < length + 4) return;
            Heard h{uint8_t(pending[3]), pending.substr(6, length - 4), pending.substr(0, length + 4)};
            pending.erase(0, length + 4);
            heard.push_back(h);
            const std::string reply = answer ? answer(h) : std::string();
            if (!reply.empty()) instrument.Send(reply, at + 1);
        }
    }
    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (const Heard& h : heard)
            commands.push_back(h.command);
        return commands;
    }
};

using TestHXW4Comm = MemoryWriterLink<HXW4Comm>;

class Hxw4CommTest : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        FaultyLine(instrument, GetParam());
        instrument.PlugInto(creation);
        comm.reset(new TestHXW4Comm(&settings));
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            receiver.Take(self, bytes, at);
        });
    }
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    // Answers each command by the table (reply type 0x06 with the data); the link frames get
    // an empty reply; a command without a row gets silence.
    void Script(std::map<int, std::vector<std::string>> replies) {
        script = std::move(replies);
        for (int c : {0xB0, 0xB2, 0xB8})
            if (!script.count(c)) script[c] = {std::string()};
        receiver.answer = [this](const Hxw4Receiver::Heard& h) {
            auto found = script.find(h.command);
            if (found == script.end() || found->second.empty()) return std::string();
            std::string data = found->second.front();
            if (found->second.size() > 1) found->second.erase(found->second.begin());
            return Frame(0x06, data);
        };
    }
    DeviceFileRecord Listed(const char* name, uint32_t kind, uint32_t size, uint32_t deviceValue) {
        DeviceFileRecord record = {};
        strcpy(record.name, name);
        strcpy(record.pcPath, folder.File(name).c_str());
        record.kind = kind;
        record.size = size;
        record.deviceValue = deviceValue;
        return record;
    }

    testkit::TempFolder folder;
    std::unique_ptr<TestHXW4Comm> comm;
    Hxw4Receiver receiver;
    std::map<int, std::vector<std::string>> script;
};

TEST_P(Hxw4CommTest, FramesByteForByte) {
    Script({{0xB4, {Page({}, 1)}}});
    ASSERT_TRUE(comm->OpenLink());
    uint8_t reply[kHxw4ReplyBuffer];
    ASSERT_EQ(0, comm->Transact(kHxw4CloseFile, 0, nullptr, reply, nullptr));
    DeviceFileRecord* list = nullptr;
    DeviceFileRecord** tail = &list;
    ASSERT_TRUE(comm->ListArea(nullptr, &tail, 'C'));
    ASSERT_EQ(3u, receiver.heard.size());
    EXPECT_EQ(Bytes({0x02, 0x89, 0x05, 0xB0, 0x04, 0x00, 0xB4, 0x03}), receiver.heard[0].frame);
    EXPECT_EQ(Bytes({0x02, 0x89, 0x05, 0xB8, 0x04, 0x00, 0xBC, 0x03}), receiver.heard[1].frame);
    EXPECT_EQ(Bytes({0x02, 0x89, 0x05, 0xB4, 0x06, 0x00, 0x43, 0x00, 0xFD, 0x03}), receiver.heard[2].frame);
    EXPECT_EQ(nullptr, list);
}

TEST_P(Hxw4CommTest, RefusalsFailAfterThreeTries) {
    receiver.answer = [](const Hxw4Receiver::Heard&) { return Frame(kHxw4Refusal, ""); };
    EXPECT_FALSE(comm->OpenLink());
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
    EXPECT_EQ((std::vector<int>{0xB0, 0xB0, 0xB0}), receiver.Commands());
}

TEST_P(Hxw4CommTest, AWrongSumIsTriedAgain) {
    int tries = 0;
    receiver.answer = [&tries](const Hxw4Receiver::Heard&) {
        std::string frame = Frame(0x06, "ab");
        if (++tries == 1) frame[frame.size() - 2] ^= 1;
        return frame;
    };
    ASSERT_TRUE(comm->OpenLink());
    EXPECT_EQ(2, tries);
}

TEST_P(Hxw4CommTest, RepliesLongerThanTheBufferFail) {
    receiver.answer = [](const Hxw4Receiver::Heard&) { return Frame(0x06, std::string(513, 'x')); };
    uint8_t reply[kHxw4ReplyBuffer + 16];
    memset(reply, 0xEE, sizeof reply);
    ASSERT_EQ(1, comm->OpenPort());
    EXPECT_EQ(kHxw4Failed, comm->Transact(kHxw4OpenLink, 0, nullptr, reply, nullptr));
    for (int i = kHxw4ReplyBuffer; i < kHxw4ReplyBuffer + 16; ++i)
        ASSERT_EQ(0xEE, reply[i]) << i;
}

TEST_P(Hxw4CommTest, TheListingHoldsRamThenCardWithAreaLetters) {
    std::vector<std::string> ramFirst;
    for (int i = 0; i < 16; ++i)
        ramFirst.push_back(Entry("R" + std::to_string(i), '*', i));
    Script({{0xB4,
             {Page(ramFirst, 0), Page({Entry("DATA", ' ', 300)}, 1),
              Page({Entry("SITE01", 'Z', 10000), Entry("ODD", 'Q', 1), Entry("IMAGE", 'A', 65536)}, 1)}}});
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
    std::vector<std::string> names;
    std::vector<uint32_t> kinds, marks;
    for (DeviceFileRecord* r = list; r; r = r->next) {
        names.push_back(r->name);
        kinds.push_back(r->kind);
        marks.push_back(r->deviceValue);
    }
    FreeDeviceFileRecords(list);
    ASSERT_EQ(19u, names.size());
    EXPECT_EQ("RR0.HX4", names[0]);
    EXPECT_EQ("RDATA.HX4", names[16]);
    EXPECT_EQ("CSITE01.HXW", names[17]);
    EXPECT_EQ("CIMAGE.ZKC", names[18]);
    EXPECT_EQ(19u, kinds[16]);
    EXPECT_EQ(17u, kinds[17]);
    EXPECT_EQ(15u, kinds[18]);
    EXPECT_EQ(0u, marks[16]);
    EXPECT_EQ(1u, marks[17]);
    ASSERT_EQ(5u, receiver.heard.size());
    EXPECT_EQ(Bytes({'R', 0}), receiver.heard[1].data);
    EXPECT_EQ(Bytes({'R', 1}), receiver.heard[2].data);
    EXPECT_EQ(Bytes({'C', 0}), receiver.heard[3].data);
    EXPECT_EQ(0xB2, receiver.heard[4].command);
}

TEST_P(Hxw4CommTest, ACardAreaFailingAfterTheRamKeepsTheRamEntries) {
    Script({{0xB4, {Page({Entry("DATA", ' ', 300), Entry("MORE", ' ', 3)}, 1)}}});
    receiver.answer = [inner = receiver.answer](const Hxw4Receiver::Heard& h) {
        if (h.command == 0xB4 && h.data[0] == 'C') return std::string();
        return inner(h);
    };
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("RDATA.HX4", list->name);
    ASSERT_NE(nullptr, list->next);
    EXPECT_STREQ("RMORE.HX4", list->next->name);
    EXPECT_EQ(nullptr, list->next->next);
    FreeDeviceFileRecords(list);
    EXPECT_EQ(0xB2, receiver.heard.back().command);
}

TEST(Hxw4DeviceName, AreaLetterPaddingAndTypeLetter) {
    struct Case {
        const char* pcName;
        const char* device;
    } cases[] = {
        {"CSITE01.HXW", "CSITE01Z"}, {"RDATA.HX4", "RDATA   "},     {"CAB.HX4", "CAB****Y"},
        {"CIMAGE.ZKC", "CIMAGE*A"},  {"RLONGNAME.HX4", "RLONGNA "},
    };
    for (const Case& c : cases) {
        char device[9];
        HXW4Comm::MakeDeviceName(device, c.pcName);
        EXPECT_STREQ(c.device, device) << c.pcName;
    }
}

TEST_P(Hxw4CommTest, DeleteSendsTheDeviceNameAndAZero) {
    Script({{0xC0, {Bytes({0}), Bytes({5})}}});
    EXPECT_EQ(1, comm->DeleteFile("CSITE01.HXW"));
    ASSERT_GE(receiver.heard.size(), 2u);
    EXPECT_EQ(std::string("CSITE01Z") + '\0', receiver.heard[1].data);
    EXPECT_EQ(0, comm->DeleteFile("CSITE01.HXW")) << "a nonzero status refuses";
}

TEST_P(Hxw4CommTest, ACardFileIsReadByCounts) {
    std::string data;
    for (int i = 0; i < 300; ++i)
        data += char(i * 7);
    Script({{0xB6, {Bytes({0})}}, {0xBA, {data.substr(0, 256) + '\0', data.substr(256) + '\0'}}});
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 300, kHxw4CardFile);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ(data, testkit::ReadFileBytes(file.pcPath));
    EXPECT_EQ((std::vector<int>{0xB0, 0xB6, 0xBA, 0xBA, 0xB8, 0xB2}), receiver.Commands());
    EXPECT_EQ("CCSITE01Z", receiver.heard[1].data);
    EXPECT_EQ(Bytes({0x00}), receiver.heard[2].data);
    EXPECT_EQ(Bytes({0x2C}), receiver.heard[3].data);
}

TEST_P(Hxw4CommTest, ARamFileReadsWhileItsFlagIsOne) {
    Script({{0xB6, {Bytes({0})}}, {0xBA, {"abc" + Bytes({1}), "defgh" + Bytes({1}), Bytes({2})}}});
    DeviceFileRecord file = Listed("RDATA.HX4", 19, 8, 0);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ("R" + std::string("RDATA   "), receiver.heard[1].data);
    EXPECT_EQ("abcdefgh", testkit::ReadFileBytes(file.pcPath));
    const std::vector<int> commands = receiver.Commands();
    EXPECT_EQ(3, std::count(commands.begin(), commands.end(), 0xBA));
    ASSERT_GE(receiver.heard.size(), 5u);
    EXPECT_EQ(Bytes({0}), receiver.heard[4].data) << "all 8 bytes came: the next block is asked as 0 (256)";
}

// A receive is claimed only when the blocks bring the listed size exactly. A receiver that ends
// a file listed at 1000 bytes after 100 of them (an empty block, or a last flag), or one that
// goes on past the listing, fails the receive with "Error getting response" and leaves no file;
// the receiver's file is closed (0xB8) when it ended, not when it ran on.
TEST_P(Hxw4CommTest, BlocksShortOrLongOfTheListedSizeFailAndLeaveNoFile) {
    const struct {
        const char* what;
        const char* name;
        uint32_t listed, deviceValue;
        std::vector<std::string> blocks;
        bool closesFile;
    } cases[] = {
        {"100 of 1000 bytes, then an empty block",
         "RDATA.HX4",
         1000,
         0,
         {std::string(100, 'r') + Bytes({1}), Bytes({2})},
         true},
        {"100 of 1000 bytes with the card's last flag",
         "CSITE01.HXW",
         1000,
         kHxw4CardFile,
         {std::string(100, 'c') + Bytes({1})},
         true},
        {"100 of 1000 bytes with the RAM's last flag",
         "RDATA.HX4",
         1000,
         0,
         {std::string(100, 'r') + Bytes({0})},
         true},
        {"300 bytes for 256 asked of a file of 100",
         "CSITE01.HXW",
         100,
         kHxw4CardFile,
         {std::string(300, 'l') + Bytes({0})},
         false},
        {"blocks of 256 bytes on and on", "RDATA.HX4", 1000, 0, {std::string(256, 'm') + Bytes({1})}, false},
    };
    for (const auto& c : cases) {
        receiver.heard.clear();
        Script({{0xB6, {Bytes({0})}}, {0xBA, c.blocks}});
        DeviceFileRecord file = Listed(c.name, 17, c.listed, c.deviceValue);
        FolderWatch watch(folder.Path());
        comm->SetError("");
        EXPECT_EQ(0, comm->ReceiveFile(&file)) << c.what;
        EXPECT_STREQ("Error getting response", comm->errorText) << c.what;
        EXPECT_FALSE(watch.Claimed(c.name)) << c.what;
        EXPECT_FALSE(watch.OtherNewFile(c.name)) << c.what << ": no partial file is left";
        const std::vector<int> commands = receiver.Commands();
        EXPECT_EQ(c.closesFile, std::count(commands.begin(), commands.end(), 0xB8) == 1) << c.what;
        EXPECT_EQ(0xB2, commands.back()) << c.what;
    }
}

TEST_P(Hxw4CommTest, AFailedReceiveLeavesTheOldFileAsItWas) {
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 10, kHxw4CardFile);
    ASSERT_TRUE(testkit::WriteFileBytes(file.pcPath, "old"));
    Script({{0xB6, {Bytes({0})}}, {0xBA, {"abc" + Bytes({1})}}});
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ("old", testkit::ReadFileBytes(file.pcPath));
    Script({{0xB6, {Bytes({0})}}, {0xBA, {"abcdefghij" + Bytes({1})}}});
    EXPECT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ("abcdefghij", testkit::ReadFileBytes(file.pcPath)) << "a whole receive replaces it";
}

// A reply frame is taken only with its header bytes 0x89 0x05, its sum and its end byte 0x03;
// any of them wrong is a failed try, and the exchange goes again.
TEST_P(Hxw4CommTest, AReplyWithAWrongHeaderSumOrEndIsTriedAgain) {
    const struct {
        const char* what;
        size_t at; // the byte of the reply frame "02 89 05 06 06 00 'a' 'b' sum 03" that is changed
    } cases[] = {{"first header byte", 1}, {"second header byte", 2}, {"sum", 8}, {"end byte", 9}};
    ASSERT_EQ(1, comm->OpenPort());
    for (const auto& c : cases) {
        int tries = 0;
        receiver.answer = [&](const Hxw4Receiver::Heard&) {
            std::string frame = Frame(0x06, "ab");
            if (++tries == 1) frame[c.at] ^= 0x10;
            return frame;
        };
        uint8_t reply[kHxw4ReplyBuffer];
        int length = 0;
        EXPECT_EQ(0, comm->Transact(kHxw4OpenLink, 0, nullptr, reply, &length)) << c.what;
        EXPECT_EQ(2, tries) << c.what;
        EXPECT_EQ(2, length) << c.what;
        EXPECT_EQ(0, memcmp(reply, "ab", 2)) << c.what;
        // Wrong at every try: the exchange fails with the comms failure.
        receiver.answer = [&](const Hxw4Receiver::Heard&) {
            std::string frame = Frame(0x06, "ab");
            frame[c.at] ^= 0x10;
            return frame;
        };
        comm->SetError("");
        EXPECT_EQ(kHxw4Failed, comm->Transact(kHxw4OpenLink, 0, nullptr, reply, &length)) << c.what;
        EXPECT_STREQ("Error getting response", comm->errorText) << c.what;
        // What a wrong frame left behind goes with the silence of the next try's wait.
        comm->Session().Discard(receiverlink::kMostPending);
    }
}

TEST_P(Hxw4CommTest, AReceiveFailingInTheBlocksSendsNoCloseFile) {
    Script({{0xB6, {Bytes({0})}}, {0xBA, {"abc" + Bytes({0}), std::string()}}});
    int blocks = 0;
    receiver.answer = [&blocks, inner = receiver.answer](const Hxw4Receiver::Heard& h) {
        if (h.command == 0xBA && ++blocks > 1) return std::string();
        return inner(h);
    };
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 10, kHxw4CardFile);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    const std::vector<int> commands = receiver.Commands();
    EXPECT_EQ(commands.end(), std::find(commands.begin(), commands.end(), 0xB8));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.pcPath)) << "no cut file is left";
}

TEST_P(Hxw4CommTest, ARefusedOpenFails) {
    Script({{0xB6, {Bytes({7})}}});
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 10, kHxw4CardFile);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ((std::vector<int>{0xB0, 0xB6, 0xB2}), receiver.Commands());
}

TEST_P(Hxw4CommTest, AFailedPcWriteEndsTheReceiveWithFileError) {
    Script({{0xB6, {Bytes({0})}}, {0xBA, {std::string(256, 'x') + '\0'}}});
    MemoryPcFile memory;
    memory.limit = 100;
    comm->memoryFile = &memory;
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 300, kHxw4CardFile);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ(3005, comm->errorMessageId);
    EXPECT_STREQ("File error.", comm->errorText);
}

TEST_P(Hxw4CommTest, CardStatusSizeCodes) {
    struct Case {
        int code;
        int flags;
        int status;
        bool ok;
        uint32_t sizeK;
    } cases[] = {
        {510, 0x02, 0, true, 128}, {30, 0x0B, 0, true, 8},   {4094, 0x02, 0, true, 1024},
        {100, 0x02, 0, false, 0},  {510, 0x00, 0, false, 0}, {510, 0x02, 1, false, 0},
    };
    for (const Case& c : cases) {
        Script({{0xC4, {Bytes({c.code & 0xFF, c.code >> 8, c.flags, 0x40, 0x10, 0x27, 0, 0, c.status})}}});
        const char* type = nullptr;
        uint32_t sizeK = 0, freeBytes = 0;
        bool battery = false, protect = false;
        EXPECT_EQ(c.ok, comm->GetCardStatus(&type, &sizeK, &freeBytes, &battery, &protect)) << c.code;
        if (!c.ok) continue;
        EXPECT_EQ(c.sizeK, sizeK);
        EXPECT_EQ(10000u, freeBytes);
        EXPECT_STREQ("EPROM", type);
        EXPECT_EQ((c.flags & 1) != 0, battery);
        EXPECT_EQ((c.flags & 8) != 0, protect);
    }
}

TEST_P(Hxw4CommTest, ProtectionAndClearCard) {
    Script({{0xC6, {Bytes({0})}}, {0xC2, {Bytes({0})}}});
    EXPECT_TRUE(comm->SetWriteProtect(true));
    EXPECT_TRUE(comm->SetWriteProtect(false));
    EXPECT_TRUE(comm->ClearCard());
    std::vector<std::string> data;
    for (const auto& h : receiver.heard)
        if (h.command == 0xC6 || h.command == 0xC2) data.push_back(h.data);
    EXPECT_EQ((std::vector<std::string>{"S", "R", "C"}), data);
}

INSTANTIATE_TEST_SUITE_P(Lines, Hxw4CommTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

// The hostile receivers: a receive of the card file CSITE01.HXW listed at 1000 bytes, or the
// listing, against a receiver that does one thing wrong. A try waits at most the port's 5000 ms
// of silence for each part of a reply; an exchange has three tries.
class Hxw4Hostile : public ReceiverHostileFixture<HXW4Comm, ReceiverHostileCase> {
protected:
    void SetUp() override {
        ReceiverHostileFixture::SetUp();
        if (HasFatalFailure()) return;
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            receiver.Take(self, bytes, at);
        });
        receiver.answer = [this](const Hxw4Receiver::Heard& h) { return Answer(h); };
    }
    // The receiver's bytes for a frame heard; empty: silence.
    std::string Answer(const Hxw4Receiver::Heard& h) {
        const Hostility hostility = std::get<0>(GetParam()).row.hostility;
        const DWORD now = serialio_test::TestClock::Now();
        switch (h.command) {
        case kHxw4OpenLink:
        case kHxw4CloseLink:
        case kHxw4CloseFile:
            return Frame(0x06, "");
        case kHxw4OpenFile:
            return Frame(0x06, Bytes({0}));
        case kHxw4ListPage: {
            std::vector<std::string> entries;
            for (int i = 0; i < 16; ++i)
                entries.push_back(Entry("F" + std::to_string(i), 'Z', 10));
            return Frame(0x06, Page(entries, 0)); // never the last page
        }
        case kHxw4ReadBlock:
            break;
        default:
            return std::string();
        }
        ++blocks;
        switch (hostility) {
        case Hostility::kShortFile: // the issue's receiver: 100 bytes, then an empty block
            return Frame(0x06, blocks == 1 ? std::string(100, 's') + Bytes({0}) : Bytes({0}));
        case Hostility::kLongFile:
            return Frame(0x06, std::string(256, 'l') + Bytes({0}));
        case Hostility::kNoFrameStart:
            return EndlessBytes('j');
        case Hostility::kNoFrameEnd:
            return std::string("\x02\x89\x05\x06\x04\x02", 6) + EndlessBytes('e');
        case Hostility::kCutLine:
            return Frame(0x06, std::string(256, 'c') + Bytes({0})).substr(0, 40);
        case Hostility::kVanishedPort:
            VanishAt(instrument, now + 50, LLC_ERR_NO_SUCH_PORT);
            return std::string();
        case Hostility::kCancel:
            cancel->DueAt(now + 2000);
            return std::string();
        default:
            return std::string();
        }
    }
    HostileOutcome Run() {
        const ReceiverHostileCase& c = std::get<0>(GetParam());
        DeviceFileRecord file = {};
        strcpy(file.name, "CSITE01.HXW");
        strcpy(file.pcPath, folder.File("CSITE01.HXW").c_str());
        file.kind = 17;
        file.size = 1000;
        file.deviceValue = kHxw4CardFile;
        return RunHostileOperation(*comm, instrument, folder.Path(), c.listing, file, c.row.hostility,
                                   *cancel);
    }

    Hxw4Receiver receiver;
    int blocks = 0;
};

TEST_P(Hxw4Hostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(std::get<0>(GetParam()).row, Run());
    const Hostility hostility = std::get<0>(GetParam()).row.hostility;
    const std::vector<int> commands = receiver.Commands();
    const auto tries = std::count(commands.begin(), commands.end(), kHxw4ReadBlock);
    if (hostility == Hostility::kLongFile) {
        EXPECT_EQ(4, tries) << "no block is asked for past the listing";
    }
    if (hostility == Hostility::kShortFile) {
        EXPECT_EQ(1, std::count(commands.begin(), commands.end(), 0xB8));
    }
    if (hostility == Hostility::kVanishedPort || hostility == Hostility::kCancel) {
        EXPECT_EQ(1, tries) << "a dead port or a cancel ends the tries";
    }
    if (hostility == Hostility::kCancel) {
        EXPECT_EQ(kHxw4ReadBlock, commands.back()) << "nothing is sent after it";
    }
}

// A receive: open link, open file, blocks, close file, close link, each frame answered 1 ms after
// it is heard (up to 200 ms later on the faulty line). A try takes from the line at most the 520
// bytes skipped before a start byte and the one past them, the header and a body of 514 bytes;
// endless input meets the three tries of the block and the three of the closing of the link.
const DWORD kSilence = 5000, kSlack = kFaultyDelay + 5;
const size_t kMostPerTry = 521 + 1 + 5 + 514;
const ReceiverHostileCase kReceiverHostileCases[] = {
    {{Hostility::kShortFile, "Error getting response", 6 * kSlack, 0}, false},
    {{Hostility::kLongFile, "Error getting response", 7 * kSlack, 0}, false},
    {{Hostility::kNoFrameStart, "Error getting response", 3 * kSlack + 10, 6 * kMostPerTry}, false},
    {{Hostility::kNoFrameEnd, "Error getting response", 3 * kSlack + 10, 6 * kMostPerTry}, false},
    {{Hostility::kSilence, "Error getting response", 3 * kSilence + 4 * kSlack, 0}, false},
    {{Hostility::kCutLine, "Error getting response", 3 * kSilence + 4 * kSlack + 3 * kFaultyDelay, 0}, false},
    {{Hostility::kVanishedPort, "Error getting response (port error -14)", 3 * kSlack + 60, 0}, false},
    {{Hostility::kCancel, "", 1000, 0}, false},
    // 4096 pages of 16 entries of the RAM: the 4097th page passes the bound.
    {{Hostility::kEndlessListing, "Error getting response", 4098 * kSlack, 0}, true},
};
INSTANTIATE_TEST_SUITE_P(Table, Hxw4Hostile,
                         testing::Combine(testing::ValuesIn(kReceiverHostileCases),
                                          testing::Values(Line::kClean, Line::kFaulty)));

// A receive over a line that drops and garbles the receiver's bytes (1 % each; the seed decides
// which): the frames' sums and the three tries ride the faults out, and the file comes whole and
// byte for byte, or the receive fails with the comms failure, claims no file and leaves none.
// The same seed gives the same outcome.
class Hxw4NoisyLine : public LinkTest {
protected:
    ReceiveOutcome Run(uint32_t seed) {
        ScriptedInstrument noisy(seed);
        noisy.PlugInto(creation);
        noisy.SetFaults(1, 1, 50);
        Hxw4Receiver receiver;
        receiver.answer = [this](const Hxw4Receiver::Heard& h) {
            switch (h.command) {
            case kHxw4OpenFile:
                return Frame(0x06, Bytes({0}));
            case kHxw4ReadBlock:
                return Frame(0x06, data + Bytes({1}));
            default:
                return Frame(0x06, "");
            }
        };
        noisy.SetListener([&receiver](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            receiver.Take(self, bytes, at);
        });
        HXW4Comm comm(&settings);
        EXPECT_EQ(1, comm.OpenPort());
        DeviceFileRecord file = {};
        strcpy(file.name, "CSITE01.HXW");
        strcpy(file.pcPath, folder.File("CSITE01.HXW").c_str());
        file.kind = 17;
        file.size = uint32_t(data.size());
        file.deviceValue = kHxw4CardFile;
        return ReceiveInto(comm, file, folder.Path());
    }

    const std::string data = "SITE01 epochs: 0123456789 abcdefghij";
    testkit::TempFolder folder;
};

TEST_F(Hxw4NoisyLine, AReceiveIsWholeOrFailsAndASeedReplays) {
    int whole = 0, failed = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const ReceiveOutcome outcome = Run(seed);
        EXPECT_FALSE(outcome.partial) << "no partial file is left";
        if (outcome.received == 1) {
            ++whole;
            EXPECT_TRUE(outcome.claimed);
            EXPECT_EQ(data, outcome.file) << "a file claimed is the receiver's, byte for byte";
        } else {
            ++failed;
            EXPECT_FALSE(outcome.claimed);
            EXPECT_EQ("Error getting response", outcome.text);
        }
        if (seed <= 2) {
            EXPECT_EQ(outcome, Run(seed)) << "the seed replays";
        }
    }
    EXPECT_GT(whole, 0) << "the tries ride out most faults";
    EXPECT_GT(failed, 0) << "the seeds reach the failure too";
}

} // namespace
} // namespace instdrv_test
