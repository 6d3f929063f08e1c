// The VORDAGPS receiver's frame link; see tcomms.h.
#include "tcomms.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const uint8_t kStx = 0x02, kEtx = 0x03;
const int kTries = 3;
const DWORD kClosePause = 1000;
const uint16_t kAcknowledgementLength = 6;
const uint16_t kIdentificationLength = 30;
const uint16_t kEraseReplyLength = 18;

} // namespace

void TComms::RecordError(int code) {
    errorMessageId = code;
    if (code < 256) return;
    const std::string text = LibraryString(UINT(code));
    SetError(text.empty() ? nullptr : text.c_str());
}

std::string TComms::Frame(uint8_t type, const std::string& body) {
    const uint16_t length = uint16_t(body.size() + 4);
    std::string frame =
        std::string(1, char(kStx)) + "\x66\x99" + char(type) + char(length & 0xFF) + char(length >> 8);
    frame += body;
    uint8_t check = 0;
    for (size_t i = 3; i < frame.size(); ++i)
        check ^= uint8_t(frame[i]);
    return frame + char(check) + char(kEtx);
}

bool TComms::SendFrame(const std::string& frame) {
    return LlcSendBuffer(port, frame.data(), int(frame.size())) == 1;
}

bool TComms::ReadFrameStart(uint8_t* type, uint16_t* length) {
    uint8_t byte = 0;
    do {
        if (!LlcGetByteTimed(port, &byte)) return false;
    } while (byte != kStx);
    uint8_t start[5];
    for (uint8_t& b : start)
        if (!LlcGetByteTimed(port, &b)) return false;
    *type = start[2];
    *length = uint16_t(start[3] | start[4] << 8);
    return true;
}

bool TComms::ReadFrameRest(uint8_t type, uint16_t length, uint8_t* body) {
    if (length < 4) return false;
    uint8_t check = uint8_t(type ^ (length & 0xFF) ^ (length >> 8));
    for (int i = 0; i < length - 4; ++i) {
        if (!LlcGetByteTimed(port, &body[i])) return false;
        check ^= body[i];
    }
    uint8_t sent = 0, end = 0;
    if (!LlcGetByteTimed(port, &sent) || !LlcGetByteTimed(port, &end)) return false;
    return sent == check;
}

bool TComms::ReadAcknowledgement() {
    uint8_t type = 0;
    uint16_t length = 0;
    if (!ReadFrameStart(&type, &length) || type == kVordaRefusal || length != kAcknowledgementLength)
        return false;
    uint8_t body[2];
    return ReadFrameRest(type, length, body);
}

int TComms::ReadReply(uint8_t command) {
    uint8_t type = 0;
    uint16_t length = 0;
    if (!ReadFrameStart(&type, &length)) return 0;
    if (type == kVordaRefusal) return -1;
    std::vector<uint8_t> body(length > 4 ? length - 4 : 0);
    if (command != kVordaData) {
        if (length != kIdentificationLength || !ReadFrameRest(type, length, body.data())) return 0;
        return body[0] == 'R' && body[1] == '2' ? 1 : 0;
    }
    // Six bytes (the fifth the more-data flag), the data length, the data and a pad byte when
    // the frame is one byte longer than the data needs.
    if (length < 12) return 0;
    if (!ReadFrameRest(type, length, body.data())) return 0;
    const uint16_t count = uint16_t(body[6] | body[7] << 8);
    if (count > kVordaDataMax || (length != 12 + count && length != 13 + count)) return 0;
    moreData = body[4];
    dataLength = count;
    memcpy(data, body.data() + 8, count);
    return 1;
}

int TComms::SendCommand(uint8_t command, uint8_t a, uint8_t b) {
    const std::string body = std::string(1, char(command)) + char(4) + char(b) + char(a) +
                             char(blockNumber & 0xFF) + char(blockNumber >> 8);
    const std::string frame = Frame(kVordaCommandFrame, body);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (TransferCancelFlag) return 1;
        if (!SendFrame(frame)) {
            RecordError(IDS_GPS_SEND_ERROR);
            continue;
        }
        if (!ReadAcknowledgement()) return RecordError(IDS_ERROR_GETTING_RESPONSE), 1;
        const int reply = ReadReply(command);
        if (reply < 0) return RecordError(IDS_ERROR_GETTING_RESPONSE), 1;
        if (reply > 0) return 0;
    }
    return 1;
}

int TComms::OpenLink() {
    if (connected) return 1;
    if (!port && !OpenPort()) return 0;
    LlcClearPortTxBuffer(port);
    if (SendCommand(kVordaConnect, 0, 0) != 0) return 0;
    connected = 1;
    return 1;
}

int TComms::CloseLink() {
    if (!connected) return 1;
    connected = 0;
    LlcDelayPort(port, kClosePause);
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    return 1;
}

int TComms::GetFileList(const uint32_t*, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        return result;
    };
    blockNumber = 0;
    dataLength = 0;
    moreData = 1;
    if (!OpenLink()) return 0;
    while (moreData) {
        if (TransferCancelFlag) return deliver(0);
        if (SendCommand(kVordaData, 0xFF, 0) != 0) return deliver(0);
        if (dataLength == 0) break;
        for (int at = 0; at + kVordaRecordBytes <= dataLength; at += kVordaRecordBytes) {
            const uint8_t* record = data + at;
            DeviceFileRecord* entry = new DeviceFileRecord();
            entry->fileId = record[0];
            entry->deviceValue = record[0]; // what a receive request brings back
            entry->size = (uint32_t(record[4]) | uint32_t(record[5]) << 8 | uint32_t(record[6]) << 16 |
                           uint32_t(record[7]) << 24) *
                          1024u;
            char name[9] = {};
            memcpy(name, record + 8, 8);
            for (char& c : name)
                if (c == ' ') c = '\0';
            snprintf(entry->name, sizeof entry->name, "%s.HX5", name);
            *tail = entry;
            tail = &entry->next;
        }
        ++blockNumber;
    }
    return deliver(1);
}

int TComms::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    if (!OpenLink()) return 0;
    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) return RecordError(IDS_GPS_FILE_ERROR), 0;
    blockNumber = 0;
    dataLength = 0;
    moreData = 1;
    uint32_t total = 0;
    while (moreData) {
        if (TransferCancelFlag) return 0;
        if (SendCommand(kVordaData, 0x20, uint8_t(file->deviceValue)) != 0) return 0;
        if (!pcFile->Write(data, dataLength)) return RecordError(IDS_GPS_FILE_ERROR), 0;
        total += dataLength;
        // The listed size counts whole kilobytes and may be 0: the percentage stays within 100.
        if (progressProc) {
            const uint64_t percent = file->size ? uint64_t(total) * 100 / file->size : 0;
            progressProc(int(percent > 100 ? 100 : percent), progressUserData);
        }
        ++blockNumber;
    }
    if (progressProc) progressProc(100, progressUserData);
    return 1;
}

int TComms::DeleteByPosition(uint8_t position) {
    if (!OpenLink()) return 0;
    const std::string body = std::string(1, char(5)) + char(position) + char(3) + char(0);
    if (!SendFrame(Frame(kVordaDeleteFrame, body))) return RecordError(IDS_GPS_SEND_ERROR), 0;
    if (!ReadAcknowledgement()) return RecordError(IDS_ERROR_GETTING_RESPONSE), 0;
    return 1;
}

int TComms::DeleteFile(const char* name) {
    DeviceFileRecord* list = nullptr;
    GetFileList(nullptr, &list);
    int position = -1, matches = 0, index = 0;
    for (DeviceFileRecord* r = list; r; r = r->next, ++index) {
        if (strcmp(r->name, name ? name : "") != 0) continue;
        if (matches++ == 0) position = index;
    }
    FreeDeviceFileRecords(list);
    // Only a name listed once, at a position the delete frame can carry, names one file.
    if (matches != 1 || position > kVordaPositionMax) return RecordError(IDS_VQX_REMOTE_FILE_MISSING), 0;
    return DeleteByPosition(uint8_t(position));
}

int TComms::EraseAll() {
    if (!OpenLink()) return 0;
    blockNumber = 0;
    const std::string body =
        std::string(1, char(kVordaErase)) + char(4) + char(0) + char(0) + char(0) + char(0);
    if (!SendFrame(Frame(kVordaCommandFrame, body))) return RecordError(IDS_GPS_SEND_ERROR), 0;
    if (!ReadAcknowledgement()) return RecordError(IDS_ERROR_GETTING_RESPONSE), 0;
    uint8_t type = 0;
    uint16_t length = 0;
    uint8_t reply[kEraseReplyLength];
    if (!ReadFrameStart(&type, &length) || type == kVordaRefusal || length != kEraseReplyLength) return 0;
    return ReadFrameRest(type, length, reply) ? 1 : 0;
}
