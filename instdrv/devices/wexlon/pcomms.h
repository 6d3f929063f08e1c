// PComms: the command and XMODEM link of the Wexlon data collector. A text command language
// (the attention exchange "\r\n" answered "OK\r\n", "DIR <pattern>" listings of TAB-separated
// fields, "sendxmodem" and "receivexmodem" to start a transfer) hands the line to XMODEM with
// 1024-byte blocks: received blocks start with SOH or STX and carry a CRC-16; sent blocks
// always start with SOH and carry a CRC-16 after "C" or an 8-bit sum after NAK. Only EOT ends
// a received file; a block is sent again until it is acknowledged. Nothing is deleted.
//
// Every exchange goes through the link's session (CommBase::Session), each with its bound: an
// attention answer of four bytes, a listing line of at most the line buffer with its LF, a
// listing of at most kWexlonMostListed entries, a block of its fixed length. A cancel ends any
// wait within a poll round; a receive then sends CAN. A received file goes through
// ReceivedFile: it is claimed only when the collector delivered the size its listing gave (a
// listed size of 0 is taken as unknown), and a file that ends short of it or runs past it fails
// with "Comms data error" and leaves nothing under the PC name.
#pragma once

#include <stdint.h>

#include <string>

#include "instdrv/commbase.h"

class ReceivedFile;

// Kinds of the collector's files: raw data (listed as 9; 13 in the first raw group of a
// listing, 12 in any other), feature-code libraries, waypoint lists, transformation files.
enum : uint32_t {
    kWexlonRawKind = 9,
    kWexlonLibKind = 10,
    kWexlonWptKind = 11,
    kWexlonOtherRawKind = 12,
    kWexlonFirstRawKind = 13,
    kWexlonXfmKind = 18
};
// The line buffer holds a line of 2047 bytes and its zero; a listing (of every kind together)
// holds at most 65 535 entries.
enum : int { kXmodemBlock = 1024, kWexlonLineMax = 2047, kWexlonMostListed = 65535 };

class PComms : public CommBase {
public:
    explicit PComms(DevicePortSettings* settings) : CommBase(settings) {}

    int Connect() override { return port || OpenPort(); }
    // Each PC file of the list in turn; stops at the first failure.
    int SendFiles(SendFileNode* files) override;
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char*) override { return 0; }
    // Records carry the kind (13, 12, 10, 11 or 18) and, for raw files, the packed date in
    // the device value. A failure hands over the entries made before it.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // The attention exchange once: true when "OK\r\n" came back.
    bool SendCommand(const char* bytes, int length);
    bool SendOneFile(const char* path);
    static uint16_t Crc16(const uint8_t* data, int count);
    static uint8_t Checksum8(const uint8_t* data, int count);
    // The packed date of "a-b-c": a's low 7 bits in 9-15, b's low 4 in 5-8, c's low 5 in 0-4.
    static uint16_t PackDate(const std::string& text);
    // The name the collector is told for a PC file: "LILG.WPT" for waypoint lists, else its
    // short name (a name that already is one goes as it is).
    static std::string CollectorName(const char* path);

    int32_t crcMode = 1;
    int32_t errorCount = 0;
    int32_t blockSize = kXmodemBlock;

private:
    // The steps of a receive; each wait of a step is one exchange of the session.
    enum class ReceiveStep {
        kBlockStart, // waiting for SOH, STX or EOT
        kBlockBody,  // the number, its complement, the data and the CRC
        kBadBlock,   // refusing a damaged block: pause, NAK
        kGoodBlock,  // writing a checked block, ACK
        kEndOfFile,  // EOT came: ACK, the size check, the file claimed
    };
    // What a step hands the next.
    struct ReceiveState {
        ReceiveStep step = ReceiveStep::kBlockStart;
        uint8_t expected = 1; // the number of the next new block
        std::string block;    // the number, complement, data and CRC of the block read
    };

    // The text of the id (with the port's code when the port failed) as the last error.
    void RecordError(int id);
    bool Attention();
    bool SendCommandLine(const std::string& text);
    // Clears the line before an operation and before a NAK: what has arrived, up to the receive
    // queue. What waits to go out is left to go: the session queues only what the port has room
    // for, and the last of it may be the CAN that a cancelled transfer owes the collector.
    void ClearLine();
    // A control byte to the collector, even after a cancel (CAN is what a cancel owes it).
    void SendControl(uint8_t byte);

    // A receive's steps; each answers the next step, or false to end the receive (the error
    // recorded, the partial file left to ReceivedFile's discard).
    bool ReadBlockStart(ReceiveState& state);
    bool ReadBlockBody(ReceiveState& state);
    bool RefuseBlock(ReceiveState& state);
    bool TakeBlock(ReceiveState& state, DeviceFileRecord& file, ReceivedFile& pcFile);
    // Whether the block read is whole: its complement and CRC agree.
    bool BlockChecks(const std::string& block) const;
    // A failed exchange of a receive: the cancel's text or the text of the id, and CAN when the
    // line can still carry it.
    bool ReceiveFailed(LinkResult result, int id);
    void Progress(uint32_t done, uint32_t size);

    // The block until the collector acknowledges it (true), at most tries times: NAK, EOT or no
    // answer sends it again, CAN refuses it, a cancel or a dead port ends the tries.
    bool SendBlock(const uint8_t* block, size_t length);
    // The collector's answer to a block: up to tries bytes, each within the receive time-out,
    // until ACK or EOT (true), NAK or CAN (false); lastByte keeps the last one (0 when none).
    bool ReadAnswer();
    // A send that ends: CAN when asked, the error of the id.
    bool EndSend(HANDLE file, int id, bool sendCan);
};
