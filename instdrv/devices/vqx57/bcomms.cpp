// The VQX57/55 Z-Bin link; see bcomms.h.
#include "bcomms.h"

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

const uint8_t kStx = 0x02, kEtx = 0x03;
const size_t kLineBuffer = 256; // a longer line goes to the file in pieces

bool SameText(const std::string& a, const char* b) {
    return _stricmp(a.c_str(), b) == 0;
}

} // namespace

BComms::BComms(DevicePortSettings* settings)
    : VqxPacketLink(settings, kVqxEndLink, "", IDS_PACKET_PICK_NAME, 41, &BComms::ListedName) {}

int BComms::Connect() {
    if (connected) return 1;
    return OpenPacketLink();
}

uint16_t BComms::ReceiveCommand(uint32_t kind) {
    switch (kind) {
    case 0x01:
    case 0x02:
    case 0x04:
    case 0x40:
        return kVqxSendJobText;
    case 0x08:
        return kVqxSendFeatureCodes;
    case 0x10:
    case 0x20:
        return kVqxSendByName;
    case 0x80:
        return kVqxSendGps;
    default:
        return 0;
    }
}

std::string BComms::ListedName(const char* name, uint16_t kind) {
    if (kind == 0x10) return name;
    std::string listed = VqxCleanName(name);
    switch (kind) {
    case 0x01:
    case 0x02:
    case 0x04:
        return listed + ".VQX";
    case 0x08:
        return listed + ".FCS";
    case 0x20:
        return listed + ".RAW";
    case 0x80:
        return listed + ".HX5";
    default:
        return listed;
    }
}

void BComms::OnProgress(long total, long done) {
    if (progressProc && total > 0) progressProc(int(done * 100 / total), progressUserData);
    LlcDelayPort(port, 200);
}

void BComms::KeepFirstError(const char* text) {
    if (!failed_) firstError_ = text;
    failed_ = true;
}

int BComms::SendFiles(SendFileNode* files) {
    int count = 0;
    for (SendFileNode* node = files; node; node = node->next)
        ++count;
    if (!SendCommand(kVqxTakeFiles, uint16_t(count))) return 0;
    failed_ = false;
    firstError_.clear();
    for (SendFileNode* node = files; node; node = node->next)
        SendOneFile(node->path);
    if (!failed_) return 1;
    SetError(firstError_.c_str());
    return 0;
}

int BComms::SendOneFile(const char* path) {
    const char* slash = strrchr(path, '\\');
    const std::string base = slash ? slash + 1 : path;
    const size_t dot = base.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : base.substr(dot);
    uint16_t kind = 0;
    if (SameText(extension, ".fcs"))
        kind = 8;
    else if (SameText(extension, ".xfm"))
        kind = 16;
    else
        return 1; // only feature-code and transformation files go to the collector

    const std::string fileError = LibraryString(IDS_VQX_FILE_ERROR) + " " + base;
    FILE* file = fopen(path, "rb");
    if (!file) {
        KeepFirstError(fileError.c_str());
        return 0;
    }
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fclose(file);

    const std::string name = base.substr(0, dot < 8 ? dot : 8) + extension;
    const std::string header = VqxFileHeader(name, uint32_t(size), kind);
    if (!SendBuffer(header.data(), int(header.size()))) {
        KeepFirstError(errorText);
        return 0;
    }
    Status(path, size);
    Progress(0);
    Setup(port, path);
    const char* paths[] = {path, nullptr};
    const int result = Send(paths);
    Progress(100);
    if (result != ZModem::kDone) {
        KeepFirstError(fileError.c_str());
        return 0;
    }
    return 1;
}

int BComms::ReceiveFile(DeviceFileRecord* file) {
    if (!file) return 0;
    const uint16_t fileId = uint16_t(file->deviceValue);
    const uint16_t command = ReceiveCommand(file->kind);
    if (!SendCommand(command, fileId)) return 0;
    if (command == kVqxSendByName && !LlcSendLine(port, file->name)) return 0;
    uint8_t answer[6];
    if (!ReceiveBlockAck(answer, sizeof answer)) return 0;
    if (VqxWord(answer + 4) == 0) {
        SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        return 0;
    }
    uint8_t header[kVqxFileHeaderSize];
    if (!ReceiveBlockAck(header, sizeof header)) return 0;

    int result = 0;
    if (command == kVqxSendJobText) {
        const uint32_t records = ListedRecordCount(fileId);
        Status(file->pcPath, long(records));
        result = ReceiveTextStream(file->pcPath, records);
    } else {
        Status(file->pcPath, long(file->size));
        Progress(0);
        Setup(port, file->pcPath);
        const int received = Receive();
        result = received == ZModem::kDone ? 1 : 0;
        if (received == ZModem::kNothingReceived)
            SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        else if (!result)
            SetErrorId(IDS_ERROR_RECEIVING_BUFFER);
        Progress(100);
    }
    const std::string kept = errorText; // the transfer's text outlives the reconnection
    Disconnect();
    Connect();
    SetError(kept.c_str());
    return result;
}

int BComms::ReceiveTextStream(const char* pcPath, uint32_t records) {
    if (records < 1) records = 1;
    FILE* out = fopen(pcPath, "wb");
    const std::string fileError = LibraryString(IDS_VQX_FILE_ERROR);
    auto systemError = [&]() {
        char text[128];
        snprintf(text, sizeof text, "%s %s.", fileError.c_str(), strerror(errno));
        SetError(text);
    };
    if (!out) {
        systemError();
        return 0;
    }
    int result = 0;
    uint8_t byte = 0;
    // The stream begins with STX and two bytes of no meaning here.
    for (;;) {
        if (TransferCancelFlag) {
            fclose(out);
            return 0;
        }
        if (LlcGetByteTimed(port, &byte) > 0 && byte == kStx) break;
    }
    for (int i = 0; i < 2; ++i)
        LlcGetByteTimed(port, &byte);

    uint16_t sum = 0;
    uint32_t lines = 0;
    std::string line;
    bool firstPiece = true;
    bool endMark = false;
    for (;;) {
        if (LlcGetByteTimed(port, &byte) <= 0) {
            if (TransferCancelFlag) goto done;
            continue; // the collector may pause in mid-line
        }
        line += char(byte);
        const bool complete = byte == '\n';
        if (!complete && line.size() < kLineBuffer) continue;
        if (firstPiece && static_cast<uint8_t>(line[0]) == kEtx) {
            endMark = true;
            if (!complete) { // the rest of the marker line
                while (!TransferCancelFlag && (LlcGetByteTimed(port, &byte) <= 0 || byte != '\n')) {
                }
            }
            break;
        }
        for (char c : line) {
            const uint8_t b = uint8_t(c);
            if (b != '\r' && b != '\n' && b != kStx && b != kEtx) sum = uint16_t(sum + b);
        }
        if (complete) {
            ++lines;
            Progress(int(uint64_t(lines) * 100 / records));
        }
        if (TransferCancelFlag) goto done;
        if (fwrite(line.data(), 1, line.size(), out) != line.size()) {
            systemError();
            goto done;
        }
        firstPiece = complete;
        line.clear();
    }
    if (endMark) {
        char check[8] = {};
        if (LlcGetLine(port, check, 7) <= 0) {
            SetErrorId(IDS_VQX_BAD_CHECKSUM);
        }
        const char* digits = check;
        while (digits < check + 7 && *digits == '\0')
            ++digits;
        const unsigned received = unsigned(strtoul(digits, nullptr, 10));
        if (received == sum) {
            SetErrorId(IDS_TRANSFER_COMPLETE);
            result = 1;
        } else {
            const std::string bad = LibraryString(IDS_VQX_BAD_CHECKSUM);
            SetError(bad.c_str());
            char note[160];
            snprintf(note, sizeof note, "13NMWarning: %s Internal: %05u VQX: %05u\r\n", bad.c_str(),
                     unsigned(sum), received);
            if (fputs(note, out) < 0) systemError();
        }
    }
done:
    fclose(out);
    return result;
}
