// TComms: the frame link of the VORDAGPS receiver. Every frame is STX, 0x66 0x99, a type, a
// 16-bit little-endian length (type through check byte), the body, an XOR check and ETX.
// Commands (type 0x10) are acknowledged and answered by an identification ("R2") or, for
// command 0x82, by data replies of up to 256 bytes with a more-data flag. Listings pack
// 24-byte directory records; files are read block by block, deleted by their position in the
// listing, and the whole memory is erased with command 0x80. Nothing is sent to the receiver.
#pragma once

#include <stdint.h>

#include <memory>

#include "instdrv/commbase.h"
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

class TComms : public CommBase {
public:
    explicit TComms(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    // The file whose id the record's device value carries, block by block into its PC path.
    int ReceiveFile(DeviceFileRecord* file) override;
    // Deletes the file by its position in a fresh listing; a name that is not listed exactly
    // once within the first 256 positions is refused ("Remote file does not exist").
    int DeleteFile(const char* name) override;
    // The receiver's files (the filter is not used); on a failure the records made stay.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    int CloseLink();
    int OpenLink();
    // 0 on success, non-zero on failure; up to three tries, but a failed acknowledgement or a
    // refusal ends at once.
    int SendCommand(uint8_t command, uint8_t a, uint8_t b);
    int EraseAll();
    int DeleteByPosition(uint8_t position);
    void RecordError(int code);

    // The frame of a type and body, check and ETX included.
    static std::string Frame(uint8_t type, const std::string& body);

    uint16_t blockNumber = 0;
    uint8_t moreData = 0;
    uint16_t dataLength = 0;
    uint8_t data[kVordaDataMax] = {};

protected:
    virtual std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) { return CreatePcFile(path); }

private:
    bool SendFrame(const std::string& frame);
    // STX (bytes before it are skipped), the sync bytes, the type and the length.
    bool ReadFrameStart(uint8_t* type, uint16_t* length);
    // The body (length - 4 bytes), then the check and ETX; true when the check matches.
    bool ReadFrameRest(uint8_t type, uint16_t length, uint8_t* body);
    bool ReadAcknowledgement();
    // 1 good, 0 bad (try again), -1 refused.
    int ReadReply(uint8_t command);
};
