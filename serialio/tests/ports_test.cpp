// Port objects on COM ports over scripted driver ports: opening with defaults, port slots,
// handle validation, timed waits with the idle procedure or message pumping, parameter
// changes, and the byte, line, buffer, flow-control and queue operations.
#include "message_flood.h"
#include "port_fixture.h"

#include <string.h>
#include <string>
#include <vector>

using serialio_test::PortLayerTest;
using serialio_test::ScriptedDriverPort;
using serialio_test::TestClock;

namespace {

// Exercises ports opened on COM indexes, with scripted driver ports in place of devices and a test
// clock in place of real time. A test queues a script, opens a port over it, feeds bytes or sets
// failures on the script, and then checks the results, the port's last error and the milliseconds
// that passed. Derived fixtures open port 0 beforehand and repeat one check over tables of waits.
// The idle procedure reports through a global log, which is reset before each test that uses the
// derived fixtures.
class ComPorts : public PortLayerTest {};

TEST_F(ComPorts, OpeningFillsTheDefaults) {
    LlcPortParams record = Record(2);
    record.reserved32 = 0x5A5A;
    // Junk in the error and reserved56 fields shows that opening overwrites them with zeros,
    // whereas reserved32 must come back unchanged.
    record.error = -1234;
    record.reserved56[0] = record.reserved56[1] = record.reserved56[2] = 77;
    ScriptedDriverPort* script;
    __CDB* port = OpenScripted(2, &script, record);
    ASSERT_TRUE(port);
    ASSERT_EQ(1u, creation.Requests().size());
    const auto& request = creation.Requests()[0];
    EXPECT_EQ(2, request.portIndex);
    // A zero in the caller's record asks for the default. The driver port receives the parity as a
    // letter, while the stored record keeps the code, so 'E' here matches 1 below.
    EXPECT_EQ(38400, request.baud);
    EXPECT_EQ('E', request.parity);
    EXPECT_EQ(8, request.dataBits);
    EXPECT_EQ(1, request.stopBits);
    EXPECT_EQ(1050u, request.receiveQueue);
    EXPECT_EQ(1050u, request.transmitQueue);

    LlcPortParams stored = {};
    ASSERT_EQ(1, LlcQueryPortParams(port, &stored));
    EXPECT_EQ(2, stored.portIndex);
    EXPECT_EQ(38400, stored.baud);
    EXPECT_EQ(8, stored.dataBits);
    EXPECT_EQ(1, stored.parity);
    EXPECT_EQ(1, stored.stopBits);
    EXPECT_EQ(5000, stored.spareTimeout);
    EXPECT_EQ(3000, stored.sendTimeout);
    EXPECT_EQ(3000, stored.receiveTimeout);
    EXPECT_EQ(0x5A5A, stored.reserved32);
    EXPECT_EQ(1050, stored.receiveQueueSize);
    EXPECT_EQ(1050, stored.transmitQueueSize);
    EXPECT_EQ(nullptr, stored.idleProc);
    EXPECT_EQ(0, stored.error);
    EXPECT_EQ(0, stored.reserved56[0] | stored.reserved56[1] | stored.reserved56[2]);
}

TEST_F(ComPorts, OpeningHandsTheCallersSettingsAndQueueSizesDown) {
    LlcPortParams record = Record(1);
    record.baud = 115200;
    record.dataBits = 7;
    record.stopBits = 2;
    record.receiveQueueSize = 2048;
    record.transmitQueueSize = 1024;
    const struct {
        int32_t code;
        char letter;
    } parities[] = {{1, 'E'}, {2, 'O'}, {3, 'N'}, {0, 'E'}, {7, 'E'}, {-1, 'E'}};
    for (const auto& parity : parities) {
        record.parity = parity.code;
        ScriptedDriverPort* script;
        __CDB* port = OpenScripted(1, &script, record);
        ASSERT_TRUE(port);
        const auto& request = creation.Requests().back();
        EXPECT_EQ(parity.letter, request.parity) << parity.code;
        EXPECT_EQ(115200, request.baud);
        EXPECT_EQ(7, request.dataBits);
        EXPECT_EQ(2, request.stopBits);
        EXPECT_EQ(2048u, request.receiveQueue);
        EXPECT_EQ(1024u, request.transmitQueue);
        // The next round opens the same index, which would be refused as in use if this port
        // stayed open.
        LlcClosePort(port);
    }
}

TEST_F(ComPorts, SlotsFollowOpeningAndClosing) {
    EXPECT_EQ(1, LlcIsPortAvailable(0));
    EXPECT_EQ(1, LlcIsPortAvailable(8)) << "one more than can be opened is answered";
    EXPECT_EQ(0, LlcIsPortAvailable(9));
    EXPECT_EQ(0, LlcIsPortAvailable(-1));
    ScriptedDriverPort* script;
    __CDB* port = OpenScripted(3, &script);
    ASSERT_TRUE(port);
    EXPECT_EQ(0, LlcIsPortAvailable(3));

    // No script is queued for this attempt, as the occupied slot alone has to refuse it.
    LlcPortParams again = Record(3);
    EXPECT_EQ(nullptr, LlcOpenPort(&again));
    EXPECT_EQ(LLC_ERR_PORT_IN_USE, again.error);

    LlcClosePort(port);
    EXPECT_EQ(1, LlcIsPortAvailable(3));
    port = OpenScripted(3, &script);
    EXPECT_TRUE(port);
}

TEST_F(ComPorts, AFailedOpeningLeavesNoPortAndNoDriverPort) {
    bool closed = false;
    // The script is prepared by hand because OpenScripted reports a port that does not open as a
    // test failure. Its line-setting result must be in place before the opening runs.
    ScriptedDriverPort* script = serialio_test::NewScriptedDriverPort();
    script->setLineResult = LLC_ERR_BAD_STOP_BITS;
    script->closedFlag = &closed;
    creation.Next(script);
    LlcPortParams record = Record(4);
    record.stopBits = 3;
    EXPECT_EQ(nullptr, LlcOpenPort(&record));
    // With no handle to query, the caller's record is the one place where the code can be found.
    EXPECT_EQ(LLC_ERR_BAD_STOP_BITS, record.error);
    EXPECT_TRUE(closed);
    EXPECT_EQ(1, LlcIsPortAvailable(4));
}

TEST_F(ComPorts, AnInitialisedLibraryInitialisesOnce) {
    ScriptedDriverPort* script;
    __CDB* port = OpenScripted(0, &script);
    // The fixture has already initialised the library, so this is the second call.
    LlcInitialize();
    EXPECT_EQ(0, LlcIsPortAvailable(0)) << "a second initialisation must not free an open port's slot";
    EXPECT_EQ(1, LlcSendLine(port, "STILL OPEN"));
    EXPECT_EQ(2, LlcQueryVersionNumber());
    // Starting from -1 shows that both values are really written as 0.
    int com = -1, second = -1;
    LlcLocateMouse(&com, &second);
    EXPECT_EQ(0, com);
    EXPECT_EQ(0, second);
    EXPECT_EQ(0, LlcSetPortHardware(1, 2, 3));
}

// Every function that takes a handle, called on one that is not open.
int CallEach(__CDB* port, std::vector<int>* results) {
    unsigned char byte;
    char line[8];
    LlcPortParams record = {};
    LlcLineStatus lines;
    // The braces evaluate the calls from left to right, and closing comes first. The handle must
    // therefore be one that is already invalid, or the later calls would not test what they are
    // meant to.
    results->assign({LlcClosePort(port),
                     LlcQueryPortParams(port, &record),
                     LlcSetupPortParams(port, nullptr),
                     static_cast<int>(LlcSetPortIdleProc(port, nullptr, 5)),
                     LlcEnableXONXOFF(port, 1),
                     LlcEnableRTSCTS(port, 1),
                     LlcEnableDTRDSR(port, 1),
                     LlcGetPortLineStatus(port, &lines),
                     LlcSendBreak(port, 1),
                     LlcTxPortBufferFree(port),
                     LlcTxPortBufferWait(port),
                     LlcRxPortBufferFree(port),
                     LlcRxPortBufferWait(port),
                     LlcClearPortTxBuffer(port),
                     LlcClearPortRxBuffer(port),
                     LlcByteAvailable(port),
                     LlcPeekByte(port, &byte),
                     LlcGetByte(port, &byte),
                     LlcGetByteTimed(port, &byte),
                     LlcSendByte(port, 'A'),
                     LlcSendByteTimed(port, 'A'),
                     LlcGetLine(port, line, sizeof line),
                     LlcSendLine(port, "A"),
                     LlcGetBuffer(port, line, 2),
                     LlcSendBuffer(port, "AB", 2)});
    // The delay returns nothing, so a caller can judge it only by the test clock: a wait of 1000
    // ms would show there.
    LlcDelayPort(port, 1000);
    return static_cast<int>(results->size());
}

TEST_F(ComPorts, HandlesThatAreNotOpenAreRefused) {
    ScriptedDriverPort* script;
    __CDB* open = OpenScripted(1, &script);
    script->Feed(0, "DATA");
    __CDB* closed = OpenScripted(0, &script);
    // Data is waiting on both ports, so a read that wrongly got through would answer 1 instead of
    // 0. The feeding has to precede the closing.
    script->Feed(0, "DATA");
    LlcClosePort(closed);
    std::vector<int> results;
    // Three kinds of bad handle: one that was valid before, a null, and the address of an object
    // that is not a port.
    for (__CDB* handle : {closed, static_cast<__CDB*>(nullptr), reinterpret_cast<__CDB*>(&results)}) {
        const DWORD start = TestClock::Now();
        CallEach(handle, &results);
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(0, results[i]) << "call " << i;
        EXPECT_EQ(start, TestClock::Now()) << "no call waited";
    }
    // After the library ends even the port that was open is refused.
    LlcDeinitialize();
    CallEach(open, &results);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(0, results[i]) << "call " << i;
}

TEST_F(ComPorts, ZeroCountBuffersAnswerBeforeThePortIsReached) {
    // A count of 0 is answered with success before the handle or the buffer is looked at, so even
    // two nulls pass. A null buffer with a count of 4, or a count of -1, is refused.
    EXPECT_EQ(1, LlcGetBuffer(nullptr, nullptr, 0));
    EXPECT_EQ(1, LlcSendBuffer(nullptr, nullptr, 0));
    ScriptedDriverPort* script;
    __CDB* port = OpenScripted(0, &script);
    EXPECT_EQ(0, LlcGetBuffer(port, nullptr, 4));
    EXPECT_EQ(0, LlcSendBuffer(port, nullptr, 4));
    char buffer[4];
    EXPECT_EQ(0, LlcGetBuffer(port, buffer, -1));
    EXPECT_EQ("", script->sent);
}

// What the idle procedure saw. An answer other than 0 lets the wait go on, and 0 ends it.
struct IdleLog {
    int calls = 0;
    __CDB* port = nullptr;
    uint32_t userData = 0;
    int answer = 1;
    DWORD firstCallAt = 0;
};
// Global because the idle procedure is a plain function whose own data is a single 32-bit number.
IdleLog idleLog;

int LoggingIdle(__CDB* port, uint32_t userData) {
    // The time is taken when the counter stands at 0, so resetting the counter also arms the
    // recording again.
    if (idleLog.calls++ == 0) idleLog.firstCallAt = TestClock::Now();
    idleLog.port = port;
    idleLog.userData = userData;
    return idleLog.answer;
}

// Gives each test an open port 0, its script and a fresh idle log.
class TimedWaits : public ComPorts {
protected:
    void SetUp() override {
        ComPorts::SetUp();
        idleLog = IdleLog();
        port = OpenScripted(0, &script);
        // A fatal failure in SetUp keeps the test body from running with a null port.
        ASSERT_TRUE(port);
    }
    void SetTimeouts(int32_t receive, int32_t send) {
        LlcPortParams record = {};
        // A parameter change takes every value as it stands, zeros included, so the current record
        // is read first and just the two time-outs are replaced.
        LlcQueryPortParams(port, &record);
        record.receiveTimeout = receive;
        record.sendTimeout = send;
        ASSERT_EQ(1, LlcSetupPortParams(port, &record));
    }
    __CDB* port = nullptr;
    ScriptedDriverPort* script = nullptr;
};

TEST_F(TimedWaits, ByteArrivingWithinTheTimeOutIsTaken) {
    LlcSetPortIdleProc(port, LoggingIdle, 0xC0FFEE);
    // Each round makes an attempt, calls the idle procedure and moves the clock by 1 ms. The
    // attempts at 0 to 19 ms fail and the one at 20 ms succeeds, which makes 20 idle calls.
    script->Feed(TestClock::Now() + 20, "Q");
    unsigned char byte = 0;
    EXPECT_EQ(1, LlcGetByteTimed(port, &byte));
    EXPECT_EQ('Q', byte);
    EXPECT_EQ(20, idleLog.calls);
    EXPECT_EQ(port, idleLog.port);
    EXPECT_EQ(0xC0FFEEu, idleLog.userData);
}

TEST_F(TimedWaits, TimeOutRecordsNoCode) {
    SetTimeouts(100, 100);
    const DWORD start = TestClock::Now();
    unsigned char byte = 0;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    EXPECT_EQ(100u, TestClock::Now() - start);
    // Running out of time answers 0 like a failure, but leaves the last error at 0, so a caller
    // can tell the two apart.
    EXPECT_EQ(0, LastError(port));
    EXPECT_EQ(0, script->status);
}

TEST_F(TimedWaits, ZeroTimeOutMakesOneAttemptAndOneIdleCall) {
    SetTimeouts(0, 0);
    LlcSetPortIdleProc(port, LoggingIdle, 1);
    unsigned char byte = 0;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    EXPECT_EQ(1, idleLog.calls);
    // A feed time of 0 already lies in the past, so the byte is there for the first attempt.
    script->Feed(0, "Z");
    EXPECT_EQ(1, LlcGetByteTimed(port, &byte));
    EXPECT_EQ('Z', byte);
}

// The waits that the idle procedure may end, each with nothing arriving and no room to send.
struct EndableWait {
    // Names the case in the failure trace.
    const char* what;
    int (*run)(__CDB* port);
};

int TimedGet(__CDB* port) {
    unsigned char byte;
    return LlcGetByteTimed(port, &byte);
}
int TimedSend(__CDB* port) {
    return LlcSendByteTimed(port, 'S');
}
int GetBuffer(__CDB* port) {
    // Nothing is fed, so the request for 16 bytes has to wait.
    char buffer[16];
    return LlcGetBuffer(port, buffer, sizeof buffer);
}
int SendBuffer(__CDB* port) {
    return LlcSendBuffer(port, "0123456789", 10);
}
int Delay(__CDB* port) {
    // Long enough that a delay not ended early would stand out. The function returns 0 so that it
    // fits the expectation shared with the other waits.
    LlcDelayPort(port, 3000);
    return 0;
}

const EndableWait kEndableWaits[] = {{"timed get", TimedGet},
                                     {"timed send", TimedSend},
                                     {"buffer read", GetBuffer},
                                     {"buffer send", SendBuffer},
                                     {"delay", Delay}};

class IdleEndsWaits : public TimedWaits, public testing::WithParamInterface<EndableWait> {};

TEST_P(IdleEndsWaits, AtItsFirstCall) {
    SCOPED_TRACE(GetParam().what);
    // Without room the sends must wait too; otherwise they would succeed before the idle procedure
    // was asked.
    script->transmitRoom = 0;
    idleLog.answer = 0;
    LlcSetPortIdleProc(port, LoggingIdle, 9);
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, GetParam().run(port));
    EXPECT_EQ(1, idleLog.calls);
    // The first idle call comes before the clock moves, so a wait can be ended without losing a
    // millisecond.
    EXPECT_EQ(start, idleLog.firstCallAt);
    EXPECT_EQ(0, LastError(port)) << "an ended wait leaves no code";
}

INSTANTIATE_TEST_SUITE_P(ComPorts, IdleEndsWaits, testing::ValuesIn(kEndableWaits));

TEST_F(TimedWaits, DelayCallsTheIdleProcedureUntilTheTimeIsUp) {
    LlcSetPortIdleProc(port, LoggingIdle, 0);
    const DWORD start = TestClock::Now();
    LlcDelayPort(port, 30);
    EXPECT_EQ(30u, TestClock::Now() - start);
    EXPECT_EQ(30, idleLog.calls);
    idleLog.calls = 0;
    // A delay of 0 makes no idle call, unlike a timed get with a zero time-out, which makes one.
    LlcDelayPort(port, 0);
    EXPECT_EQ(0, idleLog.calls);
}

// A message-only window that counts the messages a wait dispatched to it.
int dispatched = 0;
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++dispatched;
        return 0;
    }
    // Creation messages need the default handling: a 0 in answer to WM_NCCREATE would make
    // CreateWindowA fail.
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TimedWaits, WithoutIdleProcedureOneMessageIsPumpedPerAttempt) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SerialioPortWaitWindow";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("SerialioPortWaitWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(window);
    dispatched = 0;
    for (int i = 0; i < 5; ++i)
        PostMessageA(window, WM_APP, 0, 0);
    // Windows delivers WM_QUIT after the posted messages, so the wait meets it once the five are
    // dispatched.
    PostQuitMessage(3);
    // Ten milliseconds give ten rounds at one message each, enough for the five messages and the
    // quit message behind them.
    SetTimeouts(10, 10);
    unsigned char byte;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    EXPECT_EQ(5, dispatched);
    // The quit message was left for the program's own loop.
    MSG message;
    // Taking the message out also keeps it from reaching later tests on this thread; its wParam
    // carries the exit code 3.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, message.wParam);
    DestroyWindow(window);
}

// Every wait under a message that is always waiting: each round dispatches one and still moves
// the clock, so the wait ends at its time-out and not only when the thread falls quiet.
struct FloodedWait {
    const char* what;
    int (*run)(__CDB* port);
    DWORD takes; // test-clock milliseconds: the port's receive or send time-out, or the delay
};

int GetLine(__CDB* port) {
    // The buffer has room for a whole line, so the wait ends by time and not by an overlong line.
    char line[16];
    return LlcGetLine(port, line, sizeof line);
}
int SendLine(__CDB* port) {
    return LlcSendLine(port, "LINE");
}
int ShortDelay(__CDB* port) {
    // Short, because under the flood the delay runs to its end.
    LlcDelayPort(port, 30);
    return 0;
}

// With a receive time-out of 100 and a send time-out of 70, the expected times show which one
// applies: the byte and buffer sends go by the receive time-out, and the line send by the send
// time-out.
const FloodedWait kFloodedWaits[] = {{"timed get", TimedGet, 100},    {"timed send", TimedSend, 100},
                                     {"buffer read", GetBuffer, 100}, {"buffer send", SendBuffer, 100},
                                     {"delay", ShortDelay, 30},       {"line read", GetLine, 100},
                                     {"line send", SendLine, 70}};

class FloodedWaits : public TimedWaits, public testing::WithParamInterface<FloodedWait> {};

TEST_P(FloodedWaits, EndAtTheirTimeOut) {
    SCOPED_TRACE(GetParam().what);
    // The two values differ on purpose, since equal ones could not show which time-out a wait
    // obeys.
    SetTimeouts(100, 70);
    script->transmitRoom = 0;
    // Lives until the end of the test, so messages keep coming for the whole wait.
    serialio_test::MessageFlood flood;
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, GetParam().run(port));
    EXPECT_EQ(GetParam().takes, TestClock::Now() - start);
    EXPECT_GT(flood.Handled(), 0) << "the wait kept the messages moving";
    EXPECT_EQ(0, LastError(port)) << "a time-out leaves no code";
}

INSTANTIATE_TEST_SUITE_P(ComPorts, FloodedWaits, testing::ValuesIn(kFloodedWaits));

// A device that fails (the driver's query of it refused: the device is gone) ends every wait at
// once with its code, which the caller then finds in the port's last error.
struct FailedDevice {
    const char* what;
    // A lambda without captures converts to this plain pointer, so the setup for a failure can
    // stand in the table.
    void (*fail)(ScriptedDriverPort* script);
    int (*run)(__CDB* port);
};

// The timed get appears twice because it can fail at two points: when the received bytes are
// counted and when the byte is read.
const FailedDevice kFailedDevices[] = {
    {"timed get, received count refused", [](ScriptedDriverPort* s) { s->rxUsedOverride = LLC_ERR_SYSTEM; },
     TimedGet},
    {"timed get, read refused", [](ScriptedDriverPort* s) { s->FailRead(0, LLC_ERR_SYSTEM); }, TimedGet},
    {"buffer read", [](ScriptedDriverPort* s) { s->FailRead(0, LLC_ERR_SYSTEM); }, GetBuffer},
    {"timed send", [](ScriptedDriverPort* s) { s->writeCode = LLC_ERR_SYSTEM; }, TimedSend},
    {"buffer send", [](ScriptedDriverPort* s) { s->writeCode = LLC_ERR_SYSTEM; }, SendBuffer},
};

class FailedDevices : public TimedWaits, public testing::WithParamInterface<FailedDevice> {};

TEST_P(FailedDevices, EndTheWaitAtOnceWithTheirCode) {
    SCOPED_TRACE(GetParam().what);
    // The time-outs are long so that a wait that went on after the failure would show on the
    // clock.
    SetTimeouts(5000, 5000);
    GetParam().fail(script);
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, GetParam().run(port));
    EXPECT_EQ(0u, TestClock::Now() - start) << "no time-out is waited for";
    EXPECT_EQ(LLC_ERR_SYSTEM, LastError(port));
    EXPECT_EQ(0, script->status) << "the driver's status is taken over and cleared";
}

INSTANTIATE_TEST_SUITE_P(ComPorts, FailedDevices, testing::ValuesIn(kFailedDevices));

TEST_F(TimedWaits, APortClosedByTheIdleProcedureEndsTheWait) {
    // The static carries the port into the lambda, which may not capture if it is to serve as a
    // function pointer. It is assigned separately because a static initialiser would run just
    // once.
    static __CDB* toClose;
    toClose = port;
    LlcSetPortIdleProc(
        port,
        [](__CDB* handle, uint32_t) {
            // The procedure answers 1, which asks for the wait to go on, so the closing alone must
            // end it. A wait has to check after each idle call that its port is still open.
            LlcClosePort(toClose);
            return 1;
        },
        0);
    unsigned char byte;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    EXPECT_EQ(1, LlcIsPortAvailable(0));
    EXPECT_EQ(0, LlcByteAvailable(port));
}

TEST_F(TimedWaits, SetPortIdleProcAnswersTheUserData) {
    EXPECT_EQ(77u, LlcSetPortIdleProc(port, LoggingIdle, 77));
    // Here 0 is a success, so the stored record is queried to prove that the procedure was set.
    EXPECT_EQ(0u, LlcSetPortIdleProc(port, LoggingIdle, 0)) << "a user data of 0 reads like a failure";
    LlcPortParams record = {};
    LlcQueryPortParams(port, &record);
    EXPECT_EQ(LoggingIdle, record.idleProc);
}

TEST_F(TimedWaits, ParameterChangeTakesTheRecordAsItStands) {
    LlcSetPortIdleProc(port, LoggingIdle, 5);
    // The fields not set below stay 0, and a change stores them as 0. Opening would replace them
    // with defaults, such as 3000 for the receive time-out.
    LlcPortParams record = Record(0);
    record.portIndex = 6; // the port keeps its own index
    record.baud = 9600;
    record.parity = 3;
    record.dataBits = 7;
    record.stopBits = 2;
    record.receiveTimeout = 0;
    record.error = -55;
    ASSERT_EQ(1, LlcSetupPortParams(port, &record));
    EXPECT_EQ(0, record.error);
    EXPECT_EQ(9600, script->lineBaud);
    EXPECT_EQ('N', script->lineParity);
    EXPECT_EQ(7, script->lineDataBits);
    EXPECT_EQ(2, script->lineStopBits);

    LlcPortParams stored = {};
    LlcQueryPortParams(port, &stored);
    EXPECT_EQ(0, stored.portIndex);
    EXPECT_EQ(0, stored.receiveTimeout) << "a zero time-out stays zero";
    EXPECT_EQ(0, stored.sendTimeout);
    EXPECT_EQ(nullptr, stored.idleProc) << "a zero idle procedure removes it";
    EXPECT_EQ(0, stored.error);
    const DWORD start = TestClock::Now();
    unsigned char byte;
    EXPECT_EQ(0, LlcGetByteTimed(port, &byte));
    // Even a zero time-out runs one full round, and that round moves the clock by 1 ms.
    EXPECT_EQ(1u, TestClock::Now() - start);
    EXPECT_EQ(0, idleLog.calls);
}

TEST_F(TimedWaits, AFailedParameterChangeKeepsTheCodeAndShowsTheNewValues) {
    // The driver port refuses the new line settings, yet the stored record must show the refused
    // baud rate next to the code.
    script->setLineResult = LLC_ERR_BAD_BAUD;
    LlcPortParams record = Record(0);
    record.baud = 100000;
    EXPECT_EQ(0, LlcSetupPortParams(port, &record));
    EXPECT_EQ(LLC_ERR_BAD_BAUD, record.error);
    LlcPortParams stored = {};
    LlcQueryPortParams(port, &stored);
    EXPECT_EQ(100000, stored.baud);
    EXPECT_EQ(LLC_ERR_BAD_BAUD, stored.error);
    EXPECT_EQ(0, script->status) << "the driver port's status is cleared";
    // A later successful change replaces the sticky code.
    script->setLineResult = 0;
    // The record still holds the code of the failed change, which a successful call resets.
    record.baud = 9600;
    EXPECT_EQ(1, LlcSetupPortParams(port, &record));
    EXPECT_EQ(0, LastError(port));
}

TEST_F(TimedWaits, LinesAreReadAndSent) {
    script->Feed(0, "POINT 1001\r\nNEXT");
    char line[32];
    // Ten characters are counted; the CR LF is consumed but neither stored nor counted.
    EXPECT_EQ(10, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("POINT 1001", line);
    SetTimeouts(50, 50);
    // "NEXT" has no line end, so the read waits out its 50 ms and answers 0 although four
    // characters were received.
    EXPECT_EQ(0, LlcGetLine(port, line, sizeof line)) << "time-out";
    EXPECT_STREQ("NEXT", line) << "the partial line stays in the buffer";
    EXPECT_EQ(0, LastError(port));

    EXPECT_EQ(1, LlcSendLine(port, "ACK 1001"));
    EXPECT_EQ(1, LlcSendByte(port, 0x106)) << "the low 8 bits";
    EXPECT_EQ(1, LlcSendByteTimed(port, 0x15));
    // The line is sent with CR LF added, followed by the single bytes; 0x106 goes out as 0x06.
    EXPECT_EQ(std::string("ACK 1001\r\n\x06\x15"), script->sent);
    EXPECT_EQ(0, LlcSendLine(port, nullptr));
    EXPECT_EQ(0, LlcGetLine(port, nullptr, 8));
    EXPECT_EQ(0, LlcGetLine(port, line, 0));
}

TEST_F(TimedWaits, LineFailuresRecordTheirCode) {
    script->Feed(0, "TOO LONG A LINE\r\n");
    char line[8];
    // Eight bytes hold seven characters and the terminator, so the text stops at "TOO LON" and the
    // call fails instead of delivering the line in pieces.
    EXPECT_EQ(0, LlcGetLine(port, line, sizeof line));
    EXPECT_EQ(LLC_ERR_LINE_TOO_LONG, LastError(port));
    EXPECT_STREQ("TOO LON", line);
    // A size of 1 leaves room for the terminator but for no character, so it counts as a bad
    // argument.
    EXPECT_EQ(0, LlcGetLine(port, line, 1));
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, LastError(port));
}

TEST_F(TimedWaits, SendTimeOutsRecordNoCode) {
    SetTimeouts(40, 40);
    script->transmitRoom = 0;
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, LlcSendByte(port, 'X'));
    EXPECT_EQ(0, LlcSendLine(port, "LINE"));
    EXPECT_EQ(0, LlcSendByteTimed(port, 'X'));
    // Three sends at 40 ms each add up to 120 ms, which shows that the plain byte send waits for
    // room as well.
    EXPECT_GE(TestClock::Now() - start, 120u);
    EXPECT_EQ(0, LastError(port));
    EXPECT_EQ("", script->sent);
}

TEST_F(TimedWaits, BuffersMoveWholeOrReportTheShortfall) {
    script->Feed(0, "ABC");
    // The request for 5 bytes spans the gap: three are there at once and two come 30 ms later,
    // well within the default time-out of 3000 ms.
    script->Feed(TestClock::Now() + 30, "DE");
    char buffer[8] = {};
    EXPECT_EQ(1, LlcGetBuffer(port, buffer, 5));
    EXPECT_STREQ("ABCDE", buffer);

    SetTimeouts(20, 20);
    // Cleared so that the three new bytes end in a terminator and no earlier letters remain behind
    // them.
    memset(buffer, 0, sizeof buffer);
    script->Feed(0, "XYZ");
    EXPECT_EQ(0, LlcGetBuffer(port, buffer, 5));
    EXPECT_STREQ("XYZ", buffer) << "bytes received so far stay in the buffer";

    script->transmitRoom = 4;
    // Four of the six bytes fit and stay sent although the call answers 0. A caller that repeats
    // the whole buffer would send them twice.
    EXPECT_EQ(0, LlcSendBuffer(port, "123456", 6));
    EXPECT_EQ("1234", script->sent);
    // Room comes after 10 ms, inside the 20 ms time-out, so the next send waits briefly and
    // succeeds. The "56" of the failed call is not sent later.
    script->FreeRoomAt(TestClock::Now() + 10, 100);
    EXPECT_EQ(1, LlcSendBuffer(port, "789", 3));
    EXPECT_EQ("1234789", script->sent);
}

TEST_F(TimedWaits, ImmediateGetsAndPeeksNeverWait) {
    unsigned char byte = 0;
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, LlcByteAvailable(port));
    EXPECT_EQ(0, LlcGetByte(port, &byte));
    EXPECT_EQ(0, LlcPeekByte(port, &byte));
    EXPECT_EQ(start, TestClock::Now());
    EXPECT_EQ(0, LastError(port)) << "no data is no failure";
    script->Feed(0, "PQ");
    EXPECT_EQ(1, LlcByteAvailable(port));
    // The peek leaves the byte in place, so the get that follows returns the same 'P'.
    EXPECT_EQ(1, LlcPeekByte(port, &byte));
    EXPECT_EQ('P', byte);
    EXPECT_EQ(1, LlcGetByte(port, &byte));
    EXPECT_EQ('P', byte);
    EXPECT_EQ(1, LlcGetByte(port, &byte));
    EXPECT_EQ('Q', byte);
    EXPECT_EQ(0, LlcGetByte(port, nullptr));
}

TEST_F(TimedWaits, ReceivedCountFailuresTakeTheErrorPath) {
    // The count query now answers an error code. The calls must turn it into 0 for the caller, not
    // pass it on as a number of bytes.
    script->rxUsedOverride = LLC_ERR_SYSTEM;
    unsigned char byte;
    EXPECT_EQ(0, LlcByteAvailable(port));
    EXPECT_EQ(LLC_ERR_SYSTEM, LastError(port));
    EXPECT_EQ(0, script->status);
    EXPECT_EQ(0, LlcGetByte(port, &byte));
    EXPECT_EQ(0, LlcRxPortBufferWait(port));
}

TEST_F(TimedWaits, FlowControlAndLineStatusReachTheDevice) {
    EXPECT_EQ(1, LlcEnableXONXOFF(port, 0));
    EXPECT_EQ(1, LlcEnableRTSCTS(port, 1));
    // The 7 must reach the device unchanged; the value is not reduced to 0 or 1.
    EXPECT_EQ(1, LlcEnableDTRDSR(port, 7));
    EXPECT_EQ(0, script->xonXoff);
    EXPECT_EQ(1, script->rtsCts);
    EXPECT_EQ(7, script->dtrDsr);

    struct {
        int bits;
        int carrier, clearToSend, dataSetReady;
    } const cases[] = {
        {0, 0, 0, 0}, {0x10, 0, 0x10, 0}, {0x20, 0, 0, 0x20}, {0x40, 0, 0, 0}, {0xF0, 0x80, 0x10, 0x20}};
    for (const auto& lines : cases) {
        script->modemBits = lines.bits;
        // Starting from -1 shows that a line that is off is written as 0 and not left alone.
        LlcLineStatus status = {-1, -1, -1};
        EXPECT_EQ(1, LlcGetPortLineStatus(port, &status));
        EXPECT_EQ(lines.carrier, status.carrierDetect) << lines.bits;
        EXPECT_EQ(lines.clearToSend, status.clearToSend) << lines.bits;
        EXPECT_EQ(lines.dataSetReady, status.dataSetReady) << lines.bits;
    }
    script->flowResult = LLC_ERR_SYSTEM;
    EXPECT_EQ(0, LlcEnableRTSCTS(port, 0));
    EXPECT_EQ(LLC_ERR_SYSTEM, LastError(port));
}

TEST_F(TimedWaits, QueuesAreCountedAndCleared) {
    script->Feed(0, "0123456789");
    script->transmitRoom = 900;
    EXPECT_EQ(10, LlcRxPortBufferWait(port));
    // The default queue of 1050 less the 10 waiting bytes leaves 1040.
    EXPECT_EQ(1040, LlcRxPortBufferFree(port));
    EXPECT_EQ(900, LlcTxPortBufferFree(port));
    LlcSendLine(port, "AB");
    // "AB" and its CR LF make four bytes.
    EXPECT_EQ(4, LlcTxPortBufferWait(port));
    EXPECT_EQ(1, LlcClearPortRxBuffer(port));
    EXPECT_EQ(0, LlcRxPortBufferWait(port));
    EXPECT_EQ(0, LlcClearPortTxBuffer(port)) << "the scripted device cannot purge";
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, LastError(port));
}

TEST_F(ComPorts, ADeviceWithoutAnOperationReportsNotSupported) {
    // This port is opened over a driver port without the operations called below, so the answers
    // come from the fallback.
    creation.NextGeneric();
    LlcPortParams record = Record(5);
    __CDB* port = LlcOpenPort(&record);
    ASSERT_TRUE(port);
    EXPECT_EQ(0, LlcEnableRTSCTS(port, 1));
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, LastError(port));
    unsigned char byte;
    EXPECT_EQ(0, LlcPeekByte(port, &byte));
    EXPECT_EQ(0, LlcSendBreak(port, 10));
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, LastError(port));
}

TEST_F(ComPorts, EndingTheLibraryClosesEveryPort) {
    bool closedFirst = false, closedSecond = false;
    ScriptedDriverPort* script;
    OpenScripted(0, &script);
    // Each flag is attached after its own opening, because the next opening points script at
    // another driver port.
    script->closedFlag = &closedFirst;
    OpenScripted(1, &script);
    script->closedFlag = &closedSecond;
    LlcDeinitialize();
    EXPECT_TRUE(closedFirst);
    EXPECT_TRUE(closedSecond);
    // After the library has ended, 0 does not mean that the slot is taken; slots are answered as
    // free again once it has been initialised.
    EXPECT_EQ(0, LlcIsPortAvailable(0));
    LlcInitialize();
    EXPECT_EQ(1, LlcIsPortAvailable(0));
    EXPECT_EQ(1, LlcIsPortAvailable(1));
}

} // namespace
