// The link sessions' test clock; see link_clock.h.
#include "link_clock.h"

namespace instdrv_test {
namespace {

// The kind the scripted driver ports carry.
const int32_t kScriptedKind = 99;

// Whether at comes after now and before best, itself after now (times as differences from now,
// so right across the wrap of the tick count).
bool Sooner(DWORD at, DWORD now, DWORD best) {
    return at - now > 0 && at - now < best - now;
}

} // namespace

DWORD LinkTestClock::NextEvent(DWORD now, DWORD until) const {
    DWORD best = until;
    for (serialio::DriverPort* port = serialio::FirstDriverPort(); port; port = port->next) {
        if (port->kind != kScriptedKind) continue;
        const auto* scripted = static_cast<const serialio_test::ScriptedDriverPort*>(port);
        for (const auto& arrival : scripted->input)
            if (Sooner(arrival.at, now, best)) best = arrival.at;
        for (const auto& freed : scripted->roomFreedAt)
            if (freed.second && Sooner(freed.first, now, best)) best = freed.first;
    }
    for (DWORD at : wakes_)
        if (Sooner(at, now, best)) best = at;
    return best;
}

void LinkTestClock::Pause(DWORD until) {
    ++pauses_;
    const DWORD now = Now();
    const DWORD left = until - now;
    // At least a millisecond: a wait whose end has come still moves on.
    if (left == 0 || left >= 0x80000000u) {
        serialio_test::TestClock::Advance(1);
        return;
    }
    serialio_test::TestClock::Advance(NextEvent(now, until) - now);
}

} // namespace instdrv_test
