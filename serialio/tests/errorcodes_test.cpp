// The library's error codes, each from a situation that produces it, as the caller finds it:
// in its record after LlcOpenPort and LlcSetupPortParams, else in the port's last error.
#include "port_fixture.h"
#include "comdriver.h"
#include "timedops.h"
#include "testkit.h"

#include <string>

using serialio_test::PortLayerTest;
using serialio_test::ScriptedDriverPort;

namespace {

// Provokes each error code through a small function and compares it with a number in one table.
// The functions get this fixture by reference, open a scripted, generic or file port through it,
// make the failing call and return the code from the place where a caller would look. That is the
// record when opening or changing parameters, and otherwise the port's last error; a few go
// directly to the driver layer. The members are public because those functions stand outside the
// class.
class ErrorCodes : public PortLayerTest {
public:
    // A file port on an empty input file.
    __CDB* OpenFilePort() {
        testkit::WriteFileBytes(folder.File("in.txt"), "");
        return LlcOpenPortOnFile(folder.File("in.txt").c_str(), folder.File("out.txt").c_str());
    }
    __CDB* OpenScriptedPort(ScriptedDriverPort** script) { return OpenScripted(0, script); }
    testkit::TempFolder folder{"sio"};
};

// The function pointer also accepts lambdas without captures, which the table uses where a call
// needs only an extra argument.
struct Situation {
    const char* what;
    int expected;
    int (*produce)(ErrorCodes& test); // answers the code the caller sees
};

int OpenBeforeInitialising(ErrorCodes&) {
    LlcDeinitialize();
    LlcPortParams record = {};
    LlcOpenPort(&record);
    // Initialises again so that the library is left as the test found it. The code is already in
    // the local record, which this call does not see.
    LlcInitialize();
    return record.error;
}

// A refused open gives no handle, so the record is the one place to find the code. The null check
// guards against a port that opens and still leaves a code behind.
int OpenPortIndex(int portIndex) {
    LlcPortParams record = {};
    record.portIndex = portIndex;
    __CDB* port = LlcOpenPort(&record);
    EXPECT_EQ(nullptr, port);
    return record.error;
}

// The first port stays open on index 0 while the second open asks for the same index.
int OpenTheSamePortTwice(ErrorCodes& test) {
    ScriptedDriverPort* script;
    test.OpenScriptedPort(&script);
    return OpenPortIndex(0);
}

// A closed handle is no longer in the list of open ports, so there is no last error to ask for and
// the code can come back only in the record.
int SetupOnAClosedHandle(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    LlcClosePort(port);
    LlcPortParams record = {};
    LlcSetupPortParams(port, &record);
    return record.error;
}

int SetupWithAPortIndexBeforeTheTable(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    LlcPortParams record = {};
    record.portIndex = -1; // COM number 0
    EXPECT_EQ(0, LlcSetupPortParams(port, &record));
    return record.error;
}

// The one case that reports in both places: the handle is valid, so the port keeps the code as its
// last error as well as the record.
int SetupOnAFilePort(ErrorCodes& test) {
    __CDB* port = test.OpenFilePort();
    LlcPortParams record = {};
    LlcSetupPortParams(port, &record);
    EXPECT_EQ(LLC_ERR_FILE_PORT, ErrorCodes::LastError(port));
    return record.error;
}

int FlowControlOnAFilePort(ErrorCodes& test) {
    __CDB* port = test.OpenFilePort();
    EXPECT_EQ(0, LlcEnableXONXOFF(port, 0));
    return ErrorCodes::LastError(port);
}

int LineStatusWithoutRecordOnAFilePort(ErrorCodes& test) {
    __CDB* port = test.OpenFilePort();
    LlcGetPortLineStatus(port, nullptr);
    return ErrorCodes::LastError(port);
}

int LineStatusWithoutRecordOnAComPort(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    LlcGetPortLineStatus(port, nullptr);
    return ErrorCodes::LastError(port);
}

int OpenAPortTheSystemLacks(ErrorCodes& test) {
    serialio::SetDriverPortCreator(nullptr); // the real COM driver: COM7 is not in the prefix
    // Index 6 lies within the range that LlcOpenPort takes, so the answer is the driver's -14 and
    // not the -2 of a bad index.
    return OpenPortIndex(6);
}

// Like the other creation settings, this must be arranged before the open that it is to affect.
int NoMemoryForTheDevice(ErrorCodes& test) {
    test.creation.NextNoMemory();
    return OpenPortIndex(0);
}

// The refusal is planted in the scripted device before the open, and the caller must find that
// same code in its record. The table uses it with -25 and -28.
int DeviceRefusesTheSettings(ErrorCodes& test, int refusal) {
    ScriptedDriverPort* script = serialio_test::NewScriptedDriverPort();
    script->setLineResult = refusal;
    test.creation.Next(script);
    return OpenPortIndex(0);
}

int OperationTheDeviceLacks(ErrorCodes& test) {
    test.creation.NextGeneric();
    LlcPortParams record = {};
    __CDB* port = LlcOpenPort(&record);
    LlcEnableDTRDSR(port, 1);
    return ErrorCodes::LastError(port);
}

// Four bytes hold three characters and the terminating zero, so the fourth digit no longer fits
// and the answer is -31.
int LineLongerThanTheBuffer(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    script->Feed(0, "123456789\r\n");
    char line[4];
    LlcGetLine(port, line, sizeof line);
    return ErrorCodes::LastError(port);
}

// The terminating zero alone would fill this buffer, so the size is refused as a bad argument
// before any data matters.
int LineBufferOfOneByte(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    char line[1];
    LlcGetLine(port, line, 1);
    return ErrorCodes::LastError(port);
}

int ReadFailureOfTheDevice(ErrorCodes& test) {
    ScriptedDriverPort* script;
    __CDB* port = test.OpenScriptedPort(&script);
    script->FailRead(0, LLC_ERR_SYSTEM);
    char line[16];
    LlcGetLine(port, line, sizeof line);
    return ErrorCodes::LastError(port);
}

// Asks the driver port directly, with no handle around it, so the function has to close the port
// itself.
int NothingReceived(ErrorCodes& test) {
    ScriptedDriverPort* port = serialio_test::NewScriptedDriverPort();
    int code = port->ops.getByte(port);
    port->ops.close(port);
    return code;
}

int TransmitQueueFull(ErrorCodes& test) {
    ScriptedDriverPort* port = serialio_test::NewScriptedDriverPort();
    // Two of the four bytes go out, then the queue stays full until the 10 ms are up and the write
    // answers -9.
    port->transmitRoom = 2;
    int code = serialio::TimedWriteBlock(port, "ABCD", 4, 10);
    port->ops.close(port);
    return code;
}

// Needs no port: the settings go into a local control block, with the data bits fixed at 8 so that
// a refusal comes from one of the other values.
int LineSettings(long baud, char parity, int stopBits) {
    DCB control = {};
    return serialio::ComposeLineSettings(&control, baud, parity, 8, stopBits);
}

// The codes are written as numbers, not by their constants, so a constant whose value changes
// makes its row fail.
const Situation kSituations[] = {
    {"opening before the library is initialised", -90, OpenBeforeInitialising},
    {"opening port index 8", -2, [](ErrorCodes&) { return OpenPortIndex(8); }},
    {"opening a negative port index (COM number 0)", -2, [](ErrorCodes&) { return OpenPortIndex(-1); }},
    {"changing parameters with a negative port index", -2, SetupWithAPortIndexBeforeTheTable},
    {"opening a port that is open", -97, OpenTheSamePortTwice},
    {"changing parameters on a closed handle", -99, SetupOnAClosedHandle},
    {"changing parameters on a file port", -96, SetupOnAFilePort},
    {"flow control on a file port", -96, FlowControlOnAFilePort},
    {"line status without a record, file port", -100, LineStatusWithoutRecordOnAFilePort},
    {"line status without a record, COM port", -100, LineStatusWithoutRecordOnAComPort},
    {"opening a port the system lacks", -14, OpenAPortTheSystemLacks},
    {"no memory for the device", -5, NoMemoryForTheDevice},
    {"a baud rate the device refuses", -25, [](ErrorCodes& t) { return DeviceRefusesTheSettings(t, -25); }},
    {"stop bits the device refuses", -28, [](ErrorCodes& t) { return DeviceRefusesTheSettings(t, -28); }},
    {"an operation the device lacks", -24, OperationTheDeviceLacks},
    {"a line longer than the buffer", -31, LineLongerThanTheBuffer},
    {"a line buffer of one byte", -7, LineBufferOfOneByte},
    {"a read failure of the device", -1, ReadFailureOfTheDevice},
    {"nothing received", -8, NothingReceived},
    {"a transmit queue that stays full", -9, TransmitQueueFull},
    {"line settings: 115200 baud", 0, [](ErrorCodes&) { return LineSettings(115200, 'N', 1); }},
    {"line settings: 100000 baud", -25, [](ErrorCodes&) { return LineSettings(100000, 'N', 1); }},
    {"line settings: parity Q", -26, [](ErrorCodes&) { return LineSettings(9600, 'Q', 1); }},
    {"line settings: 3 stop bits", -28, [](ErrorCodes&) { return LineSettings(9600, 'N', 3); }},
    {"system error: access denied", -3,
     [](ErrorCodes&) { return serialio::MapSystemError(ERROR_ACCESS_DENIED); }},
    {"system error: path not found", -14,
     [](ErrorCodes&) { return serialio::MapSystemError(ERROR_PATH_NOT_FOUND); }},
    {"system error: any other", -1, [](ErrorCodes&) { return serialio::MapSystemError(ERROR_GEN_FAILURE); }},
};

// Takes the parameter interface rather than TestWithParam, which would bring in a second
// testing::Test beside the one that ErrorCodes already inherits.
class ErrorCodeTable : public ErrorCodes, public testing::WithParamInterface<Situation> {};

TEST_P(ErrorCodeTable, ComesFromItsSituation) {
    SCOPED_TRACE(GetParam().what);
    EXPECT_EQ(GetParam().expected, GetParam().produce(*this));
}

INSTANTIATE_TEST_SUITE_P(ErrorCodes, ErrorCodeTable, testing::ValuesIn(kSituations));

// With no record there is nowhere to put a code when opening. On an open port the two calls answer
// 0, and the last error must stay 0 too.
TEST_F(ErrorCodes, NullRecordsAreRefusedWithoutAnything) {
    EXPECT_EQ(nullptr, LlcOpenPort(nullptr));
    ScriptedDriverPort* script;
    __CDB* port = OpenScriptedPort(&script);
    EXPECT_EQ(0, LlcSetupPortParams(port, nullptr));
    EXPECT_EQ(0, LlcQueryPortParams(port, nullptr));
    EXPECT_EQ(0, LastError(port));
}

// PortBase::Record copies only negative codes into the last error, so -7 from the one-byte buffer
// outlasts the good read of "A", which fits two bytes with its zero. A successful
// LlcSetupPortParams is what brings it back to 0.
TEST_F(ErrorCodes, LastErrorIsStickyUntilAChangeSucceeds) {
    ScriptedDriverPort* script;
    __CDB* port = OpenScriptedPort(&script);
    char line[2];
    LlcGetLine(port, line, 1);
    ASSERT_EQ(LLC_ERR_BAD_ARGUMENT, LastError(port));
    script->Feed(0, "A\r\n");
    EXPECT_EQ(1, LlcGetLine(port, line, sizeof line));
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, LastError(port)) << "a success does not clear it";
    LlcPortParams record = {};
    EXPECT_EQ(1, LlcSetupPortParams(port, &record));
    EXPECT_EQ(0, LastError(port));
}

} // namespace
