// What the HXW3A, HXW4 and WRQ receiver links share on their link sessions: the bounds of a
// listing, the recording of a failure, with the port's code when the port failed, and the run
// of a receive's states.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "instdrv/commbase.h"
#include "instdrv/linksession.h"

namespace receiverlink {

// A listing holds at most this many entries, in directory pages of 16: a receiver whose listing
// goes on past them is refused, so that one that never ends its directory cannot fill the
// memory or hold the link.
const size_t kMostListedEntries = 65535;
const size_t kPageEntries = 16;
const size_t kMostListedPages = (kMostListedEntries + kPageEntries - 1) / kPageEntries;

// The input dropped before a command: at most what the port's receive queue holds (the link
// base's 2048 bytes), so that endless input is not read on.
const size_t kMostPending = 2048;

// The pages and entries one listing has taken, against those bounds.
class ListingBound {
public:
    // Count one more page asked for, one more entry walked: false once past the bound.
    bool TakePage() { return Take(++pages_ <= kMostListedPages); }
    bool TakeEntry() { return Take(++entries_ <= kMostListedEntries); }
    bool Passed() const { return passed_; }

private:
    bool Take(bool within) {
        passed_ = passed_ || !within;
        return within;
    }
    size_t pages_ = 0;
    size_t entries_ = 0;
    bool passed_ = false;
};

// Keeps the message id as the link's last error and, for an id of 256 or more, its string as
// the error text, followed by the failed port's code when withPortError is set and the session
// keeps one.
void RecordFailure(CommBase& link, int id, bool withPortError);

// The failure of an exchange that did not end with kDone: a cancel records nothing (a cancelled
// transfer fails without an error of its own), anything else records the id with the port's
// code. Always false, for the caller's answer.
bool ExchangeFailed(CommBase& link, LinkResult result, int id);

// One state of a receive and the step of the link that runs in it, answering the next state.
template <class Link, class State, class Receive>
struct ReceiveStep {
    State state;
    State (Link::*run)(Receive& receive);
};

// Runs the receive from the first state, one step a state, until it reaches a state that has
// no step (an end: done, failed, aborted): that state. Every step answers a state, so the run
// ends as soon as a step answers an end.
template <class Link, class State, class Receive, size_t N>
State RunReceive(Link& link, Receive& receive, State first,
                 const ReceiveStep<Link, State, Receive> (&steps)[N]) {
    State state = first;
    for (;;) {
        const ReceiveStep<Link, State, Receive>* step = nullptr;
        for (const ReceiveStep<Link, State, Receive>& candidate : steps) {
            if (candidate.state == state) {
                step = &candidate;
                break;
            }
        }
        if (!step) return state;
        state = (link.*step->run)(receive);
    }
}

} // namespace receiverlink
