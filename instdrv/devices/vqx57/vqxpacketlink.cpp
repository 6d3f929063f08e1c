// The packet layer of the VQX57/55 collector links; see vqxpacketlink.h.
#include "vqxpacketlink.h"

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <ctype.h>
#include <string.h>

namespace {

const char kSync[] = "<sync57>\r\n";
const char kSunk[] = "<sunk57>\r\n";
const int kSunkLength = 10;
const char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789_^$~!#%&-{}()@'`";

// The fields of a directory block.
const int kDirName = 2, kDirSize = 19, kDirKind = 27, kDirFileId = 29, kDirRecords = 35;

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void PutLong(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

uint16_t VqxWord(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t VqxLong(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string VqxFileHeader(const std::string& name, uint32_t size, uint16_t kind) {
    uint8_t header[kVqxFileHeaderSize] = {};
    PutWord(header, 1);
    memcpy(header + 2, name.data(), name.size() < kVqxNameField - 1 ? name.size() : kVqxNameField - 1);
    PutLong(header + 19, size);
    PutWord(header + 27, kind);
    return std::string(reinterpret_cast<char*>(header), sizeof header);
}

void VqxParseFileHeader(const uint8_t* header, std::string* name, uint32_t* size) {
    const char* text = reinterpret_cast<const char*>(header + 2);
    *name = std::string(text, strnlen(text, kVqxNameField));
    *size = VqxLong(header + 19);
}

std::string VqxCleanName(const char* name) {
    std::string clean;
    for (const char* at = name; *at && clean.size() < 8; ++at) {
        const char lower = char(tolower(static_cast<unsigned char>(*at)));
        if (lower != '\0' && strchr(kNameCharacters, lower))
            clean += char(toupper(static_cast<unsigned char>(lower)));
    }
    return clean;
}

uint16_t VqxKindMask(const uint32_t* filterIds) {
    if (!filterIds) return 0xFF;
    uint16_t mask = 0;
    for (; *filterIds >= 1 && *filterIds <= 8; ++filterIds)
        mask |= uint16_t(1u << (*filterIds - 1));
    return mask;
}

VqxPacketLink::VqxPacketLink(DevicePortSettings* settings, uint16_t endCommand, const char* firstText,
                             UINT laterTextId, int directoryBlockSize, ListedName listedName)
    : CommBase(settings), endCommand_(endCommand), firstText_(firstText), laterTextId_(laterTextId),
      directoryBlockSize_(directoryBlockSize), listedName_(listedName) {
    memset(parameters_, 0, sizeof parameters_);
}

void VqxPacketLink::SetErrorId(UINT id) {
    SetError(LibraryString(id).c_str());
}

void VqxPacketLink::Progress(int percent) {
    if (progressProc) progressProc(percent, progressUserData);
}

void VqxPacketLink::Status(const char* text, long value) {
    if (statusProc) statusProc(text, value, statusUserData);
}

int VqxPacketLink::SendCommand(uint16_t command, uint16_t argument) {
    uint8_t packet[6];
    PutWord(packet, 3);
    PutWord(packet + 2, command);
    PutWord(packet + 4, argument);
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        if (TransferCancelFlag) return 0;
        LlcClearPortRxBuffer(port);
        LlcClearPortTxBuffer(port);
        if (SendBuffer(packet, sizeof packet)) return 1;
        if (TransferCancelFlag) return 0;
    }
    return 0;
}

int VqxPacketLink::Disconnect() {
    if (!connected) return 1;
    connected = 0;
    LlcDelayPort(port, 1000);
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    uint8_t packet[6];
    PutWord(packet, 3);
    PutWord(packet + 2, endCommand_);
    PutWord(packet + 4, 0);
    LlcSendBuffer(port, packet, sizeof packet);
    return 1;
}

int VqxPacketLink::OpenPacketLink() {
    if (!port && !OpenPort()) return 0;
    LlcClearPortTxBuffer(port);
    connected = Synchronise() && ExchangeParameters() ? 1 : 0;
    return connected;
}

int VqxPacketLink::Synchronise() {
    for (int32_t attempt = 0; attempt < tries && !TransferCancelFlag; ++attempt) {
        LlcSendBuffer(port, kSync, int(strlen(kSync)));
        LlcDelayPort(port, 200);
        char answer[kSunkLength + 1] = {};
        const bool read = LlcGetBuffer(port, answer, kSunkLength) > 0;
        if (!read && TransferCancelFlag) break;
        if (read && memcmp(answer, kSunk, kSunkLength) == 0) return 1;
    }
    SetErrorId(IDS_ERROR_CONNECTING);
    return 0;
}

int VqxPacketLink::ExchangeParameters() {
    LlcPortParams params = {};
    LlcQueryPortParams(port, &params);
    const uint16_t blockSize = uint16_t(params.transmitQueueSize);
    memset(parameters_, 0, sizeof parameters_);
    PutWord(parameters_ + 4, blockSize);
    memcpy(parameters_ + 6, firstText_.data(), firstText_.size() < 21 ? firstText_.size() : 21);
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        if (LlcSendBuffer(port, parameters_, kVqxParameterSize) <= 0) break;
        const bool read = LlcGetBuffer(port, parameters_, kVqxParameterSize) > 0;
        if (read && VqxWord(parameters_ + 4) == blockSize) return 1;
        // Another size (or no answer): the record goes again with the link's name.
        memset(parameters_, 0, sizeof parameters_);
        PutWord(parameters_ + 4, blockSize);
        const std::string later = LibraryString(laterTextId_);
        memcpy(parameters_ + 6, later.data(), later.size() < 21 ? later.size() : 21);
    }
    SetErrorId(IDS_ERROR_CONNECTING);
    return 0;
}

uint32_t VqxPacketLink::ListedRecordCount(uint16_t fileId) const {
    auto found = recordCounts_.find(fileId);
    return found == recordCounts_.end() ? 0 : found->second;
}

int VqxPacketLink::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    if (!list) return 0;
    if (!SendCommand(kVqxListFiles, VqxKindMask(acceptedKinds))) return 0;
    recordCounts_.clear();
    DeviceFileRecord** tail = list;
    uint8_t block[41];
    while (ReceiveBlockAck(block, directoryBlockSize_)) {
        const uint16_t kind = VqxWord(block + kDirKind);
        if (kind == 0) break;
        char name[kVqxNameField + 1] = {};
        memcpy(name, block + kDirName, kVqxNameField);
        DeviceFileRecord* record = new DeviceFileRecord();
        const std::string listed = listedName_(name, kind);
        strncpy(record->name, listed.c_str(), sizeof record->name - 1);
        record->kind = kind;
        record->size = VqxLong(block + kDirSize);
        const uint16_t fileId = VqxWord(block + kDirFileId);
        record->fileId = uint8_t(fileId);
        record->deviceValue = fileId;
        record->dialogValue = 0;
        if (directoryBlockSize_ >= 41) recordCounts_[fileId] = VqxLong(block + kDirRecords);
        *tail = record;
        tail = &record->next;
    }
    return 1;
}
