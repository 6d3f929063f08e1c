// The VQX57/55 collector on the scripted instrument, written from its packet tables: it answers
// "<sync57>\r\n" with "<sunk57>\r\n" (after a number of silent tries), echoes the 27-byte
// parameter record (once with another block size when told), acknowledges command packets and
// records, and after a command sends its queued records one by one, each on the program's
// ACK. During a ZMODEM leg it hands what it hears to a frame callback.
#pragma once

#include "scripted_instrument.h"
#include "zmodem_peer.h"

#include <stdint.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace instdrv_test {

std::string Le16(uint16_t value);
std::string Le32(uint32_t value);
// A directory block of the Z-Bin link (41 bytes) or of the block link (37 bytes).
std::string DirectoryBlock(const std::string& name, uint32_t size, uint16_t kind, uint16_t fileId,
                           uint32_t records, size_t length = 41);
std::string FileHeaderRecord(const std::string& name, uint32_t size, uint16_t kind);

class VqxCollectorEmulator {
public:
    struct Packet {
        uint16_t command, argument;
    };
    explicit VqxCollectorEmulator(ScriptedInstrument& instrument);

    // Silent answers to the first syncs; a parameter answer with another block size first.
    int silentSyncs = 0;
    bool otherSizeOnce = false;
    // Records the collector sends after a command (each after the program's ACK of the one
    // before; the first after the command's ACK), and raw bytes that follow the last one.
    std::map<uint16_t, std::vector<std::string>> afterCommand;
    std::map<uint16_t, std::string> streamAfter;
    // Commands not acknowledged (silence) and the answer to other records by their length
    // and the count seen so far (default ACK).
    std::vector<uint16_t> silentCommands;
    std::function<char(const std::string& record, int seen)> answerRecord;
    // Commands after whose records a ZMODEM leg begins, and its frame handler.
    std::vector<uint16_t> zmodemAfter;
    // Whether the name line after command 0x143 is acknowledged (the block link's is).
    bool ackLines = true;
    std::function<std::string(const ZFrame&)> zmodemReact;

    std::vector<Packet> packets;
    std::vector<std::string> parameterRecords;
    std::vector<std::string> records; // every other record the program sent, in order
    int syncs = 0;

private:
    void Take(const std::string& bytes);
    void SendNext();
    void Reply(const std::string& bytes);

    ScriptedInstrument& instrument_;
    std::deque<std::string> queue_;
    std::string stream_;
    bool zmodem_ = false;
    bool zmodemPending_ = false;
    bool waitLine_ = false;
    std::string line_;
    ZFrameReader reader_;
};

} // namespace instdrv_test
