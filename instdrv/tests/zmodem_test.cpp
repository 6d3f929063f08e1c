// The ZMODEM engine against the scripted instrument on the serial library's test clock: the
// instrument plays a ZMODEM receiver or sender from the protocol's byte tables
// (zmodem_peer.h) and every exchange is checked frame by frame.
#include "instdrv/zmodem.h"

#include "link_fixture.h"
#include "testkit.h"
#include "zmodem_peer.h"
#include "zmodem_peer_line.h"

#include <string>
#include <utility>
#include <vector>

namespace instdrv_test {
namespace {

using serialio_test::TestClock;

class Engine : public ZModem {
public:
    ~Engine() = default;
    void OnProgress(long total, long done) override { progress.push_back({total, done}); }
    std::vector<std::pair<long, long>> progress;
};

std::string Pattern(size_t length, uint32_t seed) {
    return TestFileContent(length, seed);
}

class ZModemTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        OpenLink();
        engine.Setup(link->port, received.c_str());
    }
    // The instrument answers after a short line delay.
    void Answer(const std::string& bytes) { instrument.Send(bytes, TestClock::Now() + 5); }
    std::vector<ZFrame> SubpacketsAfter(int type) const {
        std::vector<ZFrame> result;
        bool after = false;
        for (const ZFrame& frame : reader.Frames()) {
            if (frame.kind == ZFrame::Kind::kHeader) after = frame.type == type;
            if (frame.kind == ZFrame::Kind::kSubpacket && after) result.push_back(frame);
        }
        return result;
    }
    std::vector<int> HeaderTypes() const {
        std::vector<int> types;
        for (const ZFrame& frame : reader.Headers())
            types.push_back(frame.type);
        return types;
    }

    testkit::TempFolder folder{"zm"};
    std::string received = folder.File("received.dat");
    Engine engine;
    ZFrameReader reader;
};

// ----- The engine as receiver -----

// A sender of one file: ZFILE on the first ZRINIT, the data from every ZRPOS in 1024-byte
// ZCRCG subpackets with a ZCRCE at the end, then ZEOF; ZFIN on the ZRINIT after the file and
// "OO" on the answering ZFIN. A spoil function may change a subpacket on its way.
struct ScriptedSender {
    std::string file;
    bool crc32 = true;
    long announced = -1; // the length in the offer; -1: the file's
    std::function<std::string(size_t offset, std::string packet)> spoil;
    // Bytes still under way before the answer to the n-th ZRPOS (1 the first), by n.
    std::function<std::string(size_t n)> underWay;
    bool offered = false, finished = false;
    std::vector<uint32_t> positions;

    std::string React(const ZFrame& frame) {
        if (frame.kind != ZFrame::Kind::kHeader) return "";
        if (frame.type == kZrinit && !offered) {
            offered = true;
            const long length = announced >= 0 ? announced : long(file.size());
            std::string offer =
                std::string("field.job") + '\0' + std::to_string(length) + " 0 0 0 0 0" + '\0';
            return PeerBinaryHeader(kZfile, 0, crc32) + PeerSubpacket(offer, kZcrcw, crc32);
        }
        if (frame.type == kZrinit && !finished) {
            finished = true;
            return PeerHexHeader(kZfin, 0);
        }
        if (frame.type == kZfin) return "OO";
        if (frame.type == kZrpos) {
            const uint32_t from = frame.Position();
            positions.push_back(from);
            std::string bytes = underWay ? underWay(positions.size()) : std::string();
            bytes += PeerBinaryHeader(kZdata, from, crc32);
            for (size_t at = from; at < file.size() || at == from; at += 1024) {
                const std::string data = at < file.size() ? file.substr(at, 1024) : std::string();
                const bool last = at + 1024 >= file.size();
                std::string packet = PeerSubpacket(data, last ? kZcrce : kZcrcg, crc32);
                bytes += spoil ? spoil(at, packet) : packet;
                if (last) break;
            }
            return bytes + PeerBinaryHeader(kZeof, uint32_t(file.size()), crc32);
        }
        return "";
    }
};

TEST_F(ZModemTest, ASilentSenderGetsSixteenRequestsAndTheNoFileResult) {
    EXPECT_EQ(ZModem::kNothingReceived, engine.Receive());
    const std::string first = std::string("**\x18"
                                          "B0100000027fed4\r\x8a\x11");
    EXPECT_EQ(first, instrument.Heard().substr(0, first.size()));
    reader.Hear(instrument.Heard());
    EXPECT_EQ(std::vector<int>(16, kZrinit), HeaderTypes());
    for (const ZFrame& header : reader.Headers())
        EXPECT_TRUE(header.good && header.format == 'B');
}

struct ReceiveCase {
    const char* name;
    bool crc32;
    size_t length;
    long announced; // -1: the true length
};

class ZModemReceive : public ZModemTest, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(ZModemReceive, TheFileArrivesWhole) {
    const ReceiveCase& c = GetParam();
    ScriptedSender sender;
    sender.file = Pattern(c.length, 7);
    sender.crc32 = c.crc32;
    sender.announced = c.announced;
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(sender.React(frame));
    });
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_EQ(std::vector<uint32_t>{0}, sender.positions);
    const long total = c.announced == 0 || c.length == 0 ? -1 : long(c.length);
    ASSERT_FALSE(engine.progress.empty());
    for (const auto& step : engine.progress)
        EXPECT_EQ(total, step.first);
    EXPECT_EQ(long(c.length), engine.progress.back().second);
    EXPECT_EQ((std::vector<int>{kZrinit, kZrpos, kZrinit, kZfin}), HeaderTypes());
    LlcPortParams after = {};
    LlcQueryPortParams(link->port, &after);
    EXPECT_EQ(5000, after.receiveTimeout) << "the link's own time-out is back";
    EXPECT_EQ(2000, after.sendTimeout);
}

const ReceiveCase kReceiveCases[] = {
    {"Crc32", true, 3000, -1},        {"Crc16", false, 3000, -1}, {"EveryByteValue", true, 256 * 9, -1},
    {"LengthUnknown", true, 1500, 0}, {"Empty", false, 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Files, ZModemReceive, testing::ValuesIn(kReceiveCases),
                         [](const testing::TestParamInfo<ReceiveCase>& info) { return info.param.name; });

TEST_F(ZModemTest, ABadSubpacketIsAskedForAgainAtItsPosition) {
    ScriptedSender sender;
    sender.file = Pattern(4000, 11);
    bool spoiled = false;
    sender.spoil = [&](size_t offset, std::string packet) {
        if (offset == 2048 && !spoiled) {
            spoiled = true;
            packet[100] = char(packet[100] ^ 0x01);
        }
        return packet;
    };
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(sender.React(frame));
    });
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_EQ((std::vector<uint32_t>{0, 2048}), sender.positions);
    EXPECT_NE(std::string::npos, instrument.Heard().find("\x10**\x18"
                                                         "B09"))
        << "0x10, then ZRPOS";
}

// A fast line may still hold more of the stream than a header search passes over (11000 bytes
// at this link's 9600 baud) when the request for a bad subpacket is answered: each further
// 11000 bytes cost one more request at the same position, and every request sends the sender
// back again.
TEST_F(ZModemTest, MoreUnderWayThanAHeaderSearchPassesOverAsksAgainAtTheSamePosition) {
    ScriptedSender sender;
    sender.file = Pattern(4000, 12);
    bool spoiled = false;
    sender.spoil = [&](size_t offset, std::string packet) {
        if (offset == 2048 && !spoiled) {
            spoiled = true;
            packet[100] = char(packet[100] ^ 0x01);
        }
        return packet;
    };
    // 16 KiB of letters, none escaped: more than one header search passes over, less than two.
    std::string stale;
    for (size_t at = 0; at < 16 * 1024; ++at)
        stale += char('a' + at % 26);
    sender.underWay = [&](size_t n) {
        std::string bytes;
        for (size_t at = 0; n == 2 && at < stale.size(); at += 1024)
            bytes += PeerSubpacket(stale.substr(at, 1024), kZcrcg, true);
        return bytes;
    };
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(sender.React(frame));
    });
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_EQ((std::vector<uint32_t>{0, 2048, 2048}), sender.positions);
}

TEST_F(ZModemTest, ACancelDuringAReceiveSendsFiveCanAndClosesTheFile) {
    ScriptedSender sender;
    sender.file = Pattern(5000, 3);
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew()) {
            Answer(sender.React(frame));
            if (frame.type == kZrpos) TransferCancelFlag = 1;
        }
    });
    EXPECT_EQ(ZModem::kCancelled, engine.Receive());
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string(5, '\x18'), heard.substr(heard.size() - 5));
    EXPECT_EQ(sender.file.substr(0, 1024), testkit::ReadFileBytes(received)) << "one subpacket written";
    EXPECT_TRUE(DeleteFileA(received.c_str())) << "the file is closed";
}

TEST_F(ZModemTest, FiveCanDuringAHeaderReadEndTheReceive) {
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            if (frame.type == kZrinit) Answer(std::string(5, '\x18'));
    });
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    EXPECT_EQ(std::vector<int>{kZrinit}, HeaderTypes());
}

// ----- The engine as sender -----

// A receiver: its ZRINIT at the start, ZRPOS 0 on the offer, ZACK on ZCRCW, ZRINIT on ZEOF,
// ZFIN on ZFIN.
struct ScriptedReceiver {
    uint8_t capabilities = 0x23;
    uint16_t buffer = 0;
    std::string offer, data;
    int lastHeader = -1;
    bool resyncing = false;
    int resyncs = 0;

    std::string React(const ZFrame& frame, uint32_t* position) {
        // A bad frame is asked for again; frames until the ZDATA at the position are dropped.
        if (!frame.good && !resyncing) {
            resyncing = true;
            ++resyncs;
            return PeerHexHeader(kZrpos, *position);
        }
        if (resyncing) {
            if (frame.kind == ZFrame::Kind::kHeader && frame.good && frame.type == kZdata &&
                frame.Position() == *position) {
                resyncing = false;
                lastHeader = kZdata;
            }
            return "";
        }
        if (frame.kind == ZFrame::Kind::kSubpacket && lastHeader == kZfile) {
            offer = frame.data;
            return PeerHexHeader(kZrpos, 0);
        }
        if (frame.kind == ZFrame::Kind::kSubpacket && lastHeader == kZdata) {
            data += frame.data;
            *position += uint32_t(frame.data.size());
            return frame.end == kZcrcw ? PeerHexHeader(kZack, *position) : "";
        }
        if (frame.kind != ZFrame::Kind::kHeader) return "";
        lastHeader = frame.type;
        if (frame.type == kZeof) return PeerZrinit(capabilities, buffer);
        if (frame.type == kZfin) return PeerHexHeader(kZfin, 0);
        return "";
    }
};

struct SendCase {
    const char* name;
    uint8_t capabilities;
    uint16_t buffer;
    size_t length;
    char format;                  // of every binary header
    std::vector<char> subpackets; // the ends of the data subpackets
};

class ZModemSend : public ZModemTest, public testing::WithParamInterface<SendCase> {};

TEST_P(ZModemSend, TheFileGoesInTheFramesItShould) {
    const SendCase& c = GetParam();
    const std::string path = folder.File("job 1.dat");
    const std::string file = Pattern(c.length, 5);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    receiver.capabilities = c.capabilities;
    receiver.buffer = c.buffer;
    uint32_t position = 0;
    instrument.Send(PeerZrinit(c.capabilities, c.buffer), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(receiver.React(frame, &position));
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));

    EXPECT_EQ(std::string("job 1.dat") + '\0' + std::to_string(c.length) + " 0 0 0 0 0" + '\0',
              receiver.offer)
        << "the base name only";
    EXPECT_EQ(file, receiver.data);
    std::vector<char> ends;
    for (const ZFrame& frame : SubpacketsAfter(kZdata)) {
        ends.push_back(frame.end);
        EXPECT_TRUE(frame.good);
    }
    EXPECT_EQ(c.subpackets, ends);
    for (const ZFrame& header : reader.Headers()) {
        EXPECT_TRUE(header.good);
        if (header.type == kZfin)
            EXPECT_EQ('B', header.format);
        else
            EXPECT_EQ(c.format, header.format) << "header type " << header.type;
    }
    EXPECT_EQ((std::vector<int>{kZfile, kZdata, kZeof, kZfin}), [&] {
        std::vector<int> types = HeaderTypes();
        std::vector<int> once;
        for (int type : types)
            if (once.empty() || once.back() != type) once.push_back(type);
        return once;
    }());
    const std::string heard = instrument.Heard();
    EXPECT_EQ("OO", heard.substr(heard.size() - 2));
    ASSERT_FALSE(engine.progress.empty());
    EXPECT_EQ(std::make_pair(long(c.length), long(c.length)), engine.progress.back());
}

const SendCase kSendCases[] = {
    {"Crc32FullSubpacketThenEmptyEnd", 0x23, 0, 1024, 'C', {kZcrcg, kZcrce}},
    {"Crc16FullSubpacketThenEmptyEnd", 0x03, 0, 1024, 'A', {kZcrcg, kZcrce}},
    {"Streamed", 0x23, 0, 3000, 'C', {kZcrcg, kZcrcg, kZcrce}},
    {"ReceiverBufferOf2048", 0x23, 2048, 5000, 'C', {kZcrcg, kZcrcw, kZcrcg, kZcrcw, kZcrce}},
    {"Empty", 0x23, 0, 0, 'C', {kZcrce}},
};
INSTANTIATE_TEST_SUITE_P(Files, ZModemSend, testing::ValuesIn(kSendCases),
                         [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

TEST_F(ZModemTest, AFileThatCannotBeReadFailsTheSendAfterTheOthers) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "abc"));
    const std::string missing = folder.File("missing.dat");
    ScriptedReceiver receiver;
    uint32_t position = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(receiver.React(frame, &position));
    });
    const char* paths[] = {missing.c_str(), path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    EXPECT_EQ("abc", receiver.data);
}

TEST_F(ZModemTest, ASendWithoutReceiverAsksTwiceAndFails) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "abc"));
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    reader.Hear(instrument.Heard());
    EXPECT_EQ((std::vector<int>{kZrqinit, kZrqinit}), HeaderTypes());
}

TEST_F(ZModemTest, ACancelDuringASendSendsFiveCan) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, Pattern(5000, 1)));
    ScriptedReceiver receiver;
    uint32_t position = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew()) {
            Answer(receiver.React(frame, &position));
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.lastHeader == kZdata)
                TransferCancelFlag = 1;
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string(5, '\x18'), heard.substr(heard.size() - 5));
    EXPECT_EQ(1u, SubpacketsAfter(kZdata).size());
}

// The receiver asks for the CRC of the first bytes, then skips the first file and takes the
// second.
TEST_F(ZModemTest, ZcrcIsAnsweredAndASkippedFileGivesWayToTheNext) {
    const std::string first = folder.File("first.dat"), second = folder.File("second.dat");
    const std::string content = Pattern(3000, 2);
    ASSERT_TRUE(testkit::WriteFileBytes(first, content));
    ASSERT_TRUE(testkit::WriteFileBytes(second, "second file"));
    ScriptedReceiver receiver;
    uint32_t position = 0;
    int offers = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew()) {
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.lastHeader == kZfile && ++offers == 1) {
                Answer(PeerHexHeader(kZcrc, 1001));
                continue;
            }
            if (frame.kind == ZFrame::Kind::kHeader && frame.type == kZcrc) {
                Answer(PeerHexHeader(kZskip, 0));
                continue;
            }
            Answer(receiver.React(frame, &position));
        }
    });
    const char* paths[] = {first.c_str(), second.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    bool answered = false;
    for (const ZFrame& header : reader.Headers()) {
        if (header.type != kZcrc) continue;
        answered = true;
        EXPECT_EQ(PeerCrc32(content.substr(0, 1000)), header.Position()) << "the first 1000 bytes";
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ("second file", receiver.data);
    EXPECT_EQ(std::string("second.dat") + '\0' + "11 0 0 0 0 0" + '\0', receiver.offer);
}

// A line that spoils one data subpacket in four each way, from a fixed seed.
TEST_F(ZModemTest, AFaultyLineResynchronisesASend) {
    const std::string path = folder.File("long.dat");
    const std::string file = Pattern(20000, 9);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    uint32_t position = 0;
    uint32_t seed = 20240601;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& heard, DWORD) {
        std::string bytes = heard;
        seed = seed * 1103515245u + 12345u;
        if (bytes.size() > 500 && (seed >> 16) % 4 == 0) bytes[(seed >> 8) % bytes.size()] ^= 0x04;
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(receiver.React(frame, &position));
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_LT(0, receiver.resyncs);
}

TEST_F(ZModemTest, AFaultyLineResynchronisesAReceive) {
    ScriptedSender sender;
    sender.file = Pattern(20000, 13);
    uint32_t seed = 77;
    sender.spoil = [&](size_t, std::string packet) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 4 == 0) {
            const size_t at = (seed >> 4) % packet.size();
            if ((seed >> 12) % 2)
                packet[at] = char(packet[at] ^ 0x20);
            else
                packet.erase(at, 1);
        }
        return packet;
    };
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD) {
        reader.Hear(bytes);
        for (const ZFrame& frame : reader.TakeNew())
            Answer(sender.React(frame));
    });
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_LT(1u, sender.positions.size());
}

} // namespace
} // namespace instdrv_test
