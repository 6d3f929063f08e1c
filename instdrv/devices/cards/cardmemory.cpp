// The card memory operations: status and identity, directory, lookup, write protection,
// clearing, opening, records with their own check digits, closing and deleting.
#include "cardbase.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kBlock = 256;
// An entry is eight characters of name, two hex digits and six hex digits of size, so a full block
// holds 16 entries.
constexpr int kDirectoryRecord = 16;
// The first block of data of the sequential memory.
constexpr int kFirstDataBlock = 0x0B;
// These three are raw reader statuses. They must be compared before MapResult, which turns them
// into message ids (86 becomes 2009, while 82 and 84 both become 2007).
constexpr int kFileNotFound = 86;
constexpr int kFileAlreadyOpen = 84;
constexpr int kEndOfFile = 82;
constexpr char kBlank = ' ';
constexpr char kEtx = 0x03;

const char kSme[] = "0100MR,SME,00000000";
const char kWho[] = "0100MR,WHO,00000000";
const char kSwp[] = "0100MR,SWP,00000000";
const char kMre[] = "0100MR,MRE,00000000";
const char kCloseFile[] = "0100MC,FIL,00000000";

// The identity of the last GetStatus.
char gIdentity[kBlock + 1];

// The mask lets HexByte pass its value unshortened: 0x123 gives "23", the low byte only.
char Hex(unsigned value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

std::string HexByte(unsigned value) {
    return std::string(1, Hex(value >> 4)) + Hex(value);
}

// The two's complement of the sum of a record's text and its comma.
unsigned RecordCheck(const char* text, size_t length) {
    // The sum starts with the comma that follows the text. For "AB" it is 0x2C + 0x41 + 0x42 =
    // 0xAF, so the check is 0x51. The last mask turns 0x100 into 0 when the sum's low byte is
    // zero.
    unsigned sum = ',';
    for (size_t i = 0; i < length; ++i)
        sum += uint8_t(text[i]);
    return (0x100 - (sum & 0xFF)) & 0xFF;
}

// A command that answers one status: 0 and 1 are both "done".
int Done(CardBase& card, int status) {
    return status == 0 || status == 1 ? 0 : card.MapResult(status);
}

} // namespace

// The fourth character of the SME reply tells the layout: F is the sequential memory (0), E is
// named files (1). Another character or a short reply leaves the organisation as it was.
void CardBase::TakeOrganisation(const char* reply) {
    if (strlen(reply) < 4) return;
    if (reply[3] == 'F')
        organisation = 0;
    else if (reply[3] == 'E')
        organisation = 1;
}

// The reply goes into data, the same buffer that FillBuffer and ReadRecord work on, so call this
// before Open and not between two record reads.
int CardBase::GetOrganisation(int16_t* out) {
    int result = SendCommand(kSme, data, nullptr);
    if (result != 0 && result != 1) return MapResult(result);
    // Starting from zero makes a reply that cannot be parsed count as "no card" below, since the
    // 0x02 bit is then clear.
    unsigned size = 0, flags = 0;
    sscanf(data, "%4x%2x", &size, &flags);
    if (flags & 0x20) return 2003;
    if (!(flags & 0x02)) return kCardNotPresent;
    TakeOrganisation(data);
    if (out) *out = int16_t(organisation);
    return 0;
}

// Takes two exchanges, WHO for the identity and SME for the figures. Each out pointer may be null.
// The identity points into a static buffer that the next call overwrites.
int CardBase::GetStatus(const char** identity, long* size, long* freeOut, int* batteryLow,
                        int* writeProtected) {
    // Room for the largest block of reply data and the zero that ReadReply puts behind it.
    char reply[kBlock + 1];
    int result = SendCommand(kWho, reply, nullptr);
    if (result != 0 && result != 1) return MapResult(result);
    // Saved now because the next command reuses the reply buffer.
    strcpy(gIdentity, reply);
    if (identity) *identity = gIdentity;
    result = SendCommand(kSme, reply, nullptr);
    if (result != 0 && result != 1) return MapResult(result);
    unsigned cardSize = 0, flags = 0, unused = 0;
    unsigned long memory = 0;
    sscanf(reply, "%4x%2x%2x%lx", &cardSize, &flags, &unused, &memory);
    if (!(flags & 0x02)) return kCardNotPresent;
    cardKind = (flags & 0x40) ? 2 : 1;
    // The size counts quarter kilobytes and its last digit also carries the organisation. Adding 2
    // makes both forms agree: 0x00FE gives 256 / 4 = 64 and 0x00FF gives 257 / 4 = 64.
    if (size) *size = long((cardSize + 2) / 4);
    freeMemory = int32_t(memory);
    if (freeOut) *freeOut = long(memory);
    if (batteryLow) *batteryLow = (flags & 0x01) ? 1 : 0;
    if (writeProtected) *writeProtected = (flags & 0x08) ? 1 : 0;
    TakeOrganisation(reply);
    return 0;
}

// Fetches the directory block by block, then unpacks it into one array closed by a zeroed entry.
// The caller owns the array and gives it back through FreeDirectory. On failure the out pointer
// stays null.
int CardBase::ReadDirectory(CardDirEntry** entries) {
    if (entries) *entries = nullptr;
    std::vector<std::string> blocks;
    char reply[kBlock + 1];
    std::string command = "0100MR,DIR,000000,0";
    int status = SendCommand(command.c_str(), reply, nullptr);
    // The marker -2 skips both the block store and the loop, so an empty directory succeeds with a
    // list that holds only the closing entry.
    if (status == 90 || status == 70) status = -2; // an empty directory
    if (status != -2 && status != 0 && status != 1) return MapResult(status);
    try {
        if (status != -2) blocks.push_back(reply);
        // The command's last digit is 0 for the first block and 1 for each following one. Status 0
        // means more blocks follow, status 1 that this was the last.
        command.back() = '1';
        while (status == 0) {
            // Bounds the loop against a reader that keeps answering "more".
            if (blocks.size() * (kBlock / kDirectoryRecord) >= kMostDirectoryEntries) return kCardCommsError;
            status = SendCommand(command.c_str(), reply, nullptr);
            if (status == 0 || status == 1) blocks.push_back(reply);
        }
    } catch (const std::bad_alloc&) {
        return kCardOutOfMemory;
    }
    if (status != 1 && status != -2) return MapResult(status);

    size_t count = 0;
    // Blocks before the last count as full and the last one by its length: three blocks ending
    // with 48 characters give 16 + 16 + 3 = 35 entries.
    for (size_t i = 0; i < blocks.size(); ++i)
        count += i + 1 < blocks.size() ? kBlock / kDirectoryRecord : blocks[i].size() / kDirectoryRecord;
    CardDirEntry* list = new (std::nothrow) CardDirEntry[count + 1];
    if (!list) return kCardOutOfMemory;
    size_t at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        size_t records =
            i + 1 < blocks.size() ? kBlock / kDirectoryRecord : blocks[i].size() / kDirectoryRecord;
        for (size_t r = 0; r < records; ++r) {
            const char* record = blocks[i].c_str() + r * kDirectoryRecord;
            char name[9] = "";
            unsigned unused = 0;
            unsigned long size = 0;
            memcpy(name, record, 8);
            // The field widths 2 and 6 stop the scan at the record's end, so it does not run into
            // the next record's name.
            sscanf(record + 8, "%2x%6lx", &unused, &size);
            CardDirEntry& entry = list[at++];
            // Must run before the copy, because it cuts the '*' padding off the name in place and
            // hands back the type letter.
            entry.type = SplitDeviceName(name);
            memcpy(entry.name, name, sizeof entry.name);
            entry.name[7] = 0;
            entry.size = uint32_t(size);
        }
    }
    list[at] = CardDirEntry{};
    // Without an out pointer the call still checks that the directory can be read, and the list is
    // freed here.
    if (entries)
        *entries = list;
    else
        delete[] list;
    return 0;
}

void CardBase::FreeDirectory(CardDirEntry* entries) {
    delete[] entries;
}

// With a name it asks the reader for that file. Without one it tells whether the sequential memory
// holds data. The out value is 0 unless a file or data was found.
int CardBase::FileExists(int* exists, const char* name, int typeFlag) {
    if (exists) *exists = 0;
    if (name) {
        std::string command = std::string("0100MR,FLA,") + MakeDeviceName(name, typeFlag ? 'Z' : 'A');
        int status = SendCommand(command.c_str(), nullptr, nullptr);
        if (status == 0) {
            if (exists) *exists = 1;
            return 0;
        }
        // A missing file is an answer here and not an error, so the call succeeds with exists at
        // 0.
        if (status == kFileNotFound) return 0;
        return MapResult(status);
    }
    char reply[kBlock + 1];
    int status = SendCommand(kSwp, reply, nullptr);
    if (status != 0 && status != 1) return MapResult(status);
    unsigned long pointer = strtoul(reply, nullptr, 16);
    // 0xB00 is block 0x0B at byte 0, the start of the data area, so a pointer still standing there
    // means nothing was written.
    if (exists) *exists = pointer != 0xB00 ? 1 : 0;
    return 0;
}

int CardBase::SetWriteProtect(int on) {
    std::string command = std::string("0100MW,CWP,00000000,") + (on ? "S" : "R");
    return Done(*this, SendCommand(command.c_str(), nullptr, nullptr));
}

// Clears the card for writing. The status is read first so that a missing or write-protected card
// is refused before the clearing command goes out, and the card's own organisation picks which
// command that is.
int CardBase::PrepareWrite() {
    char reply[kBlock + 1];
    int status = SendCommand(kSme, reply, nullptr);
    if (status != 0 && status != 1) return MapResult(status);
    unsigned size = 0, flags = 0;
    sscanf(reply, "%4x%2x", &size, &flags);
    if (size == 0) return kCardNotPresent;
    if (flags & 0x08) return 2004;
    if (strlen(reply) < 4 || (reply[3] != 'F' && reply[3] != 'E')) return 19;
    const char* clear = reply[3] == 'F' ? "0100MF,SRC,00000000" : "0100MF,FIL,00000,01";
    return Done(*this, SendCommand(clear, nullptr, nullptr));
}

// A null name opens the sequential memory, a name opens a file. On success the buffer state is
// reset for ReadRecord, and in the modes W and A the free memory is read for WriteRecord.
int CardBase::Open(char mode, const char* name, int fileType) {
    mode = char(toupper(uint8_t(mode)));
    int status = 0;
    if (!name) {
        organisation = 0;
        if (mode == 'R') {
            char reply[kBlock + 1];
            status = SendCommand(kSwp, reply, nullptr);
            if (status != 0 && status != 1) return MapResult(status);
            unsigned pointer = 0;
            char count[3] = "";
            // The pointer is three hex digits of block number and two of byte count. "00D40" gives
            // 13 - 11 = 2 full blocks and a last block of 0x40 = 64 bytes. The two digits are also
            // kept as text, because FillBuffer puts them into its last read command.
            sscanf(reply, "%3x%2s", &pointer, count);
            blocksLeft = int32_t(pointer) - kFirstDataBlock;
            memcpy(lastBlockText, count, sizeof lastBlockText);
            lastBlockLength = int32_t(strtol(lastBlockText, nullptr, 16));
            status = SendCommand("0100MO,SQR,00000000", nullptr, nullptr);
        } else if (mode == 'W') {
            status = PrepareWrite();
            if (status != 0) return status;
        }
    } else {
        organisation = 1;
        const char* object = mode == 'A' ? "FAP," : mode == 'W' ? "FWR," : "FRD,";
        std::string command = std::string("0100MO,") + object + MakeDeviceName(name, TypeLetter(fileType));
        status = SendCommand(command.c_str(), nullptr, nullptr);
        // A file left open earlier blocks the new open, so it is closed and the command is sent
        // once more.
        if (status == kFileAlreadyOpen) {
            int closed = SendCommand(kCloseFile, nullptr, nullptr);
            if (closed != 0 && closed != 1) return MapResult(closed);
            status = SendCommand(command.c_str(), nullptr, nullptr);
        }
    }
    if (status != 0 && status != 1) return MapResult(status);
    data[0] = 0;
    fill = 0;
    readPosition = 0;
    endOfData = 0;
    received = 0;
    if (mode == 'W' || mode == 'A') {
        char reply[kBlock + 1];
        status = SendCommand(kMre, reply, nullptr);
        if (status != 0 && status != 1) return MapResult(status);
        freeMemory = int32_t(strtol(reply, nullptr, 16));
    }
    return 0;
}

// Adds the next block behind the unread bytes. Returns 0 to carry on, -1 at the end of the data,
// or the link's raw result, which ReadRecord maps.
int CardBase::FillBuffer() {
    if (endOfData) return -1;
    int unread = fill - readPosition;
    // The unread part of a record moves to the front so that the new block continues it. This also
    // overwrites the text of the record ReadRecord returned before.
    memmove(data, data + readPosition, size_t(unread));
    data[unread] = 0;
    fill = unread;
    readPosition = 0;
    // A block must fit behind the unread bytes: a record longer than the buffer is no record.
    if (fill + kBlock + 1 > int(sizeof data)) return kCardInvalidRecord;
    char* target = data + fill;
    int length = 0;
    if (organisation == 0) {
        // Full blocks are read while the count lasts, then the partial block once. With no partial
        // block this call adds nothing and returns 0, and the next one returns -1.
        int left = blocksLeft--;
        if (left >= 1) {
            int status = SendCommand("0100MR,SEQ,00000,00", target, &length);
            if (status != 0) return status;
            fill += kBlock;
            received += uint32_t(length);
        } else {
            if (lastBlockLength != 0) {
                std::string command = std::string("0100MR,SEQ,00000,") + lastBlockText;
                int status = SendCommand(command.c_str(), target, &length);
                endOfData = 1;
                if (status != 0) return status;
                fill += lastBlockLength;
                received += uint32_t(length);
            }
            endOfData = 1;
        }
        return 0;
    }
    int status = SendCommand("0100MR,FIL,00000,00", target, &length);
    if (status == kEndOfFile) {
        endOfData = 1;
        return -1;
    }
    if (status == 0) {
        fill += kBlock;
        received += uint32_t(length);
    } else if (status == 1) {
        // The last block of a file may be short, so its length is taken from its text.
        fill += int(strlen(target));
        received += uint32_t(length);
        endOfData = 1;
    } else {
        return status;
    }
    return 0;
}

// Returns the next record's text without its comma and check digits. The pointer leads into data
// and holds only until the next read. At the end of the data the result is -1.
int CardBase::ReadRecord(char** record) {
    if (record) *record = nullptr;
    // Kept relative to readPosition because FillBuffer moves the bytes and sets readPosition back
    // to 0 in the middle of a record.
    int offset = 0; // from the record's start
    unsigned sum = 0;
    for (;;) {
        if (readPosition + offset >= fill || data[readPosition + offset] == 0) {
            int result = FillBuffer();
            if (result != 0) return MapResult(result);
            continue;
        }
        char c = data[readPosition + offset];
        if (c == kBlank || c == kEtx) break;
        sum += uint8_t(c);
        ++offset;
    }
    char* text = data + readPosition;
    text[offset] = 0;
    // The record is passed over before it is checked, so after a bad one the next call starts at
    // the following record.
    readPosition += offset + 1;
    // Text, comma and the two check digits: a shorter record is no record.
    if (offset < 3) return kCardInvalidRecord;
    const char digits[3] = {text[offset - 2], text[offset - 1], 0};
    // The digits were summed with the rest and come out again, which leaves the text and its comma
    // as in RecordCheck. For "AB,51" the sum is 0xAF and 0x100 - 0xAF = 0x51, so "AB" is returned.
    sum -= uint8_t(digits[0]) + uint8_t(digits[1]);
    unsigned check = unsigned(strtoul(digits, nullptr, 16)) & 0xFF;
    text[offset - 3] = 0;
    if (check != ((0x100 - (sum & 0xFF)) & 0xFF)) return kCardRecordChecksum;
    if (record) *record = text;
    return 0;
}

int CardBase::WriteRecord(const char* text) {
    int length = int(strlen(text));
    // The 4 extra bytes are the comma, two check digits and the closing blank. If they do not fit,
    // the file is closed and -1 returned, so the caller has nothing left to close.
    if (freeMemory < length + 4) {
        Close();
        return -1;
    }
    std::string check = HexByte(RecordCheck(text, size_t(length)));
    std::string command;
    // In the sequential memory a text with '0' first and 'F' seventh goes out as an SRC command,
    // with a count of length - 3 and no closing blank. Ten characters are announced as "07" here
    // and as "0E" in the other branch.
    if (organisation == 0 && text[0] == '0' && length >= 7 && text[6] == 'F') {
        command = "0100MW,SRC,00000," + HexByte(unsigned(length - 3)) + "," + text + "," + check;
    } else {
        command = std::string(organisation == 0 ? "0100MW,SEQ,00000," : "0100MW,FIL,00000,") +
                  HexByte(unsigned(length + 4)) + "," + text + "," + check + " ";
    }
    int status = SendCommand(command.c_str(), nullptr, nullptr);
    if (status != 0 && status != 1) return MapResult(status);
    freeMemory -= length;
    return 0;
}

int CardBase::Close() {
    // Only named files are opened with a command that needs closing; for the sequential memory
    // nothing is sent.
    if (organisation != 1) return 0;
    return Done(*this, SendCommand(kCloseFile, nullptr, nullptr));
}

int CardBase::DeleteFile(const char* name, int typeFlag) {
    // The letter is chosen as in FileExists, so the same name and flag reach the same file in
    // both.
    std::string command = std::string("0100MD,FIL,") + MakeDeviceName(name, typeFlag ? 'Z' : 'A');
    return Done(*this, SendCommand(command.c_str(), nullptr, nullptr));
}
