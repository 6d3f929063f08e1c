// The VQX57/55 feature-code block link; see fcomms.h.
#include "fcomms.h"

#include "instdrv/crc16.h"
#include "instdrv/receivedfile.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

// Moves files over the packet layer in blocks, each led by a six-byte header with the block's
// length and CRC. The constructor fills the CRC table that BlockCrc uses for both directions.
// SendFiles announces the number of files and stops at the first that fails. ReceiveFile picks the
// command by kind and lets ReceiveOneFile write every announced file into one PC file, committed
// at the end. The steps pass failure up as a return value and leave its text in the link.
const uint32_t kPolynomial = 0x1021;

} // namespace

FComms::FComms(DevicePortSettings* settings)
    : VqxPacketLink(settings, kVqxEndBlockLink, "VQX57/55 (FCodes)", IDS_VQX_FCODES_NAME, 37,
                    &FComms::ListedName) {
    // The table must be made from the same polynomial that BlockCrc passes along with it.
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
    // Byte 1 is the name's length and the name starts at byte 6: a length of 5 takes bytes 6 to
    // 10. The loop also stops at count, so a short file cannot be read past its end.
    const size_t end = 6 + size_t(bytes[1]);
    std::string name;
    for (size_t at = 6; at < end && at < count; ++at)
        name += char(bytes[at]);
    // Trailing spaces are dropped, so a name of five bytes "AB" and three spaces comes out as
    // "AB".
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

uint16_t FComms::BlockCrc(const uint8_t* data, uint32_t count) const {
    uint16_t crc;
    CrcReset(crc);
    CrcUpdate(crc, kPolynomial, crcTable_, data, count);
    // The bytes are swapped once, after the last data byte; senders and receivers compare this
    // swapped value.
    CrcSwapBytes(crc, kPolynomial);
    return crc;
}

int FComms::SendFiles(SendFileNode* files) {
    int count = 0;
    for (SendFileNode* node = files; node; node = node->next)
        ++count;
    if (!SendCommand(kVqxTakeFiles, uint16_t(count))) return 0;
    for (SendFileNode* node = files; node; node = node->next) {
        // A cancel between two files stops the chain before the next one is opened.
        if (Session().Cancelled()) return Failed();
        if (!SendOneFile(node->path)) return Failed();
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
    // The buffer holds the six bytes before the name and the longest name a length byte can give,
    // 255.
    uint8_t start[6 + 256];
    const size_t startCount = fread(start, 1, sizeof start, file);
    const std::string name = FeatureCodeName(start, startCount);
    const std::string header = VqxFileHeader(name, size, 8);

    // A block size of zero would make the loop below read nothing, so 1024 stands in for it.
    const uint16_t blockSize = BlockSize() ? BlockSize() : 1024;
    std::vector<uint8_t> block(blockSize);
    bool complete = false;
    // The header goes again after every complete pass until the collector refuses it.
    while (!Session().Cancelled() && SendRecord(header.data(), int(header.size()))) {
        Status(name.c_str(), long(size));
        fseek(file, 0, SEEK_SET);
        uint32_t sent = 0;
        // Cleared at the start of each pass, so a pass that breaks off counts as a failure even
        // after an earlier complete one. A header refused at the first try leaves it false as
        // well.
        complete = false;
        while (sent < size) {
            // The last block takes what is left: 2500 bytes in blocks of 1024 go as 1024, 1024 and
            // 452.
            const uint32_t want = size - sent < blockSize ? size - sent : blockSize;
            const uint32_t got = uint32_t(fread(block.data(), 1, want, file));
            if (got == 0) break;
            const uint16_t crc = BlockCrc(block.data(), got);
            // Length and CRC go low byte first; a block of 1024 bytes has 0 and 4 as its length
            // bytes.
            const uint8_t blockHeader[6] = {
                2, 0, uint8_t(got), uint8_t(got >> 8), uint8_t(crc), uint8_t(crc >> 8)};
            if (!SendRecord(blockHeader, sizeof blockHeader) || !SendRecord(block.data(), int(got))) break;
            sent += got;
            Progress(int(uint64_t(sent) * 100 / size));
        }
        // Fewer bytes than measured means a short read or a refused record. An empty file passes
        // here at once, with no block sent and no division by its size.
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
    // The tail keeps its backslash: "C:\jobs\a.txt" gives "\a.txt", and for kind 0x10 its length 6
    // is the command's argument.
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
        if (!SendRecord(line.data(), int(line.size()))) {
            // A stopped session is told apart first, since the last byte explains the failure only
            // when the collector really answered.
            if (Stopped()) return Failed();
            if (lastByte == kCommCan)
                SetErrorId(IDS_VQX_REMOTE_FILE_MISSING);
            else if (lastByte == kCommNak)
                SetErrorId(IDS_VQX_INVALID_FILE_NAME);
            return 0;
        }
    }
    uint8_t answer[6];
    if (!ReceiveRecord(answer, sizeof answer)) return Failed();
    // The word at offset 4 is the number of files; zero ends the receive before a PC file is
    // opened.
    const uint16_t files = VqxWord(answer + 4);
    if (files == 0) {
        SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        return 0;
    }
    // Every announced file goes into the one PC file, which is claimed only when the last of
    // them came whole.
    ReceivedFile out(file->pcPath);
    if (!out.Open()) {
        SetErrorId(IDS_VQX_FILE_ERROR);
        return 0;
    }
    FileEnd end = FileEnd::kNoHeader;
    // Only kStopped ends the loop early. After kNoHeader the next file is still tried, and the end
    // of the last round decides.
    for (uint16_t i = 0; i < files && end != FileEnd::kStopped; ++i)
        end = ReceiveOneFile(out);
    if (end != FileEnd::kWhole) return Failed();
    if (!out.Commit()) {
        SetErrorId(IDS_VQX_FILE_ERROR);
        return 0;
    }
    return 1;
}

// A file's data blocks, each announced by its block header: the file ends whole when the
// blocks brought exactly the size of its file header. A block that would go past that size,
// or that the buffer cannot hold, is refused like a failed read.
FComms::FileEnd FComms::ReceiveOneFile(ReceivedFile& out) {
    uint8_t header[kVqxFileHeaderSize];
    if (!ReceiveRecord(header, sizeof header)) return Stopped() ? FileEnd::kStopped : FileEnd::kNoHeader;
    std::string name;
    uint32_t size = 0;
    VqxParseFileHeader(header, &name, &size);
    Status(name.c_str(), long(size));
    const uint16_t blockSize = BlockSize() ? BlockSize() : 1024;
    std::vector<uint8_t> buffer(size_t(blockSize) + 1);
    LinkSession& session = Session();
    uint32_t count = 0;
    while (count < size) {
        std::string blockHeader;
        const LinkResult read = session.Exchange(LinkRequest::Bytes(6), blockHeader);
        if (read == LinkResult::kCancelled) return FileEnd::kStopped;
        if (read == LinkResult::kPortFailed || read == LinkResult::kNoPort) {
            SetPortFailure(IDS_ERROR_RECEIVING_BUFFER);
            return FileEnd::kStopped;
        }
        const uint8_t* announced = reinterpret_cast<const uint8_t*>(blockHeader.data());
        // The header's bytes are read only after a complete exchange; otherwise the length counts
        // as 0 and the block is refused.
        const uint16_t length = read == LinkResult::kDone ? VqxWord(announced + 2) : 0;
        // With 2048 of 2500 bytes in, a block of 452 is accepted and one of 453 refused, so
        // neither the buffer nor the file's size is overrun.
        const uint8_t answer =
            read == LinkResult::kDone && length <= blockSize && length <= size - count ? kCommAck : kCommNak;
        std::string none;
        const LinkResult answered = session.Exchange(LinkRequest::SendOnly().Sending(&answer, 1), none);
        // The refusal has been sent by now, so the collector gets its answer before this side
        // gives up.
        if (answer == kCommNak) {
            SetErrorId(IDS_ERROR_RECEIVING_BUFFER);
            return FileEnd::kStopped;
        }
        if (answered != LinkResult::kDone || !ReceiveRecord(buffer.data(), length)) return FileEnd::kStopped;
        // The block is written before its CRC is compared. A bad block can thus reach the partial
        // file, but kStopped keeps ReceiveFile from committing it.
        if (!out.Write(buffer.data(), length)) {
            SetErrorId(IDS_VQX_FILE_ERROR);
            return FileEnd::kStopped;
        }
        if (BlockCrc(buffer.data(), length) != VqxWord(announced + 4)) {
            SetErrorId(IDS_VQX_CRC_ERROR);
            return FileEnd::kStopped;
        }
        count += length;
        Progress(size ? int(uint64_t(count) * 100 / size) : 100);
        if (length == 0) { // an empty block brings the file no nearer its end
            SetErrorId(IDS_ERROR_RECEIVING_BUFFER);
            return FileEnd::kStopped;
        }
    }
    // A header with size 0 comes straight here: the file is whole without any block.
    return FileEnd::kWhole;
}
