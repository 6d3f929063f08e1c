// The built serialio.dll, loaded as the instrument library loads it: every export is there,
// and, over a real serial device, a whole exchange with a peer. pty_link.sh makes that
// device (a pseudo-terminal pair from socat, linked as a COM port of the Wine prefix, with
// pty_peer.pl on the far end) and names its COM number in SERIALIO_PTY_COM; without it the
// exchange is skipped.
#include "llc_library.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

using serialio_test::LlcLibrary;

namespace {

TEST(LibraryModule, LoadsWithEveryExport) {
    LlcLibrary llc;
    ASSERT_TRUE(llc.module);
    EXPECT_EQ(0, llc.missing);
    EXPECT_EQ(2, llc.QueryVersionNumber());
    const uint16_t words[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    uint32_t crc = 0;
    EXPECT_EQ(1, llc.CheckSumBuffer16(LLC_CHECK_CRC16, &crc, words, 9));
    EXPECT_EQ(0x31C3u, crc);
    llc.Initialize();
    EXPECT_EQ(1, llc.IsPortAvailable(8));
    LlcPortParams record = {};
    record.portIndex = 8;
    EXPECT_EQ(nullptr, llc.OpenPort(&record));
    EXPECT_EQ(LLC_ERR_BAD_PORT, record.error);
    llc.Deinitialize();
}

int idleCalls = 0;
int CountingIdle(__CDB*, uint32_t userData) {
    ++idleCalls;
    return userData == 0x1D1E ? 1 : 0;
}

class PtyLink : public testing::Test {
protected:
    void SetUp() override {
        const char* com = getenv("SERIALIO_PTY_COM");
        if (!com) GTEST_SKIP() << "needs the pseudo-terminal of pty_link.sh";
        portIndex = atoi(com) - 1;
        ASSERT_TRUE(llc.module);
        ASSERT_EQ(0, llc.missing);
        llc.Initialize();
    }
    void TearDown() override {
        if (llc.module) llc.Deinitialize();
    }

    LlcPortParams Settings(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits) const {
        LlcPortParams record = {};
        record.portIndex = portIndex;
        record.baud = baud;
        record.dataBits = dataBits;
        record.parity = parity;
        record.stopBits = stopBits;
        record.sendTimeout = 5000;
        record.receiveTimeout = 5000;
        record.receiveQueueSize = 2048;
        record.transmitQueueSize = 1024;
        record.idleProc = CountingIdle;
        record.idleUserData = 0x1D1E;
        return record;
    }

    std::string Exchange(__CDB* port, const char* line) {
        EXPECT_EQ(1, llc.SendLine(port, line));
        char reply[128] = {};
        int length = llc.GetLine(port, reply, sizeof reply);
        EXPECT_EQ(static_cast<int>(strlen(reply)), length);
        return reply;
    }

    int LastError(__CDB* port) {
        LlcPortParams record = {};
        llc.QueryPortParams(port, &record);
        return record.error;
    }

    LlcLibrary llc;
    int portIndex = 0;
};

TEST_F(PtyLink, EndToEnd) {
    // The device opens and then refuses settings it cannot take; the port is gone again.
    LlcPortParams refused = Settings(100000, 8, 3, 1);
    EXPECT_EQ(nullptr, llc.OpenPort(&refused));
    EXPECT_EQ(LLC_ERR_BAD_BAUD, refused.error);
    refused = Settings(9600, 8, 3, 3);
    EXPECT_EQ(nullptr, llc.OpenPort(&refused));
    EXPECT_EQ(LLC_ERR_BAD_STOP_BITS, refused.error);
    EXPECT_EQ(1, llc.IsPortAvailable(portIndex));

    LlcPortParams record = Settings(115200, 8, 3, 1);
    __CDB* port = llc.OpenPort(&record);
    ASSERT_TRUE(port) << "error " << record.error;
    EXPECT_EQ(0, record.error);
    EXPECT_EQ(0, llc.IsPortAvailable(portIndex));
    ASSERT_EQ(1, llc.EnableXONXOFF(port, 0)) << "binary blocks follow";

    EXPECT_EQ("SETTINGS 115200 cs8 -parenb -parodd -cstopb", Exchange(port, "HELLO"));

    // A pseudo-terminal keeps the rate and stop bits it is given (it forces 8 bits, no parity).
    LlcPortParams changed = Settings(19200, 8, 3, 2);
    ASSERT_EQ(1, llc.SetupPortParams(port, &changed));
    EXPECT_EQ("SETTINGS 19200 cs8 -parenb -parodd cstopb", Exchange(port, "AGAIN"));
    changed = Settings(115200, 8, 3, 1);
    ASSERT_EQ(1, llc.SetupPortParams(port, &changed));

    // 64 KiB of every byte value, echoed by the peer.
    std::vector<unsigned char> block(65536);
    uint32_t seed = 20240601;
    for (unsigned char& byte : block) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    ASSERT_EQ(1, llc.SendLine(port, "BLOCK 65536"));
    ASSERT_EQ(1, llc.SendBuffer(port, block.data(), static_cast<int>(block.size())));
    std::vector<unsigned char> echoed(block.size(), 0);
    ASSERT_EQ(1, llc.GetBuffer(port, echoed.data(), static_cast<int>(echoed.size())));
    EXPECT_TRUE(echoed == block) << "the block came back changed";

    char line[32] = {};
    EXPECT_EQ(3, llc.GetLine(port, line, sizeof line));
    EXPECT_STREQ("BYE", line);

    // The peer has closed its end, and with it the pseudo-terminal hangs up: the device is gone
    // as a pulled-out adapter is, and the system refuses to report its state. A read ends then
    // with that refusal kept as the port's code; the next one at once, never after waiting out
    // its time-out as for an instrument that does not answer, and nothing hangs.
    LlcPortParams shortWait = Settings(115200, 8, 3, 1);
    shortWait.receiveTimeout = 1500;
    ASSERT_EQ(1, llc.SetupPortParams(port, &shortWait));
    DWORD start = GetTickCount();
    EXPECT_EQ(0, llc.GetLine(port, line, sizeof line));
    DWORD waited = GetTickCount() - start;
    EXPECT_LT(waited, 6000u);
    const int gone = LastError(port);
    EXPECT_LT(gone, 0) << "the code of the device that is gone";
    unsigned char byte;
    start = GetTickCount();
    EXPECT_EQ(0, llc.GetByteTimed(port, &byte));
    waited = GetTickCount() - start;
    EXPECT_LT(waited, 1000u) << "not the receive time-out of 1500 ms";
    EXPECT_EQ(gone, LastError(port));

    EXPECT_EQ(1, llc.ClosePort(port));
    EXPECT_EQ(1, llc.IsPortAvailable(portIndex));
}

} // namespace
