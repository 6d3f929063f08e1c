// The Zembrel packet link and device against a receiver emulator written from the packet and
// service tables: packets 01, id, id XOR FF, length, payload and the 16-bit sum low byte first
// (computed here), the acknowledgement 0x7E, the identification "IMHH-119" heard only at the
// receiver's own baud, the 0x6E baud switch and the file services 7, 2, 6 and 1.
#include "../devices/zembrel/zembreldevice.h"
#include "../devices/zembrel/zembrellink.h"
#include "../devices/zembrel/zembrelobject.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "faulty_line.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "instdrv/receivedfile.h"
#include "memory_pc_file.h"
#include "testkit.h"

#include <commctrl.h>

#include <fstream>
#include <map>
#include <sstream>

#include <string.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

std::string Packet(uint8_t id, const std::string& payload) {
    std::string packet = Bytes({0x01, id, id ^ 0xFF, int(payload.size())}) + payload;
    unsigned sum = 0;
    for (char c : packet)
        sum += uint8_t(c);
    return packet + char(sum & 0xFF) + char((sum >> 8) & 0xFF);
}

class ZembrelReceiver {
public:
    explicit ZembrelReceiver(ScriptedInstrument& instrument) {
        instrument.SetListener(
            [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
    }
    // The line its packets go through (the clean line when none is given).
    FaultyLine* line = nullptr;
    long baud = 4800;
    std::vector<std::string> packets; // heard at the receiver's baud
    struct File {
        std::string name; // up to 8 characters
        std::string body;
        uint16_t firstWeek, secondWeek;
        uint32_t firstSeconds, secondSeconds;
        uint32_t listed = 0; // the length the directory gives, when not the body's
    };
    std::vector<File> files;
    int perBlock = 240;
    int announcedMore = 0;  // files the directory announces beyond those it lists
    int wrongBlockOnce = 0; // the block number asked for that is once answered with the one before
    int shortBlock = 0;     // the block that carries 10 bytes fewer than it should
    int cancelAtBlock = 0;  // the block at whose request the user cancels
    // From the request of this block on, these bytes once in place of the reply, then silence.
    int hostileFromBlock = 0;
    std::string hostileReply;
    std::vector<int> asked;   // block numbers of the read requests
    std::vector<int> shownAt; // the "Copying" bar at each read request and at the close
    std::vector<int> operations;

private:
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        if (self.Line().baud != baud) return;
        pending_ += bytes;
        for (;;) {
            const size_t start = pending_.find('\x01');
            if (start == std::string::npos || pending_.size() < start + 4) return;
            const size_t length = 4 + uint8_t(pending_[start + 3]) + 2;
            if (pending_.size() < start + length) return;
            const std::string packet = pending_.substr(start, length);
            pending_.erase(0, start + length);
            packets.push_back(packet);
            const uint8_t id = uint8_t(packet[1]);
            if (id == 0x3F)
                Reply(self, Packet(0x7E, Bytes({0x3F})) + Packet(0x3F, "IMHH-119"), at + 1);
            else if (id == 0x6E)
                Reply(self, Packet(0x7E, Bytes({0x6E})), at + 1);
            else if (id == 0x46)
                Reply(self, Service(packet.substr(4, packet.size() - 6)), at + 1);
        }
    }
    // Packets (or a hostile reply) to the link.
    void Reply(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        if (line)
            line->SendChecked(bytes, at);
        else
            self.Send(bytes, at);
    }
    static int CopyingPosition() {
        HWND copying = FindWindowA(nullptr, "Copying");
        return copying ? int(SendDlgItemMessageA(copying, 4902, PBM_GETPOS, 0, 0)) : -1;
    }
    static std::string Le(uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += char(value >> (8 * i));
        return text;
    }
    std::string Service(const std::string& payload) {
        const std::string ack = Packet(0x7E, Bytes({0x46}));
        const uint8_t service = uint8_t(payload[0]);
        if (service == 7)
            return ack + Packet(0x46, Bytes({7}) + std::string(8, '\0') + char(files.size() + announcedMore));
        if (service == 2) {
            std::string replies = ack;
            for (const File& f : files) {
                std::string entry = Bytes({2, 0, 0, 0});
                std::string name = f.name;
                name.resize(8, '\0');
                entry += name + Le(f.listed ? f.listed : uint32_t(f.body.size()), 4);
                entry.resize(56, '\0');
                entry +=
                    Le(f.firstWeek, 2) + Le(f.firstSeconds, 4) + Le(f.secondWeek, 2) + Le(f.secondSeconds, 4);
                replies += Packet(0x46, entry);
            }
            return replies;
        }
        if (service == 1) return ack;
        // File transfer: 6, operation, block, 2 zero bytes, name, baud, 4 zero bytes.
        const uint8_t operation = uint8_t(payload[1]);
        operations.push_back(operation);
        if (silent_) return std::string();
        const uint32_t block = uint8_t(payload[2]) | uint8_t(payload[3]) << 8;
        const std::string name = std::string(payload.substr(8, 8).c_str());
        const File* file = nullptr;
        for (const File& f : files)
            if (f.name == name) file = &f;
        if (!file) return std::string();
        if (operation == 2) {
            const uint32_t blocks = uint32_t((file->body.size() + perBlock - 1) / perBlock);
            return ack + Packet(0x46, Bytes({6, 2}) + Le(blocks, 4) + char(perBlock));
        }
        if (operation == 3 || operation == 4) shownAt.push_back(CopyingPosition());
        if (operation == 4) {
            asked.push_back(int(block));
            if (hostileFromBlock && int(block) >= hostileFromBlock) {
                silent_ = true;
                return hostileReply;
            }
            if (int(block) == cancelAtBlock) {
                // The user's press of the "Copying" window's Cancel.
                HWND copying = FindWindowA(nullptr, "Copying");
                if (copying) SendMessageA(GetDlgItem(copying, IDCANCEL), BM_CLICK, 0, 0);
                cancelAtBlock = 0;
            }
            uint32_t answered = block;
            if (int(block) == wrongBlockOnce) {
                wrongBlockOnce = 0;
                answered = block - 1;
            }
            std::string data =
                file->body.substr(std::min(file->body.size(), size_t(answered - 1) * perBlock), perBlock);
            data.resize(size_t(perBlock), '\0');
            if (int(block) == shortBlock) data.resize(100);
            return ack + Packet(0x46, Bytes({6, 4}) + Le(answered, 4) + data);
        }
        return ack; // close and abort
    }
    std::string pending_;
    bool silent_ = false;
};

// A device on the heap with the test clock and, when given, a PC file in memory.
class TestZembrelDevice : public ZembrelDevice {
public:
    explicit TestZembrelDevice(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~TestZembrelDevice() override {
        if (destroyed_) ++*destroyed_;
    }
    // A disk that fills: the block's bytes go to the received file only while it has room.
    MemoryPcFile* memoryFile = nullptr;
    bool WriteReceived(ReceivedFile& file, const uint8_t* bytes, uint32_t count) override {
        if (memoryFile && !memoryFile->Write(bytes, count)) return false;
        return ZembrelDevice::WriteReceived(file, bytes, count);
    }

private:
    int* destroyed_;
};

// Every test of the link runs on the clean and on the faulty line.
class ZembrelLinkTest : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.StayPluggedInto(creation);
        receiver.line = &line;
    }
    void TearDown() override {
        link.ClosePort();
        LinkTest::TearDown();
    }
    std::vector<long> LineBauds() const {
        std::vector<long> bauds;
        for (const auto& entry : instrument.Transcript())
            if (entry.event == ScriptedInstrument::Event::kLine) bauds.push_back(entry.value);
        return bauds;
    }
    // Bytes that reach the link now.
    void Arrive(const std::string& bytes) { instrument.Send(bytes, serialio_test::TestClock::Now()); }

    ZembrelReceiver receiver{instrument};
    FaultyLine line{instrument, GetParam()};
    ZembrelLink link;
};
INSTANTIATE_TEST_SUITE_P(Lines, ZembrelLinkTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

TEST(ZembrelPackets, TheIdentificationAndBaudPackets) {
    EXPECT_EQ(Bytes({0x01, 0x3F, 0xC0, 0x08, 'I', 'M', 'H', 'H', '-', '1', '1', '9', 0xF6, 0x02}),
              ZembrelLink::Packet(0x3F, "IMHH-119"));
    const struct {
        uint32_t baud;
        uint8_t byte;
    } cases[] = {{9600, 0xA0}, {19200, 0xC0}, {38400, 0xFF}, {300, 0x81}, {4800, 0x90}};
    for (const auto& c : cases)
        EXPECT_EQ(c.byte, ZembrelLink::BaudByte(c.baud)) << c.baud;
}

TEST_P(ZembrelLinkTest, AReceiverAtAnotherBaudIsFoundAndSwitched) {
    ASSERT_EQ(S_OK, link.Identify());
    ASSERT_EQ(S_OK, link.SetReceiverBaud());
    const std::vector<long> expected = {9600, 9600, 38400, 19200, 4800, 9600};
    EXPECT_EQ(expected, LineBauds());
    ASSERT_EQ(2u, receiver.packets.size());
    EXPECT_EQ(Packet(0x3F, "IMHH-119"), receiver.packets[0]);
    EXPECT_EQ(Packet(0x6E, Bytes({0xA0})), receiver.packets[1]);
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string("$PMCAG,000,6\r\n", 15), heard.substr(0, 15)) << "the sentence and its zero byte";
    EXPECT_TRUE(link.portOpen);
}

TEST_P(ZembrelLinkTest, SettingsNamingTwoBaudsFailAtOnce) {
    link.portSettings = 0x6A30;
    EXPECT_EQ(E_FAIL, link.Identify());
    EXPECT_TRUE(LineBauds().empty()) << "no port was opened";
    EXPECT_FALSE(link.portOpen);
}

TEST_P(ZembrelLinkTest, AWrongSumIsReadAgainFromTheNextStartByte) {
    ASSERT_EQ(S_OK, link.OpenPort(9600));
    const std::string good = Packet(0x46, Bytes({6, 4, 1, 0, 0, 0}));
    // A broken packet whose byte at offset 5 starts the good one.
    std::string broken =
        Bytes({0x01, 0x46, 0xB9, 0x01 + int(good.size()), 0x22}) + good + Bytes({0x00, 0x00});
    broken[3] = char(broken.size() - 6);
    Arrive(broken);
    uint8_t buffer[kZembrelPacketMax];
    ASSERT_EQ(S_OK, link.ReadPacket(buffer, 261));
    EXPECT_EQ(good, std::string(reinterpret_cast<char*>(buffer), good.size()));
}

TEST_P(ZembrelLinkTest, AReplyOfAnotherServiceOrTooLongIsNotTaken) {
    ASSERT_EQ(S_OK, link.OpenPort(9600));
    Arrive(Packet(0x7E, Bytes({0x11, 0x22})));
    EXPECT_EQ(E_FAIL, link.WaitAck(0x46)) << "an acknowledgement of other commands";
    Arrive(Packet(0x7E, Bytes({0x11, 0x46})));
    EXPECT_EQ(S_OK, link.WaitAck(0x46));
    Arrive(Packet(0x7E, std::string(20, '\x46')) + Packet(0x7E, Bytes({0x46})));
    EXPECT_EQ(S_OK, link.WaitAck(0x46)) << "a packet too long for an acknowledgement is passed over";
}

// The device on a clean or a faulty line, with the receiver behind it.
class ZembrelDeviceFixture : public LinkTest {
protected:
    explicit ZembrelDeviceFixture(Line kind) : line(instrument, kind) {}
    void SetUp() override {
        LinkTest::SetUp();
        instrument.StayPluggedInto(creation);
        receiver.line = &line;
        receiver.baud = 9600;
        device = new TestZembrelDevice(&destroyed);
        ASSERT_EQ(S_OK, device->Open(nullptr, L"\\Devices")); // Open starts the count at 0
        device->AddRef();
    }
    void TearDown() override {
        if (device) {
            device->Close();
            device->Release();
        }
        LinkTest::TearDown();
    }
    std::vector<ISystemInfo*> List() {
        std::vector<ISystemInfo*> children;
        device->BeginEnum();
        ISystemInfo* child = nullptr;
        while (SUCCEEDED(device->Next(&child))) {
            children.push_back(child);
            child->Release();
        }
        device->EndEnum();
        return children;
    }
    IFileInfo* File(const std::wstring& name) {
        for (ISystemInfo* child : List())
            if (NameOf(child) == name) return static_cast<IFileInfo*>(child);
        return nullptr;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static std::string Body(size_t size) {
        std::string body;
        for (size_t i = 0; i < size; ++i)
            body += char(i % 251 + 1);
        return body;
    }
    int Count(int block) const {
        return int(std::count(receiver.asked.begin(), receiver.asked.end(), block));
    }

    ZembrelReceiver receiver{instrument};
    FaultyLine line;
    TestZembrelDevice* device = nullptr;
    int destroyed = 0;
    testkit::TempFolder folder;
};

// Every test of the device runs on the clean and on the faulty line.
class ZembrelDeviceTest : public ZembrelDeviceFixture, public testing::WithParamInterface<Line> {
protected:
    ZembrelDeviceTest() : ZembrelDeviceFixture(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Lines, ZembrelDeviceTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

TEST(ZembrelTimes, GpsWeekAndSecondsInLocalTime) {
    // Week 1000, second 0 is 1999-03-07 00:00:00 UTC; week 2405 second 536417 is 2026-02-14 05:00:17.
    const struct {
        uint32_t week, seconds;
        SYSTEMTIME utc;
    } cases[] = {{1000, 0, {1999, 3, 0, 7, 0, 0, 0, 0}}, {2405, 536417, {2026, 2, 0, 14, 5, 0, 17, 0}}};
    for (const auto& c : cases) {
        FILETIME utc, local;
        SystemTimeToFileTime(&c.utc, &utc);
        FileTimeToLocalFileTime(&utc, &local);
        SYSTEMTIME expected;
        FileTimeToSystemTime(&local, &expected);
        const SYSTEMTIME got = GpsTimeToLocal(c.week, c.seconds);
        EXPECT_EQ(expected.wYear, got.wYear) << c.week;
        EXPECT_EQ(expected.wMonth, got.wMonth) << c.week;
        EXPECT_EQ(expected.wDay, got.wDay) << c.week;
        EXPECT_EQ(expected.wHour, got.wHour) << c.week;
        EXPECT_EQ(expected.wMinute, got.wMinute) << c.week;
        EXPECT_EQ(expected.wSecond, got.wSecond) << c.week;
    }
}

TEST_P(ZembrelDeviceTest, TheListingNamesAndTimesItsFiles) {
    receiver.files = {
        {"SITE0011", "abc", 1000, 0, 0, 0}, {"", "x", 1, 1, 1, 1}, {"LONGNAME", "defg", 1, 1, 2405, 536417}};
    const std::vector<ISystemInfo*> children = List();
    ASSERT_EQ(2u, children.size()) << "the entry without a name is passed over";
    std::vector<std::wstring> names = {NameOf(children[0]), NameOf(children[1])};
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"LONGNAME.GPS", L"SITE0011.GPS"}), names);
    IFileInfo* site = File(L"SITE0011.GPS");
    ASSERT_NE(nullptr, site);
    SYSTEMTIME time = {};
    EXPECT_EQ(S_FALSE, site->GetModified(&time));
    const SYSTEMTIME expected = GpsTimeToLocal(1000, 0);
    EXPECT_EQ(expected.wYear, time.wYear);
    EXPECT_EQ(expected.wDay, time.wDay);
    EXPECT_EQ(expected.wHour, time.wHour);
    DWORD size = 0;
    EXPECT_EQ(S_OK, site->GetSize(&size));
    EXPECT_EQ(3u, size);
    EXPECT_TRUE(device->connected_);
}

// A directory whose entries stop before the number it announced: the silence ends the listing
// at its time-out, and a listing cut short shows no files at all.
TEST_P(ZembrelDeviceTest, ADirectoryThatFallsSilentShowsNoFiles) {
    receiver.files = {{"SITE0011", "abc", 1000, 0, 0, 0}, {"SITE0012", "de", 1000, 0, 0, 0}};
    receiver.announcedMore = 1;
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(E_FAIL, device->BeginEnum());
    ISystemInfo* child = nullptr;
    EXPECT_TRUE(FAILED(device->Next(&child))) << "no child";
    device->EndEnum();
    EXPECT_LE(serialio_test::TestClock::Now() - start, 1000u + 2000u + 5000u + 1000u)
        << "the connect's pause, the identification's, the silence of one entry and the line";
}

TEST_P(ZembrelDeviceTest, ADownloadWritesWhatEachBlockCarries) {
    receiver.files = {{"SITE1", Body(600), 1, 0, 0, 0}};
    receiver.wrongBlockOnce = 3;
    IFileInfo* file = File(L"SITE1.GPS");
    ASSERT_NE(nullptr, file);
    const std::string path = folder.File("site1.gps");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(S_OK, file->CopyTo(wide.c_str()));
    EXPECT_EQ(Body(600), ReadFile(path)) << "240, 240 and 120 bytes";
    EXPECT_EQ(1, Count(1));
    EXPECT_EQ(1, Count(2));
    EXPECT_EQ(2, Count(3)) << "block 3 is asked again after a reply for block 2";
    EXPECT_EQ(3, receiver.operations.back()) << "closed at the end";
    // Shown before each request for blocks 1, 2, 3, 3 again, and at the close.
    EXPECT_EQ((std::vector<int>{0, 0, 33, 33, 66}), receiver.shownAt);
}

TEST_P(ZembrelDeviceTest, ShortRepliesCancelsAndFailedWritesLeaveNoFile) {
    receiver.files = {{"SITE1", Body(600), 1, 0, 0, 0}};
    IFileInfo* file = File(L"SITE1.GPS");
    ASSERT_NE(nullptr, file);
    const std::string path = folder.File("site1.gps");
    const std::wstring wide(path.begin(), path.end());

    receiver.shortBlock = 2;
    EXPECT_EQ(E_FAIL, file->CopyTo(wide.c_str())) << "bytes the receiver never sent";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    receiver.shortBlock = 0;

    receiver.operations.clear();
    receiver.cancelAtBlock = 2;
    EXPECT_EQ(E_FAIL, file->CopyTo(wide.c_str()));
    EXPECT_EQ(0, receiver.operations.back()) << "the receiver's transfer is aborted";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));

    MemoryPcFile memory;
    memory.limit = 300;
    device->memoryFile = &memory;
    receiver.operations.clear();
    EXPECT_EQ(E_FAIL, file->CopyTo(wide.c_str()));
    EXPECT_EQ(0, receiver.operations.back()) << "a failed write aborts too";
    device->memoryFile = nullptr;
}

// The hostile receivers, on the test clock: the download of a file of 600 bytes (three blocks of
// 240) against a receiver that does one thing wrong from the request of block 2 on. The times
// are those of the link: a receive time-out of 5000 ms, three requests of a block, and the
// abort's wait for its acknowledgement.
class ZembrelHostile : public ZembrelDeviceFixture, public testing::WithParamInterface<HostileCase> {
protected:
    ZembrelHostile() : ZembrelDeviceFixture(Line::kClean) {}
    HostileOutcome Run() {
        const Hostility hostility = GetParam().hostility;
        receiver.files = {{"SITE1", Body(600), 1, 0, 0, 0}};
        if (hostility == Hostility::kShortFile) receiver.files[0].listed = 1000;
        if (hostility == Hostility::kLongFile) receiver.files[0].listed = 300;
        IFileInfo* file = File(L"SITE1.GPS");
        if (!file) {
            ADD_FAILURE() << "not listed";
            return HostileOutcome();
        }
        const DWORD start = serialio_test::TestClock::Now();
        CancelAt cancel(start + 2000, device->Session().Token());
        const std::string blockTwo = Packet(0x46, Bytes({6, 4, 2, 0, 0, 0}) + std::string(240, 'c'));
        switch (hostility) {
        case Hostility::kShortFile:
        case Hostility::kLongFile:
            break;
        case Hostility::kSilence:
            receiver.hostileFromBlock = 2;
            break;
        case Hostility::kNoFrameStart:
            receiver.hostileFromBlock = 2;
            receiver.hostileReply = EndlessBytes('j');
            break;
        case Hostility::kNoFrameEnd:
            receiver.hostileFromBlock = 2;
            receiver.hostileReply = Bytes({0x01, 0x46, 0xB9, 0xFF}) + EndlessBytes('d');
            break;
        case Hostility::kCutLine:
            receiver.hostileFromBlock = 2;
            receiver.hostileReply = Packet(0x7E, Bytes({0x46})) + blockTwo.substr(0, 100);
            break;
        case Hostility::kVanishedPort:
            receiver.hostileFromBlock = 2;
            VanishAt(instrument, start + 50, LLC_ERR_NO_SUCH_PORT);
            break;
        case Hostility::kCancel:
            receiver.hostileFromBlock = 2;
            cancel.OnPortIdle(linkClock, device->port);
            break;
        default:
            ADD_FAILURE() << "no download case for " << GetParam();
        }
        FolderWatch watch(folder.Path());
        const std::string path = folder.File("site1.gps");
        const std::wstring wide(path.begin(), path.end());
        receiver.operations.clear();
        const HRESULT result = file->CopyTo(wide.c_str());
        HostileOutcome outcome;
        outcome.took =
            serialio_test::TestClock::Now() - (hostility == Hostility::kCancel ? cancel.At() : start);
        outcome.failed = FAILED(result);
        char code[16];
        snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        outcome.text = device->Session().WithPortError(code);
        outcome.bytesTaken = BytesTaken(instrument);
        outcome.fileClaimed = watch.Claimed("site1.gps");
        outcome.partialLeft = watch.OtherNewFile("site1.gps");
        return outcome;
    }
};

TEST_P(ZembrelHostile, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    if (GetParam().hostility != Hostility::kVanishedPort) {
        ASSERT_FALSE(receiver.operations.empty());
        EXPECT_EQ(0, receiver.operations.back()) << "the receiver's transfer is aborted";
    }
}

// The most a download takes of an endless line: before each of the three requests of block 2
// and the abort the line is emptied (its queue of 2048 bytes), and each wait for a reply passes
// over at most the bytes of two seconds of the line at 9600 baud (1919) and the one beyond, or
// for a damaged packet its 261 bytes and then as many.
const size_t kMostOfEndlessPackets = 4 * (2048 + 261 + 1920);
const HostileCase kZembrelDownloadCases[] = {
    {Hostility::kShortFile, "0x80004005", 10, 0},
    {Hostility::kLongFile, "0x80004005", 10, 0},
    {Hostility::kNoFrameStart, "0x80004005", 50, kMostOfEndlessPackets},
    {Hostility::kNoFrameEnd, "0x80004005", 50, kMostOfEndlessPackets},
    // Three requests of the block, each waited for its time-out, then the abort's.
    {Hostility::kCutLine, "0x80004005", 4 * 5000 + 50, 0},
    {Hostility::kSilence, "0x80004005", 4 * 5000 + 50, 0},
    {Hostility::kVanishedPort, "0x80004005 (port error -14)", 50, 0},
    {Hostility::kCancel, "0x80004005", 10, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, ZembrelHostile, testing::ValuesIn(kZembrelDownloadCases));

TEST_P(ZembrelDeviceTest, APcFileThatCannotBeMadeAbortsAndClosesTheProgress) {
    receiver.files = {{"SITE1", Body(100), 1, 0, 0, 0}};
    IFileInfo* file = File(L"SITE1.GPS");
    ASSERT_NE(nullptr, file);
    const std::string bad = folder.File("no such folder\\site1.gps");
    const std::wstring wide(bad.begin(), bad.end());
    bool progressGone = false;
    {
        testkit::BoxAnswerer ok(testkit::BoxQuery{"", "Cannot create", 0}, IDOK);
        EXPECT_EQ(E_FAIL, file->CopyTo(wide.c_str()));
        EXPECT_TRUE(ok.Found());
        progressGone = FindWindowA(nullptr, "Copying") == nullptr;
    }
    EXPECT_TRUE(progressGone);
    EXPECT_EQ(0, receiver.operations.back()) << "aborted";
}

TEST_P(ZembrelDeviceTest, AFailedConnectIsTriedAgainAndStrangersAreNoChildren) {
    receiver.baud = 1; // never heard
    EXPECT_EQ(E_FAIL, device->Connect());
    EXPECT_FALSE(device->connected_);
    receiver.baud = 9600;
    EXPECT_EQ(S_OK, device->Connect()) << "the next Connect identifies again";
    Tally tally;
    FakeFile* stranger = new FakeFile(L"other", &tally);
    stranger->AddRef();
    EXPECT_EQ(S_OK, device->RemoveChild(stranger));
    stranger->Release();
    DWORD bits = 0;
    EXPECT_EQ(S_OK, device->GetCapabilities(&bits));
    EXPECT_EQ(0x0A3Au, bits);
    EXPECT_EQ(S_OK, device->GetPortCapabilities(&bits));
    EXPECT_EQ(0x2A30u, bits);
    EXPECT_EQ(E_NOTIMPL, device->CopyHere(stranger));
}

TEST_P(ZembrelDeviceTest, ReleaseToZeroDeletesTheDeviceOnce) {
    device->Close();
    device->AddRef(); // 2
    EXPECT_EQ(1u, device->Release());
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(0u, device->Release());
    EXPECT_EQ(1, destroyed);
    device = nullptr;
}

} // namespace
} // namespace instdrv_test
