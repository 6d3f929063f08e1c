// The VQX57/55 feature-code block link; see fcomms.h.
#include "fcomms.h"

#include "instdrv/crc16.h"
#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

const uint32_t kPolynomial = 0x1021;

} // namespace

FComms::FComms(DevicePortSettings* settings)
    : VqxPacketLink(settings, kVqxEndBlockLink, "VQX57/55 (FCodes)", IDS_VQX_FCODES_NAME, 37,
                    &FComms::ListedName) {
    CrcMakeTable(kPolynomial, crcTable_);
}

int FComms::Connect() {
    return OpenPacketLink();
}

std::string FComms::ListedName(const char* name, uint16_t kind) {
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
        return listed + ".PS";
    default:
        return listed;
    }
}

std::string FComms::FeatureCodeName(const uint8_t* bytes, size_t count) {
    if (count < 2 || bytes[0] != 3) return std::string();
    const size_t end = 6 + size_t(bytes[1]);
    std::string name;
    for (size_t at = 6; at < end && at < count; ++at)
        name += char(bytes[at]);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

uint16_t FComms::BlockCrc(const uint8_t* data, uint32_t count) const {
    uint16_t crc;
    CrcReset(crc);
    CrcUpdate(crc, kPolynomial, crcTable_, data, count);
    CrcSwapBytes(crc, kPolynomial);
    return crc;
}

int FComms::SendFiles(SendFileNode* files) {
    int count = 0;
    for (SendFileNode* node = files; node; node = node->next)
        ++count;
    if (!SendCommand(kVqxTakeFiles, uint16_t(count))) return 0;
    for (SendFileNode* node = files; node; node = node->next) {
        if (TransferCancelFlag || !SendOneFile(node->path)) return 0;
    }
    return 1;
}

int FComms::SendOneFile(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) {
        SetErrorId(IDS_VQX_FILE_ERROR);
        return 0;
    }
    fseek(file, 0, SEEK_END);
    const uint32_t size = uint32_t(ftell(file));
    fseek(file, 0, SEEK_SET);
    uint8_t start[6 + 256];
    const size_t startCount = fread(start, 1, sizeof start, file);
    const std::string name = FeatureCodeName(start, startCount);
    const std::string header = VqxFileHeader(name, size, 8);

    const uint16_t blockSize = BlockSize() ? BlockSize() : 1024;
    std::vector<uint8_t> block(blockSize);
    bool complete = false;
    // The header goes again after every complete pass until the collector refuses it.
    while (!TransferCancelFlag && SendBuffer(header.data(), int(header.size()))) {
        Status(name.c_str(), long(size));
        fseek(file, 0, SEEK_SET);
        uint32_t sent = 0;
        complete = false;
        while (sent < size) {
            const uint32_t want = size - sent < blockSize ? size - sent : blockSize;
            const uint32_t got = uint32_t(fread(block.data(), 1, want, file));
            if (got == 0) break;
            const uint16_t crc = BlockCrc(block.data(), got);
            const uint8_t blockHeader[6] = {
                2, 0, uint8_t(got), uint8_t(got >> 8), uint8_t(crc), uint8_t(crc >> 8)};
            if (!SendBuffer(blockHeader, sizeof blockHeader) || !SendBuffer(block.data(), int(got))) break;
            sent += got;
            Progress(int(uint64_t(sent) * 100 / size));
        }
        if (sent != size) break;
        complete = true;
    }
    fclose(file);
    return complete ? 1 : 0;
}

int FComms::ReceiveFile(DeviceFileRecord* file) {
    if (!file) return 0;
    const uint16_t fileId = uint16_t(file->deviceValue);
    const char* slash = strrchr(file->pcPath, '\\');
    const char* tail = slash ? slash : file->pcPath;
    uint16_t command = 0, argument = fileId;
    switch (file->kind) {
    case 0x08:
        command = kVqxSendFeatureCodes;
        break;
    case 0x01:
    case 0x02:
    case 0x04:
        command = kVqxSendJobBlocks;
        break;
    case 0x20:
        command = kVqxSendByName;
        break;
    case 0x10:
        command = kVqxSendByName;
        argument = uint16_t(strlen(tail));
        break;
    default:
        break;
    }
    if (!SendCommand(command, argument)) return 0;
    if (command == kVqxSendByName) {
        const std::string line = std::string(file->kind == 0x10 ? tail : file->name) + "\r\n";
        if (!SendBuffer(line.data(), int(line.size()))) {
            if (lastByte == kCommCan)
                SetErrorId(IDS_VQX_REMOTE_FILE_MISSING);
            else if (lastByte == kCommNak)
                SetErrorId(IDS_VQX_INVALID_FILE_NAME);
            return 0;
        }
    }
    uint8_t answer[6];
    if (!ReceiveBlockAck(answer, sizeof answer)) return 0;
    const uint16_t files = VqxWord(answer + 4);
    if (files == 0) {
        SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        return 0;
    }
    FILE* out = fopen(file->pcPath, "wb");
    if (!out) {
        SetErrorId(IDS_VQX_FILE_ERROR);
        return 0;
    }
    int complete = 0;
    for (uint16_t i = 0; i < files; ++i) {
        complete = ReceiveOneFile(out);
        if (complete < 0) break;
    }
    fclose(out);
    return complete > 0 ? 1 : 0;
}

// 1: complete; 0: no header (the next file follows); -1: the file stopped short.
int FComms::ReceiveOneFile(FILE* out) {
    uint8_t header[kVqxFileHeaderSize];
    if (!ReceiveBlockAck(header, sizeof header)) return 0;
    std::string name;
    uint32_t size = 0;
    VqxParseFileHeader(header, &name, &size);
    Status(name.c_str(), long(size));
    const uint16_t blockSize = BlockSize() ? BlockSize() : 1024;
    std::vector<uint8_t> buffer(size_t(blockSize) + 1);
    uint32_t count = 0;
    while (count < size) {
        uint8_t blockHeader[6];
        if (TransferCancelFlag) return -1;
        const bool read = LlcGetBuffer(port, blockHeader, sizeof blockHeader) > 0;
        if (TransferCancelFlag) return -1;
        const uint16_t length = VqxWord(blockHeader + 2);
        // A block the buffer cannot hold is refused like a failed read.
        if (!read || length > blockSize) {
            LlcSendByte(port, kCommNak);
            SetErrorId(IDS_ERROR_RECEIVING_BUFFER);
            return -1;
        }
        if (LlcSendByte(port, kCommAck) <= 0) return -1;
        if (!ReceiveBlockAck(buffer.data(), length)) return -1;
        fwrite(buffer.data(), 1, length, out);
        if (BlockCrc(buffer.data(), length) != VqxWord(blockHeader + 4)) {
            SetErrorId(IDS_VQX_CRC_ERROR);
            return -1;
        }
        count += length;
        Progress(size ? int(uint64_t(count) * 100 / size) : 100);
        if (length == 0) return -1; // an empty block brings the file no nearer its end
    }
    return 1;
}
