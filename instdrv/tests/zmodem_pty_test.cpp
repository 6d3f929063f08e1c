// The ZMODEM engine end to end against lrzsz: serialio's pty_link.sh joins a pseudo-terminal
// (a COM port of the Wine prefix, its number in SERIALIO_PTY_COM) to zmodem_peer.pl, which
// runs rz or sz on the Linux side on each command and relays the line, garbling it from a
// seed when asked. Without the pseudo-terminal the tests are skipped.
#include "instdrv/transfercancel.h"

#include "testkit.h"
#include "zmodem_peer_line.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

using instdrv_test::PeerLine;
using instdrv_test::PeerLink;
using instdrv_test::TestFileContent;
using Engine = instdrv_test::PlainEngine;

struct Exchange {
    const char* name;
    bool toRz; // ours to rz, else sz to ours
    size_t length;
    int seed; // garbles the data direction when not 0
};

class ZModemPty : public testing::TestWithParam<Exchange> {
protected:
    void SetUp() override {
        const char* com = getenv("SERIALIO_PTY_COM");
        if (!com) GTEST_SKIP() << "needs the pseudo-terminal of pty_link.sh";
        LlcInitialize();
        TransferCancelFlag = 0;
        settings.port = {uint8_t(atoi(com)), 115200, 8, 3, 1};
        link.reset(new PeerLink(&settings));
        ASSERT_EQ(1, link->OpenPort()) << link->errorText;
    }
    void TearDown() override {
        link.reset();
        LlcDeinitialize();
    }

    DevicePortSettings settings = {};
    std::unique_ptr<PeerLink> link;
    testkit::TempFolder folder{"zmp"};
};

TEST_P(ZModemPty, TheFileArrivesWhole) {
    const Exchange& c = GetParam();
    const std::string content = TestFileContent(c.length, uint32_t(c.length) + 1);
    const std::string name = std::string(c.name) + ".dat";
    ASSERT_TRUE(CreateDirectoryA(folder.File("in").c_str(), nullptr));
    const std::string source = folder.File(name);
    ASSERT_TRUE(testkit::WriteFileBytes(source, content));
    PeerLine peer(link->port);
    Engine engine;
    const std::string seed = " " + std::to_string(c.seed) + " 0";
    if (c.toRz) {
        ASSERT_TRUE(peer.Start("rz " + PeerLine::UnixPath(folder.File("in")) + seed));
        engine.Setup(link->port, "");
        const char* paths[] = {source.c_str(), nullptr};
        EXPECT_EQ(ZModem::kDone, engine.Send(paths));
        ASSERT_TRUE(peer.Finish(30000));
        EXPECT_EQ(0, peer.exitCode) << "rz";
        EXPECT_EQ(c.seed != 0, peer.garbled > 0) << peer.garbled << " bytes garbled";
        EXPECT_EQ(content, testkit::ReadFileBytes(folder.File("in\\" + name)))
            << "stored under its base name";
    } else {
        const std::string target = folder.File("received.dat");
        ASSERT_TRUE(peer.Start("sz " + PeerLine::UnixPath(source) + seed));
        engine.Setup(link->port, target.c_str());
        EXPECT_EQ(ZModem::kDone, engine.Receive());
        ASSERT_TRUE(peer.Finish(30000));
        EXPECT_EQ(0, peer.exitCode) << "sz";
        EXPECT_EQ(c.seed != 0, peer.garbled > 0) << peer.garbled << " bytes garbled";
        EXPECT_EQ(content, testkit::ReadFileBytes(target));
    }
}

const Exchange kExchanges[] = {
    {"ToRzEmpty", true, 0, 0},         {"ToRz1024", true, 1024, 0},
    {"ToRz100000", true, 100000, 0},   {"FromSzEmpty", false, 0, 0},
    {"FromSz1024", false, 1024, 0},    {"FromSz100000", false, 100000, 0},
    {"ToRzGarbled", true, 100000, 17}, {"FromSzGarbled", false, 100000, 23},
};
INSTANTIATE_TEST_SUITE_P(Lrzsz, ZModemPty, testing::ValuesIn(kExchanges),
                         [](const testing::TestParamInfo<Exchange>& info) { return info.param.name; });

} // namespace
