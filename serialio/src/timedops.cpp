// The timed operations of the device layer; see timedops.h.
#include "timedops.h"

#include "waits.h"
#include "serialio/llc.h"

#include <string.h>
#include <algorithm>

namespace serialio {
namespace {

// Builds waiting reads and writes out of the driver table's immediate attempts: try once, look at
// the clock, idle, try again. Because idling dispatches window messages that may close the port,
// each loop leaves at once on kDriverPortGone without touching the port. The clock is read after
// the attempt, so a time-out of 0 still gets one try. Failures go through Fail into the port's
// status, and the read and block write leave their progress in its count.
bool TimeUp(DWORD start, long timeoutMilliseconds) {
    return timeoutMilliseconds >= 0 && Elapsed(start) >= static_cast<DWORD>(timeoutMilliseconds);
}

long TimeLeft(DWORD start, long timeoutMilliseconds) {
    // With 1000 ms allowed and 300 spent, 700 remain; with 1200 spent the answer is 0, since a
    // negative result would mean no time-out at all.
    if (timeoutMilliseconds < 0) return -1;
    DWORD spent = Elapsed(start);
    return spent >= static_cast<DWORD>(timeoutMilliseconds) ? 0
                                                            : timeoutMilliseconds - static_cast<long>(spent);
}

int Fail(DriverPort* port, int code) {
    port->status = code;
    return code;
}

// The characters of one line being read, with one byte kept for the terminating zero.
class LineBuffer {
public:
    // A size of 4 gives room for 3 characters, so Finish can write its zero even after Store has
    // refused one.
    LineBuffer(char* buffer, int size) : buffer_(buffer), room_(size - 1) {}
    bool Store(char character) {
        if (stored_ >= room_) return false;
        buffer_[stored_++] = character;
        return true;
    }
    int Finish() {
        buffer_[stored_] = '\0';
        return stored_;
    }

private:
    char* buffer_;
    int room_;
    int stored_ = 0;
};

} // namespace

int DeviceIdle(DriverPort* port) {
    DispatchAllMessages();
    // Asked after the dispatch, because a window procedure run there may have closed the port.
    if (!IsDriverPortOpen(port)) return kDriverPortGone;
    PauseBetweenAttempts();
    return 0;
}

int TimedReadLine(DriverPort* port, char* buffer, int size, int terminator, long timeoutMilliseconds) {
    if (size <= 1 || terminator > 255 || terminator < kLineEndCrLf) return Fail(port, LLC_ERR_BAD_ARGUMENT);
    LineBuffer line(buffer, size);
    const bool endsAtCrLf = terminator < 0;
    bool heldCarriageReturn = false; // a CR waits for the next byte to tell whether it ends the line
    int result = 0;
    DWORD start = TickCount();
    for (;;) {
        int byte = port->ops.getByte(port);
        if (byte == LLC_ERR_NO_DATA) {
            // Running out of time is answered without Fail, so the port's status is not set here.
            // A held CR is ordinary text when a byte value ends the line and is stored now; in CR
            // LF mode it is dropped.
            if (TimeUp(start, timeoutMilliseconds)) {
                result = LLC_ERR_NO_DATA;
                if (heldCarriageReturn && !endsAtCrLf && !line.Store('\r'))
                    result = Fail(port, LLC_ERR_LINE_TOO_LONG);
                break;
            }
            int idle = DeviceIdle(port);
            if (idle == kDriverPortGone) return idle;
            continue;
        }
        if (byte < 0) {
            result = Fail(port, byte);
            break;
        }
        if (byte == '\n' && heldCarriageReturn && endsAtCrLf) break;
        // The held CR did not end the line, so it is stored before the new byte is looked at. With
        // terminator LF, "AB", CR, LF yields "AB" plus CR. In CR LF mode, CR CR LF stores the
        // first CR, holds the second and ends at the LF.
        if (heldCarriageReturn) {
            heldCarriageReturn = false;
            if (!line.Store('\r')) {
                result = Fail(port, LLC_ERR_LINE_TOO_LONG);
                break;
            }
        }
        // Tested before the CR check, so a terminator of 13 ends the line at once and no CR is
        // held.
        if (byte == terminator) break;
        if (byte == '\r') {
            heldCarriageReturn = true;
            continue;
        }
        if (!line.Store(static_cast<char>(byte))) {
            result = Fail(port, LLC_ERR_LINE_TOO_LONG);
            break;
        }
    }
    port->count = line.Finish();
    return result;
}

int TimedWriteBlock(DriverPort* port, const void* data, int length, long timeoutMilliseconds) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const int statusBefore = port->status;
    int total = 0;
    int result = 0;
    DWORD start = TickCount();
    while (total < length) {
        int attempt = port->ops.writeBlock(port, bytes + total, length - total);
        // A refused attempt may still have taken part of the block. If 2 of 4 bytes went out, the
        // next attempt starts at the third; a negative count adds nothing.
        total += std::max<int32_t>(port->count, 0);
        if (total >= length) break;
        if (attempt < 0 && attempt != LLC_ERR_TX_FULL) {
            result = Fail(port, attempt);
            break;
        }
        if (TimeUp(start, timeoutMilliseconds)) {
            result = Fail(port, LLC_ERR_TX_FULL);
            break;
        }
        int idle = DeviceIdle(port);
        if (idle == kDriverPortGone) return idle;
    }
    // A queue that was full on the way is no failure once everything went out.
    if (result == 0) port->status = statusBefore;
    port->count = total;
    return result;
}

int TimedPutByte(DriverPort* port, int byte, long timeoutMilliseconds) {
    const int statusBefore = port->status;
    DWORD start = TickCount();
    int result;
    for (;;) {
        result = port->ops.putByte(port, byte);
        // Only a full queue is worth another try; success and other errors leave at once.
        if (result != LLC_ERR_TX_FULL || TimeUp(start, timeoutMilliseconds)) break;
        if (DeviceIdle(port) == kDriverPortGone) return kDriverPortGone;
    }
    port->status = statusBefore;
    return result;
}

int TimedWriteText(DriverPort* port, const char* text, int terminator, long timeoutMilliseconds) {
    if (terminator > 255 || terminator < kLineEndCrLf) return Fail(port, LLC_ERR_BAD_ARGUMENT);
    const int statusBefore = port->status;
    DWORD start = TickCount();
    int result = TimedWriteBlock(port, text, static_cast<int>(strlen(text)), timeoutMilliseconds);
    if (result == kDriverPortGone) return result;
    port->status = statusBefore;
    // Kept because writing CR LF overwrites the count with 2, while the caller is to see the
    // text's length.
    const int32_t textCount = port->count;
    if (result != 0) return result;
    // The terminator gets what the text left of the time; at 0 it still has one attempt.
    long left = TimeLeft(start, timeoutMilliseconds);
    if (terminator >= 0) {
        result = TimedPutByte(port, terminator, left);
        if (result == kDriverPortGone) return result;
    } else if (terminator == kLineEndCrLf) {
        result = TimedWriteBlock(port, "\r\n", 2, left);
        if (result == kDriverPortGone) return result;
        port->status = statusBefore;
    }
    port->count = textCount;
    return result;
}

int DrainReceive(DriverPort* port) {
    unsigned char scratch[64];
    for (;;) {
        int result = port->ops.readBlock(port, scratch, sizeof scratch);
        if (result == LLC_ERR_NO_DATA) return 0;
        if (result < 0) return result;
        // A read that succeeds with no bytes ends the loop too, which would otherwise spin.
        if (port->count <= 0) return 0;
    }
}

int IdleDelay(DriverPort* port, uint32_t milliseconds) {
    DWORD start = TickCount();
    while (Elapsed(start) < milliseconds) {
        int idle = DeviceIdle(port);
        if (idle < 0) return idle;
    }
    return 0;
}

} // namespace serialio
