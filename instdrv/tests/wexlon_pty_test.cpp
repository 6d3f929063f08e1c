// The Wexlon link end to end against lrzsz: serialio's pty_link.sh joins a pseudo-terminal (a
// COM port of the Wine prefix, its number in SERIALIO_PTY_COM) to wexlon_peer.pl, which
// answers the attention exchange and sends files with sx -k. Without the pseudo-terminal the
// tests are skipped.
#include "../devices/wexlon/pcomms.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace {

// The collector's file (whole 1024-byte blocks: sx sends a shorter tail in 128-byte SOH blocks,
// which this collector's XMODEM does not have) and the size its listing announced.
struct Sizes {
    uint32_t file;
    uint32_t listed;
};

class WexlonPty : public testing::TestWithParam<Sizes> {
protected:
    void SetUp() override {
        const char* com = getenv("SERIALIO_PTY_COM");
        if (!com) GTEST_SKIP() << "needs the pseudo-terminal of pty_link.sh";
        LlcInitialize();
        settings.port = {uint8_t(atoi(com)), 38400, 8, 3, 1};
        comm.reset(new PComms(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
    }
    void TearDown() override {
        comm.reset();
        LlcDeinitialize();
    }

    DevicePortSettings settings = {};
    std::unique_ptr<PComms> comm;
    testkit::TempFolder folder{"wxp"};
};

TEST_P(WexlonPty, AFileFromSxArrivesUpToItsListedSize) {
    const uint32_t size = GetParam().listed;
    std::string expected;
    for (uint32_t i = 0; i < size; ++i)
        expected += char((i * 13 + 5) % 256);
    DeviceFileRecord record = {};
    snprintf(record.name, sizeof record.name, "F%u.RAW", GetParam().file);
    const std::string path = folder.File(record.name);
    snprintf(record.pcPath, sizeof record.pcPath, "%s", path.c_str());
    record.size = size;
    ASSERT_EQ(1, comm->ReceiveFile(&record)) << comm->errorText;
    EXPECT_EQ(expected, testkit::ReadFileBytes(path));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WexlonPty,
                         testing::Values(Sizes{3072, 2500}, Sizes{1024, 1024}, Sizes{5120, 5000}));

} // namespace
