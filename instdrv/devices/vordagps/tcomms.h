// TComms: the frame link of the VORDAGPS receiver. Every frame is STX, 0x66 0x99, a type, a
// 16-bit little-endian length (type through check byte), the body, an XOR check and ETX.
// Commands (type 0x10) are acknowledged and answered by an identification ("R2") or, for
// command 0x82, by data replies of up to 256 bytes with a more-data flag. Listings pack
// 24-byte directory records; files are read block by block, deleted by their position in the
// listing, and the whole memory is erased with command 0x80. Nothing is sent to the receiver.
//
// Every byte goes through the link's session, each part of a frame one bounded exchange: at
// most kMostSkipped bytes before a frame's STX, a body no longer than the frame expected may
// be (an acknowledgement 2 bytes, an identification 26, a data reply 8 + 256 + a pad byte, an
// erase reply 14), and a frame ends in its check byte and ETX or is refused. A cancel ends a
// command within a poll round ("Transfer cancelled by user."), a failed port at once with its
// code in the error text; neither is tried again. A listing ends within kMostListed files and
// 65 536 pages, a download within 65 536 blocks and a kilobyte past its listed size.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "instdrv/commbase.h"
#include "instdrv/receivedfile.h"
#include "../gpsreceivers/pcfilewriter.h"

enum : uint8_t {
    kVordaCommandFrame = 0x10,
    kVordaDeleteFrame = 0x49,
    kVordaRefusal = 0x15,
    kVordaConnect = 0x83,
    kVordaData = 0x82,
    kVordaErase = 0x80
};
enum : int { kVordaDataMax = 256, kVordaRecordBytes = 24, kVordaPositionMax = 255 };
// A file that came short or long of its listed size (string id).
enum : int { kVordaReadLengthError = 2082 };

class TComms : public CommBase {
public:
    explicit TComms(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    // The file whose id the record's device value carries, block by block into its PC path.
    // The listing gives its size in whole kilobytes, rounded either way: the file is claimed
    // only when it came within a kilobyte of that size; else it fails with "File read length
    // error" and leaves no file.
    int ReceiveFile(DeviceFileRecord* file) override;
    // Deletes the file by its position in a fresh listing; a name that is not listed exactly
    // once within the first 256 positions is refused ("Remote file does not exist"), and a
    // listing that fails fails the delete with its own error.
    int DeleteFile(const char* name) override;
    // The receiver's files (the filter is not used); on a failure the records made stay, but a
    // listing of more than kMostListed files or 65 536 pages hands none.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    int CloseLink();
    int OpenLink();
    // 0 on success, non-zero on failure; up to three tries, but a failed acknowledgement, a
    // refusal, a cancel or a failed port ends at once.
    int SendCommand(uint8_t command, uint8_t a, uint8_t b);
    int EraseAll();
    int DeleteByPosition(uint8_t position);
    // Keeps the code; a string id also becomes the error text, with the port's code once the
    // port failed.
    void RecordError(int code);

    // The frame of a type and body, check and ETX included.
    static std::string Frame(uint8_t type, const std::string& body);

    // The most bytes skipped before a frame's STX, and the most files a listing may name.
    static const size_t kMostSkipped = 1024;
    static const size_t kMostListed = 65535;

    uint16_t blockNumber = 0;
    uint8_t moreData = 0;
    uint16_t dataLength = 0;
    uint8_t data[kVordaDataMax] = {};

protected:
    // The writer of a receive's bytes into its partial file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file);

private:
    // What reading a frame gave: a good frame, a refusal (type 0x15), a bad frame (silence, a
    // wrong length, a wrong check or end byte, too many bytes), or the end of the link's work
    // (a cancel, a failed port).
    enum class FrameRead { kGood, kRefused, kBad, kEnded };

    bool Ended();
    // Records the code, or the cancel or the port failure that ended the step.
    void Fail(int code);
    bool SendFrame(const std::string& frame);
    // STX (at most kMostSkipped bytes before it are skipped), the sync bytes, type and length.
    FrameRead ReadFrameStart(uint8_t* type, uint16_t* length);
    // The body (length - 4 bytes), then the check and ETX; good when both are right.
    FrameRead ReadFrameRest(uint8_t type, uint16_t length, std::string& body);
    // A whole frame of the type's expected length (a refusal is read only to its length).
    FrameRead ReadFrame(uint16_t fewest, uint16_t most, uint16_t* length, std::string& body);
    FrameRead ReadAcknowledgement();
    FrameRead ReadReply(uint8_t command);
    // Appends the records of the last data reply; false once the listing passed its bound.
    bool TakeRecords(DeviceFileRecord**& tail, size_t& listed);
};
