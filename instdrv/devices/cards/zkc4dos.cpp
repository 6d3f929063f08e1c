// The DOS card block layer and FAT accessor; see zkc4dos.h.
#include "zkc4dos.h"

#include "doscardmanager.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

const int kNotFormatted = 2010;
const char kNotFormattedText[] = "Card is not formatted";
const uint32_t kFatAddress = 256;

// The block takes three hex digits, the offset two and the count two, so a count of 256 is sent as
// 00. Reading 3 bytes at offset 16 of block 1 gives "0100MR,BLK,00110,03".
std::string BlockCommand(char operation, uint16_t block, int offset, int count) {
    char text[40];
    snprintf(text, sizeof text, "0100M%c,BLK,%03X%02X,%02X", operation, unsigned(block), unsigned(offset),
             unsigned(count & 0xFF));
    return text;
}

} // namespace

ZKC4DOS::ZKC4DOS(LinkSession& session, DOSCardManager* owner) : owner_(owner), link_(new CardBase(session)) {}

// Changes still held in the cache are written here at the latest. The result is dropped, so a
// caller that must know whether they arrived calls FlushAll first. The owner must still be able to
// take RecordError at this point.
ZKC4DOS::~ZKC4DOS() {
    FlushAll();
}

// A set errorFlag makes FAT::Get and FAT::Set return at once, so one failure stops later table
// changes until the flag is cleared.
void ZKC4DOS::ReportError(const char* text, int code) {
    if (code != 0) errorFlag = 1;
    if (owner_) owner_->RecordError(text, code);
}

void ZKC4DOS::ReportReaderError(int result) {
    ReportError(nullptr, link_->MapResult(result));
}

bool ZKC4DOS::QueryCard(const char** identity, long* sizeKb, long* freeBytes, int* batteryLow,
                        int* writeProtected) {
    const int result = link_->GetStatus(identity, sizeKb, freeBytes, batteryLow, writeProtected);
    if (result != 0) {
        ReportReaderError(result);
        return false;
    }
    return true;
}

// The checks run from the reader's status to the card's content: the size picks the geometry, then
// the organisation and the media byte are tested. The geometry and queried are set before the
// format tests, so they are filled in even for a card that turns out not to be formatted.
int ZKC4DOS::Mount() {
    queried = false;
    long sizeKb = 0;
    if (!QueryCard(nullptr, &sizeKb, nullptr, nullptr, nullptr)) return 0;
    const CardGeometry* row = CardGeometryOf(CardTypeCodeOfSize(sizeKb));
    if (!row) {
        // No layout for this size: not a DOS card, and no block of it is touched.
        ReportError(kNotFormattedText, kNotFormatted);
        return 0;
    }
    geometry_ = row;
    typeCode = row->typeCode;
    fatBlocks = row->fatBlocks;
    rootBlocks = row->rootBlocks;
    clusters = row->clusters;
    queried = true;
    if (link_->organisation == 0) {
        ReportError(kNotFormattedText, kNotFormatted);
        return 0;
    }
    // The table's first byte must equal the type code derived from the card's size, so a layout
    // made for another type is refused.
    uint8_t media = 0;
    if (!ReadBytes(kFatAddress, &media, 1)) return formatted;
    if (media == typeCode)
        formatted = 1;
    else
        ReportError(kNotFormattedText, kNotFormatted);
    return formatted;
}

// The block number is itself the slot index. The bound is tested first so that a higher block
// never indexes the array.
bool ZKC4DOS::Cached(uint16_t block) const {
    return block < kCacheSlots && cache_[block].held;
}

bool ZKC4DOS::Dirty(uint16_t block) const {
    return Cached(block) && cache_[block].dirty;
}

// The block must be below kCacheSlots, since it is not checked here. The slot counts as held only
// after a full reply has been copied, so a failed read is tried again on the next access.
bool ZKC4DOS::LoadSlot(uint16_t block) {
    Slot& slot = cache_[block];
    if (slot.held) return true;
    if (!slot.bytes) slot.bytes.reset(new uint8_t[kCardBlockSize]);
    memset(slot.bytes.get(), 0, kCardBlockSize);
    char reply[kCardBlockSize + 1];
    int length = 0;
    int result = link_->SendCommand(BlockCommand('R', block, 0, kCardBlockSize).c_str(), reply, &length);
    if (result == 0 && length != kCardBlockSize) result = kCardCommsError;
    if (result != 0) {
        ReportReaderError(result);
        return false;
    }
    memcpy(slot.bytes.get(), reply, kCardBlockSize);
    slot.held = true;
    slot.dirty = false;
    return true;
}

// System area blocks are loaded whole and then served from memory, while data blocks are read from
// the card on each call. The range must lie within one block, which ReadBytes ensures by
// splitting.
bool ZKC4DOS::ReadRange(uint16_t block, int offset, uint8_t* buffer, int count) {
    if (InSystemArea(block)) {
        if (!LoadSlot(block)) return false;
        memcpy(buffer, cache_[block].bytes.get() + offset, size_t(count));
        return true;
    }
    char reply[kCardBlockSize + 1];
    int length = 0;
    int result = link_->SendCommand(BlockCommand('R', block, offset, count).c_str(), reply, &length);
    // A reply shorter than asked for is no reply: its bytes would shift what follows.
    if (result == 0 && length != count) result = kCardCommsError;
    if (result != 0) {
        ReportReaderError(result);
        return false;
    }
    memcpy(buffer, reply, size_t(count));
    return true;
}

// A held system block is changed in memory only and reaches the card at a flush. One that is not
// held is written directly and stays unheld, so a later read fetches the new content.
bool ZKC4DOS::WriteRange(uint16_t block, int offset, const uint8_t* data, int count) {
    if (InSystemArea(block) && cache_[block].held) {
        memcpy(cache_[block].bytes.get() + offset, data, size_t(count));
        cache_[block].dirty = true;
        return true;
    }
    std::string command = BlockCommand('W', block, offset, count) + ",";
    // The data may contain zero bytes, so it is appended and sent by length instead of as a C
    // string.
    command.append(reinterpret_cast<const char*>(data), size_t(count));
    const int result = link_->SendCommandBytes(reinterpret_cast<const uint8_t*>(command.data()),
                                               int(command.size()), nullptr, nullptr);
    if (result != 0) {
        ReportReaderError(result);
        return false;
    }
    return true;
}

// The count limit means a range touches two blocks at most. With 256-byte blocks, 3 bytes at
// address 511 start at offset 255 and run over by 2: one byte comes from block 1 and two from
// block 2. An invalid count or a null buffer returns false without reporting an error.
bool ZKC4DOS::ReadBytes(uint32_t address, uint8_t* buffer, int count) {
    if (count < 1 || count > kCardBlockSize || !buffer) return false;
    const uint16_t block = uint16_t(address / kCardBlockSize);
    const int offset = int(address % kCardBlockSize);
    if (offset + count > kCardBlockSize) {
        const int over = offset + count - kCardBlockSize;
        const bool first = ReadRange(block, offset, buffer, count - over);
        return first && ReadRange(uint16_t(block + 1), 0, buffer + (count - over), over);
    }
    return ReadRange(block, offset, buffer, count);
}

// Splits like ReadBytes. When the second part fails, the first is already in the cache or on the
// card and is not undone.
bool ZKC4DOS::WriteBytes(uint32_t address, const uint8_t* data, int count) {
    if (count < 1 || count > kCardBlockSize || !data) return false;
    const uint16_t block = uint16_t(address / kCardBlockSize);
    const int offset = int(address % kCardBlockSize);
    if (offset + count > kCardBlockSize) {
        const int over = offset + count - kCardBlockSize;
        const bool first = WriteRange(block, offset, data, count - over);
        return first && WriteRange(uint16_t(block + 1), 0, data + (count - over), over);
    }
    return WriteRange(block, offset, data, count);
}

// A block that is not held has nothing to write and counts as success. A held one is sent whole,
// whether dirty or not; FlushAll does the choosing.
bool ZKC4DOS::FlushBlock(uint16_t block) {
    if (!Cached(block)) return true;
    Slot& slot = cache_[block];
    std::string command = BlockCommand('W', block, 0, kCardBlockSize) + ",";
    command.append(reinterpret_cast<const char*>(slot.bytes.get()), kCardBlockSize);
    const int result = link_->SendCommandBytes(reinterpret_cast<const uint8_t*>(command.data()),
                                               int(command.size()), nullptr, nullptr);
    if (result != 0) {
        // Still dirty: a FAT or directory block that never reaches the card would leave it
        // inconsistent, so the next flush writes it again.
        ReportReaderError(result);
        return false;
    }
    slot.dirty = false;
    return true;
}

// Blocks go out in ascending order and the first failure stops the loop. The rest stay dirty, and
// the next call skips those already written.
bool ZKC4DOS::FlushAll() {
    for (uint16_t block = 0; block < kCacheSlots; ++block)
        if (Dirty(block) && !FlushBlock(block)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

FAT::FAT(ZKC4DOS& fileSystem) : twelveBit(fileSystem.typeCode < 0xC8 ? 1 : 0), fileSystem_(fileSystem) {}

// Returns 0 on failure too, so errorFlag must be checked to tell that from a stored 0. The entry
// width is fixed when the FAT is built, so Mount must have set typeCode before.
uint16_t FAT::Get(uint16_t cluster) {
    if (fileSystem_.errorFlag) return 0;
    uint8_t bytes[3] = {};
    if (!twelveBit) {
        if (!fileSystem_.ReadBytes(kFatAddress + 2u * cluster, bytes, 2)) return 0;
        return ReadLe16(bytes);
    }
    // Two 12-bit entries share three bytes. Clusters 4 and 5 lie at 256 + 2 x 3 = 262; bytes 34 52
    // 16 (hex) give 0x234 for cluster 4 and 0x165 for cluster 5.
    if (!fileSystem_.ReadBytes(kFatAddress + (cluster / 2u) * 3u, bytes, 3)) return 0;
    if (cluster % 2 == 0) return uint16_t(bytes[0] | ((bytes[1] & 0x0F) << 8));
    return uint16_t((bytes[1] >> 4) | (bytes[2] << 4));
}

// Nothing is returned, so the caller learns of a failed read or write from errorFlag.
void FAT::Set(uint16_t cluster, uint16_t value) {
    if (fileSystem_.errorFlag) return;
    uint8_t bytes[3] = {};
    if (!twelveBit) {
        WriteLe16(bytes, value);
        fileSystem_.WriteBytes(kFatAddress + 2u * cluster, bytes, 2);
        return;
    }
    const uint32_t address = kFatAddress + (cluster / 2u) * 3u;
    // The middle byte also holds half of the neighbouring entry, so the three bytes are read first
    // and only this cluster's 12 bits replaced.
    if (!fileSystem_.ReadBytes(address, bytes, 3)) return;
    value &= 0xFFF;
    if (cluster % 2 == 0) {
        bytes[0] = uint8_t(value & 0xFF);
        bytes[1] = uint8_t((bytes[1] & 0xF0) | (value >> 8));
    } else {
        bytes[1] = uint8_t((bytes[1] & 0x0F) | ((value & 0x0F) << 4));
        bytes[2] = uint8_t(value >> 4);
    }
    fileSystem_.WriteBytes(address, bytes, 3);
}
