// A ZKC4 card reader holding a card image of a chosen size, on the card reader emulator and
// written from the reader's command tables: "0100MR,WHO" answers the identity, "0100MR,SME"
// the size field (the card's blocks less 2 for file organisation, so that its fourth digit is
// 'E', less 1 for sequential memory, 'F'), the flags (0x02 card present, 0x08 write
// protected) and the free memory; "0100MR,BLK,bbbOO,cc" answers cc bytes (00 for 256) of
// block bbb from offset OO, "0100MW,BLK,bbbOO,cc," stores the bytes behind it, and the clear
// command "0100MM,CLR,VLTRUXE." erases the card to 0xFF bytes. Block commands outside the card
// and the blocks told to fail answer a reader error.
#pragma once

#include "card_reader_emulator.h"

#include <stdint.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace instdrv_test {

class CardImageReader {
public:
    static const int kFailStatus = 39; // a reader error the link maps to a message

    CardImageReader(ScriptedInstrument& instrument, long sizeKb, bool sequential = false);

    struct BlockAccess {
        char operation; // 'R' or 'W'
        unsigned block, offset, count;
    };

    std::vector<uint8_t> image;
    bool sequential;
    bool writeProtected = false;
    std::set<unsigned> failingWrites;  // blocks whose writes fail
    std::vector<std::string> commands; // every command's text, without written data
    // The reader's other commands: an answer of the test's (empty: the default, which is
    // status 0, the free memory "7FFF" for MRE and "file not found" (86) for FLA).
    std::function<std::string(const std::string& command)> other;
    // The commands to which the reader says nothing at all (null: none).
    std::function<bool(const std::string& command)> silent;
    // The 16-byte records of the classic directory ("0100MR,DIR"), answered in one block.
    std::string directory;
    std::vector<BlockAccess> blocks; // every block command

    const uint8_t* Block(unsigned block) const { return image.data() + block * 256; }
    void ClearLog() {
        commands.clear();
        blocks.clear();
    }

private:
    std::string Answer(const std::string& command);
    CardReaderEmulator reader_;
};

} // namespace instdrv_test
