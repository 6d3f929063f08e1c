// The ZKC4 reader with a card image; see card_image_reader.h.
#include "card_image_reader.h"

#include <stdio.h>
#include <stdlib.h>

namespace instdrv_test {

// The image starts as zeros, 1024 bytes per KB, so 8 KB make 32 blocks of 256 bytes. The
// emulator's answer function keeps this object's address, so the object must stay where it is for
// as long as the instrument delivers bytes.
CardImageReader::CardImageReader(ScriptedInstrument& instrument, long sizeKb, bool isSequential)
    : image(size_t(sizeKb) * 1024, 0), sequential(isSequential), reader_(instrument) {
    reader_.answer = [this](const std::string& command) { return Answer(command); };
}

std::string CardImageReader::Answer(const std::string& command) {
    const std::string object = command.substr(7, 3);
    // The clear is tested before the hooks, so neither silent nor other can intercept it. Further
    // down it would get a plain status 0 and the image would keep its bytes.
    if (command.compare(0, 19, "0100MM,CLR,VLTRUXE.") == 0) {
        commands.push_back(command);
        std::fill(image.begin(), image.end(), uint8_t(0xFF));
        return CardReaderEmulator::Reply(command, 0);
    }
    if (object != "BLK") {
        commands.push_back(command);
        if (silent && silent(command)) return std::string();
        if (other) {
            const std::string answer = other(command);
            if (!answer.empty()) return answer;
        }
        if (object == "WHO") return CardReaderEmulator::Reply(command, 0, std::string("ZKC4 READER 2.1"));
        if (object == "SME") {
            // 8 KB give 32 blocks, sent as 001E (30) for file organisation and 001F (31) for
            // sequential memory.
            const unsigned blockCount = unsigned(image.size() / 256);
            char text[32];
            snprintf(text, sizeof text, "%04X%02X%02X%06X", blockCount - (sequential ? 1 : 2),
                     0x02 | (writeProtected ? 0x08 : 0), 0, 1000u);
            return CardReaderEmulator::Reply(command, 0, std::string(text));
        }
        if (object == "MRE") return CardReaderEmulator::Reply(command, 0, std::string("7FFF"));
        if (object == "FLA") return CardReaderEmulator::Reply(command, 86);
        if (object == "DIR") {
            if (directory.empty()) return CardReaderEmulator::Reply(command, 90);
            return CardReaderEmulator::Reply(command, 1, directory);
        }
        return CardReaderEmulator::Reply(command, 0);
    }
    // "0100Mx,BLK," block and offset "," count ["," data]
    const size_t comma = command.find(',', 11);
    const std::string place = command.substr(11, comma - 11);
    // The last two hex digits are the offset and those before them the block: "00180" is block 1,
    // offset 128, which is image byte 384.
    const unsigned offset = unsigned(strtoul(place.substr(place.size() - 2).c_str(), nullptr, 16));
    const unsigned block = unsigned(strtoul(place.substr(0, place.size() - 2).c_str(), nullptr, 16));
    unsigned count = unsigned(strtoul(command.substr(comma + 1, 2).c_str(), nullptr, 16));
    // Two hex digits reach only 255, so 00 stands for a full block.
    if (count == 0) count = 256;
    const char operation = command[5];
    commands.push_back(command.substr(0, comma + 3));
    // Logged before the range check, so refused accesses appear in the list too.
    blocks.push_back({operation, block, offset, count});
    const size_t at = size_t(block) * 256 + offset;
    // An access may not run into the next block: offset 128 with count 00 would end at 384 and is
    // refused.
    if (at + count > image.size() || offset + count > 256)
        return CardReaderEmulator::Reply(command, kFailStatus);
    if (operation == 'R')
        return CardReaderEmulator::Reply(command, 0,
                                         std::string(image.begin() + at, image.begin() + at + count));
    if (failingWrites.count(block)) return CardReaderEmulator::Reply(command, kFailStatus);
    const std::string data = command.substr(comma + 4);
    // Data of another length than announced is refused before anything is copied, so the image
    // stays as it was.
    if (data.size() != count) return CardReaderEmulator::Reply(command, kFailStatus);
    std::copy(data.begin(), data.end(), image.begin() + at);
    return CardReaderEmulator::Reply(command, 0);
}

} // namespace instdrv_test
