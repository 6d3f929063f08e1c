// The timed operations of the device layer, over any driver port's table.
//
// Between attempts they run the device layer's idle routine, which dispatches every pending
// message of the calling thread; a port's own idle procedure is never called here. Time-outs
// are in milliseconds; a negative time-out means none. Each answers 0 or a negative code.
#pragma once

#include "driverport.h"

#include <stdint.h>

namespace serialio {

// The line terminators of TimedReadLine and TimedWriteText besides a byte value 0..255.
const int kLineEndCrLf = -2; // read: ends at CR LF; write: sends CR LF
const int kLineEndNone = -1; // read: ends at CR LF; write: sends nothing

// What a timed operation answers when a call made while it waited (a window procedure
// reached through the message dispatch) closed its port; the port is not touched again.
const int kDriverPortGone = -2;

// The idle routine of this layer: dispatches every pending message and pauses, then 0, or
// kDriverPortGone when the port was closed meanwhile.
int DeviceIdle(DriverPort* port);

// Reads a line into buffer (size bytes, one kept for the terminating zero) that ends at the
// terminator, or at CR LF for kLineEndCrLf and kLineEndNone; the line end is not stored. The
// count holds the characters stored. 0, -8 at the time-out (the partial line stays), -31 when
// the line does not fit, -7 for a size below 2 or a bad terminator, or the driver's code.
int TimedReadLine(DriverPort* port, char* buffer, int size, int terminator, long timeoutMilliseconds);

// Writes the whole block, retrying a full transmit queue until the time-out: 0, -9, or the
// driver's code. The count holds the total written.
int TimedWriteBlock(DriverPort* port, const void* data, int length, long timeoutMilliseconds);

// Writes one byte, retrying a full transmit queue until the time-out; the status stays as it was.
int TimedPutByte(DriverPort* port, int byte, long timeoutMilliseconds);

// Writes the zero-terminated text and then the terminator (a byte, CR LF, or nothing), all
// within one time-out; the count holds the text's length.
int TimedWriteText(DriverPort* port, const char* text, int terminator, long timeoutMilliseconds);

// Reads and discards everything received: 0 or the driver's code.
int DrainReceive(DriverPort* port);

// Runs the idle routine for the time: 0, or the idle routine's negative code.
int IdleDelay(DriverPort* port, uint32_t milliseconds);

} // namespace serialio
