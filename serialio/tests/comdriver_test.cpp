// The COM driver without a port: line settings in the control block, the mapping of system
// errors, a driver port for a port the system does not have, and one over a device that is
// gone.
#include "comdriver.h"
#include "port_fixture.h"
#include "serialio/llc.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string.h>

using namespace serialio;

namespace {

// Tests the COM driver with no serial port present, in three ways. Table rows of this type drive
// ComposeLineSettings on a plain control block, system error codes go straight through the
// mapping, and driver ports are created for a missing port and over a disk file's handle. The file
// handle makes the system refuse serial queries; the fixture records that refusal as a library
// code, and the tests then expect the same code from the driver and from the port layer above it.
struct LineSettingsCase {
    const char* what;
    long baud;
    char parity;
    int dataBits;
    int stopBits;
    int result;
    DWORD storedBaud;
    BYTE storedParity;
    BYTE storedStopBits;
};

// No row asks for 1234 baud, so finding it after the call shows that the rate was not written.
const DWORD kUnchanged = 1234;

const LineSettingsCase kLineSettings[] = {
    {"300 baud", 300, 'N', 8, 1, 0, 300, NOPARITY, ONESTOPBIT},
    {"9600 baud, even", 9600, 'E', 7, 1, 0, 9600, EVENPARITY, ONESTOPBIT},
    {"57600 baud, odd, two stop bits", 57600, 'O', 8, 2, 0, 57600, ODDPARITY, TWOSTOPBITS},
    {"115200 baud", 115200, 'N', 8, 1, 0, 115200, NOPARITY, ONESTOPBIT},
    {"128000 baud", 128000, 'N', 8, 1, 0, 128000, NOPARITY, ONESTOPBIT},
    {"256000 baud", 256000, 'N', 8, 1, 0, 256000, NOPARITY, ONESTOPBIT},
    {"mark parity", 9600, 'M', 8, 1, 0, 9600, MARKPARITY, ONESTOPBIT},
    {"space parity", 9600, 'S', 8, 1, 0, 9600, SPACEPARITY, ONESTOPBIT},
    {"lower-case even", 9600, 'e', 8, 1, 0, 9600, EVENPARITY, ONESTOPBIT},
    {"lower-case none", 9600, 'n', 8, 1, 0, 9600, NOPARITY, ONESTOPBIT},
    {"lower-case odd", 9600, 'o', 8, 1, 0, 9600, ODDPARITY, ONESTOPBIT},
    {"lower-case mark", 9600, 'm', 8, 1, 0, 9600, MARKPARITY, ONESTOPBIT},
    {"lower-case space", 9600, 's', 8, 1, 0, 9600, SPACEPARITY, ONESTOPBIT},
    {"a rate between the offered ones", 100000, 'N', 8, 1, LLC_ERR_BAD_BAUD, kUnchanged, 0, 0},
    {"230400 baud", 230400, 'N', 8, 1, LLC_ERR_BAD_BAUD, kUnchanged, 0, 0},
    {"no rate", 0, 'N', 8, 1, LLC_ERR_BAD_BAUD, kUnchanged, 0, 0},
    {"a negative rate", -9600, 'N', 8, 1, LLC_ERR_BAD_BAUD, kUnchanged, 0, 0},
    {"parity letter X", 9600, 'X', 8, 1, LLC_ERR_BAD_PARITY, kUnchanged, 0, 0},
    {"three stop bits", 9600, 'N', 8, 3, LLC_ERR_BAD_STOP_BITS, kUnchanged, 0, 0},
    {"no stop bits", 9600, 'N', 8, 0, LLC_ERR_BAD_STOP_BITS, kUnchanged, 0, 0},
};

class LineSettings : public testing::TestWithParam<LineSettingsCase> {};

// Each refused row has one bad value among good ones. With 9600 baud and parity X the rate alone
// would pass, yet it must not be stored: the checks have to finish before the first field is
// written.
TEST_P(LineSettings, AreStoredOnlyWhenAllAreGood) {
    const LineSettingsCase& settings = GetParam();
    SCOPED_TRACE(settings.what);
    DCB control;
    memset(&control, 0, sizeof control);
    control.BaudRate = kUnchanged;
    // The rows ask for 7 or 8 data bits, so a 5 that survives shows an untouched field.
    control.ByteSize = 5;
    EXPECT_EQ(settings.result, ComposeLineSettings(&control, settings.baud, settings.parity,
                                                   settings.dataBits, settings.stopBits));
    EXPECT_EQ(settings.storedBaud, control.BaudRate);
    if (settings.result == 0) {
        EXPECT_EQ(settings.dataBits, control.ByteSize);
        EXPECT_EQ(settings.storedParity, control.Parity);
        EXPECT_EQ(settings.storedStopBits, control.StopBits);
    } else {
        // A refused change leaves nothing behind for a later flow-control change to apply.
        EXPECT_EQ(5, control.ByteSize);
        EXPECT_EQ(0, control.Parity);
        EXPECT_EQ(0, control.StopBits);
    }
}

INSTANTIATE_TEST_SUITE_P(ComDriver, LineSettings, testing::ValuesIn(kLineSettings));

// Missing file and missing path share one code and denied access has its own. A sharing violation
// is not counted as denied access; it falls into the general system code like the remaining cases.
TEST(ComDriver, SystemErrorsMapToTheLibraryCodes) {
    const struct {
        DWORD error;
        int code;
    } cases[] = {{ERROR_FILE_NOT_FOUND, LLC_ERR_NO_SUCH_PORT}, {ERROR_PATH_NOT_FOUND, LLC_ERR_NO_SUCH_PORT},
                 {ERROR_ACCESS_DENIED, LLC_ERR_ACCESS_DENIED}, {ERROR_SHARING_VIOLATION, LLC_ERR_SYSTEM},
                 {ERROR_INVALID_PARAMETER, LLC_ERR_SYSTEM},    {ERROR_GEN_FAILURE, LLC_ERR_SYSTEM}};
    for (const auto& mapping : cases)
        EXPECT_EQ(mapping.code, MapSystemError(mapping.error)) << mapping.error;
}

// Creation hands back a port object even when the device cannot be opened, with the reason in its
// status and a null device. The object still has a working table: reading answers that it is not
// supported, and close answers 0. It must still be closed, after which the test only asks whether
// the pointer counts as open. Index 6 stands for COM7 because indexes start at 0.
TEST(ComDriver, APortTheSystemLacksKeepsTheDefaultTable) {
    // COM7 does not exist in the test's Wine prefix.
    DriverPort* port = CreateComDriverPort(6, 9600, 'N', 8, 1);
    ASSERT_TRUE(port);
    EXPECT_EQ(LLC_ERR_NO_SUCH_PORT, port->status);
    EXPECT_EQ(kComDriverKind, port->kind);
    EXPECT_EQ(6, port->portIndex);
    EXPECT_EQ(nullptr, port->device);
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, port->ops.getByte(port));
    EXPECT_EQ(0, port->ops.close(port));
    EXPECT_FALSE(IsDriverPortOpen(port));
}

// A device that is gone: a handle that is no serial device, whose state the system refuses to
// report as it refuses that of an adapter pulled out of the machine. The refusal, mapped as the
// system reported it here, is what every query of the device answers and what the port layer
// keeps for its caller's message.
class GoneDevice : public serialio_test::PortLayerTest {
protected:
    void SetUp() override {
        PortLayerTest::SetUp();
        handle = CreateFileA(folder.File("not-a-port").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        DWORD errors = 0;
        COMSTAT state = {};
        // Clears an older error, so that the code read below belongs to ClearCommError.
        SetLastError(0);
        ASSERT_FALSE(ClearCommError(handle, &errors, &state));
        refusal = MapSystemError(GetLastError());
        ASSERT_LT(refusal, 0);
    }
    // Has the shape of a port creator and ignores the line settings it is given. It is static so
    // that it can be passed as a plain function pointer, and for that reason the handle it uses is
    // static as well.
    static DriverPort* Create(int, long, char, int, int) { return CreateComDriverPortOnHandle(handle); }

    testkit::TempFolder folder{"sio"};
    static HANDLE handle;
    int refusal = 0;
};
HANDLE GoneDevice::handle = INVALID_HANDLE_VALUE;

TEST_F(GoneDevice, EveryQueryOfItFailsWithTheRefusal) {
    DriverPort* port = CreateComDriverPortOnHandle(handle);
    ASSERT_TRUE(port);
    unsigned char buffer[8] = {};
    // The lambdas capture nothing and so convert to plain function pointers, which lets one loop
    // run table functions with different parameters. Queries that need no buffer ignore it.
    const struct {
        const char* what;
        int (*run)(DriverPort* port, unsigned char* buffer);
    } queries[] = {
        {"received count", [](DriverPort* p, unsigned char*) { return p->ops.rxUsed(p); }},
        {"receive room", [](DriverPort* p, unsigned char*) { return p->ops.rxFree(p); }},
        {"bytes to send", [](DriverPort* p, unsigned char*) { return p->ops.txUsed(p); }},
        {"transmit room", [](DriverPort* p, unsigned char*) { return p->ops.txFree(p); }},
        {"byte read", [](DriverPort* p, unsigned char*) { return p->ops.getByte(p); }},
        {"byte peek", [](DriverPort* p, unsigned char*) { return p->ops.peekByte(p); }},
        {"block read", [](DriverPort* p, unsigned char* b) { return p->ops.readBlock(p, b, 8); }},
        {"block write", [](DriverPort* p, unsigned char* b) { return p->ops.writeBlock(p, b, 8); }},
        {"byte write", [](DriverPort* p, unsigned char*) { return p->ops.putByte(p, 'x'); }},
    };
    for (const auto& query : queries) {
        // Without this, the status left by the previous query would satisfy the check even if the
        // current one failed to set it.
        port->ops.clearStatus(port);
        EXPECT_EQ(refusal, query.run(port, buffer)) << query.what;
        EXPECT_EQ(refusal, port->status) << query.what;
    }
    EXPECT_EQ(0, port->ops.close(port));
    // The static outlives the fixture object, so the value of the finished handle is not left in
    // it.
    handle = INVALID_HANDLE_VALUE;
}

TEST_F(GoneDevice, APortOnItFailsAtOnceAndKeepsTheCode) {
    // The creator has to be in place before LlcOpenPort, which then builds its driver port over
    // the refusing handle. Opening succeeds all the same; the failure shows at the first read.
    SetDriverPortCreator(Create);
    LlcPortParams record = Record(0);
    // A generous time-out makes the difference visible: if the refusal were taken for "no data
    // yet", the read would wait and the test clock would move on.
    record.receiveTimeout = 5000;
    __CDB* port = LlcOpenPort(&record);
    ASSERT_TRUE(port) << record.error;
    const DWORD start = serialio_test::TestClock::Now();
    unsigned char byte = 0;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    // Exactly zero time may pass, since a real failure is no reason to retry.
    EXPECT_EQ(0u, serialio_test::TestClock::Now() - start) << "not the silence of an instrument";
    EXPECT_EQ(refusal, LastError(port));
    // The calls answer just 0, for the untimed read and the write alike; the reason is found in
    // the port's last error.
    EXPECT_EQ(0, LlcGetByte(port, &byte));
    EXPECT_EQ(0, LlcSendBuffer(port, "AB", 2));
    EXPECT_EQ(refusal, LastError(port));
    LlcClosePort(port);
    handle = INVALID_HANDLE_VALUE;
}

} // namespace
