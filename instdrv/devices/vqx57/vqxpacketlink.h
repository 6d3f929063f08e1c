// The packet layer of the VQX57/55 collector links: 6-byte command packets with the base's
// acknowledged send, the "<sync57>" handshake, the 27-byte parameter exchange, the directory
// blocks of a listing and the 29-byte file headers. The Z-Bin link (BComms) and the
// feature-code block link (FComms) build their transfers on it. All records are little-endian.
//
// Every exchange runs on the link's session (CommBase::Session), with the acknowledged record
// exchange of this layer (SendRecord, ReceiveRecord, AwaitAnswer): each wait is bounded by the
// port's receive time-out and the try count, a cancel ends it at once, and a port that fails
// ends the tries and leaves its code in the error text.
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

    // The most entries a listing may have (a file id is 16 bits): a collector that lists more
    // gives no list.
    static const size_t kMostListing = 65535;

    // Waits a second (not after a cancel), empties the port's queues and sends the end packet,
    // after a cancel too; no answer is awaited.
    int Disconnect() override;
    int DeleteFile(const char*) override { return 0; }
    // A listing whose packet is not acknowledged, whose blocks stop before the block of kind 0
    // that ends it, or that goes on past kMostListing entries fails (0) with no list and the
    // text of what failed ("Error receiving buffer" for blocks that do not come whole).
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // The command packet, up to the try count times; 0 at once after a cancel or when the port
    // has failed.
    int SendCommand(uint16_t command, uint16_t argument);

    // The acknowledged records, each wait within the port's receive time-out. Each fails at
    // once with 0 after a cancel (no answer goes to the collector then), and with the port's
    // code in the text when the port failed, without further tries.
    // Reads answer bytes until EOT or ACK (1), NAK ("Comms data error") or CAN ("Transfer
    // aborted.") (0), or tries reads without one ("Error getting response", 0); lastByte keeps
    // the last byte read (0 after silence).
    int AwaitAnswer();
    // Sends the record until it is acknowledged (1), refused with CAN or the tries run out (0).
    int SendRecord(const void* data, int count);
    // Reads count bytes and acknowledges them (ACK, 1) or refuses them (NAK, "Error receiving
    // buffer", 0).
    int ReceiveRecord(void* buffer, int count);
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
    // A failed step's 0: "Transfer cancelled by user." after a cancel, else the text of the id
    // (with the port's code when the port failed).
    int Fail(UINT id);
    // A failed step whose text is set already: 0, with "Transfer cancelled by user." after a
    // cancel.
    int Failed();
    // Whether a step must end: a cancel, or a port that failed.
    bool Stopped();
    // The text of the id with the session's port code, for a port that failed.
    void SetPortFailure(UINT id);

    // Empties both queues of the port (nothing waits).
    void EmptyPortQueues();
    static std::string Packet(uint16_t command, uint16_t argument);

private:
    int Synchronise();
    int ExchangeParameters();
    void ParameterRecord(uint16_t blockSize, const std::string& text);

    uint16_t endCommand_;
    std::string firstText_;
    UINT laterTextId_;
    int directoryBlockSize_;
    ListedName listedName_;
    uint8_t parameters_[kVqxParameterSize];
    std::map<uint16_t, uint32_t> recordCounts_;
};
