// The ZMODEM engine against the scripted instrument on the serial library's test clock: the
// instrument plays a ZMODEM receiver or sender from the protocol's byte tables
// (zmodem_peer.h) and every exchange is checked frame by frame, on a clean line and on lines
// that lose, garble or hold back an answer, fall silent, flood the port or fail.
#include "instdrv/zmodem.h"

#include "link_fixture.h"
#include "testkit.h"
#include "zmodem_peer.h"
#include "zmodem_peer_line.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace instdrv_test {
namespace {

using serialio_test::TestClock;

// What the issue of a transfer's time is judged by: the engine's dead-line time-out is 10 s
// (and a little more at this link's 9600 baud); nothing may take longer than 15 s.
const DWORD kAnswerTimeout = 4000;
const DWORD kDeadLine = 10000;
const DWORD kDeadLineBound = 15000;

class Engine : public ZModem {
public:
    Engine() = default;
    ~Engine() = default;
    void OnProgress(long total, long done) override { progress.push_back({total, done}); }
    std::vector<std::pair<long, long>> progress;
};

std::string Pattern(size_t length, uint32_t seed) {
    return TestFileContent(length, seed);
}

// Flips one bit of the first header's first byte after its format ('A', 'B' or 'C'): its CRC
// no longer holds.
std::string Garbled(std::string answer) {
    for (size_t at = 0; at + 3 < answer.size(); ++at) {
        const char format = answer[at + 2];
        if (answer[at] == '*' && answer[at + 1] == '\x18' &&
            (format == 'A' || format == 'B' || format == 'C')) {
            answer[at + 3] = char(answer[at + 3] ^ 0x01);
            break;
        }
    }
    return answer;
}

// The idle procedure of a transfer dialog whose user presses Cancel at a test-clock time: it
// answers 0 from then on (the session's token is not touched). A wait of the link session
// wakes at that time (CancelAt), as it would for the user's click.
LinkTestClock* sessionClock = nullptr;
DWORD cancelAt = 0;
void CancelAt(DWORD at) {
    cancelAt = at;
    sessionClock->WakeAt(at);
}
int CancelAtIdle(__CDB*, uint32_t) {
    return TestClock::Now() >= cancelAt ? 0 : 1;
}

class ZModemTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        sessionClock = &linkClock;
        OpenLink();
        engine.Setup(link->Session(), received.c_str());
    }
    // The instrument answers after a short line delay, and later by extra ms.
    void Answer(const std::string& bytes, DWORD extra = 0) {
        instrument.Send(bytes, TestClock::Now() + 5 + extra);
    }
    // Hears what the program wrote at a time: the frames cut from it, each kept with its time.
    std::vector<ZFrame> Hear(const std::string& bytes, DWORD at) {
        reader.Hear(bytes);
        std::vector<ZFrame> fresh = reader.TakeNew();
        for (const ZFrame& frame : fresh)
            timed.push_back({frame, at});
        return fresh;
    }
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
    // The positions of the program's headers of a type, and when it sent them.
    std::vector<std::pair<uint32_t, DWORD>> HeadersOf(int type) const {
        std::vector<std::pair<uint32_t, DWORD>> result;
        for (const auto& entry : timed)
            if (entry.first.kind == ZFrame::Kind::kHeader && entry.first.type == type)
                result.push_back({entry.first.Position(), entry.second});
        return result;
    }
    // The time of the first frame the program wrote after a time.
    DWORD FirstFrameAfter(DWORD at) const {
        for (const auto& entry : timed)
            if (entry.second > at) return entry.second;
        return 0;
    }
    // The time the last byte from the instrument reached the program.
    DWORD LastArrival() const {
        DWORD last = 0;
        for (const auto& entry : instrument.Transcript())
            if (entry.event == ScriptedInstrument::Event::kSent) last = entry.at;
        return last;
    }

    // The names of the files in the receive folder: after a receive that failed, none (neither
    // the receive path nor a partial file).
    std::vector<std::string> FilesLeft() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(folder.File("*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    testkit::TempFolder folder{"zm"};
    std::string received = folder.File("received.dat");
    Engine engine;
    ZFrameReader reader;
    std::vector<std::pair<ZFrame, DWORD>> timed;
};

// ----- The engine as receiver -----

// A sender of one file: ZFILE on the first ZRINIT, the data from every ZRPOS in 1024-byte
// ZCRCG subpackets with a ZCRCE at the end, then ZEOF; ZFIN on the ZRINIT after the file and
// "OO" on the answering ZFIN. A spoil function may change a subpacket on its way; alter and
// delay change the answer to the n-th ZRPOS (1 the first) as the line delivers it; a silent
// sender answers nothing more.
struct ScriptedSender {
    std::string file;
    bool crc32 = true;
    long announced = -1;   // the length in the offer; -1: the file's
    std::string attention; // given by a ZSINIT before the offer when not empty
    std::function<std::string(size_t offset, std::string packet)> spoil;
    // Bytes still under way before the answer to the n-th ZRPOS (1 the first), by n.
    std::function<std::string(size_t n)> underWay;
    std::function<std::string(size_t n, std::string answer)> alter;
    std::function<DWORD(size_t n)> delay;
    bool silent = false;
    DWORD replyDelay = 0; // the extra delay of the last answer
    bool offered = false, finished = false;
    std::vector<uint32_t> positions;

    std::string React(const ZFrame& frame) {
        replyDelay = 0;
        if (silent || frame.kind != ZFrame::Kind::kHeader) return "";
        if (frame.type == kZrinit && !offered) {
            offered = true;
            const long length = announced >= 0 ? announced : long(file.size());
            std::string offer =
                std::string("field.job") + '\0' + std::to_string(length) + " 0 0 0 0 0" + '\0';
            const std::string init = attention.empty() ? std::string()
                                                       : PeerBinaryHeader(kZsinit, 0, crc32) +
                                                             PeerSubpacket(attention + '\0', kZcrcw, crc32);
            return init + PeerBinaryHeader(kZfile, 0, crc32) + PeerSubpacket(offer, kZcrcw, crc32);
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
            bytes += PeerBinaryHeader(kZeof, uint32_t(file.size()), crc32);
            if (delay) replyDelay = delay(positions.size());
            return alter ? alter(positions.size(), bytes) : bytes;
        }
        return "";
    }
};

class ZModemReceiveTest : public ZModemTest {
protected:
    // The sender answers every frame the program sends.
    void Play(ScriptedSender& sender) {
        instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
            for (const ZFrame& frame : Hear(bytes, at)) {
                const std::string answer = sender.React(frame);
                Answer(answer, sender.replyDelay);
            }
        });
    }
};

TEST_F(ZModemReceiveTest, ASilentSenderIsAskedEveryAnswerTimeoutAndFailsAsADeadLine) {
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) { Hear(bytes, at); });
    const DWORD start = TestClock::Now();
    EXPECT_EQ(ZModem::kFailed, engine.Receive()) << "a dead line, not a sender without files";
    const DWORD took = TestClock::Now() - start;
    EXPECT_LE(kDeadLine, took);
    EXPECT_GE(kDeadLineBound, took);
    const std::string first = std::string("**\x18"
                                          "B0100000027fed4\r\x8a\x11");
    EXPECT_EQ(first, instrument.Heard().substr(0, first.size()));
    const auto requests = HeadersOf(kZrinit);
    ASSERT_LE(3u, requests.size());
    EXPECT_EQ(requests.size(), reader.Headers().size()) << "nothing but ZRINIT";
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(kAnswerTimeout, requests[i].second - requests[i - 1].second) << "request " << i;
    for (const ZFrame& header : reader.Headers())
        EXPECT_TRUE(header.good && header.format == 'B');
    EXPECT_EQ(0, engine.PortError());
}

TEST_F(ZModemReceiveTest, ASenderWithoutFilesGivesTheNoFileResult) {
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            if (frame.type == kZrinit) Answer(PeerHexHeader(kZfin, 0));
            if (frame.type == kZfin) Answer("OO");
        }
    });
    EXPECT_EQ(ZModem::kNothingReceived, engine.Receive());
    EXPECT_EQ((std::vector<int>{kZrinit, kZfin}), HeaderTypes());
}

struct ReceiveCase {
    const char* name;
    bool crc32;
    size_t length;
    long announced; // -1: the true length
};

class ZModemReceive : public ZModemReceiveTest, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(ZModemReceive, TheFileArrivesWhole) {
    const ReceiveCase& c = GetParam();
    ScriptedSender sender;
    sender.file = Pattern(c.length, 7);
    sender.crc32 = c.crc32;
    sender.announced = c.announced;
    Play(sender);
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

// The sender's end of file comes short of the length it offered, or its data goes beyond it:
// the receive fails (beyond: at the first byte too many) and nothing is left in the folder. A
// file already at the receive path is left as it was.
struct MislistedCase {
    const char* name;
    size_t length;
    long announced;
};
class ZModemMislisted : public ZModemReceiveTest, public testing::WithParamInterface<MislistedCase> {};

TEST_P(ZModemMislisted, FailsAndLeavesNoFile) {
    const MislistedCase& c = GetParam();
    ASSERT_TRUE(testkit::WriteFileBytes(received, "kept"));
    ScriptedSender sender;
    sender.file = Pattern(c.length, 8);
    sender.announced = c.announced;
    Play(sender);
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    EXPECT_EQ("kept", testkit::ReadFileBytes(received));
    EXPECT_EQ(std::vector<std::string>{"received.dat"}, FilesLeft());
    EXPECT_EQ((std::vector<int>{kZrinit, kZrpos}), HeaderTypes()) << "no ZRINIT asks for a next file";
}

const MislistedCase kMislistedCases[] = {
    {"EndsShort", 3000, 4000},
    {"GoesBeyond", 3000, 2000},
};
INSTANTIATE_TEST_SUITE_P(Offers, ZModemMislisted, testing::ValuesIn(kMislistedCases),
                         [](const testing::TestParamInfo<MislistedCase>& info) { return info.param.name; });

// Spoils the subpacket at one offset, once.
std::function<std::string(size_t, std::string)> SpoilOnceAt(size_t offset) {
    auto spoiled = std::make_shared<bool>(false);
    return [offset, spoiled](size_t at, std::string packet) {
        if (at == offset && !*spoiled) {
            *spoiled = true;
            packet[100] = char(packet[100] ^ 0x01);
        }
        return packet;
    };
}

// A bad subpacket is asked for again at its position, behind the sender's attention sequence
// when its ZSINIT gave one (and with nothing before it when not: a sender may take a stray
// byte for the whole answer).
struct AttentionCase {
    const char* name;
    std::string attention; // the sender's, by ZSINIT
    std::string before;    // what the program sends just before its ZRPOS at 2048
};

class ZModemAttention : public ZModemReceiveTest, public testing::WithParamInterface<AttentionCase> {};

TEST_P(ZModemAttention, ABadSubpacketIsAskedForAgainAtItsPosition) {
    const AttentionCase& c = GetParam();
    ScriptedSender sender;
    sender.file = Pattern(4000, 11);
    sender.spoil = SpoilOnceAt(2048);
    sender.attention = c.attention;
    Play(sender);
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_EQ((std::vector<uint32_t>{0, 2048}), sender.positions);
    const std::string heard = instrument.Heard();
    const size_t request = heard.find(PeerHexHeader(kZrpos, 2048));
    ASSERT_NE(std::string::npos, request);
    ASSERT_LE(c.before.size() + 1, request);
    EXPECT_EQ(c.before, heard.substr(request - c.before.size(), c.before.size()));
    EXPECT_EQ('\x11', heard[request - c.before.size() - 1]) << "the XON ending the ZRPOS at 0 comes first";
}

const AttentionCase kAttentionCases[] = {
    {"WithoutAttentionSequence", "", ""},
    {"WithTheSendersAttentionSequence", "\x03\x10", "\x03\x10"},
};
INSTANTIATE_TEST_SUITE_P(Senders, ZModemAttention, testing::ValuesIn(kAttentionCases),
                         [](const testing::TestParamInfo<AttentionCase>& info) { return info.param.name; });

// A fast line may still hold much of the stream when the request for a bad subpacket is
// answered: 16 KiB here, more than a header search passes over at this link's 9600 baud
// (11000 bytes). All of it is passed over as the one error that caused the request: the
// sender is asked once, and not sent back again.
TEST_F(ZModemReceiveTest, MoreUnderWayThanAHeaderSearchPassesOverIsPassedOverAsOneError) {
    ScriptedSender sender;
    sender.file = Pattern(4000, 12);
    sender.spoil = SpoilOnceAt(2048);
    std::string stale;
    for (size_t at = 0; at < 16 * 1024; ++at)
        stale += char('a' + at % 26);
    sender.underWay = [&](size_t n) {
        std::string bytes;
        for (size_t at = 0; n == 2 && at < stale.size(); at += 1024)
            bytes += PeerSubpacket(stale.substr(at, 1024), kZcrcg, true);
        return bytes;
    };
    Play(sender);
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_EQ((std::vector<uint32_t>{0, 2048}), sender.positions);
    EXPECT_EQ(2u, HeadersOf(kZrpos).size());
}

// A line that loses, garbles or holds back the sender's answer to a ZRPOS: the request goes
// again (after the answer time-out when nothing came, at once when a garbled header came),
// and the file arrives whole.
struct ReceiveFault {
    const char* name;
    size_t spoilAt;              // the offset of a spoiled subpacket, or 0 for none
    size_t answer;               // the answer to the n-th ZRPOS that the line spoils
    bool lose, garble;           // the answer is lost, or its first header garbled
    DWORD hold;                  // or the answer comes this many ms late
    DWORD retryAfter;            // when the engine asks again after its request, in ms (0: at once)
    std::vector<uint32_t> asked; // the positions of every ZRPOS the engine sent
};

class ZModemReceiveFault : public ZModemReceiveTest, public testing::WithParamInterface<ReceiveFault> {};

TEST_P(ZModemReceiveFault, TheRequestGoesAgainAndTheFileArrivesWhole) {
    const ReceiveFault& c = GetParam();
    ScriptedSender sender;
    sender.file = Pattern(6000, 21);
    if (c.spoilAt) sender.spoil = SpoilOnceAt(c.spoilAt);
    sender.alter = [&](size_t n, std::string answer) {
        if (n != c.answer) return answer;
        if (c.lose) return std::string();
        return c.garble ? Garbled(answer) : answer;
    };
    sender.delay = [&](size_t n) { return n == c.answer ? c.hold : 0; };
    Play(sender);
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    const auto requests = HeadersOf(kZrpos);
    std::vector<uint32_t> asked;
    for (const auto& request : requests)
        asked.push_back(request.first);
    EXPECT_EQ(c.asked, asked);
    ASSERT_LT(c.answer, requests.size());
    const DWORD gap = requests[c.answer].second - requests[c.answer - 1].second;
    if (c.retryAfter) {
        EXPECT_EQ(c.retryAfter, gap) << "the answer time-out";
    } else {
        EXPECT_GT(100u, gap) << "at once";
    }
}

const ReceiveFault kReceiveFaults[] = {
    {"LostAnswer", 0, 1, true, false, 0, kAnswerTimeout, {0, 0}},
    {"GarbledAnswer", 0, 1, false, true, 0, 0, {0, 0}},
    {"PauseOfSixSeconds", 0, 1, false, false, 6000, kAnswerTimeout, {0, 0}},
    {"BadSubpacketThenLostAnswer", 3072, 2, true, false, 0, kAnswerTimeout, {0, 3072, 3072}},
    {"BadSubpacketThenGarbledAnswer", 3072, 2, false, true, 0, 0, {0, 3072, 3072}},
};
INSTANTIATE_TEST_SUITE_P(Lines, ZModemReceiveFault, testing::ValuesIn(kReceiveFaults),
                         [](const testing::TestParamInfo<ReceiveFault>& info) { return info.param.name; });

// The line falls silent after three subpackets: the receive fails within the dead-line
// time-out of the last byte, and the three subpackets on disk are not reported as a file.
TEST_F(ZModemReceiveTest, ALineCutInTheDataFailsWithinTheDeadLine) {
    ScriptedSender sender;
    sender.file = Pattern(8000, 22);
    sender.alter = [&](size_t, std::string answer) {
        sender.silent = true;
        return answer.substr(0, answer.find(PeerSubpacket(sender.file.substr(3072, 1024), kZcrcg, true)));
    };
    Play(sender);
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    const DWORD quiet = TestClock::Now() - LastArrival();
    EXPECT_LE(kDeadLine, quiet);
    EXPECT_GE(kDeadLineBound, quiet);
    EXPECT_EQ(std::vector<std::string>{}, FilesLeft()) << "no cut file is left";
    EXPECT_EQ(0, engine.PortError());
}

// Endless pads at the line's rate (a flood of '*'): the receive ends within the dead line,
// and within a second of a cancel.
class ZModemFlood : public ZModemReceiveTest {
protected:
    void Flood(DWORD start, DWORD milliseconds) {
        for (DWORD at = 0; at < milliseconds; at += 100)
            instrument.Send(std::string(96, '*'), start + at);
    }
};

TEST_F(ZModemFlood, EndsWithinTheDeadLine) {
    const DWORD start = TestClock::Now();
    Flood(start, 60000);
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    const DWORD took = TestClock::Now() - start;
    EXPECT_LE(kDeadLine, took);
    EXPECT_GE(kDeadLineBound, took);
}

TEST_F(ZModemFlood, EndsWithinASecondOfACancel) {
    const DWORD start = TestClock::Now();
    Flood(start, 60000);
    CancelAt(start + 3000);
    LlcSetPortIdleProc(link->port, CancelAtIdle, 0);
    EXPECT_EQ(ZModem::kCancelled, engine.Receive());
    EXPECT_GE(1000u, TestClock::Now() - cancelAt);
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string(5, '\x18'), heard.substr(heard.size() - 5));
}

// The link session's token (the transfer dialog's Cancel) cancels as the idle procedure does.
CancelToken* tokenToCancel = nullptr;
int CancelTokenAtIdle(__CDB*, uint32_t) {
    if (TestClock::Now() >= cancelAt) tokenToCancel->Cancel();
    return 1;
}

TEST_F(ZModemFlood, EndsWithinASecondOfTheSessionsCancel) {
    const DWORD start = TestClock::Now();
    Flood(start, 60000);
    tokenToCancel = &link->Session().Token();
    CancelAt(start + 3000);
    LlcSetPortIdleProc(link->port, CancelTokenAtIdle, 0);
    EXPECT_EQ(ZModem::kCancelled, engine.Receive());
    EXPECT_LE(cancelAt, TestClock::Now());
    EXPECT_GE(1000u, TestClock::Now() - cancelAt);
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string(5, '\x18'), heard.substr(heard.size() - 5));
}

TEST_F(ZModemReceiveTest, ACancelDuringAReceiveSendsFiveCanAndClosesTheFile) {
    ScriptedSender sender;
    sender.file = Pattern(5000, 3);
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            Answer(sender.React(frame));
            if (frame.type == kZrpos) link->Session().Token().Cancel();
        }
    });
    EXPECT_EQ(ZModem::kCancelled, engine.Receive());
    const std::string heard = instrument.Heard();
    EXPECT_EQ(std::string(5, '\x18'), heard.substr(heard.size() - 5));
    EXPECT_EQ(std::vector<std::string>{}, FilesLeft()) << "the partial file is closed and deleted";
}

// The port fails in the middle of the data (its device is gone): the receive fails at once
// and keeps the port's code.
TEST_F(ZModemReceiveTest, APortThatFailsEndsTheReceiveWithItsCode) {
    ScriptedSender sender;
    sender.file = Pattern(5000, 4);
    DWORD failedAt = 0;
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            if (frame.type == kZrpos) {
                failedAt = at;
                instrument.Port()->rxUsedOverride = LLC_ERR_NO_SUCH_PORT;
                continue;
            }
            Answer(sender.React(frame));
        }
    });
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    EXPECT_EQ(LLC_ERR_NO_SUCH_PORT, engine.PortError());
    EXPECT_GE(1000u, TestClock::Now() - failedAt);
}

TEST_F(ZModemReceiveTest, FiveCanDuringAHeaderReadEndTheReceive) {
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at))
            if (frame.type == kZrinit) Answer(std::string(5, '\x18'));
    });
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    EXPECT_EQ(std::vector<int>{kZrinit}, HeaderTypes());
}

TEST_F(ZModemReceiveTest, AFaultyLineResynchronisesAReceive) {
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
    Play(sender);
    EXPECT_EQ(ZModem::kDone, engine.Receive());
    EXPECT_EQ(sender.file, testkit::ReadFileBytes(received));
    EXPECT_LT(1u, sender.positions.size());
}

// ----- The engine as sender -----

// A receiver: its ZRINIT at the start, ZRPOS at its position on an offer, data from a ZDATA at
// its position (ZACK on ZCRCQ and ZCRCW), ZRINIT on ZEOF at its position, ZFIN on ZFIN. After
// a bad frame it asks with ZRPOS and drops the data until the ZDATA at its position; a ZDATA
// at another position gets a ZRPOS too.
struct ScriptedReceiver {
    uint8_t capabilities = 0x23;
    uint16_t buffer = 0;
    std::string offer, data;
    uint32_t position = 0;
    int lastHeader = -1;
    bool inData = false;
    int resyncs = 0;
    bool answersZcrcq = true;

    std::string AskAgain() {
        ++resyncs;
        inData = false;
        return PeerHexHeader(kZrpos, position);
    }

    std::string React(const ZFrame& frame) {
        if (frame.kind == ZFrame::Kind::kOutside) return "";
        if (!frame.good) {
            if (frame.kind == ZFrame::Kind::kSubpacket && !inData) return "";
            return AskAgain();
        }
        if (frame.kind == ZFrame::Kind::kSubpacket) {
            if (lastHeader == kZfile) {
                offer = frame.data;
                return PeerHexHeader(kZrpos, position);
            }
            if (lastHeader != kZdata || !inData) return "";
            data += frame.data;
            position += uint32_t(frame.data.size());
            if (frame.end == kZcrcq && !answersZcrcq) return "";
            return frame.end == kZcrcw || frame.end == kZcrcq ? PeerHexHeader(kZack, position) : "";
        }
        lastHeader = frame.type;
        switch (frame.type) {
        case kZdata:
            if (frame.Position() != position) return AskAgain();
            inData = true;
            return "";
        case kZeof:
            inData = false;
            return frame.Position() == position ? PeerZrinit(capabilities, buffer) : "";
        case kZfin:
            return PeerHexHeader(kZfin, 0);
        default:
            return "";
        }
    }
};

// Faults of the line to a receiver: one spoils the n-th frame it hears (1 the first), one
// changes its n-th answer (1 the first) or holds it back by extra ms.
using HeardFault = void (*)(int n, ZFrame& frame);
using AnswerFault = void (*)(int n, std::string& answer, DWORD& extra);

class ZModemSendTest : public ZModemTest {
protected:
    // The receiver answers every frame the program sends, after its ZRINIT.
    void Play(ScriptedReceiver& receiver, HeardFault onHeard = nullptr, AnswerFault onAnswer = nullptr) {
        instrument.Send(PeerZrinit(receiver.capabilities, receiver.buffer), TestClock::Now());
        instrument.SetListener(
            [&receiver, onHeard, onAnswer, this](ScriptedInstrument&, const std::string& bytes, DWORD at) {
                Drain(bytes, at);
                for (ZFrame frame : Hear(bytes, at)) {
                    if (onHeard) onHeard(++framesHeard, frame);
                    std::string answer = receiver.React(frame);
                    DWORD extra = 0;
                    if (!answer.empty() && onAnswer) {
                        const std::string before = answer;
                        onAnswer(++answers, answer, extra);
                        if (answer != before || extra) spoiledAt = at;
                    }
                    Answer(answer, extra);
                }
            });
    }
    // From now on the program's bytes leave at the line's rate (960 bytes a second at 9600
    // baud) from a transmit queue of 2 KiB, as on a serial port: Drain frees the room of each
    // write once its bytes are on the line.
    void AtLineRate() {
        instrument.Port()->transmitRoom = 2048;
        lineRate = true;
    }
    void Drain(const std::string& bytes, DWORD at) {
        if (!lineRate) return;
        drainedBy = std::max(drainedBy, at) + DWORD(bytes.size() * 1000 / 960);
        instrument.Port()->FreeRoomAt(drainedBy, int(bytes.size()));
    }
    // Whether the receiver's answer holds a ZACK: ZDLE, 'B' and the type in hex (the literal is
    // split so that the escape ends at ZDLE).
    static bool IsAcknowledgement(const std::string& answer) {
        return answer.find(std::string("\x18") + "B03") != std::string::npos;
    }
    int framesHeard = 0, answers = 0;
    DWORD spoiledAt = 0; // when the frame whose answer the line spoiled was heard
    bool lineRate = false;
    DWORD drainedBy = 0;
};

struct SendCase {
    const char* name;
    uint8_t capabilities;
    uint16_t buffer;
    size_t length;
    char format;                  // of every binary header
    std::vector<char> subpackets; // the ends of the data subpackets
};

class ZModemSend : public ZModemSendTest, public testing::WithParamInterface<SendCase> {};

TEST_P(ZModemSend, TheFileGoesInTheFramesItShould) {
    const SendCase& c = GetParam();
    const std::string path = folder.File("job 1.dat");
    const std::string file = Pattern(c.length, 5);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    receiver.capabilities = c.capabilities;
    receiver.buffer = c.buffer;
    Play(receiver);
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
    {"Crc32FullSubpacketThenEmptyEnd", 0x23, 0, 1024, 'C', {kZcrcq, kZcrce}},
    {"Crc16FullSubpacketThenEmptyEnd", 0x03, 0, 1024, 'A', {kZcrcq, kZcrce}},
    // The answer to the first ZCRCQ is under way while the second subpacket goes: one request
    // at a time.
    {"StreamedAskingForOneAcknowledgementAtATime", 0x23, 0, 3000, 'C', {kZcrcq, kZcrcg, kZcrce}},
    {"ReceiverBufferOf2048", 0x23, 2048, 5000, 'C', {kZcrcq, kZcrcw, kZcrcq, kZcrcw, kZcrce}},
    {"Empty", 0x23, 0, 0, 'C', {kZcrce}},
};
INSTANTIATE_TEST_SUITE_P(Files, ZModemSend, testing::ValuesIn(kSendCases),
                         [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

// A line that loses, garbles or holds back one of the receiver's answers (a file of 5000
// bytes to a receiver with a buffer of 2048: answer 1 is the ZRPOS to the offer, 2 to 5 the
// ZACKs of the ZCRCQ and ZCRCW subpackets of the two full frames, 6 the ZRINIT after ZEOF):
// the engine asks again, after the answer time-out when nothing came and at once when a
// garbled header came, and the file arrives whole.
struct SendFault {
    const char* name;
    HeardFault onHeard;
    AnswerFault onAnswer;
    DWORD retryAfter; // when the engine's next frame follows the spoiled answer's cause (0: at once)
};

void LoseThird(int n, std::string& answer, DWORD&) {
    if (n == 3) answer.clear();
}
void GarbleThird(int n, std::string& answer, DWORD&) {
    if (n == 3) answer = Garbled(answer);
}
void GarbleSecond(int n, std::string& answer, DWORD&) {
    if (n == 2) answer = Garbled(answer);
}
void LoseSixth(int n, std::string& answer, DWORD&) {
    if (n == 6) answer.clear();
}
void HoldFirst(int n, std::string&, DWORD& extra) {
    if (n == 1) extra = 6000;
}
// The first data subpacket is spoiled: the receiver's ZRPOS is answer 2.
void SpoilFirstData(int n, ZFrame& frame) {
    if (n == 4) frame.good = false;
}

const SendFault kSendFaults[] = {
    {"LostAcknowledgement", nullptr, LoseThird, kAnswerTimeout},
    {"GarbledAcknowledgement", nullptr, GarbleThird, 0},
    {"LostAnswerToTheEndOfFile", nullptr, LoseSixth, kAnswerTimeout},
    {"PauseOfSixSecondsBeforeTheAnswerToTheOffer", nullptr, HoldFirst, kAnswerTimeout},
    {"GarbledRequestForData", SpoilFirstData, GarbleSecond, 0},
};

class ZModemSendFault : public ZModemSendTest, public testing::WithParamInterface<SendFault> {};

TEST_P(ZModemSendFault, TheEngineAsksAgainAndTheFileArrivesWhole) {
    const SendFault& c = GetParam();
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(5000, 31);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    receiver.buffer = 2048;
    Play(receiver, c.onHeard, c.onAnswer);
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    ASSERT_NE(0u, spoiledAt);
    const DWORD gap = FirstFrameAfter(spoiledAt) - spoiledAt;
    if (c.retryAfter) {
        EXPECT_LE(c.retryAfter, gap);
        EXPECT_GT(c.retryAfter + 100, gap);
    } else {
        EXPECT_GT(100u, gap) << "at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ZModemSendFault, testing::ValuesIn(kSendFaults),
                         [](const testing::TestParamInfo<SendFault>& info) { return info.param.name; });

// How a send ends on a line that fails it: a receiver that falls silent after the offer, a
// line that takes no more bytes, a cancel while it takes none, a port that fails. Each ends
// within its bound of the moment the line failed (the dead line, or a second).
struct SendEnding {
    const char* name;
    void (*fail)(ScriptedInstrument& instrument, __CDB* port, bool& silent);
    DWORD within;  // of the failure, in ms
    DWORD atLeast; // of the failure, in ms
    int portError; // what the engine keeps
};

void FallSilent(ScriptedInstrument&, __CDB*, bool& silent) {
    silent = true;
}
void TakeNoMore(ScriptedInstrument& instrument, __CDB*, bool&) {
    instrument.Port()->transmitRoom = 0;
}
void TakeNoMoreAndCancel(ScriptedInstrument& instrument, __CDB* port, bool&) {
    instrument.Port()->transmitRoom = 0;
    CancelAt(TestClock::Now() + 2000);
    LlcSetPortIdleProc(port, CancelAtIdle, 0);
}
void PortGone(ScriptedInstrument& instrument, __CDB*, bool&) {
    instrument.Port()->rxUsedOverride = LLC_ERR_NO_SUCH_PORT;
}

const SendEnding kSendEndings[] = {
    {"ReceiverFallsSilent", FallSilent, kDeadLineBound, kDeadLine, 0},
    {"LineTakesNoMore", TakeNoMore, kDeadLineBound, kDeadLine, 0},
    {"CancelWhileTheLineTakesNoMore", TakeNoMoreAndCancel, 2000 + 1000, 2000, 0},
    {"PortFails", PortGone, 1000, 0, LLC_ERR_NO_SUCH_PORT},
};

class ZModemSendEnding : public ZModemSendTest, public testing::WithParamInterface<SendEnding> {};

TEST_P(ZModemSendEnding, EndsWithinItsBound) {
    const SendEnding& c = GetParam();
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, Pattern(50000, 32)));
    ScriptedReceiver receiver;
    bool silent = false;
    DWORD failedAt = 0;
    instrument.Send(PeerZrinit(receiver.capabilities, receiver.buffer), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument& line, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            const std::string answer = silent ? std::string() : receiver.React(frame);
            // The line fails once the data has begun.
            if (!failedAt && frame.kind == ZFrame::Kind::kHeader && frame.type == kZdata) {
                failedAt = at;
                c.fail(line, link->port, silent);
            }
            if (!silent) Answer(answer);
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    ASSERT_NE(0u, failedAt);
    const DWORD took = TestClock::Now() - failedAt;
    EXPECT_GE(c.within, took);
    EXPECT_LE(c.atLeast, took);
    EXPECT_EQ(c.portError, engine.PortError());
}

INSTANTIATE_TEST_SUITE_P(Lines, ZModemSendEnding, testing::ValuesIn(kSendEndings),
                         [](const testing::TestParamInfo<SendEnding>& info) { return info.param.name; });

TEST_F(ZModemSendTest, AFileThatCannotBeReadFailsTheSendAfterTheOthers) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "abc"));
    const std::string missing = folder.File("missing.dat");
    ScriptedReceiver receiver;
    Play(receiver);
    const char* paths[] = {missing.c_str(), path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    EXPECT_EQ("abc", receiver.data);
}

TEST_F(ZModemSendTest, ASendWithoutReceiverAsksTwiceAndFails) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "abc"));
    const char* paths[] = {path.c_str(), nullptr};
    const DWORD start = TestClock::Now();
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    EXPECT_GE(kDeadLineBound, TestClock::Now() - start);
    reader.Hear(instrument.Heard());
    EXPECT_EQ((std::vector<int>{kZrqinit, kZrqinit}), HeaderTypes());
}

TEST_F(ZModemSendTest, ACancelDuringASendSendsFiveCan) {
    const std::string path = folder.File("a.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(path, Pattern(5000, 1)));
    ScriptedReceiver receiver;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            Answer(receiver.React(frame));
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.lastHeader == kZdata)
                link->Session().Token().Cancel();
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
TEST_F(ZModemSendTest, ZcrcIsAnsweredAndASkippedFileGivesWayToTheNext) {
    const std::string first = folder.File("first.dat"), second = folder.File("second.dat");
    const std::string content = Pattern(3000, 2);
    ASSERT_TRUE(testkit::WriteFileBytes(first, content));
    ASSERT_TRUE(testkit::WriteFileBytes(second, "second file"));
    ScriptedReceiver receiver;
    int offers = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.lastHeader == kZfile && ++offers == 1) {
                Answer(PeerHexHeader(kZcrc, 1001));
                continue;
            }
            if (frame.kind == ZFrame::Kind::kHeader && frame.type == kZcrc) {
                Answer(PeerHexHeader(kZskip, 0));
                continue;
            }
            Answer(receiver.React(frame));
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
TEST_F(ZModemSendTest, AFaultyLineResynchronisesASend) {
    const std::string path = folder.File("long.dat");
    const std::string file = Pattern(20000, 9);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    uint32_t seed = 20240601;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& heard, DWORD at) {
        std::string bytes = heard;
        seed = seed * 1103515245u + 12345u;
        if (bytes.size() > 500 && (seed >> 16) % 4 == 0) bytes[(seed >> 8) % bytes.size()] ^= 0x04;
        for (const ZFrame& frame : Hear(bytes, at))
            Answer(receiver.React(frame));
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_LT(0, receiver.resyncs);
}

// The last data subpacket is spoiled and the receiver's request for it lost. The receiver
// passes over the ZEOF at another position than its own, as rz does, so that ZEOF sent again
// would get no answer until the line is dead: a new frame makes it ask again, within the answer
// time-out. The frame starts at the last acknowledgement, never further on than the receiver
// is: rz keeps such a frame for later, and loops for good on an empty one once it gets there.
TEST_F(ZModemSendTest, ALostRequestForTheLastDataIsAskedAgainByANewFrameFromTheLastAcknowledgement) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(5000, 36);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    DWORD lostAt = 0;
    uint32_t acknowledged = 0, acknowledgedAtLoss = 0, heldAtLoss = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (ZFrame frame : Hear(bytes, at)) {
            const bool lose = !lostAt && frame.kind == ZFrame::Kind::kSubpacket && frame.end == kZcrce &&
                              !frame.data.empty();
            if (lose) frame.good = false;
            const std::string answer = receiver.React(frame);
            if (IsAcknowledgement(answer)) acknowledged = receiver.position;
            if (lose) {
                lostAt = at;
                acknowledgedAtLoss = acknowledged;
                heldAtLoss = receiver.position;
            } else {
                Answer(answer);
            }
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_TRUE(file == receiver.data) << "the file whole";
    ASSERT_NE(0u, lostAt);
    ASSERT_LT(acknowledgedAtLoss, heldAtLoss) << "the receiver further on than its last acknowledgement";
    const auto frames = HeadersOf(kZdata);
    ASSERT_LE(3u, frames.size());
    EXPECT_EQ(acknowledgedAtLoss, frames[1].first) << "the new frame from the last acknowledgement";
    EXPECT_GT(lostAt + kAnswerTimeout + 100, frames[1].second);
    EXPECT_EQ(heldAtLoss, frames[2].first) << "then from where the receiver asks";
    EXPECT_EQ(2, receiver.resyncs) << "the lost request, and the one the new frame brought";
}

// Acknowledgements that the line holds back (3 s, within the answer time-out) never hold the
// stream: the file goes in one frame, and a ZCRCQ asks again only once the last one's ZACK has
// come, so that a reverse channel that carries little never backs up.
TEST_F(ZModemSendTest, LateAcknowledgementsNeverHoldTheStream) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(20000, 35);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    const DWORD held = 3000;
    std::vector<DWORD> ackArrivals, askedAt;
    AtLineRate();
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        Drain(bytes, at);
        for (const ZFrame& frame : Hear(bytes, at)) {
            const std::string answer = receiver.React(frame);
            if (frame.kind == ZFrame::Kind::kSubpacket && frame.end == kZcrcq) askedAt.push_back(at);
            const bool ack = IsAcknowledgement(answer);
            if (ack) ackArrivals.push_back(at + 5 + held);
            Answer(answer, ack ? held : 0);
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_EQ(1u, HeadersOf(kZdata).size()) << "one frame, never ended for an answer";
    ASSERT_LE(2u, askedAt.size());
    for (size_t i = 1; i < askedAt.size(); ++i)
        EXPECT_LE(ackArrivals[i - 1], askedAt[i]) << "request " << i << " after the answer to the one before";
    // The stream's own line time (20 000 bytes at 960 a second) and little more.
    EXPECT_GT(20000u / 960 * 1000 + 2 * held, TestClock::Now() - HeadersOf(kZdata)[0].second);
}

// A line that holds every answer 6 s once the data flows, longer than the answer time-out (a
// reverse channel that carries little): once the first acknowledgement has come late, the
// engine waits for each answer that long, so the stream goes in one frame, the end of file
// and the end of the session go once each, and the session ends with "OO". Asked again, the
// receiver would only add answers to what the line holds. Cut after that, the line fails the
// send once the first request that got no answer has waited the dead line and as much longer
// as the answers are awaited (8 s, not 4).
class ZModemHeldAnswers : public ZModemSendTest {
protected:
    void Play(ScriptedReceiver& receiver, size_t silentFrom) {
        AtLineRate();
        instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
        instrument.SetListener(
            [&receiver, silentFrom, this](ScriptedInstrument&, const std::string& bytes, DWORD at) {
                Drain(bytes, at);
                for (const ZFrame& frame : Hear(bytes, at)) {
                    const std::string answer = receiver.React(frame);
                    if (receiver.data.size() < silentFrom) {
                        Answer(answer, receiver.inData || receiver.position ? kHeld : 0);
                    } else if (!unansweredAt && frame.kind == ZFrame::Kind::kSubpacket &&
                               (frame.end == kZcrcq || frame.end == kZcrcw)) {
                        unansweredAt = at;
                    }
                }
            });
    }
    static const DWORD kHeld = 6000;
    static const DWORD kLongerWait = 8000 - kAnswerTimeout;
    DWORD unansweredAt = 0; // the first request the receiver left unanswered
};

TEST_F(ZModemHeldAnswers, AreAwaitedOnceTheyCameLate) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(20000, 37);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    Play(receiver, file.size() + 1);
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_EQ(1u, HeadersOf(kZdata).size()) << "one frame";
    EXPECT_EQ(1u, HeadersOf(kZeof).size());
    EXPECT_EQ(1u, HeadersOf(kZfin).size());
    const std::string heard = instrument.Heard();
    EXPECT_EQ("OO", heard.substr(heard.size() - 2));
}

TEST_F(ZModemHeldAnswers, ALineCutAfterThemFailsTheSendWithinTheLongerDeadLine) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(60000, 38);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    Play(receiver, 20000);
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    ASSERT_NE(0u, unansweredAt);
    const DWORD waited = TestClock::Now() - unansweredAt;
    EXPECT_LE(kDeadLine + kLongerWait, waited);
    EXPECT_GE(kDeadLineBound + kLongerWait, waited);
    EXPECT_GT(60000u, receiver.data.size()) << "the stream went no further than the dead line";
}

// A receiver that answers no ZCRCQ: the engine streams on, asks once more when the answer is
// overdue by the answer time-out, and when that answer is overdue too it ends the frame; the
// next frame, where the data had got to, begins with a ZCRCW, which the receiver answers.
TEST_F(ZModemSendTest, AnAcknowledgementOverdueEndsTheFrameAndTheNextAsksWithZcrcw) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(20000, 34);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    receiver.answersZcrcq = false;
    AtLineRate();
    Play(receiver);
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    const auto frames = HeadersOf(kZdata);
    ASSERT_LE(2u, frames.size());
    std::vector<std::pair<char, DWORD>> firstFrame; // its data subpackets' ends and times
    char secondFramesFirst = 0;
    int frame = 0;
    for (const auto& entry : timed) {
        if (entry.first.kind == ZFrame::Kind::kHeader) {
            frame += entry.first.type == kZdata ? 1 : 0;
            continue;
        }
        if (entry.first.kind != ZFrame::Kind::kSubpacket || entry.first.data.empty()) continue;
        if (frame == 1) firstFrame.push_back({entry.first.end, entry.second});
        if (frame == 2 && !secondFramesFirst) secondFramesFirst = entry.first.end;
    }
    ASSERT_FALSE(firstFrame.empty());
    EXPECT_EQ(kZcrcq, firstFrame[0].first);
    std::vector<DWORD> asked;
    for (const auto& end : firstFrame)
        if (end.first == kZcrcq) asked.push_back(end.second);
    ASSERT_EQ(2u, asked.size()) << "the request, and once more";
    EXPECT_LT(4u, firstFrame.size()) << "the stream went on meanwhile";
    const DWORD again = asked[1] - asked[0], overdue = frames[1].second - asked[1];
    EXPECT_LE(kAnswerTimeout, again);
    EXPECT_GT(kAnswerTimeout + 1500, again);
    EXPECT_LE(kAnswerTimeout, overdue);
    EXPECT_GT(kAnswerTimeout + 1500, overdue);
    EXPECT_EQ(kZcrcw, secondFramesFirst);
}

// After a request for data the line is noisy: the engine asks for an acknowledgement every
// KiB and goes no further than 4 KiB beyond the last one; from a receiver that then answers no
// ZCRCQ it asks, after the answer time-out, with a new frame from the last acknowledgement
// whose first subpacket is a ZCRCW (the first frame's ZCRCW goes beyond the window by its own
// length).
TEST_F(ZModemSendTest, AfterARequestForDataTheSenderGoesNoFurtherThanTheWindow) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(20000, 36);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    receiver.answersZcrcq = false;
    uint32_t acknowledged = 0, furthest = 0;
    int heard = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (ZFrame frame : Hear(bytes, at)) {
            SpoilFirstData(++heard, frame);
            const std::string answer = receiver.React(frame);
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.inData)
                furthest = std::max(furthest, receiver.position - acknowledged);
            if (IsAcknowledgement(answer)) acknowledged = receiver.position;
            Answer(answer);
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_EQ(4096u + 1024u, furthest);
    const auto frames = HeadersOf(kZdata);
    ASSERT_LE(4u, frames.size());
    EXPECT_EQ(0u, frames[1].first) << "the request for data, its ZCRCW answered";
    EXPECT_EQ(1024u, frames[2].first);
    EXPECT_EQ(1024u, frames[3].first) << "a new frame from the last acknowledgement";
    EXPECT_LE(kAnswerTimeout, frames[3].second - frames[2].second);
    ASSERT_LE(5u, frames.size());
    EXPECT_EQ(1024u + 4096u, frames[4].first) << "then from the window's end, where the receiver asks";
}

// On a clean line whose acknowledgements take a second (the port takes every byte at once,
// as a driver with a large buffer does) the stream goes no further than 16 KiB beyond the
// last one: the first error finds no more than that under way.
TEST_F(ZModemSendTest, ACleanStreamGoesNoFurtherThanItsWindow) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(100000, 39);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    uint32_t acknowledged = 0, furthest = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (const ZFrame& frame : Hear(bytes, at)) {
            const std::string answer = receiver.React(frame);
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.inData)
                furthest = std::max(furthest, receiver.position - acknowledged);
            const bool ack = IsAcknowledgement(answer);
            if (ack) acknowledged = receiver.position;
            Answer(answer, ack ? 1000 : 0);
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    EXPECT_GE(16384u + 1024u, furthest);
    EXPECT_LT(8192u, furthest) << "the window, not the noisy line's";
    EXPECT_EQ(1u, HeadersOf(kZdata).size()) << "one frame";
}

// Twice in a row asked for the same place, the engine halves its subpackets: on a noisy line
// a shorter one gets through more often.
TEST_F(ZModemSendTest, ARequestForTheSamePlaceAgainHalvesTheSubpackets) {
    const std::string path = folder.File("a.dat");
    const std::string file = Pattern(6000, 33);
    ASSERT_TRUE(testkit::WriteFileBytes(path, file));
    ScriptedReceiver receiver;
    int spoiled = 0;
    instrument.Send(PeerZrinit(0x23, 0), TestClock::Now());
    instrument.SetListener([&](ScriptedInstrument&, const std::string& bytes, DWORD at) {
        for (ZFrame frame : Hear(bytes, at)) {
            // The first subpacket at 2048 is spoiled three times over.
            if (frame.kind == ZFrame::Kind::kSubpacket && receiver.inData && receiver.position == 2048 &&
                spoiled < 3) {
                ++spoiled;
                frame.good = false;
            }
            Answer(receiver.React(frame));
        }
    });
    const char* paths[] = {path.c_str(), nullptr};
    EXPECT_EQ(ZModem::kDone, engine.Send(paths));
    EXPECT_EQ(file, receiver.data);
    std::vector<size_t> lengths;
    bool afterRequest = false;
    for (const auto& entry : timed) {
        const ZFrame& frame = entry.first;
        if (frame.kind == ZFrame::Kind::kHeader)
            afterRequest = frame.type == kZdata && frame.Position() == 2048;
        if (frame.kind == ZFrame::Kind::kSubpacket && afterRequest) {
            lengths.push_back(frame.data.size());
            afterRequest = false;
        }
    }
    EXPECT_EQ((std::vector<size_t>{1024, 512, 256}), lengths) << "the first subpacket of each frame at 2048";
}

} // namespace
} // namespace instdrv_test
