#include "hxw4comm.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const uint8_t kStart = 0x02;
const uint8_t kEnd = 0x03;
const int kTries = 3;
const int kPageEntries = 16;
const int kEntryLength = 13;
const int kLastPageFlag = 208;
const uint32_t kGpsKind = 17, kHxw4Kind = 19, kCardImageKind = 15;

const char* Extension(uint32_t kind) {
    switch (kind) {
    case kGpsKind:
        return ".HXW";
    case kCardImageKind:
        return ".ZKC";
    default:
        return ".HX4";
    }
}

uint32_t Dword(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

void HXW4Comm::RecordError(int code) {
    errorMessageId = code;
    if (code >= 256) {
        const std::string text = LibraryString(static_cast<UINT>(code));
        SetError(text.empty() ? nullptr : text.c_str());
    }
}

int HXW4Comm::SendFrame(uint8_t command, int count, const void* data) {
    const int length = count + 4;
    std::vector<uint8_t> frame;
    frame.reserve(static_cast<size_t>(count) + 8);
    frame.push_back(kStart);
    frame.push_back(0x89);
    frame.push_back(0x05);
    frame.push_back(command);
    frame.push_back(static_cast<uint8_t>(length));
    frame.push_back(static_cast<uint8_t>(length >> 8));
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < count; ++i)
        frame.push_back(bytes[i]);
    uint8_t sum = 0;
    for (size_t i = 3; i < frame.size(); ++i)
        sum = static_cast<uint8_t>(sum + frame[i]);
    frame.push_back(sum);
    frame.push_back(kEnd);
    if (!LlcSendBuffer(port, frame.data(), static_cast<int>(frame.size()))) {
        RecordError(IDS_GPS_SEND_ERROR);
        return kHxw4Failed;
    }
    return 0;
}

int HXW4Comm::ReceiveFrame(uint8_t* reply, int* length) {
    uint8_t byte = 0;
    do {
        if (!LlcGetByteTimed(port, &byte)) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return kHxw4Failed;
        }
    } while (byte != kStart);
    uint8_t header[5];
    for (uint8_t& b : header) {
        if (!LlcGetByteTimed(port, &b)) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return kHxw4Failed;
        }
    }
    if (header[2] == kHxw4Refusal) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return kHxw4Failed;
    }
    const int frameLength = header[3] | header[4] << 8;
    const int count = frameLength - 4;
    if (count < 0 || count > kHxw4ReplyBuffer) return kHxw4Failed;
    uint8_t sum = static_cast<uint8_t>(header[2] + header[3] + header[4]);
    for (int i = 0; i < count; ++i) {
        if (!LlcGetByteTimed(port, &reply[i])) return kHxw4Failed;
        sum = static_cast<uint8_t>(sum + reply[i]);
    }
    uint8_t check = 0, end = 0;
    if (!LlcGetByteTimed(port, &check) || !LlcGetByteTimed(port, &end)) return kHxw4Failed;
    if (check != sum) return kHxw4Failed;
    if (length) *length = count;
    return 0;
}

int HXW4Comm::Transact(uint8_t command, int count, const void* data, uint8_t* reply, int* length) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (TransferCancelFlag) return kHxw4Failed;
        if (SendFrame(command, count, data) == 0 && ReceiveFrame(reply, length) == 0) return 0;
    }
    return kHxw4Failed;
}

bool HXW4Comm::OpenLink() {
    if (!port && !OpenPort()) {
        RecordError(IDS_ERROR_OPENING_PORT);
        return false;
    }
    uint8_t reply[kHxw4ReplyBuffer];
    return Transact(kHxw4OpenLink, 0, nullptr, reply, nullptr) == 0;
}

bool HXW4Comm::CloseLink() {
    uint8_t reply[kHxw4ReplyBuffer];
    return Transact(kHxw4CloseLink, 0, nullptr, reply, nullptr) != kHxw4Failed;
}

bool HXW4Comm::ListArea(const uint32_t* acceptedKinds, DeviceFileRecord*** tail, char area) {
    uint8_t page[kHxw4ReplyBuffer];
    uint8_t request[2] = {static_cast<uint8_t>(area), 0};
    for (;;) {
        if (TransferCancelFlag) return false;
        memset(page, 0, sizeof page);
        if (Transact(kHxw4ListPage, 2, request, page, nullptr) != 0) return false;
        for (int i = 0; i < kPageEntries; ++i) {
            const uint8_t* entry = page + kEntryLength * i;
            if (entry[0] == 0) break;
            uint32_t kind = kHxw4Kind;
            if (area == 'C') {
                switch (entry[7]) {
                case 'Z':
                    kind = kGpsKind;
                    break;
                case 'Y':
                    kind = kHxw4Kind;
                    break;
                case 'A':
                    kind = kCardImageKind;
                    break;
                default:
                    continue;
                }
            }
            if (!IsExpectedByte(acceptedKinds, kind)) continue;
            std::string name(reinterpret_cast<const char*>(entry), 7);
            name = name.substr(0, name.find('\0'));
            name.erase(name.find_last_not_of("* ") + 1);
            DeviceFileRecord* record = new DeviceFileRecord();
            record->kind = kind;
            record->deviceValue = area == 'C' ? uint32_t(kHxw4CardFile) : 0u;
            snprintf(record->name, sizeof record->name, "%c%s%s", area, name.c_str(), Extension(kind));
            record->size = Dword(entry + 9);
            **tail = record;
            *tail = &record->next;
        }
        if (page[kLastPageFlag] != 0) return true;
        request[1] = 1;
    }
}

int HXW4Comm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    if (list) *list = nullptr;
    if (!OpenLink()) return 0;
    const bool listed = ListArea(acceptedKinds, &tail, 'R') && ListArea(acceptedKinds, &tail, 'C');
    CloseLink();
    if (list)
        *list = head;
    else
        FreeDeviceFileRecords(head);
    return listed ? 1 : 0;
}

void HXW4Comm::MakeDeviceName(char out[9], const char* pcName) {
    const bool card = pcName[0] == 'C';
    std::string stem(pcName);
    const size_t dot = stem.find('.');
    const std::string extension = dot == std::string::npos ? std::string() : stem.substr(dot);
    stem = stem.substr(0, dot);
    stem.resize(7, card ? '*' : ' ');
    memcpy(out, stem.data(), 7);
    char letter = ' ';
    if (card) {
        if (_stricmp(extension.c_str(), ".HXW") == 0)
            letter = 'Z';
        else if (_stricmp(extension.c_str(), ".HX4") == 0)
            letter = 'Y';
        else if (_stricmp(extension.c_str(), ".ZKC") == 0)
            letter = 'A';
    }
    out[7] = letter;
    out[8] = 0;
}

// A command answered by a status byte, inside the link's bracket.
bool HXW4Comm::StatusExchange(uint8_t command, int count, const void* data) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw4ReplyBuffer] = {};
    int length = 0;
    const bool done = Transact(command, count, data, reply, &length) == 0 && length > 0 && reply[0] == 0;
    CloseLink();
    return done;
}

int HXW4Comm::DeleteFile(const char* name) {
    char device[9];
    MakeDeviceName(device, name);
    return StatusExchange(kHxw4DeleteFile, 9, device) ? 1 : 0;
}

bool HXW4Comm::SetWriteProtect(bool protect) {
    const char letter = protect ? 'S' : 'R';
    return StatusExchange(kHxw4WriteProtect, 1, &letter);
}

bool HXW4Comm::ClearCard() {
    const char letter = 'C';
    return StatusExchange(kHxw4ClearCard, 1, &letter);
}

bool HXW4Comm::GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                             bool* writeProtected) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw4ReplyBuffer] = {};
    int length = 0;
    const bool exchanged = Transact(kHxw4CardStatus, 0, nullptr, reply, &length) == 0;
    CloseLink();
    if (!exchanged || length < 9 || reply[8] != 0 || !(reply[2] & 0x02)) return false;
    const int code = static_cast<int16_t>(reply[0] | reply[1] << 8);
    static const int kSizes[] = {8, 16, 32, 64, 128, 256, 512, 1024};
    int size = 0;
    for (int k : kSizes) {
        if (code == 4 * k - 2) size = k;
    }
    if (size == 0) return false;
    if (sizeK) *sizeK = static_cast<uint32_t>(size);
    if (freeBytes) *freeBytes = Dword(reply + 4);
    if (batteryLow) *batteryLow = (reply[2] & 0x01) != 0;
    if (writeProtected) *writeProtected = (reply[2] & 0x08) != 0;
    if (cardType) *cardType = (reply[3] & 0x40) ? "EPROM" : "SRAM";
    return true;
}

int HXW4Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, static_cast<long>(file->size), statusUserData);
    if (!OpenLink()) return 0;
    const bool card = (file->deviceValue & kHxw4CardFile) != 0;
    char device[9];
    MakeDeviceName(device, file->name);
    char open[10];
    open[0] = card ? 'C' : 'R';
    memcpy(open + 1, device, 8);
    uint8_t reply[kHxw4ReplyBuffer] = {};
    int length = 0;
    if (Transact(kHxw4OpenFile, 9, open, reply, &length) != 0 || length < 1 || reply[0] != 0) {
        CloseLink();
        return 0;
    }
    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) {
        RecordError(IDS_GPS_FILE_ERROR);
        CloseLink();
        return 0;
    }
    uint32_t received = 0;
    bool loopDone = false;
    bool written = true;
    while (!loopDone) {
        const uint32_t remaining = file->size - received;
        const uint8_t wanted = remaining < 256 ? static_cast<uint8_t>(remaining) : 0;
        if (TransferCancelFlag || Transact(kHxw4ReadBlock, 1, &wanted, reply, &length) != 0 || length < 1)
            break;
        const uint8_t flag = reply[length - 1];
        uint32_t block = static_cast<uint32_t>(length - 1);
        if (block == 0) {
            loopDone = true;
            break;
        }
        if (block > remaining) block = remaining;
        if (!pcFile->Write(reply, block)) {
            RecordError(IDS_GPS_FILE_ERROR);
            written = false;
            loopDone = true;
            break;
        }
        received += block;
        if (progressProc)
            progressProc(file->size ? static_cast<int>(uint64_t(received) * 100 / file->size) : 100,
                         progressUserData);
        if (card)
            loopDone = flag != 0 || received >= file->size;
        else
            loopDone = flag != 1;
    }
    bool success = false;
    if (loopDone) success = Transact(kHxw4CloseFile, 0, nullptr, reply, nullptr) == 0 && written;
    pcFile.reset();
    CloseLink();
    return success ? 1 : 0;
}
