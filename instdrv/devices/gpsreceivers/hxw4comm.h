// HXW4Comm: the frame link of the HXW4 GPS receiver. Every exchange is a frame (start byte,
// 0x89 0x05, command, length, data, 8-bit sum, end byte) answered by a frame of the same form,
// tried up to three times. The receiver keeps files in its RAM ('R') and on a memory card
// ('C'); one listing holds both, each PC-side name starting with its area letter. Files are
// written to the PC as received and never sent to the receiver.
//
// Every frame is exchanged on the link's session (instdrv/linksession.h), each part of a reply
// within the port's receive time-out of silence: the bytes before the start byte (at most a
// whole frame's 520 of them), the five header bytes (0x89 0x05, type, length), then the data,
// the sum and the end byte 0x03. A reply whose header bytes, length, sum or end byte are wrong is
// a failed try, as silence is. A cancel of the session's token ends the exchange at once with
// no further try; a port that fails ends the tries, its code kept behind the message. A listing
// of more than 65 535 entries or 4096 pages is refused. A receive is claimed only whole: its
// file is written through a ReceivedFile, and blocks that end short of the listed size or go
// past it fail the receive.
#pragma once

#include <stdint.h>

#include <memory>

#include "instdrv/commbase.h"
#include "instdrv/receivedfile.h"
#include "pcfilewriter.h"
#include "receiverlink.h"

enum : uint8_t {
    kHxw4OpenLink = 0xB0,
    kHxw4CloseLink = 0xB2,
    kHxw4ListPage = 0xB4,
    kHxw4OpenFile = 0xB6,
    kHxw4CloseFile = 0xB8,
    kHxw4ReadBlock = 0xBA,
    kHxw4DeleteFile = 0xC0,
    kHxw4ClearCard = 0xC2,
    kHxw4CardStatus = 0xC4,
    kHxw4WriteProtect = 0xC6,
    kHxw4Refusal = 0x15,
};

// The frame operations' failure value.
enum : int { kHxw4Failed = 0x21, kHxw4ReplyBuffer = 512 };

// The device value of a listed card file (RAM files carry 0).
enum : uint32_t { kHxw4CardFile = 1 };

class HXW4Comm : public CommBase {
public:
    explicit HXW4Comm(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char* name) override;
    // RAM, then card; false when an area's listing failed (the entries read stay in the list).
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    bool OpenLink();
    bool CloseLink();
    // 0, or kHxw4Failed; reply holds kHxw4ReplyBuffer bytes.
    int Transact(uint8_t command, int count, const void* data, uint8_t* reply, int* length);
    int SendFrame(uint8_t command, int count, const void* data);
    int ReceiveFrame(uint8_t* reply, int* length);
    void RecordError(int code);
    // Appends the accepted entries of one area to the list at *tail (tail moves on); the pages
    // and entries count against the bound of the listing (a bound of its own without one).
    bool ListArea(const uint32_t* acceptedKinds, DeviceFileRecord*** tail, char area);
    bool ListArea(const uint32_t* acceptedKinds, DeviceFileRecord*** tail, char area,
                  receiverlink::ListingBound& bound);
    static void MakeDeviceName(char out[9], const char* pcName);
    bool SetWriteProtect(bool protect);
    bool ClearCard();
    bool GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                       bool* writeProtected);

protected:
    // The writer of a receive's PC file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file) {
        return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
    }

private:
    // The steps of a receive. kAborted: the receive fails without closing the receiver's file
    // (0xB8); kFailed after it was closed or never opened. The link is closed either way.
    enum class ReceiveState { kOpenFile, kCreateFile, kBlock, kCloseFile, kCommit, kDone, kFailed, kAborted };
    struct Receive;
    ReceiveState OpenDeviceFile(Receive& receive);
    ReceiveState MakePcFile(Receive& receive);
    ReceiveState TakeBlock(Receive& receive);
    ReceiveState CloseDeviceFile(Receive& receive);
    ReceiveState Commit(Receive& receive);

    bool StatusExchange(uint8_t command, int count, const void* data);
    // A reply that did not come whole and right: 0x21, with 3080 recorded unless cancelled.
    int ReplyFailed(LinkResult result);
};
