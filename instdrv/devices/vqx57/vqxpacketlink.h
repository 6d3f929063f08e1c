// The packet layer of the VQX57/55 collector links: 6-byte command packets with the base's
// acknowledged send, the "<sync57>" handshake, the 27-byte parameter exchange, the directory
// blocks of a listing and the 29-byte file headers. The Z-Bin link (BComms) and the
// feature-code block link (FComms) build their transfers on it. All records are little-endian.
#pragma once

#include "instdrv/commbase.h"

#include <stdint.h>

#include <map>
#include <string>

// Commands of the packets.
enum : uint16_t {
    kVqxListFiles = 0x141,
    kVqxTakeFiles = 0x142,
    kVqxSendByName = 0x143,
    kVqxSendJobBlocks = 0x144,
    kVqxSendFeatureCodes = 0x145,
    kVqxEndBlockLink = 0x147,
    kVqxEndLink = 0x148,
    kVqxSendJobText = 0x14A,
    kVqxSendGps = 0x14B
};

enum : int { kVqxParameterSize = 27, kVqxFileHeaderSize = 29, kVqxNameField = 17 };

// A 29-byte file header: {1, name (17, NUL-padded), size, 0, kind}.
std::string VqxFileHeader(const std::string& name, uint32_t size, uint16_t kind);
// The name and size of a received file header (29 bytes).
void VqxParseFileHeader(const uint8_t* header, std::string* name, uint32_t* size);
// The collector's names on the PC: lower case, only "a-z0-9_^$~!#%&-{}()@'`" kept, cut to 8,
// upper case.
std::string VqxCleanName(const char* name);
// The kind bits of a filter id list (ids 1 to 8, ended by any other); 0xFF without a list.
uint16_t VqxKindMask(const uint32_t* filterIds);
// Reads a little-endian 16-bit or 32-bit field.
uint16_t VqxWord(const uint8_t* bytes);
uint32_t VqxLong(const uint8_t* bytes);

class VqxPacketLink : public CommBase {
public:
    // What a link makes of a listed name and kind.
    typedef std::string (*ListedName)(const char* name, uint16_t kind);

    VqxPacketLink(DevicePortSettings* settings, uint16_t endCommand, const char* firstText, UINT laterTextId,
                  int directoryBlockSize, ListedName listedName);

    int Disconnect() override;
    int DeleteFile(const char*) override { return 0; }
    // A listing whose packet is not acknowledged fails (0) with the base's text.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // The command packet, up to the try count times; 0 at once when the cancel flag is set.
    int SendCommand(uint16_t command, uint16_t argument);
    // The block size agreed at the parameter exchange.
    uint16_t BlockSize() const { return VqxWord(parameters_ + 4); }
    // The record count of a job of the last listing, by file id; 0 when not listed.
    uint32_t ListedRecordCount(uint16_t fileId) const;

protected:
    // Opens the port when needed, synchronises and exchanges the parameters: 1 when open.
    int OpenPacketLink();
    void Progress(int percent);
    void Status(const char* text, long value);
    void SetErrorId(UINT id);

private:
    int Synchronise();
    int ExchangeParameters();

    uint16_t endCommand_;
    std::string firstText_;
    UINT laterTextId_;
    int directoryBlockSize_;
    ListedName listedName_;
    uint8_t parameters_[kVqxParameterSize];
    std::map<uint16_t, uint32_t> recordCounts_;
};
