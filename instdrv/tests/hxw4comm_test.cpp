// The HXW4 frame link against a scripted receiver written from the frame tables: frames with
// their 8-bit sum byte for byte, three tries, the two areas of the listing, device names with
// their area letter, the card status codes and receives by counted blocks.
#include "../devices/gpsreceivers/hxw4comm.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "receiver_replies.h"
#include "testkit.h"

#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

class TestHXW4Comm : public HXW4Comm {
public:
    using HXW4Comm::HXW4Comm;
    MemoryPcFile* memoryFile = nullptr;

protected:
    std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) override {
        if (!memoryFile) return HXW4Comm::CreateReceiveFile(path);
        struct Forward : PcFileWriter {
            explicit Forward(MemoryPcFile& target) : target(target) {}
            bool Write(const void* bytes, uint32_t count) override { return target.Write(bytes, count); }
            MemoryPcFile& target;
        };
        return std::unique_ptr<PcFileWriter>(new Forward(*memoryFile));
    }
};

class Hxw4CommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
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

TEST_F(Hxw4CommTest, FramesByteForByte) {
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

TEST_F(Hxw4CommTest, RefusalsFailAfterThreeTries) {
    receiver.answer = [](const Hxw4Receiver::Heard&) { return Frame(kHxw4Refusal, ""); };
    EXPECT_FALSE(comm->OpenLink());
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
    EXPECT_EQ((std::vector<int>{0xB0, 0xB0, 0xB0}), receiver.Commands());
}

TEST_F(Hxw4CommTest, AWrongSumIsTriedAgain) {
    int tries = 0;
    receiver.answer = [&tries](const Hxw4Receiver::Heard&) {
        std::string frame = Frame(0x06, "ab");
        if (++tries == 1) frame[frame.size() - 2] ^= 1;
        return frame;
    };
    ASSERT_TRUE(comm->OpenLink());
    EXPECT_EQ(2, tries);
}

TEST_F(Hxw4CommTest, RepliesLongerThanTheBufferFail) {
    receiver.answer = [](const Hxw4Receiver::Heard&) { return Frame(0x06, std::string(513, 'x')); };
    uint8_t reply[kHxw4ReplyBuffer + 16];
    memset(reply, 0xEE, sizeof reply);
    ASSERT_EQ(1, comm->OpenPort());
    EXPECT_EQ(kHxw4Failed, comm->Transact(kHxw4OpenLink, 0, nullptr, reply, nullptr));
    for (int i = kHxw4ReplyBuffer; i < kHxw4ReplyBuffer + 16; ++i)
        ASSERT_EQ(0xEE, reply[i]) << i;
}

TEST_F(Hxw4CommTest, TheListingHoldsRamThenCardWithAreaLetters) {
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

TEST_F(Hxw4CommTest, ACardAreaFailingAfterTheRamKeepsTheRamEntries) {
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

TEST_F(Hxw4CommTest, DeleteSendsTheDeviceNameAndAZero) {
    Script({{0xC0, {Bytes({0}), Bytes({5})}}});
    EXPECT_EQ(1, comm->DeleteFile("CSITE01.HXW"));
    ASSERT_GE(receiver.heard.size(), 2u);
    EXPECT_EQ(std::string("CSITE01Z") + '\0', receiver.heard[1].data);
    EXPECT_EQ(0, comm->DeleteFile("CSITE01.HXW")) << "a nonzero status refuses";
}

TEST_F(Hxw4CommTest, ACardFileIsReadByCounts) {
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

TEST_F(Hxw4CommTest, ARamFileReadsWhileItsFlagIsOne) {
    Script({{0xB6, {Bytes({0})}}, {0xBA, {"abc" + Bytes({1}), "defgh" + Bytes({1}), "ij" + Bytes({2})}}});
    DeviceFileRecord file = Listed("RDATA.HX4", 19, 8, 0);
    ASSERT_EQ(1, comm->ReceiveFile(&file));
    EXPECT_EQ("R" + std::string("RDATA   "), receiver.heard[1].data);
    EXPECT_EQ("abcdefgh", testkit::ReadFileBytes(file.pcPath)) << "bytes beyond the size are cut off";
    const std::vector<int> commands = receiver.Commands();
    EXPECT_EQ(3, std::count(commands.begin(), commands.end(), 0xBA));
}

TEST_F(Hxw4CommTest, AReceiveFailingInTheBlocksSendsNoCloseFile) {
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
    EXPECT_EQ("abc", testkit::ReadFileBytes(file.pcPath));
}

TEST_F(Hxw4CommTest, ARefusedOpenFails) {
    Script({{0xB6, {Bytes({7})}}});
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 10, kHxw4CardFile);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ((std::vector<int>{0xB0, 0xB6, 0xB2}), receiver.Commands());
}

TEST_F(Hxw4CommTest, AFailedPcWriteEndsTheReceiveWithFileError) {
    Script({{0xB6, {Bytes({0})}}, {0xBA, {std::string(256, 'x') + '\0'}}});
    MemoryPcFile memory;
    memory.limit = 100;
    comm->memoryFile = &memory;
    DeviceFileRecord file = Listed("CSITE01.HXW", 17, 300, kHxw4CardFile);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ(3005, comm->errorMessageId);
    EXPECT_STREQ("File error.", comm->errorText);
}

TEST_F(Hxw4CommTest, CardStatusSizeCodes) {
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

TEST_F(Hxw4CommTest, ProtectionAndClearCard) {
    Script({{0xC6, {Bytes({0})}}, {0xC2, {Bytes({0})}}});
    EXPECT_TRUE(comm->SetWriteProtect(true));
    EXPECT_TRUE(comm->SetWriteProtect(false));
    EXPECT_TRUE(comm->ClearCard());
    std::vector<std::string> data;
    for (const auto& h : receiver.heard)
        if (h.command == 0xC6 || h.command == 0xC2) data.push_back(h.data);
    EXPECT_EQ((std::vector<std::string>{"S", "R", "C"}), data);
}

} // namespace
} // namespace instdrv_test
