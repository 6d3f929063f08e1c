// A link end to end on a real serial device: serialio's pty_link.sh makes a pseudo-terminal
// pair with socat, links one end as a COM port of the Wine prefix (its number in
// SERIALIO_PTY_COM) and joins link_peer.pl to the other. Without it the test is skipped.
#include "instdrv/commbase.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

class Link : public CommBase {
public:
    using CommBase::CommBase;
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord*) override { return 0; }
    int DeleteFile(const char*) override { return 0; }
    int GetFileList(const uint32_t*, DeviceFileRecord**) override { return 0; }
};

TEST(PtyLink, BlockAnsweredNakThenAckAndABlockBack) {
    const char* com = getenv("SERIALIO_PTY_COM");
    if (!com) GTEST_SKIP() << "needs the pseudo-terminal of pty_link.sh";
    LlcInitialize();
    DevicePortSettings settings = {};
    settings.port = {uint8_t(atoi(com)), 9600, 8, 3, 1};
    {
        Link link(&settings);
        ASSERT_EQ(1, link.OpenPort()) << link.errorText;
        const std::string block = "TESSARUN-BLOCK\x01\x02";
        ASSERT_EQ(16u, block.size());
        EXPECT_EQ(1, link.SendBuffer(block.data(), int(block.size()))) << link.errorText;
        EXPECT_STREQ("Comms data error", link.errorText) << "the first answer was a NAK";
        char back[16] = {};
        EXPECT_EQ(1, link.ReceiveBlockAck(back, 16)) << link.errorText;
        EXPECT_EQ(std::string(block.rbegin(), block.rend()), std::string(back, 16));
    }
    EXPECT_EQ(1, LlcIsPortAvailable(atoi(com) - 1)) << "the link closed its port";
    LlcDeinitialize();
}

} // namespace
