// LinkSession: the session of a device link with its serial port, one per port. It holds the
// port, the clock its waits run on and the cancel token of the transfer that uses it, and it
// is the one place where a link reads the port or waits: every exchange with an instrument is
// one call of Exchange (send the request's bytes, then take bytes until the request is met),
// every pause one call of Delay. A link keeps its protocol's state itself (an enum of the step
// it is in, as the ZMODEM engine does) and asks the session for one bounded exchange a step.
//
// An exchange ends with one of the results below, never later than:
//   - its time-out of silence: no byte for that long, before the first byte or between two
//     (the port's receive time-out unless the request gives one);
//   - its deadline: the time-out plus twice the time the bound's bytes take at the line's
//     speed, however the bytes trickle in;
//   - its bound: more bytes than the request allows (kTooLong), so that no reply, line or frame
//     can grow without end;
//   - a cancel: within one poll round (about a millisecond) of the token being cancelled or the
//     port's idle procedure answering 0, a second at the very most;
//   - a port failure: the handle closed, or a new error code recorded on the port (kept for the
//     message, PortError); the session then stays failed until it is closed or opened again.
// The send before the wait is bounded the same way, by the port's send time-out plus twice
// the line time of its bytes, and sends only as much as the transmit queue has room for, so
// that no wait happens inside the serial library.
//
// Waiting: the port is polled without blocking. Between two polls the port's idle procedure
// runs (a transfer dialog's, which dispatches the dialog's messages so that Cancel can be
// pressed; without one the session dispatches one message itself), and then the clock pauses,
// so every round moves the clock on: however many messages come, a wait ends at its time-out.
// The clock is the system's tick count, or the one a test installs with SetLinkClock; the
// pause is told when the wait would end, so that a test clock can go straight to the next
// thing that happens.
//
// States: kNoPort (nothing to talk to), kReady, kPortFailed (only Close or a new port leaves it).
// The cancel token is separate from the state: a cancelled session fails every exchange at
// once with kCancelled until the token is reset (a transfer dialog resets it when it starts).
//
// User-interface thread only; nothing here is locked.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "serialio/llc.h"

// The clock of the link waits: milliseconds, and the pause between two polls of a port.
class LinkClock {
public:
    virtual DWORD Now() = 0;
    // Lets time pass between two polls, at least a millisecond and never beyond until (the
    // time at which the wait ends unless something comes first): the system clock gives up the
    // processor for at most a millisecond (at once when input arrives); a test clock moves on
    // to the next scripted event or to until, whichever is first.
    virtual void Pause(DWORD until) = 0;

protected:
    ~LinkClock() = default;
};

// The clock every session reads from now on; null puts the system's clock back. For tests.
void SetLinkClock(LinkClock* clock);
LinkClock& CurrentLinkClock();

// The cancel of one transfer: the transfer dialog's Cancel sets it, the session's waits end
// on it. A plain flag of the user-interface thread.
class CancelToken {
public:
    void Cancel() { cancelled_ = true; }
    void Reset() { cancelled_ = false; }
    bool Cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

enum class LinkResult {
    kDone,       // the request was met
    kTimedOut,   // silence for the time-out, or the deadline passed
    kTooLong,    // more bytes came than the bound allows
    kCancelled,  // the token, or the idle procedure, ended the wait
    kSendFailed, // the port took no more bytes within the send's time
    kPortFailed, // the port closed or recorded an error (PortError)
    kNoPort,     // the session has no port
};

// One exchange: bytes to send (none: only wait), then what ends the wait.
struct LinkRequest {
    const void* send = nullptr;
    size_t sendLength = 0;
    // Wait for exactly this many bytes...
    size_t count = 0;
    // ... or, when 0 to 255, until this byte (kept as the reply's last byte); with neither
    // there is no wait and the exchange ends once the bytes are sent.
    int terminator = -1;
    // The most bytes the reply may hold (the terminator included); a count is its own bound.
    size_t bound = 0;
    // Longest silence in milliseconds; 0 takes the port's receive time-out.
    DWORD timeout = 0;
    // A send-only request whose bytes go out even once the transfer is cancelled: the bytes a
    // protocol owes its peer when it ends a transfer (CAN, an abort packet). Its send is bounded
    // as any other; a cancel does not end it, a failed port does.
    bool evenWhenCancelled = false;

    static LinkRequest Bytes(size_t count) {
        LinkRequest request;
        request.count = count;
        request.bound = count;
        return request;
    }
    static LinkRequest UpTo(uint8_t terminator, size_t bound) {
        LinkRequest request;
        request.terminator = terminator;
        request.bound = bound;
        return request;
    }
    static LinkRequest SendOnly() { return LinkRequest(); }
    LinkRequest& Sending(const void* bytes, size_t length) {
        send = bytes;
        sendLength = length;
        return *this;
    }
    LinkRequest& Within(DWORD milliseconds) {
        timeout = milliseconds;
        return *this;
    }
    LinkRequest& EvenWhenCancelled() {
        evenWhenCancelled = true;
        return *this;
    }
};

class LinkSession {
public:
    enum class State { kNoPort, kReady, kPortFailed };

    LinkSession() = default;
    // Closes the port when the session owns it.
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Opens a port of the record and owns it: true, or false with the library's code in the
    // record's error field and in PortError.
    bool Open(LlcPortParams& record);
    // Takes a port opened elsewhere; the session closes it from now on.
    void Adopt(__CDB* port);
    // Closes an owned port; the session has none afterwards.
    void Close();
    // Lets go of the port without closing it (a port that its link closed itself).
    void Forget();

    __CDB* Port() const { return port_; }
    State GetState() const { return state_; }
    CancelToken& Token() { return token_; }
    bool Cancelled() const { return token_.Cancelled(); }
    // The port's code that made the session fail (a negative code of the serial library), or
    // the code of a failed Open; 0 when none.
    int PortError() const { return portError_; }
    // text, and when a port code is kept, a blank and "(port error <code>)".
    std::string WithPortError(const std::string& text) const;

    // The exchange; reply gets the bytes taken (cleared first; at most the bound).
    LinkResult Exchange(const LinkRequest& request, std::string& reply);
    // Waits the time (with or without a port), keeping the dialog alive: kDone, or kCancelled,
    // or kPortFailed when the port fails meanwhile.
    LinkResult Delay(DWORD milliseconds);
    // Drops up to most bytes that have arrived, without waiting (the rest of a damaged frame
    // before the peer is asked again): the number dropped. A port that fails meanwhile leaves
    // the session failed.
    size_t Discard(size_t most);
    // Takes the bytes that have arrived, at most most of them, without waiting (a link that
    // looks at what its instrument sent between two sends of its own): kDone with the bytes
    // (none when nothing has come), or kCancelled, kPortFailed or kNoPort with none.
    LinkResult TakeWaiting(std::string& bytes, size_t most);

    // The port's receive time-out (the library's 3000 ms where the port keeps 0).
    DWORD ReceiveTimeout() const;
    // Milliseconds that count bytes take on the line at its baud, start and stop bits and
    // parity, rounded up.
    DWORD LineTime(size_t count) const;

private:
    // One round between two polls: the idle procedure (or one message), then the clock's pause,
    // which need not go beyond until. kDone to go on, else kCancelled (never when heedCancel is
    // false) or kPortFailed.
    LinkResult Idle(DWORD until, bool heedCancel = true);
    // The port failed when its handle is gone or it recorded a new code.
    bool PortFailedNow();
    // heedCancel false: the send of a request made EvenWhenCancelled.
    LinkResult Send(const uint8_t* bytes, size_t length, bool heedCancel);
    LinkResult Wait(const LinkRequest& request, std::string& reply);
    // Takes up to most of the bytes that have arrived, without waiting, appending them to into
    // (null: they are dropped): the number taken. The caller checks the port afterwards.
    size_t ReadWaiting(size_t most, std::string* into);
    void TakePort(__CDB* port);

    __CDB* port_ = nullptr;
    bool owned_ = false;
    State state_ = State::kNoPort;
    CancelToken token_;
    int portError_ = 0;
    int errorAtStart_ = 0; // the port's code when the session took it: not a failure of ours
};
