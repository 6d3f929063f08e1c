// The link session on the scripted instrument and the test clock: what ends an exchange (a
// count, a terminator, silence, the deadline of a trickle, the bound of endless input, a
// cancel, a failing or vanished port, a full transmit queue), that a flood of messages cannot
// hold the clock, that the bytes behind a reply stay for the next exchange, and that a seeded
// faulty line gives the same outcomes on every run.
#include "hostile_line.h"
#include "link_fixture.h"

#include "instdrv/linksession.h"
#include "librarystrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using serialio_test::TestClock;

// Each test scripts what the instrument sends or how its port fails, at absolute times of the test
// clock, then calls Run and checks the result, the reply and the time taken. SetUp opens the link
// after the base fixture's own set-up, so a test starts with a session ready for an exchange.
// Reply and took hold the last Run only; a test that needs an earlier value must check it before
// the next one.
class LinkSessionTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        OpenLink();
    }
    LinkSession& Session() { return link->Session(); }
    // Runs the exchange and keeps how long it took on the test clock.
    LinkResult Run(const LinkRequest& request) {
        // Both readings come from the test clock, so the difference is exact and the tests can
        // compare it with equality. The subtraction is unsigned and stays right if the clock wraps
        // between the two.
        const DWORD start = TestClock::Now();
        const LinkResult result = Session().Exchange(request, reply);
        took = TestClock::Now() - start;
        return result;
    }
    // What the port still holds, which is how a test sees that the link left bytes untaken.
    size_t Unread() const { return size_t(instrument.Port()->Available()); }

    // Shared by the exchanges of a test; an exchange replaces it rather than appending, and one
    // that receives nothing leaves it empty.
    std::string reply;
    DWORD took = 0;
};

// The idle procedure of a test: calls the action at every round.
struct IdleAction {
    std::function<int()> action;
    // The port hands back only a 32-bit number, so the object's address travels in it. This needs
    // addresses that fit in 32 bits, and the IdleAction must be alive whenever the port calls.
    static int Call(__CDB*, uint32_t data) {
        return reinterpret_cast<IdleAction*>(uintptr_t(data))->action();
    }
};

TEST_F(LinkSessionTest, ACountOrATerminatorEndsTheReplyAndTheRestStaysForTheNext) {
    // All nine bytes arrive together. The first exchange takes six, up to and including the line
    // feed, and the next two take "FG" and "H" from what is left, without any new input.
    instrument.Send("ABCDE\nFGH", TestClock::Now() + 10);
    ASSERT_EQ(LinkResult::kDone, Run(LinkRequest::UpTo('\n', 100).Sending("hi", 2)));
    EXPECT_EQ("ABCDE\n", reply);
    EXPECT_EQ("hi", instrument.Heard());
    EXPECT_EQ(10u, took) << "the bytes' arrival, not a time-out";
    ASSERT_EQ(LinkResult::kDone, Run(LinkRequest::Bytes(2)));
    EXPECT_EQ("FG", reply);
    ASSERT_EQ(LinkResult::kDone, Run(LinkRequest::Bytes(1)));
    EXPECT_EQ("H", reply);
    ASSERT_EQ(LinkResult::kDone, Run(LinkRequest::SendOnly().Sending("x", 1)));
    EXPECT_EQ("", reply) << "a send alone waits for nothing";
    EXPECT_EQ("hix", instrument.Heard());
}

TEST_F(LinkSessionTest, SilenceEndsAtTheTimeOutOnTheTestClock) {
    // A request's own time-out replaces the port's; zero falls back on the 5000 ms of the link
    // base, which is checked first.
    const struct {
        DWORD timeout;  // of the request; 0: the port's
        DWORD expected; // test-clock milliseconds
    } cases[] = {{0, 5000}, {250, 250}, {1, 1}};
    EXPECT_EQ(5000u, Session().ReceiveTimeout()) << "the link base's receive time-out";
    for (const auto& c : cases) {
        EXPECT_EQ(LinkResult::kTimedOut, Run(LinkRequest::Bytes(4).Within(c.timeout))) << c.timeout;
        EXPECT_EQ(c.expected, took) << c.timeout;
    }
    // The three waits cover 5251 ms of test time, so a loop that paused once per millisecond would
    // go far past this limit.
    EXPECT_LT(linkClock.Pauses(), 20) << "the test clock goes straight to the end of a silence";
}

TEST_F(LinkSessionTest, ATrickleEndsAtTheDeadlineOfItsBound) {
    // A byte every 4 s never lets the 5 s of silence pass; ten bytes take 2 x 11 ms at 9600
    // baud with 8N1, so the wait ends 5022 ms after it started.
    const DWORD start = TestClock::Now();
    // The bytes are due at 4000, 8000 and so on up to 20000 ms. Only the first comes before the
    // deadline at 5022, hence the single "x" in the reply.
    for (int i = 1; i <= 5; ++i)
        instrument.Send("x", start + DWORD(i) * 4000);
    // Ten characters of ten bits are 100 bits, 10.4 ms at 9600 baud, rounded up to 11.
    EXPECT_EQ(11u, Session().LineTime(10));
    EXPECT_EQ(LinkResult::kTimedOut, Run(LinkRequest::UpTo('\n', 10)));
    EXPECT_EQ(5022u, took);
    EXPECT_EQ("x", reply);
}

TEST_F(LinkSessionTest, EndlessInputEndsAtTheBoundAndIsNotReadFurther) {
    // 1048576 bytes without a line feed, so the terminator can never end the exchange. With a
    // bound of 600 the link takes 601 and leaves 1047975 in the port.
    const std::string flood(1 << 20, 'j');
    instrument.Send(flood, TestClock::Now());
    EXPECT_EQ(LinkResult::kTooLong, Run(LinkRequest::UpTo('\n', 600)));
    EXPECT_EQ(600u, reply.size()) << "memory: the reply never holds more than the bound";
    EXPECT_EQ(flood.size() - 601, Unread()) << "one byte past the bound is all the link took";
    EXPECT_EQ(0u, took);
}

TEST_F(LinkSessionTest, ACancelEndsTheWaitAtOnceAndEveryExchangeAfterIt) {
    const DWORD cancelAt = TestClock::Now() + 300;
    // The clock jumps over silences, so it is told to stop at the moment of the cancel; otherwise
    // the wait could go straight to its time-out at 5000 ms.
    linkClock.WakeAt(cancelAt);
    bool pressed = false;
    IdleAction idle{[&] {
        // The flag makes the cancel happen once. Without it the rounds of the last Delay would
        // cancel again, after the token has been reset.
        if (!pressed && TestClock::Now() >= cancelAt) {
            pressed = true;
            Session().Token().Cancel();
        }
        return 1;
    }};
    LlcSetPortIdleProc(link->port, IdleAction::Call, uint32_t(uintptr_t(&idle)));
    EXPECT_EQ(LinkResult::kCancelled, Run(LinkRequest::Bytes(1)));
    EXPECT_EQ(300u, took) << "ended in the round that saw the cancel";
    // The token stays cancelled until it is reset, so this exchange ends before its send and
    // before any time passes.
    EXPECT_EQ(LinkResult::kCancelled, Run(LinkRequest::Bytes(1).Sending("z", 1)));
    EXPECT_EQ(0u, took);
    EXPECT_EQ("", instrument.Heard()) << "nothing is sent once cancelled";
    EXPECT_EQ(LinkResult::kCancelled, Session().Delay(10));
    Session().Token().Reset();
    EXPECT_EQ(LinkResult::kDone, Session().Delay(10));
}

TEST_F(LinkSessionTest, AnIdleProcedureThatAnswersZeroCancels) {
    // The return value alone is the signal; the idle procedures of the other tests return 1 to go
    // on. The time taken is zero because the procedure is asked before the clock moves.
    IdleAction idle{[] { return 0; }};
    LlcSetPortIdleProc(link->port, IdleAction::Call, uint32_t(uintptr_t(&idle)));
    EXPECT_EQ(LinkResult::kCancelled, Run(LinkRequest::Bytes(1)));
    EXPECT_EQ(0u, took);
}

TEST_F(LinkSessionTest, AQueueThatIsNeverEmptyCannotHoldTheClock) {
    // The flood lasts for the whole exchange, so the time-out has to come on time while there are
    // always messages to handle.
    MessageFlood flood;
    EXPECT_EQ(LinkResult::kTimedOut, Run(LinkRequest::Bytes(1).Within(2000)));
    EXPECT_EQ(2000u, took);
    EXPECT_GT(flood.Handled(), 0) << "the wait kept the messages moving";
}

TEST_F(LinkSessionTest, AFailingPortFailsTheSessionWithItsCodeUntilItIsClosed) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{LLC_ERR_NO_SUCH_PORT, "Card communications error (port error -14)"},
                 {LLC_ERR_SYSTEM, "Card communications error (port error -1)"},
                 {LLC_ERR_ACCESS_DENIED, "Card communications error (port error -3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The first case uses the link that SetUp opened. Each later one needs a new link, since a
        // failed session does not recover and the case before closed it.
        if (!link) OpenLink();
        instrument.Send("ab", TestClock::Now());
        // The failure comes 40 ms after the two bytes, so the exchange has a partial reply when it
        // ends, and must keep it.
        instrument.Port()->FailRead(TestClock::Now() + 40, c.code);
        EXPECT_EQ(LinkResult::kPortFailed, Run(LinkRequest::Bytes(4)));
        EXPECT_EQ("ab", reply);
        EXPECT_EQ(40u, took);
        EXPECT_EQ(LinkSession::State::kPortFailed, Session().GetState());
        EXPECT_EQ(c.code, Session().PortError());
        EXPECT_EQ(c.text, Session().WithPortError(LibraryString(2005)));
        // The failure is remembered: this exchange reports it again without trying the port.
        EXPECT_EQ(LinkResult::kPortFailed, Run(LinkRequest::Bytes(1).Sending("q", 1)));
        EXPECT_EQ("", instrument.Heard()) << "a failed session sends nothing";
        link.reset(); // closes the port
        EXPECT_TRUE(instrument.Closed());
    }
}

TEST_F(LinkSessionTest, AnOperationThePortDoesNotOfferLeavesTheSessionReady) {
    // The scripted port cannot empty its transmit queue: the library records "not supported".
    LlcClearPortTxBuffer(link->port);
    LlcPortParams params = {};
    ASSERT_TRUE(LlcQueryPortParams(link->port, &params));
    // Asserted, because the rest of the test means something only if the port really holds a
    // recorded error when the exchange starts.
    ASSERT_EQ(LLC_ERR_NOT_SUPPORTED, params.error);
    instrument.Send("ok", TestClock::Now() + 5);
    EXPECT_EQ(LinkResult::kDone, Run(LinkRequest::Bytes(2).Sending("?", 1)));
    EXPECT_EQ("ok", reply);
    EXPECT_EQ(LinkSession::State::kReady, Session().GetState());
    EXPECT_EQ(0, Session().PortError());
}

TEST_F(LinkSessionTest, TakeWaitingTakesWhatHasArrivedAtMostSoManyWithoutWaiting) {
    // Seven bytes: the first call stops at its limit of five, the second gets the remaining two,
    // and the third finds none, which still counts as done.
    instrument.Send("ABCDEFG", TestClock::Now());
    const DWORD start = TestClock::Now();
    EXPECT_EQ(LinkResult::kDone, Session().TakeWaiting(reply, 5));
    EXPECT_EQ("ABCDE", reply);
    EXPECT_EQ(LinkResult::kDone, Session().TakeWaiting(reply, 100));
    EXPECT_EQ("FG", reply);
    EXPECT_EQ(LinkResult::kDone, Session().TakeWaiting(reply, 100));
    EXPECT_EQ("", reply) << "nothing there yet";
    EXPECT_EQ(start, TestClock::Now()) << "no wait";
    Session().Token().Cancel();
    EXPECT_EQ(LinkResult::kCancelled, Session().TakeWaiting(reply, 100));
    Session().Token().Reset();
    // The token is reset first, as a cancelled one would hide the port's failure behind
    // kCancelled.
    instrument.Port()->FailRead(TestClock::Now(), LLC_ERR_NO_SUCH_PORT);
    EXPECT_EQ(LinkResult::kPortFailed, Session().TakeWaiting(reply, 100));
    EXPECT_EQ("", reply);
    EXPECT_EQ(LLC_ERR_NO_SUCH_PORT, Session().PortError());
}

TEST_F(LinkSessionTest, APortClosedDuringTheWaitFailsTheSessionAndIsNotClosedAgain) {
    const DWORD closeAt = TestClock::Now() + 100;
    linkClock.WakeAt(closeAt);
    IdleAction idle{[&] {
        // The idle procedure may run again after the close; the check of the port keeps it from
        // closing the handle twice.
        if (TestClock::Now() >= closeAt && instrument.Port()) LlcClosePort(link->port);
        return 1;
    }};
    LlcSetPortIdleProc(link->port, IdleAction::Call, uint32_t(uintptr_t(&idle)));
    EXPECT_EQ(LinkResult::kPortFailed, Run(LinkRequest::Bytes(1)));
    EXPECT_EQ(100u, took);
    // The code says that the handle is gone; the port itself reported no error.
    EXPECT_EQ(LLC_ERR_HANDLE_NOT_FOUND, Session().PortError());
    EXPECT_TRUE(instrument.Closed());
    link.reset(); // must not close the handle a second time
}

TEST_F(LinkSessionTest, ASendIntoAFullQueueFailsAtItsTimeAndGoesOnWhenRoomFrees) {
    // The link base's send time-out is 2000 ms; 8 bytes take 2 x 9 ms at 9600 baud.
    instrument.Port()->transmitRoom = 3;
    EXPECT_EQ(LinkResult::kSendFailed, Run(LinkRequest::SendOnly().Sending("12345678", 8)));
    EXPECT_EQ(2018u, took);
    EXPECT_EQ("123", instrument.Heard()) << "as much as the queue took";
    // A failed send does not fail the session, and the three bytes already queued are not taken
    // back. The next send waits 500 ms for room and its bytes follow them.
    instrument.Port()->FreeRoomAt(TestClock::Now() + 500, 100);
    EXPECT_EQ(LinkResult::kDone, Run(LinkRequest::SendOnly().Sending("abcd", 4)));
    EXPECT_EQ(500u, took);
    EXPECT_EQ("123abcd", instrument.Heard());
}

TEST_F(LinkSessionTest, ADelayKeepsTheDialogAliveForItsTime) {
    int rounds = 0;
    // Returning 1 lets the delay run its full time; counting the rounds shows that it calls the
    // idle procedure instead of just sleeping.
    IdleAction idle{[&] {
        ++rounds;
        return 1;
    }};
    LlcSetPortIdleProc(link->port, IdleAction::Call, uint32_t(uintptr_t(&idle)));
    const DWORD start = TestClock::Now();
    EXPECT_EQ(LinkResult::kDone, Session().Delay(750));
    EXPECT_EQ(750u, TestClock::Now() - start);
    EXPECT_GT(rounds, 0);
}

TEST_F(LinkSessionTest, AfterACancelOnlyTheBytesOwedThePeerGo) {
    Session().Token().Cancel();
    EXPECT_EQ(LinkResult::kCancelled, Run(LinkRequest::SendOnly().Sending("a", 1)));
    EXPECT_EQ(LinkResult::kDone, Run(LinkRequest::SendOnly().Sending("\x18", 1).EvenWhenCancelled()));
    // The exemption covers only a request that sends and expects no reply. This one asks for a
    // byte, so its "b" is not sent either.
    EXPECT_EQ(LinkResult::kCancelled, Run(LinkRequest::Bytes(1).Sending("b", 1).EvenWhenCancelled()))
        << "a wait ends on the cancel all the same";
    EXPECT_EQ("\x18", instrument.Heard());
    // Its send is bounded as any other.
    instrument.Port()->transmitRoom = 0;
    EXPECT_EQ(LinkResult::kSendFailed, Run(LinkRequest::SendOnly().Sending("\x18", 1).EvenWhenCancelled()));
    // One character is 10 bits, 1.04 ms rounded up to 2, so the bound is 2004 ms.
    EXPECT_EQ(2000u + 2 * Session().LineTime(1), took);
}

TEST_F(LinkSessionTest, ADiscardDropsWhatHasArrivedUpToItsMostWithoutWaiting) {
    instrument.Send("0123456789", TestClock::Now());
    instrument.Send("later", TestClock::Now() + 100);
    const DWORD start = TestClock::Now();
    // Four of the ten bytes go here and six in the next call, although it allows 100. The five due
    // at +100 ms must survive for the exchange below.
    EXPECT_EQ(4u, Session().Discard(4));
    EXPECT_EQ(6u, Session().Discard(100)) << "only what has arrived";
    EXPECT_EQ(start, TestClock::Now()) << "no wait";
    ASSERT_EQ(LinkResult::kDone, Run(LinkRequest::Bytes(5)));
    EXPECT_EQ("later", reply);
    instrument.Port()->FailRead(TestClock::Now(), LLC_ERR_NO_SUCH_PORT);
    // A discard returns only a count, so a failing port looks like an empty one; the state and the
    // error code tell them apart.
    EXPECT_EQ(0u, Session().Discard(100));
    EXPECT_EQ(LinkSession::State::kPortFailed, Session().GetState());
    EXPECT_EQ(LLC_ERR_NO_SUCH_PORT, Session().PortError());
}

TEST_F(LinkSessionTest, ASeededFaultyLineGivesTheSameOutcomesOnEveryRun) {
    // Each request is answered with a line; the line drops, garbles and delays bytes.
    const auto run = [this](uint32_t seed) {
        // The fixture's link is closed first, so that the new instrument can take its place before
        // another link opens.
        link.reset();
        ScriptedInstrument faulty(seed);
        faulty.PlugInto(creation);
        link.reset(new PlainLink(&settings));
        EXPECT_EQ(1, link->OpenPort());
        faulty.SetFaults(10, 10, 300);
        faulty.ReplyPerBlock(1, {{"READY\r\n", 5, false}});
        std::vector<std::string> outcomes;
        for (int i = 0; i < 40; ++i) {
            const DWORD start = TestClock::Now();
            const LinkResult result =
                Session().Exchange(LinkRequest::UpTo('\n', 16).Sending("?", 1).Within(400), reply);
            const DWORD spent = TestClock::Now() - start;
            // Sixteen characters take 16.7 ms, rounded up to 17, so no request may last longer
            // than 400 + 34 = 434 ms, whatever the line does to it.
            EXPECT_LE(spent, 400u + 2 * Session().LineTime(16)) << "within the request's deadline";
            // The result's number and the reply in one string, so that comparing two runs compares
            // both; an undamaged answer reads "0:READY\r\n".
            outcomes.push_back(std::to_string(int(result)) + ":" + reply);
        }
        // The link must go before the local instrument it is connected to, which is destroyed on
        // return.
        link.reset();
        return outcomes;
    };
    // The run with another seed guards against a line that ignores its seed, which would pass the
    // comparison of the first two.
    const std::vector<std::string> first = run(7), again = run(7), other = run(8);
    EXPECT_EQ(first, again) << "a seed replays";
    EXPECT_NE(first, other);
    EXPECT_NE(std::find(first.begin(), first.end(), "0:READY\r\n"), first.end()) << "most lines come through";
}

} // namespace
} // namespace instdrv_test
