#include "hxw3comm.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gpsrecordstream.h"
#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const uint8_t kCr = 0x0D;
const DWORD kCommandPause = 200;
const int kDirectoryEntries = 16;
const int kDirectoryEntryLength = 13;
const int kDirectoryFlagOffset = 208;
const int kUploadNumber = 1000;

int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

char TypeLetter(uint32_t kind) {
    switch (kind) {
    case kHxw3GpsKind:
        return 'Z';
    case kHxw3Hxw4Kind:
        return 'Y';
    case kHxw3CardImageKind:
        return 'A';
    default:
        return 0;
    }
}

// The kind and PC extension of a directory type letter; false for another letter.
bool KindOfLetter(uint8_t letter, uint32_t* kind, const char** extension) {
    switch (letter) {
    case 'Z':
        *kind = kHxw3GpsKind, *extension = ".HXW";
        return true;
    case 'Y':
        *kind = kHxw3Hxw4Kind, *extension = ".HX4";
        return true;
    case 'A':
        *kind = kHxw3CardImageKind, *extension = ".ZKC";
        return true;
    default:
        return false;
    }
}

uint32_t Dword(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

int HXW3Comm::ErrorId(int code) {
    switch (code) {
    case 17:
        return 2001;
    case 19:
    case 21:
        return 2021;
    case 20:
        return 2520;
    case 25:
        return 2525;
    case 80:
        return 2580;
    case 83:
        return 2583;
    case 84:
        return 2584;
    default:
        return code >= 256 ? code : 2000;
    }
}

void HXW3Comm::RecordId(int id) {
    errorMessageId = id;
    const std::string text = LibraryString(static_cast<UINT>(id));
    SetError(text.empty() ? nullptr : text.c_str());
}

void HXW3Comm::RecordError(int code) {
    RecordId(ErrorId(code));
}

bool HXW3Comm::SendCommand(const char* text, uint8_t* reply, int maximum, int* length) {
    if (TransferCancelFlag) return false;
    if (length) *length = 0;
    LlcClearPortRxBuffer(port);
    if (!LlcSendBuffer(port, text, static_cast<int>(strlen(text))) || !LlcSendBuffer(port, &kCr, 1)) {
        RecordId(IDS_GPS_SEND_ERROR);
        return false;
    }
    LlcDelayPort(port, kCommandPause);
    if (!reply) return true;
    int stored = 0;
    while (stored < maximum) {
        uint8_t pair[2];
        if (!LlcGetByteTimed(port, &pair[0]) || !LlcGetByteTimed(port, &pair[1])) {
            RecordId(IDS_ERROR_GETTING_RESPONSE);
            return false;
        }
        if (pair[0] == kCr) break;
        reply[stored++] = static_cast<uint8_t>(HexDigit(pair[0]) << 4 | HexDigit(pair[1]));
    }
    reply[stored] = 0;
    if (length) *length = stored;
    return true;
}

bool HXW3Comm::OpenLink() {
    if (SendCommand(".CMD", nullptr, 0, nullptr)) return true;
    RecordId(IDS_ERROR_CONNECTING);
    return false;
}

bool HXW3Comm::CloseLink() {
    uint8_t reply[kHxw3StatusReply + 1] = {};
    if (!SendCommand(".ECMD", reply, kHxw3StatusReply, nullptr)) return false;
    if (reply[0] != 0) RecordError(reply[0]);
    return reply[0] == 0;
}

// A command answered by a status byte, inside command mode.
bool HXW3Comm::StatusCommand(const char* text) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw3StatusReply + 1] = {};
    if (!SendCommand(text, reply, kHxw3StatusReply, nullptr)) return false;
    if (reply[0] != 0) RecordError(reply[0]);
    CloseLink();
    return reply[0] == 0;
}

bool HXW3Comm::SetWriteProtect(bool protect) {
    char text[16];
    snprintf(text, sizeof text, "%s%c", ".PROTECT ", protect ? 'S' : 'R');
    return StatusCommand(text);
}

bool HXW3Comm::InitCard() {
    return StatusCommand(".INIT");
}

bool HXW3Comm::GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                             bool* writeProtected) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw3CardStatusReply + 1] = {};
    if (!SendCommand(".CARDSTAT", reply, kHxw3CardStatusReply, nullptr)) return false;
    const uint32_t units = uint32_t(reply[0]) | uint32_t(reply[1]) << 8;
    if (sizeK) *sizeK = (units * 256 + 1024) / 1024;
    if (freeBytes) *freeBytes = Dword(reply + 4);
    if (batteryLow) *batteryLow = (reply[2] & 0x01) != 0;
    if (writeProtected) *writeProtected = (reply[2] & 0x08) != 0;
    if (cardType) *cardType = (reply[2] & 0x40) ? "EPROM Card" : "SRAM Card";
    CloseLink();
    return true;
}

int HXW3Comm::DeleteFile(const char* name) {
    if (!OpenLink()) return 0;
    const std::string text = std::string(".DEL ") + name;
    if (!SendCommand(text.c_str(), nullptr, 0, nullptr)) return 0;
    CloseLink();
    return 1;
}

int HXW3Comm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord** tail = list;
    if (!OpenLink()) return 0;
    std::vector<uint8_t> page(kHxw3DirectoryReply + 1, 0);
    if (!SendCommand(".DIR 0", page.data(), kHxw3DirectoryReply, nullptr)) return 0;
    int counter = 0;
    while (page[kDirectoryEntryLength * counter] != 0) {
        const uint8_t* entry = page.data() + kDirectoryEntryLength * counter;
        uint32_t kind = 0;
        const char* extension = nullptr;
        if (KindOfLetter(entry[7], &kind, &extension) && IsExpectedByte(acceptedKinds, kind)) {
            DeviceFileRecord* record = new DeviceFileRecord();
            record->kind = kind;
            std::string name(reinterpret_cast<const char*>(entry), 7);
            name = name.substr(0, name.find('\0'));
            name.erase(name.find_last_not_of('*') + 1);
            snprintf(record->name, sizeof record->name, "%s%s", name.c_str(), extension);
            record->size = Dword(entry + 9);
            if (tail) {
                *tail = record;
                tail = &record->next;
            } else {
                delete record;
            }
        }
        if (++counter == kDirectoryEntries) {
            if (page[kDirectoryFlagOffset] != 1) break;
            std::fill(page.begin(), page.end(), 0);
            if (!SendCommand(".DIR 1", page.data(), kHxw3DirectoryReply, nullptr)) return 0;
            counter = 0;
        }
    }
    CloseLink();
    return 1;
}

void HXW3Comm::DeviceName(const char* name, uint32_t kind, char out[9]) {
    std::string stem(name);
    stem = stem.substr(0, stem.find('.'));
    stem.resize(7, '*');
    std::replace(stem.begin(), stem.end(), '\0', '*');
    memcpy(out, stem.data(), 7);
    out[7] = TypeLetter(kind);
    out[8] = 0;
}

int HXW3Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, static_cast<long>(file->size), statusUserData);
    if (!OpenLink()) return 0;
    std::vector<uint8_t> reply(kHxw3BlockReply + 1, 0);
    if (!SendCommand(".DRDY", reply.data(), kHxw3BlockReply, nullptr)) return 0;
    if (reply[0] != 1) RecordError(reply[0]);

    char deviceName[9];
    DeviceName(file->name, file->kind, deviceName);
    char text[32];
    snprintf(text, sizeof text, "%s%s", ".OPEN ", deviceName);
    if (!SendCommand(text, reply.data(), kHxw3BlockReply, nullptr)) return 0;
    if (reply[0] != 0) RecordError(reply[0]);

    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) {
        RecordId(IDS_GPS_FILE_ERROR);
        return 0;
    }
    const bool gps = file->kind == kHxw3GpsKind;
    std::unique_ptr<GpsRecordStream> stream(gps ? new GpsRecordStream : nullptr);
    bool keep = true;

    snprintf(text, sizeof text, "%s %05d", ".UPLD ", kUploadNumber);
    bool success = false;
    uint32_t received = 0;
    while (received < file->size) {
        std::fill(reply.begin(), reply.end(), 0xFF);
        int length = 0;
        if (!SendCommand(text, reply.data(), kHxw3BlockReply, &length)) break;
        if (length < 2) break;
        const uint8_t status = reply[length - 2];
        if (status != 0 && status != 1) {
            RecordError(status);
            break;
        }
        const uint32_t useful = std::min<uint32_t>(static_cast<uint32_t>(length - 2), file->size - received);
        bool badDataKept = false;
        if (gps) {
            if (!stream->Feed(reply.data(), useful, *pcFile)) {
                if (stream->WriteFailed()) {
                    RecordId(IDS_GPS_FILE_ERROR);
                    break;
                }
                keep = false;
                if (MessageBoxA(nullptr, LibraryString(IDS_GPS_BAD_DATA).c_str(), nullptr,
                                MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                    break;
                badDataKept = true;
            }
        } else if (!pcFile->Write(reply.data(), useful)) {
            RecordId(IDS_GPS_FILE_ERROR);
            break;
        }
        received += static_cast<uint32_t>(length - 2);
        if (progressProc)
            progressProc(static_cast<int>(uint64_t(received) * 100 / file->size), progressUserData);
        if (badDataKept || status == 1) {
            success = true;
            break;
        }
        if (TransferCancelFlag) break;
    }
    if (success && gps && !stream->Finish(*pcFile, keep)) {
        if (stream->WriteFailed()) RecordId(IDS_GPS_FILE_ERROR);
        success = false;
    }
    pcFile.reset();
    CloseLink();
    return success ? 1 : 0;
}
