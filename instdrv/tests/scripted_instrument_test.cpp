// The scripted instrument itself: what it records of the line (settings, breaks, flow
// control) and both directions of the traffic, with their test-clock times.
#include "link_fixture.h"

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using Event = ScriptedInstrument::Event;

// Drives the link through a line change, a break, a flow-control change and one exchange, then
// turns the transcript into strings so that a single comparison checks both the content and the
// order of events.
TEST_F(LinkTest, TheInstrumentRecordsTheLineAndBothDirections) {
    settings = Settings(2, 4800);
    PlainLink& opened = OpenLink();
    EXPECT_EQ(4800, instrument.Line().baud);
    EXPECT_EQ('N', instrument.Line().parity);

    LlcPortParams changed = {};
    // Starting from the current settings leaves the fields not changed below as they were.
    LlcQueryPortParams(opened.port, &changed);
    changed.baud = 19200;
    changed.parity = 2;
    changed.stopBits = 2;
    ASSERT_EQ(1, LlcSetupPortParams(opened.port, &changed));
    EXPECT_EQ(19200, instrument.Line().baud);
    // The parity code 2 set above reaches the driver as the letter O.
    EXPECT_EQ('O', instrument.Line().parity);
    EXPECT_EQ(2, instrument.Line().stopBits);
    // One change from opening at 4800, one from the new settings.
    EXPECT_EQ(2, instrument.LineChanges());

    ASSERT_EQ(1, LlcSendBreak(opened.port, 250));
    ASSERT_EQ(1, LlcEnableXONXOFF(opened.port, 1));
    // Queued before the command is written, so the transcript shows it ahead of the heard bytes
    // although it arrives 40 ms later.
    instrument.Send("OK", serialio_test::TestClock::Now() + 40);
    ASSERT_EQ(1, LlcSendLine(opened.port, "ID"));
    // The third byte stays zero and ends the string after the two bytes read.
    char reply[3] = {};
    ASSERT_EQ(1, LlcGetBuffer(opened.port, reply, 2));
    EXPECT_STREQ("OK", reply);

    std::vector<std::string> events;
    for (const auto& entry : instrument.Transcript()) {
        switch (entry.event) {
        case Event::kLine:
            events.push_back("line " + std::to_string(entry.value));
            break;
        case Event::kBreak:
            events.push_back("break " + std::to_string(entry.value));
            break;
        case Event::kXonXoff:
            events.push_back("xon/xoff " + std::to_string(entry.value));
            break;
        case Event::kHeard:
            events.push_back("heard " + entry.bytes);
            break;
        case Event::kSent:
            events.push_back("sent " + entry.bytes);
            break;
        // Event kinds this test does not expect still add a string, so a stray one breaks the
        // comparison.
        default:
            events.push_back("other");
            break;
        }
    }
    // The line and its end are two writes.
    const std::vector<std::string> expected = {"line 4800",  "xon/xoff 0", "line 19200", "break 250",
                                               "xon/xoff 1", "sent OK",    "heard ID",   "heard \r\n"};
    EXPECT_EQ(expected, events);
    EXPECT_EQ("OK", instrument.SentBytes());
    // Done after the comparison, because closing the port adds another entry to the transcript.
    link.reset();
    EXPECT_TRUE(instrument.Closed());
    EXPECT_EQ(Event::kClosed, instrument.Transcript().back().event);
}

} // namespace
} // namespace instdrv_test
