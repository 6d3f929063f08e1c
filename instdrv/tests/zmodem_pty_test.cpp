// The ZMODEM engine end to end against lrzsz: serialio's pty_link.sh joins a pseudo-terminal
// (a COM port of the Wine prefix, its number in SERIALIO_PTY_COM) to zmodem_peer.pl, which
// runs rz or sz on the Linux side on each command and relays the line, clean or faulty from a
// seed (garbled or lost bytes both ways, pauses of 6 s, a cut). Without the pseudo-terminal the
// tests are skipped.
//
// Every case first runs lrzsz against itself (sz to rz) through the same line: where lrzsz
// gets the file across whole, so must the engine, to rz and from sz. Wherever the engine
// reports a file received or sent, the file is the original, byte for byte. Each case prints
// one line "zmodem-case <name> lrzsz <whole> <seconds> engine <whole> <seconds>".
#include "testkit.h"
#include "zmodem_peer_line.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <tuple>

namespace {

using instdrv_test::PeerLine;
using instdrv_test::PeerLink;
using instdrv_test::TestFileContent;
using Engine = instdrv_test::PlainEngine;

// Every line of the table runs at 460800 baud (46 080 bytes a second each way), a serial rate
// at which both ends keep up with the line; the peer ends a program that takes longer than 300
// s (a case lrzsz fails so is no case for the engine), and we wait that long for its answer.
const char kLineRate[] = "rate=46080,limit=300";
const DWORD kAnswerWait = 320000;

class ZModemPtyTest : public testing::Test {
protected:
    void SetUp() override {
        const char* com = getenv("SERIALIO_PTY_COM");
        if (!com) GTEST_SKIP() << "needs the pseudo-terminal of pty_link.sh";
        LlcInitialize();
        settings.port = {uint8_t(atoi(com)), 115200, 8, 3, 1};
        link.reset(new PeerLink(&settings));
        ASSERT_EQ(1, link->OpenPort()) << link->errorText;
    }
    void TearDown() override {
        link.reset();
        LlcDeinitialize();
    }

    std::string Folder(const std::string& name) {
        const std::string path = folder.File(name);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }
    static double Seconds(DWORD start) { return (GetTickCount() - start) / 1000.0; }

    DevicePortSettings settings = {};
    std::unique_ptr<PeerLink> link;
    testkit::TempFolder folder{"zmp"};
};

// ----- The table: lines, directions and sizes -----

struct Line {
    const char* name;
    const char* line; // the peer's line settings
};
struct Size {
    const char* name;
    size_t length;
};

const Line kLines[] = {
    {"Clean", "clean"},
    {"Garbled1e5", "seed=11,garble=0.00001"},
    {"Garbled1e4", "seed=12,garble=0.0001"},
    {"Drops1e4", "seed=14,drop=0.0001"},
    // The data direction holds 6 s after every 300 000 bytes, the answers after every 60.
    {"Pauses6s", "seed=15,pause=300000:6,rpause=60:6"},
};
const Size kSizes[] = {{"Empty", 0}, {"OneKiB", 1024}, {"Of100000", 100000}, {"OneMiB", 1 << 20}};
// 1 error in 1 000 bytes, up to 100 000 bytes (lrzsz against itself takes some ten minutes for
// 1 MiB on this line), and on a 115200-baud line.
const Line kNoisyLines[] = {{"Garbled1e3", "seed=13,garble=0.001"}};
const Size kNoisySizes[] = {{"Empty", 0}, {"OneKiB", 1024}, {"Of100000", 100000}};
const Line kSlowLines[] = {{"Garbled1e3At115200", "seed=16,garble=0.001,rate=11520"}};
const Size kSlowSizes[] = {{"Of100000", 100000}};

using Case = std::tuple<Line, bool, Size>; // the line, ours to rz (else sz to ours), the file

class ZModemPty : public ZModemPtyTest, public testing::WithParamInterface<Case> {};

TEST_P(ZModemPty, WhereLrzszGetsTheFileAcrossSoDoesTheEngine) {
    const Line& line = std::get<0>(GetParam());
    const bool toRz = std::get<1>(GetParam());
    const Size& size = std::get<2>(GetParam());
    // The line's own settings come last: the 115200-baud line keeps its rate.
    const std::string settingsText = std::string(kLineRate) + "," + line.line;
    const std::string content = TestFileContent(size.length, uint32_t(size.length) + 1);
    const std::string name = std::string(size.name) + ".dat";
    const std::string source = folder.File(name);
    ASSERT_TRUE(testkit::WriteFileBytes(source, content));

    // lrzsz against itself through the same line.
    const std::string reference = Folder("lrzsz");
    PeerLine peer(link->port);
    DWORD start = GetTickCount();
    ASSERT_TRUE(peer.Start("szrz " + PeerLine::UnixPath(source) + " " + PeerLine::UnixPath(reference) + " " +
                           settingsText));
    ASSERT_TRUE(peer.Finish(kAnswerWait)) << "the peer answers";
    const bool lrzszWhole = peer.exitCode == 0 && content == testkit::ReadFileBytes(reference + "\\" + name);
    const double lrzszSeconds = Seconds(start);

    Engine engine;
    int result = ZModem::kFailed;
    std::string arrived;
    start = GetTickCount();
    if (toRz) {
        const std::string into = Folder("in");
        ASSERT_TRUE(peer.Start("rz " + PeerLine::UnixPath(into) + " " + settingsText));
        engine.Setup(link->Session(), "");
        const char* paths[] = {source.c_str(), nullptr};
        result = engine.Send(paths);
        ASSERT_TRUE(peer.Finish(kAnswerWait)) << "the peer answers";
        arrived = testkit::ReadFileBytes(into + "\\" + name);
    } else {
        const std::string target = folder.File("received.dat");
        ASSERT_TRUE(peer.Start("sz " + PeerLine::UnixPath(source) + " " + settingsText));
        engine.Setup(link->Session(), target.c_str());
        result = engine.Receive();
        ASSERT_TRUE(peer.Finish(kAnswerWait)) << "the peer answers";
        arrived = testkit::ReadFileBytes(target);
    }
    const double engineSeconds = Seconds(start);
    const bool engineWhole = result == ZModem::kDone && peer.exitCode == 0 && arrived == content;
    if (result == ZModem::kDone) {
        EXPECT_TRUE(arrived == content)
            << "a file reported " << (toRz ? "sent" : "received") << " is the original";
    }
    if (lrzszWhole) {
        EXPECT_TRUE(engineWhole) << "engine " << result << ", lrzsz " << peer.exitCode;
    }
    printf("zmodem-case %s%s%s lrzsz %d %.1f engine %d %.1f (%d garbled, %d dropped)\n", line.name,
           toRz ? "ToRz" : "FromSz", size.name, lrzszWhole ? 1 : 0, lrzszSeconds, engineWhole ? 1 : 0,
           engineSeconds, peer.garbled, peer.dropped);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ToRz" : "FromSz") +
           std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, ZModemPty,
                         testing::Combine(testing::ValuesIn(kLines), testing::Bool(),
                                          testing::ValuesIn(kSizes)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(LrzszNoisy, ZModemPty,
                         testing::Combine(testing::ValuesIn(kNoisyLines), testing::Bool(),
                                          testing::ValuesIn(kNoisySizes)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(LrzszSlow, ZModemPty,
                         testing::Combine(testing::ValuesIn(kSlowLines), testing::Bool(),
                                          testing::ValuesIn(kSlowSizes)),
                         CaseName);

// ----- A cut line -----

// The line is cut after 100 000 bytes of a file's data: the transfer fails within 15 s of its
// start, and a receive leaves nothing under the receive path.
TEST_F(ZModemPtyTest, ACutLineFailsAReceiveWithinFifteenSeconds) {
    const std::string content = TestFileContent(400000, 3);
    const std::string source = folder.File("cut.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(source, content));
    const std::string target = folder.File("received.dat");
    PeerLine peer(link->port);
    ASSERT_TRUE(peer.Start("sz " + PeerLine::UnixPath(source) + " cut=100000"));
    Engine engine;
    engine.Setup(link->Session(), target.c_str());
    const DWORD start = GetTickCount();
    EXPECT_EQ(ZModem::kFailed, engine.Receive());
    EXPECT_GT(15.0, Seconds(start));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str())) << "no cut file";
    ASSERT_TRUE(peer.Start("status"));
    ASSERT_TRUE(peer.Finish(30000));
}

TEST_F(ZModemPtyTest, ACutLineFailsASendWithinFifteenSeconds) {
    const std::string source = folder.File("cut.dat");
    ASSERT_TRUE(testkit::WriteFileBytes(source, TestFileContent(400000, 4)));
    const std::string into = Folder("in");
    PeerLine peer(link->port);
    ASSERT_TRUE(peer.Start("rz " + PeerLine::UnixPath(into) + " cut=100000"));
    Engine engine;
    engine.Setup(link->Session(), "");
    const char* paths[] = {source.c_str(), nullptr};
    const DWORD start = GetTickCount();
    EXPECT_EQ(ZModem::kFailed, engine.Send(paths));
    EXPECT_GT(15.0, Seconds(start));
    ASSERT_TRUE(peer.Start("status"));
    ASSERT_TRUE(peer.Finish(30000));
}

} // namespace
