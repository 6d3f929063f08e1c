// The time-outs and retry counts of the ZModem engine, all in one place. Times are
// milliseconds of the engine's clock.
//
// How they work together: every request that wants an answer (ZRINIT, ZRQINIT, ZFILE, ZRPOS,
// ZEOF, ZFIN, a ZCRCW subpacket) is sent again when its answer has not come within
// kAnswerTimeout, and a garbled or wrong answer is retried at once; a line on which answers
// have been due for kDeadLineTimeout without one good frame from the other side is dead, and
// the transfer fails. So a pause shorter than kDeadLineTimeout costs a retry or two, a cut
// line ends the transfer within kDeadLineTimeout, and endless noise (or endless pads) ends it
// just as soon. The error counts bound what the clock cannot: a line that keeps delivering
// good headers but never the data.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zmodem {

// ----- Waiting -----

// The port's receive time-out while a transfer runs: the longest single wait in the serial
// library, so that the engine looks at the cancel flag and its own deadlines at least this
// often. (The port's own time-outs are put back when the transfer ends.)
const uint32_t kWaitSlice = 200;
// The longest the engine reads without letting the program's windows run: a line that
// floods the port never makes the serial library wait, and only its waits dispatch.
const uint32_t kKeepAliveInterval = 200;
// A request unanswered this long goes again; also the longest silence inside a subpacket.
const uint32_t kAnswerTimeout = 4000;
// Answers due this long without one good frame: the line is dead. The time the longest
// subpacket takes at the line's rate comes on top, for slow lines.
const uint32_t kDeadLineTimeout = 10000;
// How long the receiver waits for each "O" of the sender's "OO" after its ZFIN; the file is
// complete by then, so a lost "OO" only ends the session sooner.
const uint32_t kOverAndOutWait = 500;

// ----- Receiving -----

const int kFileRequests = 16;      // ZRINITs sent in a row without an offer
const int kHeadersPerRequest = 20; // headers answered within one request
const int kErrorsInRow = 20;       // errors without a good subpacket: the 20th fails
const int kFinishAnswers = 4;      // ZFINs sent while waiting for the sender's "OO"

// ----- Sending -----

const int kHeadersPerWait = 10;    // headers read while waiting for ZRINIT
const int kInitRequests = 2;       // ZRQINITs sent before the send gives up
const int kMostOffers = 20;        // ZFILE offers of one file
const int kMostAnswerErrors = 20;  // retried answers in a row, after ZCRCW, ZEOF or a frame
const int kMostEndOfFileAcks = 10; // ZACKs answered with ZEOF again
const int kFinishTries = 10;       // ZFINs without the receiver's ZFIN
const int kReverseChannelBytes = 100;
// The sender asks for an acknowledgement (a ZCRCQ subpacket) after every kAckEvery bytes of a
// frame and goes no further than kWindow bytes beyond the position the receiver acknowledged
// last: after an error at most that much is under way and sent again (however much the line
// buffers), and a receiver that stops answering is noticed within the answer time-out, on a
// line without flow control too. What the window holds beyond the last request (3 KiB) lasts
// a serial line far longer than an acknowledgement takes to come back.
const uint32_t kAckEvery = 1024;
const uint32_t kWindow = 4096;
// A receiver that asks twice in a row for the same place gets the data in subpackets of half
// the length (down to kShortestSubpacket): on a noisy line a shorter subpacket gets through
// more often. After kGoodRunToGrow subpackets without a request the length doubles again, up
// to 1024.
const size_t kShortestSubpacket = 64;
const int kGoodRunToGrow = 32;

// ----- Frames -----

// The line bytes a subpacket of 1024 data bytes can take at most: every data byte and CRC byte
// escaped, the end, and room for flow-control bytes in between. More is a bad subpacket.
const size_t kMostSubpacketLineBytes = 2 * (1024 + 4) + 2 + 256;
// What a header search in resynchronisation passes over: everything, until its deadline.
const int32_t kNoGarbageLimit = 0x7FFFFFFF;

} // namespace zmodem
