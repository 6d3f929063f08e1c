// What the HXW3A, HXW4 and WRQ receiver links share on their link sessions: the bounds of a
// listing and the recording of a failure, with the port's code when the port failed.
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

} // namespace receiverlink
