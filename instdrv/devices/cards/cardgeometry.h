// The layout of a DOS card in the ZKC4 reader: a row of 256-byte blocks holding
//
//   block 0              the boot block, 256 zero bytes written by the format, never read
//   blocks 1 to F        the file allocation table, one copy, from card address 256
//   blocks F+1 to F+R    the root directory, 8 entries of 32 bytes a block
//   blocks F+R+1 on      the data: cluster c (from 2) is block F + R + c - 1, one block each
//   the last two blocks  outside the file system
//
// F, R, the root entries and the usable clusters U (numbered 2 to U + 1) follow from the card's
// type code 0xC0 + k, where k is the position of the highest one bit of the size in KB less 3
// (8 KB 0xC0 to 4 MB 0xC9; a size between two rows counts as the lower). The type code is also
// the FAT's first byte on a formatted card. Entries are 12 bits wide below 0xC8, 16 from it.
//
// A 32-byte directory entry: name (8, blank-padded; first byte 0x00 ends the directory, 0xE5
// marks a deleted entry, 0x05 stands for 0xE5, "." entries are passed over), extension (3),
// attribute (1), ten zero bytes, DOS time (2), DOS date (2), first cluster (2) and length (4),
// little-endian.
#pragma once

#include <stdint.h>

const int kCardBlockSize = 256;
const int kDirEntrySize = 32;

struct CardGeometry {
    uint8_t typeCode;
    uint32_t sizeKb;
    uint8_t entryBits;
    uint16_t rootEntries;
    uint16_t fatBlocks;  // F
    uint16_t rootBlocks; // R
    uint16_t clusters;   // U
};

// The type code of a card of the size in KB; 0 for a size outside the table (below 8 KB, or
// 8 MB and above).
uint8_t CardTypeCodeOfSize(long sizeKb);
// The row of a type code; null for a code outside the table.
const CardGeometry* CardGeometryOf(uint8_t typeCode);

// The fields of a directory entry, at their offsets.
enum : int {
    kDirName = 0,
    kDirExtension = 8,
    kDirAttribute = 11,
    kDirTime = 22,
    kDirDate = 24,
    kDirFirstCluster = 26,
    kDirLength = 28,
};
uint16_t ReadLe16(const uint8_t* bytes);
uint32_t ReadLe32(const uint8_t* bytes);
void WriteLe16(uint8_t* bytes, uint16_t value);
void WriteLe32(uint8_t* bytes, uint32_t value);
