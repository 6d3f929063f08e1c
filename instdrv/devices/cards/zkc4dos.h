// ZKC4DOS: the block layer of a DOS card in the ZKC4 reader (layout in cardgeometry.h), and
// FAT, the accessor of its file allocation table.
//
// Every access goes through the reader's block commands over a CardBase of its own, on the
// owning manager's link session:
//   "0100MR,BLK," block offset "," count          read a range; the reply carries the bytes
//   "0100MW,BLK," block offset "," count "," data write a range
// in upper-case hexadecimal, the block with at least three digits, offset and count with two
// (a count of 256 is "00"). A range that crosses a block end is split in two.
//
// The system area (blocks 0 to F + R - 1: boot block, FAT and every root block but the last)
// is cached a whole block at a time in 160 slots, whose buffers are allocated on first use;
// changes stay in the cache, marked dirty, until FlushAll (or the destructor) writes them. A
// block that cannot be written stays dirty, so the next flush tries it again. Every failure is
// reported to the owning manager and sets the sticky error flag, under which FAT reads answer
// 0 and FAT writes are ignored until a format clears it.
#pragma once

#include "cardbase.h"
#include "cardgeometry.h"

#include <stdint.h>

#include <memory>

class DOSCardManager;

class ZKC4DOS {
public:
    static const int kCacheSlots = 160;

    ZKC4DOS(LinkSession& session, DOSCardManager* owner);
    ~ZKC4DOS();
    ZKC4DOS(const ZKC4DOS&) = delete;
    ZKC4DOS& operator=(const ZKC4DOS&) = delete;

    // The reader's status of the card; a failure is reported and answers false.
    bool QueryCard(const char** identity, long* sizeKb, long* freeBytes, int* batteryLow,
                   int* writeProtected);
    // Queries the card and takes its geometry; a card that is sequential memory, of a size
    // outside the geometry table or without its type code as first FAT byte is reported as
    // 2010 "Card is not formatted" (the first two without any block command). The formatted
    // flag.
    int Mount();
    // count 1 to 256.
    bool ReadBytes(uint32_t address, uint8_t* buffer, int count);
    bool WriteBytes(uint32_t address, const uint8_t* data, int count);
    bool ReadBlock(uint16_t block, uint8_t* buffer) { return ReadBytes(uint32_t(block) * 256, buffer, 256); }
    bool WriteBlock(uint16_t block, const uint8_t* data) {
        return WriteBytes(uint32_t(block) * 256, data, 256);
    }
    bool FlushBlock(uint16_t block);
    bool FlushAll();
    // Sets the error flag for a code other than 0 and hands text and code to the owner.
    void ReportError(const char* text, int code);
    void ReportReaderError(int result);

    CardBase& Link() { return *link_; }
    const CardGeometry* Geometry() const { return geometry_; }
    uint16_t fatBlocks = 0;
    uint16_t rootBlocks = 0;
    uint16_t clusters = 0;
    uint8_t typeCode = 0;  // 0 until a query gave a size of the table
    int32_t errorFlag = 0; // sticky; cleared by the format
    int32_t formatted = 0; // set by a mount that found the type code; never cleared
    bool queried = false;  // the last mount's query succeeded with a size of the table

    // Whether the block is held in the cache, and dirty (for the tests of the cache).
    bool Cached(uint16_t block) const;
    bool Dirty(uint16_t block) const;

private:
    struct Slot {
        std::unique_ptr<uint8_t[]> bytes; // allocated on first use
        bool held = false;
        bool dirty = false;
    };
    bool InSystemArea(uint16_t block) const { return block < fatBlocks + rootBlocks && block < kCacheSlots; }
    bool ReadRange(uint16_t block, int offset, uint8_t* buffer, int count);
    bool WriteRange(uint16_t block, int offset, const uint8_t* data, int count);
    bool LoadSlot(uint16_t block);

    DOSCardManager* owner_;
    std::unique_ptr<CardBase> link_;
    Slot cache_[kCacheSlots];
    const CardGeometry* geometry_ = nullptr;
};

class FAT {
public:
    // The entry width from the file system's type code, fixed from here on.
    explicit FAT(ZKC4DOS& fileSystem);
    uint16_t Get(uint16_t cluster);
    void Set(uint16_t cluster, uint16_t value);
    // The end marker of a chain: 0xFFF or 0xFFFF.
    uint16_t EndMarker() const { return twelveBit ? 0xFFF : 0xFFFF; }

    int32_t twelveBit;

private:
    ZKC4DOS& fileSystem_;
};
