// The time-outs and retry counts of the ZModem engine, all in one place. Times are
// milliseconds of the engine's clock.
//
// How they work together: every request that wants an answer (ZRINIT, ZRQINIT, ZFILE, ZRPOS,
// ZEOF, ZFIN, a ZCRCW subpacket) is sent again when its answer has not come within
// kAnswerTimeout (ZEOF and ZCRCW after a new frame from the last acknowledgement), and a
// garbled or wrong answer is retried at once; a line on which answers have been due for
// kDeadLineTimeout without one good frame from the other side is dead, and the transfer fails.
// So a pause shorter than kDeadLineTimeout costs a retry or two, a cut line ends the transfer
// within kDeadLineTimeout, and endless noise (or endless pads) ends it just as soon. The error
// counts bound what the clock cannot: a line that keeps delivering good headers but never the
// data.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zmodem {

// ----- Waiting -----

// Every wait is one call of the link session, which ends it on the session's cancel token
// within a poll round; a wait for a byte ends at the engine's own deadline for it.
// The longest the engine reads without letting the program's windows run: a line that
// floods the port never makes the session wait, and only its waits dispatch.
const uint32_t kKeepAliveInterval = 200;
// The most bytes taken from the session at once, read one by one afterwards.
const size_t kReadAhead = 1024;
// A request unanswered this long goes again; also the longest silence inside a subpacket.
const uint32_t kAnswerTimeout = 4000;
// Answers due this long without one good frame: the line is dead. The time the longest
// subpacket takes at the line's rate comes on top, for slow lines.
const uint32_t kDeadLineTimeout = 10000;
// A sender whose acknowledgement took longer than kLateAnswer (a reverse channel that carries
// little, or holds answers back for a while; how long varies with when the line holds them)
// waits kLongestAnswerTimeout for every answer from then on: asked again while its answer is
// under way, the receiver would only add answers to what the line holds, and they would come
// later still. The dead line grows by as much as the answer time-out, so that a late answer
// after a retry is still in time, and a cut line still ends a send within kDeadLineTimeout +
// kLongestAnswerTimeout - kAnswerTimeout.
const uint32_t kLateAnswer = kAnswerTimeout / 2;
const uint32_t kLongestAnswerTimeout = 8000;
// The port's send time-out while a transfer runs (the session bounds a send by it and twice
// the line time of its bytes): a line that takes no more bytes for that long is dead. The
// port's own time-outs are put back when the transfer ends.
const uint32_t kSendTimeout = kDeadLineTimeout;
// How long the five CAN bytes of a cancelled or failed transfer may wait for the line.
const uint32_t kCancelSendTimeout = 300;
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
// The sender asks for an acknowledgement (a ZCRCQ subpacket) kAckEvery bytes after its last
// request was answered, so never more than one at a time, and streams on while the answer is
// under way: a reverse channel that carries little (or holds answers back) is never given more
// answers than it takes, and the stream never waits for one. An answer overdue by
// kAnswerTimeout is asked for again by the next subpacket, the stream going on; when
// kOverdueAsksToEndFrame requests in a row are overdue, the frame ends and a new frame asks
// with a ZCRCW.
const uint32_t kAckEvery = 1024;
const int kOverdueAsksToEndFrame = 2;
// Once the receiver has asked for data (ZRPOS) the line is noisy: every kAckEvery bytes ask
// for an acknowledgement, and a frame goes no further than kWindow bytes beyond the position
// the receiver acknowledged last, so that after an error at most that much is under way and
// sent again, however much the line buffers. What the window holds beyond the last request
// (3 KiB) lasts a serial line far longer than an acknowledgement takes to come back on a line
// that does not hold answers. kCleanRunToStream bytes acknowledged without another request
// make the line clean again.
const uint32_t kWindow = 4096;
const uint32_t kCleanRunToStream = 64 * 1024;
// A clean line whose answers come in time streams no further than kStreamWindow beyond the
// last acknowledgement: far more than goes on the line while an acknowledgement comes back, so
// the stream never waits for one, yet the first error costs no more than that, however much
// the line and the port's driver buffer (on a pseudo-terminal some 50 KB, 4 s of a 115200-baud
// line). A line that holds answers back (kLateAnswer) streams without a bound.
const uint32_t kStreamWindow = 16 * 1024;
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
