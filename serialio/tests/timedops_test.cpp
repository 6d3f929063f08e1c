// The device layer's timed operations over a scripted byte source on the test clock: line
// reads with their terminators, time-outs and overflows, timed writes against a transmit
// queue that fills and frees, draining, and the generic driver port's defaults.
#include "scripted_driver.h"
#include "timedops.h"
#include "serialio/llc.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

using namespace serialio;
using serialio_test::NewScriptedDriverPort;
using serialio_test::ScriptedDriverPort;
using serialio_test::TestClock;

namespace {

// Each test starts with a port of its own, and TearDown closes it. A test in which the port is
// closed earlier has to set port to null, or TearDown would close it a second time.
class DeviceLayer : public testing::Test {
protected:
    void SetUp() override { port = NewScriptedDriverPort(); }
    void TearDown() override {
        if (port) port->ops.close(port);
    }
    TestClock clock;
    ScriptedDriverPort* port = nullptr;
};

// One row of the line read table. The bytes are fed before the read starts, each group with the
// time from which it counts as received.
struct LineCase {
    const char* what;
    std::vector<std::pair<DWORD, std::string>> arrivals; // (ms after start, bytes)
    // The size handed to the read, with the terminating zero included: 4 holds "ABC" and no fourth
    // character.
    int size;
    // Either a byte value such as 10 or 13, or one of the negative kLineEnd constants.
    int terminator;
    long timeout;
    // The return value. A time-out and an overflow still hand over the text gathered so far, so
    // text is checked for failing rows too.
    int result;
    const char* text;
};

// A CR may be the first half of a CR LF, so it is held until the next byte decides. In "AB\rC\r\n"
// the C turns the first CR into text, and the second CR goes with its LF, which leaves "AB\rC".
// With terminator 10 a CR is plain text, which is why a time-out keeps it there and drops it under
// CR LF.
const LineCase kLineCases[] = {
    {"CR LF ends the line, a lone CR is text", {{0, "AB\rC\r\nNEXT"}}, 32, kLineEndCrLf, 100, 0, "AB\rC"},
    {"terminator -1 also ends at CR LF", {{0, "AB\r\n"}}, 32, kLineEndNone, 100, 0, "AB"},
    {"terminator 13 ends at the first CR", {{0, "AB\rC\r\n"}}, 32, 13, 100, 0, "AB"},
    {"terminator 10 keeps the CR before it", {{0, "AB\r\n"}}, 32, 10, 100, 0, "AB\r"},
    {"an empty line", {{0, "\r\nX"}}, 32, kLineEndCrLf, 100, 0, ""},
    {"bytes arriving late within the time-out",
     {{0, "LA"}, {60, "TE\r\n"}},
     32,
     kLineEndCrLf,
     100,
     0,
     "LATE"},
    {"CR and LF arriving apart", {{0, "AB\r"}, {50, "\n"}}, 32, kLineEndCrLf, 100, 0, "AB"},
    {"time-out with a partial line", {{0, "AB"}}, 32, kLineEndCrLf, 100, LLC_ERR_NO_DATA, "AB"},
    {"time-out drops a held CR before CR LF", {{0, "AB\r"}}, 32, kLineEndCrLf, 100, LLC_ERR_NO_DATA, "AB"},
    {"time-out keeps a held CR before a byte terminator",
     {{0, "AB\r"}},
     32,
     10,
     100,
     LLC_ERR_NO_DATA,
     "AB\r"},
    {"zero time-out: what has arrived", {{0, "XY"}}, 32, kLineEndCrLf, 0, LLC_ERR_NO_DATA, "XY"},
    {"bytes after the time-out stay unread",
     {{0, "A"}, {200, "B\r\n"}},
     32,
     kLineEndCrLf,
     100,
     LLC_ERR_NO_DATA,
     "A"},
    {"a line longer than the buffer", {{0, "ABCDE\r\n"}}, 4, kLineEndCrLf, 100, LLC_ERR_LINE_TOO_LONG, "ABC"},
    {"a line that just fits", {{0, "ABC\r\n"}}, 4, kLineEndCrLf, 100, 0, "ABC"},
    {"a held CR with no room left", {{0, "ABC\rD"}}, 4, kLineEndCrLf, 100, LLC_ERR_LINE_TOO_LONG, "ABC"},
};

class LineReads : public DeviceLayer, public testing::WithParamInterface<LineCase> {};

// Runs one row: feed, read, then compare the result, the text, the count, the status and the time
// that passed.
TEST_P(LineReads, EndAsTheTerminatorSays) {
    const LineCase& line = GetParam();
    SCOPED_TRACE(line.what);
    // Taken before feeding, because the arrival times and the time-out checks are both measured
    // from it.
    const DWORD start = TestClock::Now();
    for (const auto& arrival : line.arrivals)
        port->Feed(start + arrival.first, arrival.second);
    char buffer[64];
    // The filler has no zero byte in it, so the string comparison below only works out if the read
    // ends its text itself, also for an empty line or a time-out.
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(line.result, TimedReadLine(port, buffer, line.size, line.terminator, line.timeout));
    EXPECT_STREQ(line.text, buffer);
    // The count is the length of the text stored, without the terminator: "AB\r\n" takes four
    // bytes from the port and counts 2.
    EXPECT_EQ(static_cast<int>(strlen(line.text)), port->count);
    // Failures other than a time-out stay in the status.
    EXPECT_EQ(line.result == LLC_ERR_NO_DATA ? 0 : line.result, port->status);
    // A timed-out read may not give up early and may overrun by 1 ms at most: 100 to 101 ms for
    // most rows, 0 to 1 ms for the row with a zero time-out.
    if (line.result == LLC_ERR_NO_DATA) {
        EXPECT_GE(TestClock::Now() - start, static_cast<DWORD>(line.timeout));
        EXPECT_LE(TestClock::Now() - start, static_cast<DWORD>(line.timeout) + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceLayer, LineReads, testing::ValuesIn(kLineCases));

// A size of 1 has room for the terminating zero but for no text, 256 is one above the largest byte
// value, and -3 is a negative number that names no line end.
TEST_F(DeviceLayer, LineReadRefusesBadArgumentsWithoutTouchingTheBuffer) {
    port->Feed(0, "AB\r\n");
    char buffer[8] = "keep";
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, TimedReadLine(port, buffer, 1, kLineEndCrLf, 100));
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, TimedReadLine(port, buffer, 0, kLineEndCrLf, 100));
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, TimedReadLine(port, buffer, 8, 256, 100));
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, TimedReadLine(port, buffer, 8, -3, 100));
    EXPECT_STREQ("keep", buffer);
    EXPECT_EQ(LLC_ERR_BAD_ARGUMENT, port->status);
    // All four bytes are still waiting, so the arguments are checked before anything is read from
    // the port.
    EXPECT_EQ(4, port->Available());
}

TEST_F(DeviceLayer, LineReadEndsAtADriverFailureWithThePartialLine) {
    port->Feed(0, "AB");
    // The failure is queued between the two feeds, so the read meets it after "AB" and before
    // "CD".
    port->FailRead(0, LLC_ERR_SYSTEM);
    port->Feed(0, "CD\r\n");
    char buffer[16];
    EXPECT_EQ(LLC_ERR_SYSTEM, TimedReadLine(port, buffer, sizeof buffer, kLineEndCrLf, 100));
    EXPECT_STREQ("AB", buffer);
    EXPECT_EQ(LLC_ERR_SYSTEM, port->status);
    // The next read goes on after the failure.
    port->status = 0;
    // The failure is reported once. The bytes behind it are intact, and the new line starts at the
    // front of the buffer instead of being added to "AB".
    EXPECT_EQ(0, TimedReadLine(port, buffer, sizeof buffer, kLineEndCrLf, 100));
    EXPECT_STREQ("CD", buffer);
}

// A time-out of -1 means no limit. The line arrives after ten seconds of the test clock, and the
// read has to be still waiting for it.
TEST_F(DeviceLayer, LineReadWithoutTimeOutWaitsForTheLine) {
    port->Feed(TestClock::Now() + 10000, "SLOW\r\n");
    char buffer[16];
    EXPECT_EQ(0, TimedReadLine(port, buffer, sizeof buffer, kLineEndCrLf, -1));
    EXPECT_STREQ("SLOW", buffer);
}

TEST_F(DeviceLayer, TimedWriteBlockSendsTheRestOnceRoomFreesUp) {
    port->transmitRoom = 4;
    // Room comes after 30 ms, well within the 100 ms the timed write below is given.
    port->FreeRoomAt(TestClock::Now() + 30, 100);
    const std::string block = "0123456789";
    // One write takes what room there is and reports the queue full.
    EXPECT_EQ(LLC_ERR_TX_FULL, port->ops.writeBlock(port, block.data(), 10));
    // The count tells the caller where to go on: 4 of the 10 bytes went out, so the next call
    // starts at offset 4 with the 6 that are left.
    EXPECT_EQ(4, port->count);
    port->status = 0;
    EXPECT_EQ(0, TimedWriteBlock(port, block.data() + 4, 6, 100));
    EXPECT_EQ("0123456789", port->sent);
    // The count covers this call alone, 6 and not 10, while sent holds the bytes of both calls.
    EXPECT_EQ(6, port->count);
    EXPECT_EQ(0, port->status) << "a queue full on the way is no failure";
}

// No room is ever freed here. The write uses up its 50 ms and leaves 3 in the count, so a caller
// knows that "DEFG" is unsent.
TEST_F(DeviceLayer, TimedWriteBlockTimesOutOnAQueueThatStaysFull) {
    port->transmitRoom = 3;
    const DWORD start = TestClock::Now();
    EXPECT_EQ(LLC_ERR_TX_FULL, TimedWriteBlock(port, "ABCDEFG", 7, 50));
    EXPECT_EQ(3, port->count);
    EXPECT_EQ("ABC", port->sent);
    EXPECT_GE(TestClock::Now() - start, 50u);
}

// Only a full queue is worth waiting for. With any other code the clock must not move, although
// 1000 ms were allowed.
TEST_F(DeviceLayer, TimedWriteBlockReturnsOtherCodesAtOnce) {
    port->writeCode = LLC_ERR_SYSTEM;
    const DWORD start = TestClock::Now();
    EXPECT_EQ(LLC_ERR_SYSTEM, TimedWriteBlock(port, "ABC", 3, 1000));
    EXPECT_EQ(LLC_ERR_SYSTEM, port->status);
    EXPECT_EQ(start, TestClock::Now());
}

TEST_F(DeviceLayer, TimedPutByteKeepsTheStatusItFound) {
    port->transmitRoom = 0;
    // An arbitrary earlier failure. It has to survive both the put that times out and the one that
    // succeeds, so a caller learns the outcome from the return value alone.
    port->status = -5;
    EXPECT_EQ(LLC_ERR_TX_FULL, TimedPutByte(port, 'X', 20));
    EXPECT_EQ(-5, port->status);
    port->FreeRoomAt(TestClock::Now() + 5, 1);
    EXPECT_EQ(0, TimedPutByte(port, 'Y', 20));
    EXPECT_EQ("Y", port->sent);
    EXPECT_EQ(-5, port->status);
}

struct TextCase {
    int terminator;
    int result;
    // A std::string and not a char pointer, because terminator 0 sends a zero byte: the expected
    // "HELLO\0" is six characters long.
    std::string sent;
};

class TextWrites : public DeviceLayer, public testing::WithParamInterface<TextCase> {};

TEST_P(TextWrites, SendTheTerminatorAfterTheText) {
    const TextCase& text = GetParam();
    EXPECT_EQ(text.result, TimedWriteText(port, "HELLO", text.terminator, 100));
    // A refused terminator sends nothing at all, so it is checked before the text goes out.
    EXPECT_EQ(text.sent, port->sent);
    // The count leaves the terminator out: "HELLO\r\n" puts seven bytes on the line and counts 5.
    if (text.result == 0) {
        EXPECT_EQ(5, port->count);
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceLayer, TextWrites,
                         testing::Values(TextCase{kLineEndCrLf, 0, "HELLO\r\n"},
                                         TextCase{kLineEndNone, 0, "HELLO"}, TextCase{'\n', 0, "HELLO\n"},
                                         TextCase{0, 0, std::string("HELLO\0", 6)},
                                         TextCase{256, LLC_ERR_BAD_ARGUMENT, ""},
                                         TextCase{-3, LLC_ERR_BAD_ARGUMENT, ""}));

TEST_F(DeviceLayer, TimedWriteTextSharesOneTimeOut) {
    port->transmitRoom = 5; // the text goes, the line end never does
    const DWORD start = TestClock::Now();
    EXPECT_EQ(LLC_ERR_TX_FULL, TimedWriteText(port, "HELLO", kLineEndCrLf, 40));
    EXPECT_EQ("HELLO", port->sent);
    // The text fits at once, so the wait falls on the line end. 41 is the 40 ms of the whole call
    // and one more for the last step of the clock.
    EXPECT_LE(TestClock::Now() - start, 41u);
    // The time-out is told by the return value only; the status stays clear.
    EXPECT_EQ(0, port->status);
}

TEST_F(DeviceLayer, DrainReceiveDiscardsEverythingReceived) {
    port->Feed(0, std::string(200, 'x'));
    // These bytes are due after the drain. They must neither be discarded nor make it wait, and
    // the five of them turn up once the clock has advanced.
    port->Feed(TestClock::Now() + 1000, "later");
    EXPECT_EQ(0, DrainReceive(port));
    EXPECT_EQ(0, port->Available());
    TestClock::Advance(1000);
    EXPECT_EQ(5, port->Available());
}

TEST_F(DeviceLayer, DrainReceiveReturnsADriverFailure) {
    port->Feed(0, "abc");
    port->FailRead(0, LLC_ERR_SYSTEM);
    EXPECT_EQ(LLC_ERR_SYSTEM, DrainReceive(port));
}

// A delay of zero returns without moving the clock.
TEST_F(DeviceLayer, IdleDelayWaitsTheTime) {
    const DWORD start = TestClock::Now();
    EXPECT_EQ(0, IdleDelay(port, 25));
    EXPECT_GE(TestClock::Now() - start, 25u);
    const DWORD zeroStart = TestClock::Now();
    EXPECT_EQ(0, IdleDelay(port, 0));
    EXPECT_EQ(zeroStart, TestClock::Now());
}

// A message-only window that counts what the waits dispatch to it.
class CountingWindow {
public:
    // More than one test creates this window. Registering the class again fails, which is ignored
    // because the first registration is still there for CreateWindowA.
    CountingWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "SerialioCountingWindow";
        RegisterClassA(&windowClass);
        window = CreateWindowA("SerialioCountingWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // The counter is shared by all windows of the class, so each new window starts it from
        // zero.
        received = 0;
    }
    ~CountingWindow() { DestroyWindow(window); }
    // Posted messages stay in the thread's queue until something dispatches them, so the counter
    // shows what a wait has pumped.
    void Post(int count) {
        for (int i = 0; i < count; ++i)
            PostMessageA(window, WM_APP, 0, 0);
    }
    static int received;
    // Runs inside the dispatch, that is, in the middle of the wait under test. It outlives the
    // window, so a test that sets it must reset it.
    static void (*onMessage)();
    HWND window;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            ++received;
            if (onMessage) onMessage();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};
int CountingWindow::received = 0;
void (*CountingWindow::onMessage)() = nullptr;

TEST_F(DeviceLayer, WaitsDispatchEveryPendingMessage) {
    CountingWindow window;
    ASSERT_TRUE(window.window);
    window.Post(3);
    char buffer[8];
    // Nothing is fed, so the read waits its 5 ms and times out. One wait must dispatch all three
    // messages, not one per call.
    EXPECT_EQ(LLC_ERR_NO_DATA, TimedReadLine(port, buffer, sizeof buffer, kLineEndCrLf, 5));
    EXPECT_EQ(3, CountingWindow::received);
}

ScriptedDriverPort* portToClose = nullptr;
// Clears the pointer after closing, so a further message would not close the port again.
void CloseDuringWait() {
    if (portToClose) portToClose->ops.close(portToClose);
    portToClose = nullptr;
}

TEST_F(DeviceLayer, APortClosedDuringAWaitIsNotTouchedAgain) {
    CountingWindow window;
    bool closed = false;
    // The port itself cannot be asked after it is closed, so it reports the closing through this
    // local flag.
    port->closedFlag = &closed;
    portToClose = port;
    CountingWindow::onMessage = CloseDuringWait;
    window.Post(1);
    char buffer[8];
    // The code for a vanished port is returned, not stored, as there is no status left to hold it.
    EXPECT_EQ(kDriverPortGone, TimedReadLine(port, buffer, sizeof buffer, kLineEndCrLf, 50));
    CountingWindow::onMessage = nullptr;
    EXPECT_TRUE(closed);
    // The port is already closed, so TearDown has to leave it alone.
    port = nullptr;
}

TEST(GenericDriverPort, AnswersNotSupportedForEveryOperation) {
    DriverPort* port = NewDriverPort();
    ASSERT_TRUE(port);
    // A new port goes to the front of the list of open ports.
    EXPECT_EQ(port, FirstDriverPort());
    unsigned char byte = 0;
    const int results[] = {port->ops.getByte(port),
                           port->ops.peekByte(port),
                           port->ops.putByte(port, 1),
                           port->ops.setLine(port, 9600, 'N', 8, 1),
                           port->ops.xonXoffFlow(port, 1),
                           port->ops.rtsCtsFlow(port, 1),
                           port->ops.dtrDsrFlow(port, 1),
                           port->ops.setDtr(port, 1),
                           port->ops.setRts(port, 1),
                           port->ops.txFree(port),
                           port->ops.txUsed(port),
                           port->ops.rxFree(port),
                           port->ops.rxUsed(port),
                           port->ops.purgeTx(port),
                           port->ops.writeBlock(port, &byte, 1),
                           port->ops.readBlock(port, &byte, 1),
                           port->ops.breakLine(port, 10),
                           port->ops.modemStatus(port),
                           port->ops.lineErrors(port),
                           port->ops.clearLineErrors(port)};
    for (int result : results)
        EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, result);
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, port->status);
    port->ops.clearStatus(port);
    EXPECT_EQ(0, port->status);

    // The report callback is a plain function pointer, so the lambda cannot capture anything; a
    // static vector is reachable without a capture. It is cleared first in case the test is
    // repeated in one process.
    static std::vector<std::string> lines;
    lines.clear();
    EXPECT_EQ(LLC_ERR_NOT_SUPPORTED, port->ops.report(port, [](const char* line) { lines.push_back(line); }));
    EXPECT_EQ((std::vector<std::string>{"Port dump not supported for this driver", ""}), lines);

    EXPECT_EQ(0, port->ops.close(port));
    EXPECT_FALSE(IsDriverPortOpen(port));
}

} // namespace
