// ZModem: the ZMODEM file transfer engine of the instrument drivers. It sends PC files to, and
// receives one file from, an instrument over a serial port that its caller has opened, with
// the published ZMODEM protocol in one fixed profile:
//   - every byte read waits up to 4000 ms (both time-outs of the port are set to 4000 ms at
//     set-up, and every send and receive puts the port's own back before it returns);
//   - as sender: CRC-32 when the receiver's ZRINIT asks for it, else CRC-16; 1024-byte
//     subpackets streamed with ZCRCG, ZCRCW at a resynchronisation or when the receiver's
//     buffer length is reached, ZCRCE at the end of a file; the file goes under its base
//     name (no drive or folder of the PC on the line);
//   - as receiver: capabilities 0x27 with buffer length 0; the file is written to the path
//     given at set-up, whatever its sender calls it; twenty errors in a row fail; a set
//     transfer cancel flag ends the receive with five CAN bytes.
// Results of Send: kDone, or kFailed. Results of Receive: kDone (a file came), kNothingReceived
// (the sender offered no file), kFailed, or kCancelled. On a failure the part of a file
// written so far stays on disk.
//
// One object per port and one transfer at a time: set-up, then one send or receive. The
// object holds every state of the transfer; the progress notification is its one virtual
// operation. It runs on the user-interface thread (the serial library's waits keep the
// windows alive) and the serial library cannot report a port's flow control, so the engine
// leaves it as the caller set it.
#pragma once

#include "serialio/llc.h"

#include <stdint.h>
#include <stdio.h>

#include <string>

class ZModem {
public:
    enum : int { kDone = 0, kFailed = -1, kNothingReceived = 1, kCancelled = 7 };

    ZModem();

    // After every data subpacket sent or received: the file's size in bytes (-1 when the
    // sender did not say) and the bytes done so far.
    virtual void OnProgress(long total, long done);

    // Keeps the open port and the receive path (at most 259 characters), sets the port's
    // time-outs to 4000 ms and resets the transfer state. Sends nothing.
    void Setup(__CDB* port, const char* receivePath);
    // Sends the files of the null-terminated list of PC paths.
    int Send(const char* const* paths);
    // Receives a file into the receive path.
    int Receive();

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
        kAskData,
        kNextHeader,
        kData,
        kFinish,
        kDone,
        kNothing,
        kFailed,
        kCancelled
    };

    // Line: sending
    bool SendLine(const std::string& bytes);
    bool SendHexHeader(uint8_t type, uint32_t position);
    bool SendBinaryHeader(uint8_t type, uint32_t position);
    bool SendSubpacket(const uint8_t* data, size_t count, uint8_t end);
    void SendCancel();
    // Line: reading (results below 0 are the k* values of zmodemline.cpp)
    int ReadRaw();
    void PushBack(int byte);
    int ReadEscaped();
    bool InputWaiting();
    int ReadHeader();
    int ReadHexHeader();
    int ReadBinaryHeader(bool crc32);
    int ReadSubpacket(uint8_t* buffer, size_t most, size_t* count);
    uint32_t HeaderPosition() const;

    // Sending
    SendState AwaitReceiver();
    bool WaitForReceiverInit();
    SendState NextFile();
    SendState OfferFile();
    SendState AnswerCrcRequest();
    SendState SendData();
    SendState AwaitAck();
    SendState HandleReverseChannel(bool* goOn);
    SendState AfterInterrupt(int answer);
    SendState EndOfFile();
    SendState Finish();
    bool SeekTo(uint32_t position);
    void CloseFile();

    // Receiving
    ReceiveState Request();
    ReceiveState AnswerFinish();
    ReceiveState OpenReceivedFile();
    ReceiveState AskData();
    ReceiveState NextHeader(int header);
    ReceiveState ReceiveData();
    ReceiveState CountError();
    bool Cancelled();

    void RestorePort();

    __CDB* port_;
    LlcPortParams portParams_; // the port's parameters found at set-up, put back at the end
    bool havePortParams_;
    char receivePath_[260];

    // The file of the transfer: open only between its offer and its end; size -1 when unknown.
    FILE* file_;
    long fileSize_;
    uint32_t txPosition_; // sender: the next byte to send; receiver: the bytes written
    uint32_t rxPosition_; // the position the receiver acknowledged last
    uint32_t lastSync_;   // the position of the last resynchronisation
    uint32_t sentSinceHeader_;
    bool endOfFile_;
    uint16_t receiverBuffer_;  // 16384 at set-up, then the receiver's; 0 is no limit
    bool sendCrc32_;           // from the receiver's ZRINIT
    bool receiveCrc32_;        // from the last header received
    uint8_t requestType_;      // what the receiver sends to ask for a file
    const char* const* paths_; // the files still to send
    const char* currentPath_;
    bool passedOver_; // a file of the list could not be read
    bool gotFile_;    // a receive took a file
    int errors_;      // errors in a row
    int tries_;       // requests for a file
    size_t offerLength_;

    uint8_t rxType_;
    uint8_t rxHeader_[4];
    uint8_t data_[1024];
    char attention_[32];      // from ZSINIT; not used
    uint8_t fileOffer_[1024]; // the ZFILE data received
    uint8_t readAhead_[1024];
    int aheadCount_, aheadNext_;
    int pushedBack_; // a byte read again next, or -1
    uint8_t lastSent_;
    int cancels_; // CAN bytes in a row
};
