// The HXW3A dot-command link against a scripted receiver written from the protocol's tables:
// command lines ended by CR, replies as hexadecimal pairs ended by CR LF, status bytes and
// their messages, directory pages, and receives block by block, GPS files through the record
// stream.
#include "../devices/gpsreceivers/gpsrecordstream.h"
#include "../devices/gpsreceivers/hxw3comm.h"
#include "boxanswerer.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "receiver_replies.h"
#include "testkit.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

// An upload block: data, the status byte and one byte not examined.
std::string Block(const std::string& data, int status) {
    return Hex(data + Byte(status) + Byte(0x55));
}

void WINAPI KeepPercent(int percent, uint32_t user) {
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

// The link with its PC file in memory when a test asks for it.
class TestHXW3Comm : public HXW3Comm {
public:
    using HXW3Comm::HXW3Comm;
    MemoryPcFile* memoryFile = nullptr; // taken by the next receive
protected:
    std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) override {
        if (memoryFile) {
            std::unique_ptr<PcFileWriter> file(new ForwardingFile(*memoryFile));
            return file;
        }
        return HXW3Comm::CreateReceiveFile(path);
    }

private:
    struct ForwardingFile : PcFileWriter {
        explicit ForwardingFile(MemoryPcFile& target) : target(target) {}
        bool Write(const void* bytes, uint32_t count) override { return target.Write(bytes, count); }
        MemoryPcFile& target;
    };
};

class Hxw3CommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        comm.reset(new TestHXW3Comm(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            pending += bytes;
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                commands.push_back(command);
                auto found = script.find(command);
                if (found == script.end() || found->second.empty()) continue;
                const std::string reply = found->second.front();
                if (found->second.size() > 1) found->second.erase(found->second.begin());
                self.Send(reply, at + 1);
            }
        });
    }
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    // The usual answers of command mode: ".ECMD" with status 0 (".CMD" has no reply).
    void Script(std::map<std::string, std::vector<std::string>> replies) {
        script = std::move(replies);
        if (!script.count(".ECMD")) script[".ECMD"] = {Hex(Byte(0))};
    }
    DeviceFileRecord Listed(const char* name, uint32_t kind, uint32_t size) {
        DeviceFileRecord record = {};
        strcpy(record.name, name);
        strcpy(record.pcPath, folder.File(name).c_str());
        record.kind = kind;
        record.size = size;
        return record;
    }

    testkit::TempFolder folder;
    std::unique_ptr<TestHXW3Comm> comm;
    std::map<std::string, std::vector<std::string>> script;
    std::vector<std::string> commands;
    std::string pending;
};

TEST_F(Hxw3CommTest, LeavingCommandModeReadsItsStatus) {
    Script({{".ECMD", {std::string("00\r\n"), std::string("13\r\n")}}});
    EXPECT_TRUE(comm->CloseLink());
    EXPECT_FALSE(comm->CloseLink());
    EXPECT_EQ(2021, comm->errorMessageId);
    EXPECT_STREQ("Card is write protected", comm->errorText);
    EXPECT_EQ(".ECMD\r.ECMD\r", instrument.Heard());
}

TEST_F(Hxw3CommTest, CommandsAreLinesAndRepliesHexPairs) {
    Script({{".CARDSTAT", {std::string("1f00A0\r\n")}}});
    uint8_t reply[kHxw3CardStatusReply + 1];
    memset(reply, 0xEE, sizeof reply);
    int length = -1;
    ASSERT_TRUE(comm->SendCommand(".CARDSTAT", reply, kHxw3CardStatusReply, &length));
    EXPECT_EQ(3, length);
    EXPECT_EQ(0x1F, reply[0]);
    EXPECT_EQ(0x00, reply[1]);
    EXPECT_EQ(0xA0, reply[2]);
    EXPECT_EQ(0, reply[3]);
    EXPECT_EQ(".CARDSTAT\r", instrument.Heard());

    // No answer: 3080.
    EXPECT_FALSE(comm->SendCommand(".DRDY", reply, kHxw3BlockReply, &length));
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
}

TEST_F(Hxw3CommTest, APauseFollowsEveryCommand) {
    Script({});
    ASSERT_TRUE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    ASSERT_TRUE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    const std::vector<DWORD> times = instrument.HeardTimes();
    ASSERT_GE(times.size(), 2u);
    EXPECT_GE(times.back() - times.front(), 200u);
}

// Full replies fill the buffer to its maximum and its terminating zero, and no further.
TEST_F(Hxw3CommTest, FullRepliesStayInsideTheirBuffers) {
    for (int maximum : {int(kHxw3DirectoryReply), int(kHxw3BlockReply)}) {
        std::string bytes;
        for (int i = 0; i < maximum + 8; ++i)
            bytes += static_cast<char>(i * 13 + 1);
        Script({{".DIR 0", {Hex(bytes)}}});
        std::vector<uint8_t> buffer(maximum + 1 + 32, 0xEE);
        int length = 0;
        ASSERT_TRUE(comm->SendCommand(".DIR 0", buffer.data(), maximum, &length)) << maximum;
        EXPECT_EQ(maximum, length);
        EXPECT_EQ(0, memcmp(buffer.data(), bytes.data(), maximum));
        EXPECT_EQ(0, buffer[maximum]);
        for (int i = maximum + 1; i < maximum + 33; ++i)
            ASSERT_EQ(0xEE, buffer[i]) << maximum << " " << i;
    }
}

TEST_F(Hxw3CommTest, ReceiverCodesGiveTheirMessages) {
    struct Case {
        int code;
        int id;
        const char* text;
    } cases[] = {
        {17, 2001, "Card is not present"},
        {19, 2021, "Card is write protected"},
        {21, 2021, "Card is write protected"},
        {20, 2520, "Card is read protected"},
        {25, 2525, "Card ID error"},
        {80, 2580, "Invalid Card"},
        {83, 2583, "Card is full"},
        {84, 2584, "Card file already open"},
        {0, 2000, "Card error"},
        {255, 2000, "Card error"},
        {3005, 3005, "File error."},
    };
    for (const Case& c : cases) {
        comm->RecordError(c.code);
        EXPECT_EQ(c.id, comm->errorMessageId) << c.code;
        EXPECT_STREQ(c.text, comm->errorText) << c.code;
    }
}

TEST_F(Hxw3CommTest, TheDirectoryGivesPcNamesKindsAndSizes) {
    Script({{".DIR 0",
             {Hex(Page({Entry("SITE01", 'Z', 10000), Entry("ROVER", 'Y', 300), Entry("CARD", 'A', 65536),
                        Entry("ODD", 'Q', 5), Entry("SEVENCH", 'Z', 7)},
                       0))}}});
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
    std::vector<std::string> names;
    std::vector<uint32_t> kinds, sizes;
    for (DeviceFileRecord* r = list; r; r = r->next) {
        names.push_back(r->name);
        kinds.push_back(r->kind);
        sizes.push_back(r->size);
    }
    FreeDeviceFileRecords(list);
    EXPECT_EQ((std::vector<std::string>{"SITE01.HXW", "ROVER.HX4", "CARD.ZKC", "SEVENCH.HXW"}), names);
    EXPECT_EQ((std::vector<uint32_t>{17, 19, 15, 17}), kinds);
    EXPECT_EQ((std::vector<uint32_t>{10000, 300, 65536, 7}), sizes);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DIR 0", ".ECMD"}), commands);

    // A kind filter keeps the accepted kinds only.
    commands.clear();
    const uint32_t gpsOnly[] = {17, 0};
    Script({{".DIR 0", {Hex(Page({Entry("SITE01", 'Z', 10000), Entry("ROVER", 'Y', 300)}, 0))}}});
    ASSERT_EQ(1, comm->GetFileList(gpsOnly, &list));
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("SITE01.HXW", list->name);
    EXPECT_EQ(nullptr, list->next);
    FreeDeviceFileRecords(list);
}

TEST_F(Hxw3CommTest, SixteenEntriesWithTheFlagTakeTheNextPage) {
    std::vector<std::string> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(Entry("F" + std::to_string(i), 'Z', 100 + i));
    for (int flag : {0, 1}) {
        commands.clear();
        Script({{".DIR 0", {Hex(Page(first, flag))}}, {".DIR 1", {Hex(Page({Entry("LAST", 'Y', 9)}, 0))}}});
        DeviceFileRecord* list = nullptr;
        ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
        int count = 0;
        std::string last;
        for (DeviceFileRecord* r = list; r; r = r->next, ++count)
            last = r->name;
        FreeDeviceFileRecords(list);
        EXPECT_EQ(flag ? 17 : 16, count);
        EXPECT_EQ(flag ? "LAST.HX4" : "F15.HXW", last);
        EXPECT_EQ(flag ? (std::vector<std::string>{".CMD", ".DIR 0", ".DIR 1", ".ECMD"})
                       : (std::vector<std::string>{".CMD", ".DIR 0", ".ECMD"}),
                  commands);
    }
}

TEST_F(Hxw3CommTest, AFailedNextPageKeepsTheEntriesRead) {
    std::vector<std::string> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(Entry("F" + std::to_string(i), 'Z', 1));
    Script({{".DIR 0", {Hex(Page(first, 1))}}});
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    int count = 0;
    for (DeviceFileRecord* r = list; r; r = r->next)
        ++count;
    FreeDeviceFileRecords(list);
    EXPECT_EQ(16, count);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DIR 0", ".DIR 1"}), commands)
        << "no .ECMD after a failed exchange";
}

TEST(Hxw3DeviceName, TheStemIsPaddedAndTheKindLetterFollows) {
    struct Case {
        const char* name;
        uint32_t kind;
        const char* device;
    } cases[] = {
        {"AB.HXW", 17, "AB*****Z"},
        {"LONGNAME1.HX4", 19, "LONGNAMY"},
        {"CARD.ZKC", 15, "CARD***A"},
        {"SEVENCH.HXW", 17, "SEVENCHZ"},
    };
    for (const Case& c : cases) {
        char device[9];
        HXW3Comm::DeviceName(c.name, c.kind, device);
        EXPECT_STREQ(c.device, device) << c.name;
    }
}

TEST_F(Hxw3CommTest, AReceiveAsksBlocksUntilTheLastOne) {
    const std::string data = "0123456789abcdefghij";
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {Block(data.substr(0, 12), 0), Block(data.substr(12), 1)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 20);
    std::vector<int> percents;
    comm->progressProc = KeepPercent;
    comm->progressUserData = reinterpret_cast<uint32_t>(&percents);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ(data, testkit::ReadFileBytes(file.pcPath));
    EXPECT_EQ((std::vector<int>{60, 100}), percents);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DRDY", ".OPEN ROVER**Y", ".UPLD  01000", ".UPLD  01000",
                                        ".ECMD"}),
              commands);
}

TEST_F(Hxw3CommTest, BlockStatusOneEndsTheReceiveEarly) {
    Script(
        {{".DRDY", {Hex(Byte(1))}}, {".OPEN ROVER**Y", {Hex(Byte(0))}}, {".UPLD  01000", {Block("abc", 1)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 1000);
    ASSERT_EQ(1, comm->ReceiveFile(&file));
    EXPECT_EQ("abc", testkit::ReadFileBytes(file.pcPath));
}

TEST_F(Hxw3CommTest, TheListedSizeWithoutALastBlockFails) {
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {Block("abcde", 0)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 8);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ("abcdeabc", testkit::ReadFileBytes(file.pcPath)) << "no more than the listed size is written";
    EXPECT_EQ(2, std::count(commands.begin(), commands.end(), ".UPLD  01000"));
}

TEST_F(Hxw3CommTest, AnEmptyFileFailsWithoutUpload) {
    Script({{".DRDY", {Hex(Byte(1))}}, {".OPEN ROVER**Y", {Hex(Byte(0))}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 0);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DRDY", ".OPEN ROVER**Y", ".ECMD"}), commands);
}

TEST_F(Hxw3CommTest, AReceiverErrorInABlockFails) {
    Script(
        {{".DRDY", {Hex(Byte(1))}}, {".OPEN ROVER**Y", {Hex(Byte(0))}}, {".UPLD  01000", {Block("ab", 83)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 10);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ(2583, comm->errorMessageId);
}

// A GPS file goes through the record stream: the PC file holds what the stream writes for the
// same bytes, here the epochs and the generated site record the user agrees to.
TEST_F(Hxw3CommTest, AGpsFileIsWrittenThroughTheRecordStream) {
    const std::string bytes = testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\gps_three_phases.hxw");
    ASSERT_EQ(348u, bytes.size());
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN SITE01*Z", {Hex(Byte(0))}},
            {".UPLD  01000", {Block(bytes.substr(0, 200), 0), Block(bytes.substr(200), 1)}}});
    DeviceFileRecord file = Listed("SITE01.HXW", 17, 348);
    testkit::BoxAnswerer question("Should I add a dummy site?", IDOK);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_TRUE(question.Found());

    MemoryPcFile direct;
    GpsRecordStream stream;
    ASSERT_TRUE(stream.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), 348, direct));
    ASSERT_TRUE(stream.Finish(direct, false));
    EXPECT_EQ(direct.Bytes(), testkit::ReadFileBytes(file.pcPath));
    EXPECT_EQ(410u, direct.Bytes().size());
}

TEST_F(Hxw3CommTest, BadGpsDataAnsweredWithCancelFails) {
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN SITE01*Z", {Hex(Byte(0))}},
            {".UPLD  01000", {Block("\x08\x00", 1)}}});
    DeviceFileRecord file = Listed("SITE01.HXW", 17, 2);
    testkit::BoxAnswerer question("Should I keep the file?", IDCANCEL);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    ASSERT_TRUE(question.Found());
    EXPECT_EQ("Bad Data encountered.\nShould I keep the file?", question.Seen().text);
    EXPECT_EQ("Error", question.Seen().caption);
}

TEST_F(Hxw3CommTest, AFailedPcWriteEndsTheReceiveWithFileError) {
    for (uint32_t kind : {19u, 17u}) {
        const std::string bytes =
            testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\gps_three_phases.hxw");
        Script({{".DRDY", {Hex(Byte(1))}},
                {kind == 17 ? ".OPEN SITE01*Z" : ".OPEN SITE01*Y", {Hex(Byte(0))}},
                {".UPLD  01000", {Block(bytes.substr(0, 250), 0), Block(bytes.substr(250), 1)}}});
        MemoryPcFile memory;
        memory.limit = 100;
        comm->memoryFile = &memory;
        DeviceFileRecord file = Listed(kind == 17 ? "SITE01.HXW" : "SITE01.HX4", kind, 348);
        EXPECT_EQ(0, comm->ReceiveFile(&file)) << kind;
        EXPECT_EQ(3005, comm->errorMessageId) << kind;
        EXPECT_STREQ("File error.", comm->errorText) << kind;
        comm->memoryFile = nullptr;
    }
}

TEST_F(Hxw3CommTest, ProtectInitDeleteAndCardStatus) {
    Script({{".PROTECT S", {Hex(Byte(0))}},
            {".PROTECT R", {Hex(Byte(21))}},
            {".INIT", {Hex(Byte(0))}},
            {".CARDSTAT", {Hex(std::string("\x00\x02\x49\x00\x10\x27\x00\x00", 8))}}});
    EXPECT_TRUE(comm->SetWriteProtect(true));
    EXPECT_FALSE(comm->SetWriteProtect(false));
    EXPECT_EQ(2021, comm->errorMessageId);
    EXPECT_TRUE(comm->InitCard());
    EXPECT_EQ(1, comm->DeleteFile("SITE01.HXW"));
    const char* type = nullptr;
    uint32_t sizeK = 0, freeBytes = 0;
    bool battery = false, protect = false;
    ASSERT_TRUE(comm->GetCardStatus(&type, &sizeK, &freeBytes, &battery, &protect));
    EXPECT_STREQ("EPROM Card", type);
    EXPECT_EQ(129u, sizeK) << "(512 * 256 + 1024) / 1024";
    EXPECT_EQ(10000u, freeBytes);
    EXPECT_TRUE(battery);
    EXPECT_TRUE(protect);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".PROTECT S", ".ECMD", ".CMD", ".PROTECT R", ".ECMD", ".CMD",
                                        ".INIT", ".ECMD", ".CMD", ".DEL SITE01.HXW", ".ECMD", ".CMD",
                                        ".CARDSTAT", ".ECMD"}),
              commands);
}

TEST_F(Hxw3CommTest, ACancelledTransferTouchesNothing) {
    Script({});
    TransferCancelFlag = 1;
    DeviceFileRecord* list = nullptr;
    EXPECT_FALSE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    EXPECT_EQ(0, comm->DeleteFile("A.HXW"));
    EXPECT_FALSE(comm->InitCard());
    EXPECT_EQ("", instrument.Heard());
    TransferCancelFlag = 0;
}

} // namespace
} // namespace instdrv_test
