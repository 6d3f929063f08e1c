// The serial link base against a scripted instrument on the test clock: opening the port as
// the device's settings ask, the acknowledged block exchange in both directions with its
// tries, time-outs and the session's cancel, and the small helpers.
#include "link_fixture.h"

#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using Reply = ScriptedInstrument::Reply;
using Event = ScriptedInstrument::Event;

// Eight bytes: two control bytes, five letters and a closing control byte. A hex escape takes in
// as many hex digits as follow it, so the text must not begin with a letter from A to F; the T
// ends the escape.
const std::string kBlock = "\x01\x02TESSA\x03";

// Counts the transcript entries that match in both kind and value, so a switch turned on and one
// turned off are told apart.
int CountEvents(const ScriptedInstrument& instrument, Event event, int value) {
    int count = 0;
    for (const auto& entry : instrument.Transcript())
        if (entry.event == event && entry.value == value) ++count;
    return count;
}

// Reads the settings back from the port library rather than from the link, which shows what really
// reached the open port.
LlcPortParams PortRecord(__CDB* port) {
    LlcPortParams record = {};
    LlcQueryPortParams(port, &record);
    return record;
}

// The COM number counts from one and the port index from zero, so COM3 has index 2. The transmit
// queue is 2048 bytes in the cases up to 9600 baud and 1024 in those from 19200 baud.
struct OpenCase {
    uint8_t comNumber;
    uint32_t baud;
    int portIndex;
    uint32_t transmitQueue;
};

class OpenPortCase : public LinkTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPortCase, RecordAsTheCreationSeesIt) {
    const OpenCase& c = GetParam();
    // The settings must be in place before OpenLink, because the port is opened from them.
    settings = Settings(c.comNumber, c.baud);
    PlainLink& opened = OpenLink();
    ASSERT_TRUE(opened.port);
    ASSERT_EQ(1u, creation.Requests().size());
    const auto& request = creation.Requests()[0];
    EXPECT_EQ(c.portIndex, request.portIndex);
    EXPECT_EQ(long(c.baud), request.baud);
    EXPECT_EQ('N', request.parity);
    EXPECT_EQ(8, request.dataBits);
    EXPECT_EQ(1, request.stopBits);
    EXPECT_EQ(2048u, request.receiveQueue);
    EXPECT_EQ(c.transmitQueue, request.transmitQueue);
    // The request shows what was asked for at creation; this checks that the line itself runs at
    // that rate.
    EXPECT_EQ(long(c.baud), instrument.Line().baud);
    LlcPortParams record = PortRecord(opened.port);
    EXPECT_EQ(2000, record.sendTimeout);
    EXPECT_EQ(5000, record.receiveTimeout);
    EXPECT_EQ(1, CountEvents(instrument, Event::kXonXoff, 0)) << "software flow control switched off";
    EXPECT_EQ(0, LlcIsPortAvailable(c.portIndex));
}

INSTANTIATE_TEST_SUITE_P(Settings, OpenPortCase,
                         testing::Values(OpenCase{1, 9600, 0, 2048}, OpenCase{3, 19200, 2, 1024},
                                         OpenCase{2, 1200, 1, 2048}, OpenCase{8, 115200, 7, 1024}));

TEST_F(LinkTest, OpenPortRefusesComZeroAndAnOpenPortBeforeTryingToOpen) {
    // COM numbers start at one, so zero names no port. The refusal leaves the plain text without a
    // code, and the message number stays zero.
    settings = Settings(0, 9600);
    PlainLink noPort(&settings);
    EXPECT_EQ(0, noPort.OpenPort());
    EXPECT_STREQ("Error opening port.", noPort.errorText);
    EXPECT_EQ(0, noPort.errorMessageId);

    settings = Settings(1, 9600);
    OpenLink();
    // The second link uses the same settings while the fixture's link still holds COM1.
    PlainLink second(&settings);
    EXPECT_EQ(0, second.OpenPort());
    EXPECT_STREQ("Error opening port.", second.errorText);
    EXPECT_EQ(nullptr, second.port);
    EXPECT_EQ(1u, creation.Requests().size()) << "no creation for a port that is not available";
}

TEST_F(LinkTest, OpenPortRefusedByTheDeviceNamesTheCode) {
    // Lets the next creation fail with this code. Unlike the refusals before creation, this one
    // appends the code to the text and sets a message number.
    creation.NextGeneric(LLC_ERR_NO_SUCH_PORT);
    PlainLink refused(&settings);
    EXPECT_EQ(0, refused.OpenPort());
    EXPECT_STREQ("Error opening port. -14", refused.errorText);
    EXPECT_EQ(3002, refused.errorMessageId);
    EXPECT_EQ(nullptr, refused.port);
    // A failed opening must not leave the port marked as taken, or a later try would be refused
    // before it reached the device.
    EXPECT_EQ(1, LlcIsPortAvailable(0)) << "the port is free again";
}

TEST_F(LinkTest, OpenPortWithoutSettingsDoesNothing) {
    PlainLink none(nullptr);
    // A text set beforehand shows that the error is left alone, which an empty one could not tell
    // from a cleared one.
    strcpy(none.errorText, "before");
    EXPECT_EQ(0, none.OpenPort());
    EXPECT_STREQ("before", none.errorText);
    EXPECT_TRUE(creation.Requests().empty());
}

// Keeps no count: the test compares its address with the procedure stored in the port.
int CountingIdle(__CDB*, uint32_t) {
    return 1;
}

TEST_F(LinkTest, OpenPortInstallsTheStoredIdleProcedure) {
    instrument.PlugInto(creation);
    link.reset(new PlainLink(&settings));
    // There is no port yet at this point, so the link has to remember the procedure and its user
    // value and hand both over in OpenPort. That is why the test builds the link itself.
    link->SetIdleProc(CountingIdle, 0xD1A1);
    ASSERT_EQ(1, link->OpenPort());
    LlcPortParams record = PortRecord(link->port);
    EXPECT_EQ(CountingIdle, record.idleProc);
    EXPECT_EQ(0xD1A1u, record.idleUserData);
}

TEST_F(LinkTest, ConstructionAndDestruction) {
    PlainLink fresh(&settings);
    EXPECT_EQ(0, fresh.lastByte);
    EXPECT_STREQ("", fresh.errorText);
    EXPECT_EQ(nullptr, fresh.port);
    EXPECT_EQ(3, fresh.tries);
    EXPECT_EQ(&settings, fresh.settings);
    EXPECT_EQ(0, fresh.connected);
    // Without a port, Connect and Disconnect of the base report success.
    EXPECT_EQ(1, fresh.Connect());
    EXPECT_EQ(1, fresh.Disconnect());

    OpenLink();
    EXPECT_FALSE(instrument.Closed());
    // Destroying the link is the one thing that happens between the two checks of Closed, so the
    // closing comes from the destructor.
    link.reset();
    EXPECT_TRUE(instrument.Closed()) << "the destructor closes the open port";
    EXPECT_EQ(1, LlcIsPortAvailable(0));
}

// The replies answer the blocks in turn, and the last one repeats when the blocks outnumber them.
// A reply holds its bytes, its delay and optionally a flag that cancels the session. The error is
// the text left at the end, which may be there even when the result is 1.
struct SendCase {
    const char* name;
    std::vector<Reply> replies;
    int result;
    int blocksOnLine;
    const char* error;
};

class SendBufferCase : public LinkTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SendBufferCase, AgainstTheInstrument) {
    const SendCase& c = GetParam();
    PlainLink& opened = OpenLink();
    // The instrument needs the block length to know when a block is complete and an answer is due.
    instrument.ReplyPerBlock(kBlock.size(), c.replies);
    instrument.CancelSession(opened.Session());
    EXPECT_EQ(c.result, opened.SendBuffer(kBlock.data(), int(kBlock.size())));
    // What the instrument heard must be whole copies of the block, so a resend starts again from
    // the first byte.
    std::string expected;
    for (int i = 0; i < c.blocksOnLine; ++i)
        expected += kBlock;
    EXPECT_EQ(expected, instrument.Heard());
    EXPECT_STREQ(c.error, opened.errorText);
}

// ACK ends the exchange with success and CAN ends it at once. NAK and EOT lead to another send,
// but NAK alone sets a text, which a later ACK does not clear. A cancel that comes with the answer
// stops the exchange before that answer is judged: in the last case the text stems from the first
// NAK.
INSTANTIATE_TEST_SUITE_P(
    Answers, SendBufferCase,
    testing::Values(
        SendCase{"NakNakAck", {{"\x15", 30}, {"\x15", 30}, {"\x06", 30}}, 1, 3, "Comms data error"},
        SendCase{"Ack", {{"\x06", 5}}, 1, 1, ""}, SendCase{"Can", {{"\x18", 5}}, 0, 1, "Transfer aborted."},
        SendCase{"EotThenAck", {{"\x04", 5}, {"\x06", 5}}, 1, 2, ""},
        SendCase{"NakThreeTimes", {{"\x15", 5}}, 0, 3, "Comms data error"},
        SendCase{"CancelSetAsTheBlockArrives", {{"\x15", 5, true}}, 0, 1, ""},
        SendCase{"CancelAfterTheSecondBlock", {{"\x15", 5}, {"\x15", 5, true}}, 0, 2, "Comms data error"}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(LinkTest, SendBufferToASilentInstrumentWaitsThreeTimesThreeTimeOuts) {
    PlainLink& opened = OpenLink();
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(0, opened.SendBuffer(kBlock.data(), int(kBlock.size())));
    const DWORD elapsed = serialio_test::TestClock::Now() - start;
    EXPECT_EQ(kBlock + kBlock + kBlock, instrument.Heard());
    // Three tries, each waiting three receive time-outs of 5000 ms, make 3 * 3 * 5000 = 45000 ms.
    // The upper bound leaves 100 ms for the sending itself.
    EXPECT_GE(elapsed, 45000u);
    EXPECT_LT(elapsed, 45100u);
    std::vector<DWORD> times = instrument.HeardTimes();
    ASSERT_EQ(3u, times.size());
    EXPECT_GE(times[1] - times[0], 15000u) << "each block waits three receive time-outs";
    EXPECT_STREQ("Error getting response", opened.errorText);
}

TEST_F(LinkTest, SendBufferOfACancelledSessionSendsNothing) {
    PlainLink& opened = OpenLink();
    // The session is cancelled before the call, so not even the first try may reach the line.
    opened.Session().Token().Cancel();
    EXPECT_EQ(0, opened.SendBuffer(kBlock.data(), int(kBlock.size())));
    EXPECT_EQ("", instrument.Heard());
}

TEST_F(LinkTest, SendBufferCountsAFailedWriteAsATry) {
    PlainLink& opened = OpenLink();
    // Makes the writes fail while the port stays open. One wait for an answer would take 15000 ms,
    // so the bound below would not hold if each failed write were followed by one.
    instrument.Port()->writeCode = LLC_ERR_SYSTEM;
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(0, opened.SendBuffer(kBlock.data(), int(kBlock.size())));
    EXPECT_EQ("", instrument.Heard());
    // Three writes that each fail after the port's wait; no answer is waited for.
    EXPECT_LT(serialio_test::TestClock::Now() - start, 15100u);
}

TEST_F(LinkTest, ReceiveByteSkipsOtherBytesWithinItsTries) {
    PlainLink& opened = OpenLink();
    // The question mark uses up the first of three tries and the ACK is found on the second.
    instrument.Send("?\x06", serialio_test::TestClock::Now() + 10);
    EXPECT_EQ(1, opened.ReceiveByte());
    EXPECT_EQ(kCommAck, opened.lastByte);
    instrument.Send("abc\x06", serialio_test::TestClock::Now());
    EXPECT_EQ(0, opened.ReceiveByte()) << "three other bytes use up the tries";
    EXPECT_STREQ("Error getting response", opened.errorText);
    // The failed call took a, b and c and left the fourth byte unread, so a new call with fresh
    // tries finds it at once.
    EXPECT_EQ(1, opened.ReceiveByte()) << "the ACK is still there";
    instrument.Send("\x04", serialio_test::TestClock::Now());
    EXPECT_EQ(1, opened.ReceiveByte());
    EXPECT_EQ(kCommEot, opened.lastByte);
}

TEST_F(LinkTest, ReceiveBlockAckAcknowledgesAWholeBlock) {
    PlainLink& opened = OpenLink();
    instrument.Send(kBlock, serialio_test::TestClock::Now() + 100);
    char buffer[16] = {};
    // Success needs the full length, and the ACK goes out for the block as a whole, not for single
    // bytes.
    EXPECT_EQ(1, opened.ReceiveBlockAck(buffer, int(kBlock.size())));
    EXPECT_EQ(kBlock, std::string(buffer, kBlock.size()));
    EXPECT_EQ("\x06", instrument.Heard());
}

TEST_F(LinkTest, ReceiveBlockAckRefusesAShortBlock) {
    PlainLink& opened = OpenLink();
    // Five of the eight bytes arrive. The missing ones let the read run into its time-out, and the
    // link answers with a single NAK and returns 0.
    instrument.Send(kBlock.substr(0, 5), serialio_test::TestClock::Now());
    char buffer[16] = {};
    EXPECT_EQ(0, opened.ReceiveBlockAck(buffer, int(kBlock.size())));
    EXPECT_EQ("\x15", instrument.Heard());
    EXPECT_STREQ("Error receiving buffer", opened.errorText);
}

TEST_F(LinkTest, ReceiveBlockAckOfACancelledSessionReadsAndSendsNothing) {
    PlainLink& opened = OpenLink();
    instrument.Send(kBlock, serialio_test::TestClock::Now());
    opened.Session().Token().Cancel();
    char buffer[16] = {};
    EXPECT_EQ(0, opened.ReceiveBlockAck(buffer, int(kBlock.size())));
    EXPECT_EQ("", instrument.Heard());
    // The cancel is checked before the port is read, so the bytes stay in the receive queue and
    // neither ACK nor NAK is sent.
    EXPECT_EQ(1, LlcByteAvailable(opened.port)) << "the block is still waiting";
    EXPECT_STREQ("", opened.errorText);
}

TEST_F(LinkTest, FlowControlChangesReachTheLine) {
    PlainLink& opened = OpenLink();
    opened.EnableRTSCTS();
    opened.DisableRTSCTS();
    // The full transcript is searched, from the opening on. Exactly one 1 and one 0 therefore also
    // means that opening the port did not touch this flow control.
    std::vector<int> changes;
    for (const auto& entry : instrument.Transcript())
        if (entry.event == Event::kRtsCts) changes.push_back(entry.value);
    EXPECT_EQ((std::vector<int>{1, 0}), changes);
}

TEST_F(LinkTest, SetErrorCopiesCutsAndFallsBack) {
    PlainLink plain(&settings);
    plain.SetError("Error connecting.");
    EXPECT_STREQ("Error connecting.", plain.errorText);
    plain.SetError(nullptr);
    EXPECT_STREQ("Unknown Error", plain.errorText);
    // The text is longer than the error buffer takes: 127 characters are kept and the rest is
    // dropped without a failure.
    std::string longText(200, 'x');
    plain.SetError(longText.c_str());
    EXPECT_EQ(std::string(127, 'x'), plain.errorText);
}

// Faults from a seed: two instruments with the same seed drop the same acknowledgements, so a
// failing exchange replays; a garbled answer counts as no answer.
std::string RunWithFaults(uint32_t seed, int dropPercent, int garblePercent, int* result) {
    // Clock, port creation and library start afresh in each run. Times or faults carried over from
    // an earlier run would make two traces differ even with the same seed.
    serialio_test::TestClock clock;
    serialio_test::ScriptedCreation creation;
    LlcInitialize();
    ScriptedInstrument instrument(seed);
    instrument.PlugInto(creation);
    instrument.ReplyPerBlock(kBlock.size(), {{"\x06", 20}});
    instrument.SetFaults(dropPercent, garblePercent, 50);
    DevicePortSettings settings = {};
    settings.port = {1, 9600, 8, 3, 1};
    PlainLink link(&settings);
    // More tries than the usual three, so an exchange with many lost answers can go on long enough
    // to show several sends.
    link.tries = 10;
    EXPECT_EQ(1, link.OpenPort());
    *result = link.SendBuffer(kBlock.data(), int(kBlock.size()));
    // Notes each block heard as ">" and each answer sent as "<", with its time. Equal traces
    // therefore mean equal order and equal timing, not just the same result.
    std::string trace;
    for (const auto& entry : instrument.Transcript())
        if (entry.event == Event::kHeard || entry.event == Event::kSent)
            trace += (entry.event == Event::kHeard ? ">" : "<") + std::to_string(entry.at) + " ";
    link.Disconnect();
    LlcClosePort(link.port);
    // The link is destroyed after the library has been shut down, and its destructor closes a port
    // that is still set. Closing by hand and clearing the pointer leaves it nothing to close.
    link.port = nullptr;
    LlcDeinitialize();
    return trace;
}

TEST(LinkFaults, FromASeedReplay) {
    int first = -1, second = -1;
    const std::string trace = RunWithFaults(7, 60, 20, &first);
    EXPECT_EQ(trace, RunWithFaults(7, 60, 20, &second));
    EXPECT_EQ(first, second);
    // More than one block heard proves that faults did occur; without them, two equal traces would
    // say little about the seed.
    EXPECT_GT(std::count(trace.begin(), trace.end(), '>'), 1) << "some answers were lost: " << trace;
    int clean = -1;
    const std::string cleanTrace = RunWithFaults(7, 0, 0, &clean);
    EXPECT_EQ(1, clean);
    // With both rates at zero the first block is acknowledged, so it is sent once.
    EXPECT_EQ(1, std::count(cleanTrace.begin(), cleanTrace.end(), '>'));
}

struct ExpectedCase {
    std::vector<uint32_t> list; // empty: no list
    uint32_t value;
    int expected;
};

// A list ends at zero, and 27 in it accepts whatever comes: {6, 21, 0} refuses 4, while {6, 27, 0}
// takes it. A null list accepts any value in the table, but a list holding nothing except the zero
// accepts none.
TEST(IsExpectedByte, Table) {
    const ExpectedCase cases[] = {
        {{6, 21, 0}, 6, 1},   {{6, 21, 0}, 21, 1}, {{6, 21, 0}, 4, 0}, {{6, 27, 0}, 4, 1},
        {{6, 27, 0}, 255, 1}, {{0}, 6, 0},         {{}, 4, 1},         {{27, 0}, 0x1234, 1},
    };
    for (const ExpectedCase& c : cases) {
        // An empty vector stands for a missing list and is passed as null. This differs from {0},
        // which is passed as a real list without entries.
        const uint32_t* list = c.list.empty() ? nullptr : c.list.data();
        EXPECT_EQ(c.expected, CommBase::IsExpectedByte(list, c.value)) << "value " << c.value;
    }
}

} // namespace
} // namespace instdrv_test
