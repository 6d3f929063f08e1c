// The link sessions' clock in the tests: the serial library's test clock. A session's pause
// moves it straight on to the next thing scripted to happen (a byte arriving at a scripted
// port, transmit room freed, a time a test asked to be woken at) or to the end of the wait,
// whichever is first, so that a link's time-outs take test-clock time, the same on every run,
// and the test's own length does not grow with the time-outs or with the machine's load.
#pragma once

#include "instdrv/linksession.h"
#include "scripted_driver.h"

#include <vector>

namespace instdrv_test {

class LinkTestClock : public LinkClock {
public:
    LinkTestClock() { SetLinkClock(this); }
    ~LinkTestClock() { SetLinkClock(nullptr); }
    LinkTestClock(const LinkTestClock&) = delete;
    LinkTestClock& operator=(const LinkTestClock&) = delete;

    DWORD Now() override { return serialio_test::TestClock::Now(); }
    void Pause(DWORD until) override;
    // A pause never goes beyond this time (for a test that acts at a time of its own).
    void WakeAt(DWORD at) { wakes_.push_back(at); }
    int Pauses() const { return pauses_; }

private:
    // The earliest scripted time after now, or until when nothing comes before it.
    DWORD NextEvent(DWORD now, DWORD until) const;

    std::vector<DWORD> wakes_;
    int pauses_ = 0;
};

} // namespace instdrv_test
