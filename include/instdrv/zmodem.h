// ZModem: the ZMODEM file transfer engine of the instrument drivers. It sends PC files to, and
// receives one file from, an instrument through the link session of a port that its caller has
// opened (linksession.h: every read and every wait is one of the session's bounded calls), with
// the published ZMODEM protocol in one fixed profile:
//   - as sender: CRC-32 when the receiver's ZRINIT asks for it, else CRC-16; 1024-byte
//     subpackets streamed full-duplex, asking for an acknowledgement (ZCRCQ) a KiB after the
//     last one was answered, so one at a time, and never waiting for it; after a request for
//     data (a noisy line) each KiB asks, and the stream goes no further than 4 KiB beyond the
//     last acknowledgement until 64 KiB have been acknowledged without another; ZCRCW at a
//     resynchronisation or when the receiver's buffer length is reached, ZCRCE at the end of a
//     file; the file goes under
//     its base name (no drive or folder of the PC on the line); a ZRPOS rewinds the file to
//     the receiver's position, and subpackets get shorter where the line keeps spoiling them;
//   - as receiver: capabilities 0x27 with buffer length 0; the file is written to the path
//     given at set-up, whatever its sender calls it; after a bad frame one ZRPOS (behind the
//     sender's attention sequence, when its ZSINIT gave one) asks for the data again and
//     everything up to the sender's answer is passed over, as one error; twenty errors in a
//     row fail;
//   - a request (ZRINIT, ZRQINIT, ZFILE, ZRPOS, ZEOF, ZFIN, a ZCRCW subpacket) whose answer
//     is lost, garbled or late is retried; a line on which no good frame comes while answers
//     are due (a cut line, a peer gone, endless noise) ends the transfer within about 10 s,
//     and so does a port that fails; the counts and time-outs are in zmodemlimits.h;
//   - the user's cancel (the link session's token) ends a transfer within a second with five
//     CAN bytes.
// Results of Send: kDone, or kFailed. Results of Receive: kDone (a file came whole),
// kNothingReceived (the sender ended without offering a file), kFailed, or kCancelled. A file
// is received into a partial file beside the receive path (ReceivedFile) and takes the receive
// path's place only when the sender's end of file came at the bytes written and, where the
// offer gave a length, at that length: a receive that fails, is cancelled or ends short or
// long leaves nothing under the receive path (nor a partial file). Further offers of the same
// receive are refused (ZSKIP): one receive, one file.
//
// One object per port and one transfer at a time: set-up, then one send or receive. The
// object holds every state of the transfer; the progress notification is its one virtual
// operation. It runs on the user-interface thread: the session's waits keep the windows alive,
// and the engine lets them run while a line floods it. The serial library cannot report a
// port's flow control, so the engine leaves it as the caller set it.
#pragma once

#include "instdrv/linksession.h"
#include "serialio/llc.h"

#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>

class ReceivedFile;

class ZModem {
public:
    enum : int { kDone = 0, kFailed = -1, kNothingReceived = 1, kCancelled = 7 };

    ZModem();

    // After every data subpacket sent or received: the file's size in bytes (-1 when the
    // sender did not say) and the bytes done so far.
    virtual void OnProgress(long total, long done);

    // Keeps the session of the open port and the receive path (at most 259 characters), sets
    // the port's send time-out for the transfer (see zmodemlimits.h) and resets the transfer
    // state. Sends nothing. The session's clock (CurrentLinkClock) times the transfer, and its
    // cancel token cancels it.
    void Setup(LinkSession& session, const char* receivePath);
    // Sends the files of the null-terminated list of PC paths.
    int Send(const char* const* paths);
    // Receives a file into the receive path.
    int Receive();

    // The serial library's code of the port failure that ended the last transfer (below 0),
    // or 0 when the port did not fail (a dead line leaves 0: the port had nothing to say).
    int PortError() const { return portError_; }

protected:
    // Closes a file left open. Not virtual: the engine is never deleted through this base.
    ~ZModem();

private:
    ZModem(const ZModem&) = delete;
    ZModem& operator=(const ZModem&) = delete;

    // The states of a send and of a receive; each step answers the next state.
    enum class SendState {
        kAwaitReceiver,
        kNextFile,
        kOfferFile,
        kData,
        kAwaitAck,
        kEndOfFile,
        kFinish,
        kDone,
        kFailed
    };
    enum class ReceiveState {
        kRequest,
        kOpenFile,
        kAskData,    // send ZRPOS at the bytes written
        kResync,     // pass over everything until the answer to that ZRPOS
        kNextHeader, // the header after a ZCRCE or ZCRCW subpacket
        kData,
        kFinish,
        kDone,
        kNothing,
        kFailed,
        kCancelled
    };
    // Why a transfer must end at once, whatever state it is in.
    enum class Stop { kNone, kCancel, kPortFailed, kDeadLine };

    // Line: time and the reasons to stop
    uint32_t Now() const { return CurrentLinkClock().Now(); }
    bool Reached(uint32_t deadline) const { return int32_t(Now() - deadline) >= 0; }
    bool CheckCancel();
    // Keeps why a session call did not succeed as the reason to stop: false for kDone.
    bool StopFor(LinkResult result);
    void KeepAlive();
    void Heard();
    void ExpectAnswer();
    uint32_t DeadLine() const;
    bool LineDead();
    void BeginTransfer(bool receiving);
    // Line: sending (false: the transfer must stop; the reason is in stop_)
    bool SendLine(const std::string& bytes);
    // A hex header, and an XON behind it in the same write when asked (its type has none).
    bool SendHexHeader(uint8_t type, uint32_t position, bool withXon = false);
    bool SendBinaryHeader(uint8_t type, uint32_t position);
    bool SendSubpacket(const uint8_t* data, size_t count, uint8_t end);
    void SendCancel();
    void SetSendTimeout(uint32_t milliseconds);
    // Line: reading (results below 0 are the k* values of zmodemframes.h)
    int ReadRaw(uint32_t deadline);
    bool TakeArrived();
    void PushBack(int byte);
    int ReadEscaped(uint32_t deadline);
    bool InputWaiting();
    int32_t GarbageAllowed() const;
    int ReadHeader(uint32_t deadline, int32_t garbageAllowed);
    int ReadHeader(uint32_t deadline) { return ReadHeader(deadline, GarbageAllowed()); }
    int ReadHexHeader(uint32_t deadline);
    int ReadBinaryHeader(bool crc32, uint32_t deadline);
    int ReadSubpacket(uint8_t* buffer, size_t most, size_t* count);
    uint32_t HeaderPosition() const;

    // Sending
    SendState Stopped();
    SendState AwaitReceiver();
    bool WaitForReceiverInit();
    SendState NextFile();
    SendState OfferFile();
    SendState AnswerCrcRequest();
    SendState SendData();
    SendState AwaitAck();
    SendState HandleReverseChannel(bool* goOn);
    SendState AwaitWindow(bool* goOn);
    void Acknowledged(uint32_t position);
    void TimeRequest();
    void AnswerCame(uint32_t position);
    SendState AfterInterrupt(int answer);
    SendState RetryFrame();
    SendState Rewind(uint32_t position);
    SendState EndOfFile();
    SendState Finish();
    bool SeekTo(uint32_t position);
    void CloseFile();

    // Receiving
    ReceiveState StoppedReceive();
    ReceiveState Request();
    ReceiveState AnswerFinish();
    ReceiveState OpenReceivedFile();
    ReceiveState AskData();
    ReceiveState AwaitHeader(bool resync);
    ReceiveState ReceiveData();
    ReceiveState CountError(bool badFrame);

    void RestorePort();

    LinkSession* session_;
    LlcPortParams portParams_; // the port's parameters found at set-up, put back at the end
    bool havePortParams_;
    char receivePath_[260];
    uint32_t deadLineTimeout_; // kDeadLineTimeout and the longest subpacket at the line's rate

    // The file of the transfer: open only between its offer and its end; size -1 when unknown.
    // A send reads file_; a receive writes received_, which claims the receive path only for
    // a file that came whole.
    FILE* file_;
    std::unique_ptr<ReceivedFile> received_;
    long fileSize_;
    uint32_t txPosition_; // sender: the next byte to send; receiver: the bytes written
    uint32_t rxPosition_; // the position the receiver acknowledged last
    uint32_t lastSync_;   // the position of the last resynchronisation
    uint32_t sentSinceHeader_;
    uint32_t sentSinceAck_; // sender: bytes of the frame since its header or last ZCRCQ
    bool ackAsked_;         // sender: a ZCRCQ waits for its ZACK (one at a time)...
    uint32_t ackPosition_;  // ... which reaches this position...
    uint32_t ackDueBy_;     // ... by this time
    int overdueAsks_;       // sender: requests in a row whose answer is overdue
    // Sender: the requests for an acknowledgement not yet answered (the position an answer
    // gives, the time it was asked), the oldest first, so that an answer tells how long the
    // line took; and the answer time-out that follows from it (kAnswerTimeout, or
    // kLongestAnswerTimeout once an answer came late).
    struct TimedRequest {
        uint32_t position;
        uint32_t askedAt;
    };
    TimedRequest timedRequests_[4];
    int timedCount_;
    uint32_t answerTimeout_;
    bool windowed_;      // sender: the line is noisy (a request for data came)...
    uint32_t cleanFrom_; // ... at this position
    bool endOfFile_;
    uint16_t receiverBuffer_;  // 16384 at set-up, then the receiver's; 0 is no limit
    bool sendCrc32_;           // from the receiver's ZRINIT
    bool receiveCrc32_;        // from the last header received
    uint8_t requestType_;      // what the receiver sends to ask for a file
    const char* const* paths_; // the files still to send
    const char* currentPath_;
    bool passedOver_;        // a file of the list could not be read
    bool gotFile_;           // a receive took a file
    int errors_;             // receiver: errors in a row
    int answerErrors_;       // sender: answers retried in a row
    size_t subpacketLength_; // sender: the data bytes of a subpacket, 1024 unless the line is noisy
    int goodRun_;            // sender: subpackets sent since the receiver last asked for data
    int tries_;              // requests for a file
    bool heardSender_;       // receiver: a good frame came from the sender in this receive
    bool attentionDue_;      // receiver: the next ZRPOS follows a bad frame
    uint32_t answerBy_;      // receiver: when the header awaited is overdue
    size_t offerLength_;

    // The line's state. While an answer is due (always when receiving), the line is dead
    // once deadLineTimeout_ has passed since heardAt_: the last good frame, or the start of
    // a wait that began with nothing due.
    Stop stop_;
    int portError_;
    bool receiving_;
    bool answerDue_;
    uint32_t heardAt_;
    uint32_t keepAliveAt_; // when the windows run next during a flood
    uint32_t rawRead_;     // line bytes read in this transfer

    uint8_t rxType_;
    uint8_t rxHeader_[4];
    uint8_t data_[1024];
    char attention_[32];      // the sender's attention sequence from its ZSINIT, or empty
    uint8_t fileOffer_[1024]; // the ZFILE data received
    std::string readAhead_;   // what the session had taken from the port, read from aheadNext_
    size_t aheadNext_;
    int pushedBack_; // a byte read again next, or -1
    uint8_t lastSent_;
};
