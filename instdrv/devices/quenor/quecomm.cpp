// The Quenor receivers' command link; see quecomm.h.
#include "quecomm.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const uint8_t kCr = 13;
const uint8_t kLf = 10;
const int kPromptBytes = 7;
const uint32_t kLinkSeconds = 14;
const int kStatusBlock = 84;
const int kStatusNameOffset = 40;
const int kStatusNameBytes = 13;
const int kDirectoryLine = 4300;
const uint32_t kDumpPiece = 4096;

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return tolower(x) == tolower(y); });
}

char ParityLetter(uint8_t parity) {
    return parity == 1 ? 'e' : parity == 2 ? 'o' : 'n';
}

} // namespace

const uint32_t QueComm::kSpeeds[9] = {9600, 115200, 57600, 38400, 19200, 4800, 2400, 1200, 300};

uint32_t QueComm::Seconds() {
    return GetTickCount() / 1000;
}

void QueComm::RecordError(int code) {
    errorMessageId = code;
    int id = code;
    if (code < 256) {
        switch (code) {
        case 17:
            id = 2001;
            break;
        case 19:
        case 21:
            id = 2021;
            break;
        case 20:
        case 25:
        case 80:
        case 83:
        case 84:
            id = code + 2500;
            break;
        default:
            id = 2000;
        }
    }
    const std::string text = LibraryString(UINT(id));
    SetError(text.empty() ? nullptr : text.c_str());
}

int QueComm::SendCommand(const char* text) {
    if (TransferCancelFlag) return RecordError(kQuenorAborted), 0;
    LlcClearPortRxBuffer(port);
    if (!LlcSendBuffer(port, text, int(strlen(text))) || !LlcSendBuffer(port, &kCr, 1))
        return RecordError(IDS_GPS_SEND_ERROR), 0;
    return 1;
}

int QueComm::ReadPrompt() {
    uint8_t prompt[kPromptBytes];
    for (uint8_t& byte : prompt)
        if (!LlcGetByteTimed(port, &byte)) return 1;
    if (memcmp(prompt, "COM", 3) != 0) return 0;
    receiverPort = prompt[3] - '0';
    return 1;
}

int QueComm::ReceiveLine(char* buffer, int max, int* count) {
    int stored = 0;
    bool heldCr = false;
    buffer[0] = '\0';
    if (count) *count = 0;
    if (TransferCancelFlag) return RecordError(kQuenorAborted), 0;
    while (stored < max) {
        uint8_t byte = 0;
        if (!LlcGetByteTimed(port, &byte)) return RecordError(IDS_ERROR_GETTING_RESPONSE), 0;
        if (heldCr) {
            heldCr = false;
            if (byte == kLf) break;
            buffer[stored++] = char(kCr);
            if (stored == max) break;
        }
        if (byte == kCr) {
            heldCr = true;
            continue;
        }
        buffer[stored++] = char(byte);
    }
    buffer[stored] = '\0';
    if (count) *count = stored;
    return 1;
}

bool QueComm::CheckLine(char* line) {
    char* dollar = strchr(line, '$');
    const char* text = dollar ? dollar + 1 : line;
    char* star = strrchr(line, '*');
    if (!star || star < text) return false;
    *star = '\0';
    const char* digits = star + 1;
    if (!*digits) return false;
    char* end = nullptr;
    const unsigned long check = strtoul(digits, &end, 16);
    if (*end != '\0') return false;
    uint8_t sum = 0;
    for (const char* c = text; c < star; ++c)
        sum ^= uint8_t(*c);
    return check == sum;
}

int QueComm::ReceiveCheckedLine(char* buffer, int max) {
    int count = 0;
    if (!ReceiveLine(buffer, max, &count)) return 0;
    return CheckLine(buffer) ? 1 : 0;
}

int QueComm::ReceiveData(void* buffer, uint32_t count, uint32_t* received, uint32_t before, uint32_t total) {
    if (received) *received = 0;
    if (TransferCancelFlag) return RecordError(kQuenorAborted), 0;
    if (total == 0) total = count;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        if (!LlcGetByteTimed(port, &bytes[i])) return RecordError(IDS_ERROR_GETTING_RESPONSE), 0;
        if (received) *received = i + 1;
        if (progressFlag && progressProc)
            progressProc(int((uint64_t(before) + i + 1) * 100 / total), progressUserData);
    }
    return 1;
}

bool QueComm::SetPortBaud(uint32_t baud) {
    LlcPortParams params = {};
    if (!LlcQueryPortParams(port, &params)) return false;
    params.baud = int32_t(baud);
    return LlcSetupPortParams(port, &params) != 0;
}

bool QueComm::ProbeSpeed(uint32_t baud) {
    if (!settings) return true;
    LlcClearPortRxBuffer(port);
    if (!SetPortBaud(baud)) return false;
    if (!SendCommand("version")) return false;
    LlcDelayPort(port, 130000 / baud + 140);
    if (LlcRxPortBufferWait(port) < 3) return false;
    uint8_t oem[3];
    if (!LlcGetBuffer(port, oem, 3) || memcmp(oem, "OEM", 3) != 0) return false;
    uint8_t byte = 0;
    do {
        if (!LlcGetByteTimed(port, &byte)) return false;
    } while (byte != kLf);
    return ReadPrompt() != 0;
}

bool QueComm::FindSpeed(uint32_t* baud) {
    if (!settings) return true;
    const uint32_t configured = settings->port.baud;
    if (ProbeSpeed(configured)) return *baud = configured, true;
    for (uint32_t speed : kSpeeds) {
        if (speed == configured) continue;
        if (ProbeSpeed(speed)) return *baud = speed, true;
    }
    return false;
}

int QueComm::OpenLink() {
    if (connected) return 1;
    const uint32_t start = Seconds();
    uint32_t found = 0;
    while (!FindSpeed(&found)) {
        if (Seconds() - start >= kLinkSeconds) return RecordError(kQuenorCommsError), 0;
    }
    if (settings && found != settings->port.baud) {
        const LlcPortSettings& line = settings->port;
        char command[96];
        snprintf(command, sizeof command, "%s%1d %d,%c,%1d,%1d,%c,%s,%s", "COM", int(receiverPort),
                 int(line.baud), ParityLetter(line.parity), int(line.dataBits), int(line.stopBits), 'n',
                 "off", "on");
        SendCommand(command);
        LlcDelayPort(port, 100000 / line.baud + 300000 / found + 200);
        if (!SetPortBaud(line.baud)) return 0;
        ProbeSpeed(line.baud);
    }
    connected = 1;
    return 1;
}

int QueComm::CloseLink() {
    return SendCommand("UNLOGALL");
}

int QueComm::Reset() {
    if (!SendCommand("RESET")) return 0;
    uint32_t found = 0;
    FindSpeed(&found);
    return 1;
}

bool QueComm::OneCommand(const char* text) {
    OpenLink();
    const int sent = SendCommand(text);
    CloseLink();
    return sent != 0;
}

int QueComm::DeleteFile(const char* name) {
    const std::string text = name ? name : "";
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return 1;
    const std::string extension = text.substr(dot);
    const std::string stem = text.substr(0, dot);
    if (SameText(extension, ".pdc")) return OneCommand(("DEL " + text).c_str()) ? 1 : 0;
    if (SameText(extension, ".grp")) return OneCommand(("GROUP DEL " + stem).c_str()) ? 1 : 0;
    if (SameText(extension, ".sch")) {
        const size_t dash = stem.rfind('-');
        const std::string number = dash == std::string::npos ? stem : stem.substr(dash + 1);
        return OneCommand(("SCHEDULE DEL " + number).c_str()) ? 1 : 0;
    }
    return 1;
}

int QueComm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        if (result) CloseLink();
        return result;
    };
    OpenLink();
    std::string current;
    uint8_t status[kStatusBlock];
    if (SendCommand("pdc log statusb") && ReadPrompt() && ReceiveData(status, sizeof status, nullptr)) {
        const char* name = reinterpret_cast<const char*>(status + kStatusNameOffset);
        current.assign(name, strnlen(name, kStatusNameBytes));
    }
    if (!SendCommand("DIR")) return deliver(0);
    if (!ReadPrompt()) return RecordError(kQuenorNoResponse), deliver(0);
    std::vector<char> line(kDirectoryLine + 1);
    for (;;) {
        if (!ReceiveCheckedLine(line.data(), kDirectoryLine))
            return RecordError(kQuenorUnknownError), deliver(0);
        std::vector<std::string> fields;
        std::string text = line.data();
        size_t start = 0;
        for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(text.substr(start, comma - start));
        fields.push_back(text.substr(start));
        if (!SameText(fields[0], "$DIRA")) return RecordError(kQuenorUnknownError), deliver(0);
        if (fields.size() < 2 || fields[1].compare(0, 7, "FREEMEM") == 0) return deliver(1);
        if (!IsExpectedByte(acceptedKinds, kQuenorLogKind) || SameText(fields[1], current)) continue;
        DeviceFileRecord* record = new DeviceFileRecord();
        record->kind = kQuenorLogKind;
        snprintf(record->name, sizeof record->name, "%s", fields[1].c_str());
        record->size = fields.size() > 2 ? uint32_t(strtoul(fields[2].c_str(), nullptr, 10)) : 0;
        *tail = record;
        tail = &record->next;
    }
}

int QueComm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    OpenLink();
    char command[300];
    snprintf(command, sizeof command, "%s %s", "DUMP", file->name);
    if (!SendCommand(command)) return 0;
    if (!ReadPrompt()) {
        Reset();
        return RecordError(kQuenorNoResponse), 0;
    }
    // The body goes to the PC file piece by piece: a listed size is no allocation. Its first
    // byte tells a card error before any file is made.
    const uint32_t size = file->size;
    uint8_t first = 0;
    progressFlag = 1;
    const bool gotFirst = size == 0 || ReceiveData(&first, 1, nullptr, 0, size);
    progressFlag = 0;
    if (!gotFirst) return 0;
    if (size > 0 && first == 0) return RecordError(0), 0;
    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) return RecordError(IDS_GPS_FILE_ERROR), 0;
    if (size == 0) {
        pcFile.reset();
        return RecordError(kQuenorReadLengthError), 0;
    }
    bool written = pcFile->Write(&first, 1);
    std::vector<uint8_t> piece(kDumpPiece);
    uint32_t done = 1;
    bool received = true;
    progressFlag = 1;
    while (written && done < size) {
        const uint32_t count = std::min<uint32_t>(kDumpPiece, size - done);
        if (!ReceiveData(piece.data(), count, nullptr, done, size)) {
            received = false;
            break;
        }
        written = pcFile->Write(piece.data(), count);
        done += count;
    }
    progressFlag = 0;
    pcFile.reset();
    if (!written) return RecordError(IDS_GPS_FILE_ERROR), 0;
    if (!received) {
        // As before the body came in pieces: a failed receive leaves no PC file.
        ::DeleteFileA(file->pcPath); // the Windows call, not this link's DeleteFile
        return 0;
    }
    CloseLink();
    if (progressProc) progressProc(100, progressUserData);
    return 1;
}
