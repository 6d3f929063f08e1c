// The Wexlon collector's command and XMODEM link; see pcomms.h.
#include "pcomms.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const uint8_t kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15, kCan = 0x18, kCrcRequest = 'C';
const DWORD kBlockPause = 1000;

struct KindRow {
    uint32_t kind;
    const char* pattern;
    const char* extension;
};
const KindRow kKinds[] = {{kWexlonRawKind, "*.RAW", ".RAW"},
                          {kWexlonLibKind, "*.LIB", ".LIB"},
                          {kWexlonWptKind, "*.WPT", ".WPT"},
                          {kWexlonXfmKind, "*.XFM", ".XFM"}};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Widens the bytes into the 16-bit values the serial library's check function takes.
std::vector<uint16_t> Widened(const uint8_t* data, int count) {
    return std::vector<uint16_t>(data, data + count);
}

} // namespace

void PComms::RecordError(int id) {
    errorMessageId = id;
    const std::string text = LibraryString(UINT(id));
    SetError(text.empty() ? nullptr : text.c_str());
}

uint16_t PComms::Crc16(const uint8_t* data, int count) {
    uint32_t value = 0;
    const std::vector<uint16_t> words = Widened(data, count);
    LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, words.data(), uint32_t(count));
    return uint16_t(value);
}

uint8_t PComms::Checksum8(const uint8_t* data, int count) {
    uint32_t value = 0;
    const std::vector<uint16_t> words = Widened(data, count);
    LlcCheckSumBuffer16(LLC_CHECK_SUM8, &value, words.data(), uint32_t(count));
    return uint8_t(value);
}

uint16_t PComms::PackDate(const std::string& text) {
    int numbers[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const size_t dash = text.find('-', start);
        numbers[i] =
            atoi(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start).c_str());
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return uint16_t((numbers[0] & 0x7F) << 9 | (numbers[1] & 0x0F) << 5 | (numbers[2] & 0x1F));
}

bool PComms::SendCommand(const char* bytes, int length) {
    if (!LlcSendBuffer(port, bytes, length)) return RecordError(IDS_GPS_SEND_ERROR), false;
    char answer[4];
    for (char& c : answer) {
        uint8_t byte = 0;
        if (!LlcGetByteTimed(port, &byte)) return RecordError(IDS_ERROR_RECEIVING_BUFFER), false;
        c = char(byte);
        lastByte = byte;
    }
    if (memcmp(answer, "OK\r\n", 4) != 0) return RecordError(IDS_GPS_SEND_ERROR), false;
    return true;
}

// tries exchanges in a row; the last one decides.
bool PComms::Attention() {
    bool answered = false;
    for (int i = 0; i < tries; ++i)
        answered = SendCommand("\r\n", 2);
    if (!answered) RecordError(IDS_ERROR_CONNECTING);
    return answered;
}

bool PComms::SendCommandLine(const std::string& text) {
    if (LlcSendBuffer(port, text.data(), int(text.size()))) return true;
    RecordError(IDS_GPS_SEND_ERROR);
    return false;
}

// A line up to its LF; a line longer than the buffer is read on to its LF and cut.
bool PComms::ReadLine(std::string* line) {
    line->clear();
    for (;;) {
        uint8_t byte = 0;
        if (!LlcGetByteTimed(port, &byte)) return RecordError(IDS_ERROR_RECEIVING_BUFFER), false;
        lastByte = byte;
        if (line->size() < size_t(kWexlonLineMax)) *line += char(byte);
        if (byte == '\n') return true;
    }
}

int PComms::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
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
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    LlcSendByte(port, ' ');
    if (!Attention()) return 0;
    bool haveFirstGroup = false;
    std::string firstGroup;
    for (const KindRow& row : kKinds) {
        if (!IsExpectedByte(acceptedKinds, row.kind)) continue;
        if (!SendCommandLine(std::string("DIR ") + row.pattern + "\r\n")) return deliver(0);
        for (;;) {
            std::string line;
            if (!ReadLine(&line)) return deliver(0);
            if (line[0] == '\r') break;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            const std::vector<std::string> fields = Fields(line);
            DeviceFileRecord* record = new DeviceFileRecord();
            snprintf(record->name, sizeof record->name, "%s%s", fields[0].c_str(), row.extension);
            record->kind = row.kind;
            size_t sizeField = 1;
            if (row.kind == kWexlonRawKind) {
                const std::string group = fields.size() > 1 ? fields[1] : std::string();
                if (!haveFirstGroup) haveFirstGroup = true, firstGroup = group;
                record->kind = group == firstGroup ? kWexlonFirstRawKind : kWexlonOtherRawKind;
                record->deviceValue = PackDate(fields.size() > 2 ? fields[2] : std::string());
                sizeField = 3;
            }
            record->size =
                fields.size() > sizeField ? uint32_t(strtoul(fields[sizeField].c_str(), nullptr, 10)) : 0;
            *tail = record;
            tail = &record->next;
        }
    }
    return deliver(1);
}

int PComms::ReadBlock(uint8_t* block, uint8_t* number) {
    uint8_t first = 0;
    if (!LlcGetByteTimed(port, &first)) return -2;
    lastByte = first;
    if (first == kEot) return -1;
    uint8_t complement = 0;
    if (!LlcGetByteTimed(port, number) || !LlcGetByteTimed(port, &complement)) return 0;
    if (uint8_t(~complement) != *number) return 0;
    if (!LlcGetBuffer(port, block, kXmodemBlock)) return 0;
    uint8_t crc[2];
    if (!LlcGetByteTimed(port, &crc[0]) || !LlcGetByteTimed(port, &crc[1])) return 0;
    return Crc16(block, kXmodemBlock) == uint16_t(crc[0] << 8 | crc[1]) ? 1 : 0;
}

int PComms::ReceiveFile(DeviceFileRecord* file) {
    errorCount = 0;
    blockSize = kXmodemBlock;
    uint32_t received = 0;
    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) return RecordError(IDS_GPS_FILE_ERROR), 0;
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    if (!SendCommandLine(std::string("sendxmodem\t") + file->name + "\r\n")) return 0;
    LlcSendByte(port, kCrcRequest);
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    std::vector<uint8_t> block(kXmodemBlock);
    uint8_t expected = 1;
    int silences = 0;
    for (;;) {
        uint8_t number = 0;
        const int read = ReadBlock(block.data(), &number);
        if (read == -2) {
            // Only EOT ends a file: a collector that falls silent fails the receive.
            if (++silences >= tries) return RecordError(IDS_ERROR_GETTING_RESPONSE), 0;
            continue;
        }
        silences = 0;
        if (TransferCancelFlag) return LlcSendByte(port, kCan), 0;
        if (read == 0) {
            if (++errorCount > tries) return RecordError(IDS_COMMS_DATA_ERROR), LlcSendByte(port, kCan), 0;
            LlcClearPortRxBuffer(port);
            LlcClearPortTxBuffer(port);
            LlcDelayPort(port, kBlockPause);
            LlcSendByte(port, kNak);
            continue;
        }
        if (read == 1) {
            if (number == uint8_t(expected - 1) && expected != 1) {
                // The block just written, sent again because our ACK was lost.
                LlcSendByte(port, kAck);
                continue;
            }
            if (number != expected) return RecordError(IDS_COMMS_DATA_ERROR), LlcSendByte(port, kCan), 0;
            // A listed size of 0 is unknown: whole blocks are kept.
            uint32_t count = kXmodemBlock;
            if (file->size && received + count > file->size) count = file->size - received;
            if (count && !pcFile->Write(block.data(), count)) return RecordError(IDS_GPS_FILE_ERROR), 0;
            received += count;
            ++expected;
        }
        errorCount = 0;
        LlcSendByte(port, kAck);
        if (progressProc)
            progressProc(file->size ? int(uint64_t(received) * 100 / file->size) : 100, progressUserData);
        if (read == -1) break;
    }
    LlcDelayPort(port, kBlockPause);
    return 1;
}

std::string PComms::CollectorName(const char* path) {
    const char* slash = strrchr(path, '\\');
    const std::string base = slash ? slash + 1 : path;
    if (base.find(".wpt") != std::string::npos || base.find(".WPT") != std::string::npos) return "LILG.WPT";
    char shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(path, shortPath, sizeof shortPath);
    if (length == 0 || length >= sizeof shortPath) return base;
    const char* shortSlash = strrchr(shortPath, '\\');
    return shortSlash ? shortSlash + 1 : shortPath;
}

bool PComms::SendOneFile(const char* path) {
    uint8_t number = 1;
    uint32_t sent = 0;
    errorCount = 0;
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &attributes))
        return RecordError(IDS_GPS_FILE_ERROR), false;
    const uint32_t size = attributes.nFileSizeLow;
    const char* slash = strrchr(path, '\\');
    const char* base = slash ? slash + 1 : path;
    if (!Attention()) return false;
    if (statusProc) statusProc(base, long(size), statusUserData);
    char command[300];
    snprintf(command, sizeof command, "receivexmodem\t%s %ld\r\n", CollectorName(path).c_str(), long(size));
    if (!SendCommandLine(command)) return false;
    bool started = false;
    for (int i = 0; i < tries && !started; ++i) {
        uint8_t byte = 0;
        if (!LlcGetByteTimed(port, &byte)) continue;
        if (byte == kNak) crcMode = 0, started = true;
        if (byte == kCrcRequest) crcMode = 1, started = true;
    }
    if (!started) return RecordError(IDS_ERROR_GETTING_RESPONSE), false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return RecordError(IDS_GPS_FILE_ERROR), false;
    std::vector<uint8_t> block(3 + kXmodemBlock + 2);
    auto fail = [&](int id, bool cancel) {
        if (id) RecordError(id);
        if (cancel) LlcSendByte(port, kCan);
        CloseHandle(file);
        return false;
    };
    while (sent < size) {
        if (TransferCancelFlag) return fail(0, true);
        std::fill(block.begin(), block.end(), 0);
        DWORD read = 0;
        if (!ReadFile(file, block.data() + 3, kXmodemBlock, &read, nullptr) || read == 0)
            return fail(IDS_GPS_FILE_ERROR, true); // the file ended before its announced size
        block[0] = kSoh;
        block[1] = number;
        block[2] = uint8_t(~number);
        int length = 3 + kXmodemBlock;
        if (crcMode) {
            const uint16_t crc = Crc16(block.data() + 3, kXmodemBlock);
            block[length++] = uint8_t(crc >> 8);
            block[length++] = uint8_t(crc);
        } else {
            block[length++] = Checksum8(block.data() + 3, kXmodemBlock);
        }
        // A block is delivered only when acknowledged.
        while (!SendBuffer(block.data(), length)) {
            if (TransferCancelFlag) return fail(0, true);
            if (++errorCount >= tries)
                return fail(lastByte == kCan ? IDS_TRANSFER_CANCELLED : IDS_ERROR_GETTING_RESPONSE, false);
            LlcDelayPort(port, kBlockPause);
            LlcClearPortRxBuffer(port);
            LlcClearPortTxBuffer(port);
        }
        errorCount = 0;
        ++number;
        sent += read;
        if (progressProc) progressProc(int(uint64_t(sent) * 100 / size), progressUserData);
    }
    const uint8_t eot = kEot;
    SendBuffer(&eot, 1);
    CloseHandle(file);
    return true;
}

int PComms::SendFiles(SendFileNode* files) {
    for (SendFileNode* node = files; node; node = node->next)
        if (!SendOneFile(node->path)) return 0;
    return 1;
}
