// The VQX57/55 collector emulator; see vqx_collector_emulator.h.
#include "vqx_collector_emulator.h"

#include <algorithm>

namespace instdrv_test {

// Plays the collector's end of the packet dialogs. The free functions lay out little-endian
// blocks, and the listener set in the constructor passes what the program sends to Take, which
// sorts it by length and first bytes. A command fills queue_ and stream_, and SendNext then lets
// out one item for each ACK heard. Once zmodem_ is set, bytes go to reader_ and the frame callback
// until an end packet, a sync or a file header arrives.
std::string Le16(uint16_t value) {
    return std::string{char(value & 0xFF), char(value >> 8)};
}

std::string Le32(uint32_t value) {
    return Le16(uint16_t(value)) + Le16(uint16_t(value >> 16));
}

// The fields fill 19 + 22 = 41 bytes. A length of 37 cuts the last four, so only the low 16 bits
// of records stay.
std::string DirectoryBlock(const std::string& name, uint32_t size, uint16_t kind, uint16_t fileId,
                           uint32_t records, size_t length) {
    std::string block = Le16(0) + name;
    block.resize(19, '\0');
    block += Le32(size) + Le32(0) + Le16(kind) + Le16(fileId) + Le32(0) + Le32(records) + Le16(0);
    block.resize(length);
    return block;
}

// Comes to 19 + 4 + 4 + 2 = 29 bytes starting 01 00, the shape Take recognises as a file header.
std::string FileHeaderRecord(const std::string& name, uint32_t size, uint16_t kind) {
    std::string header = Le16(1) + name;
    header.resize(19, '\0');
    return header + Le32(size) + Le32(0) + Le16(kind);
}

VqxCollectorEmulator::VqxCollectorEmulator(ScriptedInstrument& instrument) : instrument_(instrument) {
    instrument.SetListener([this](ScriptedInstrument&, const std::string& bytes, DWORD) { Take(bytes); });
}

void VqxCollectorEmulator::Reply(const std::string& bytes) {
    instrument_.Send(bytes, serialio_test::TestClock::Now() + 5);
}

// One queued record goes per call. The call after the last one sends the raw stream and starts a
// pending ZMODEM leg.
void VqxCollectorEmulator::SendNext() {
    if (!queue_.empty()) {
        Reply(queue_.front());
        queue_.pop_front();
        return;
    }
    if (!stream_.empty()) {
        Reply(stream_);
        stream_.clear();
    }
    if (zmodemPending_) {
        zmodemPending_ = false;
        zmodem_ = true;
    }
}

void VqxCollectorEmulator::Take(const std::string& bytes) {
    // The link's end packet, a new sync or the next file's header ends a ZMODEM leg.
    const bool fileHeader = bytes.size() == 29 && bytes[0] == 1 && bytes[1] == 0;
    // Only the leg ends here; the same bytes go on to the branches below and are handled as
    // ordinary input.
    if (zmodem_ && (fileHeader || bytes == "<sync57>\r\n" ||
                    (bytes.size() == 6 && bytes.compare(0, 4, std::string("\x03\x00\x48\x01", 4)) == 0)))
        zmodem_ = false;
    if (zmodem_) {
        reader_.Hear(bytes);
        for (const ZFrame& frame : reader_.TakeNew()) {
            const std::string answer = zmodemReact ? zmodemReact(frame) : std::string();
            if (!answer.empty()) Reply(answer);
        }
        return;
    }
    if (bytes == "<sync57>\r\n") {
        ++syncs;
        if (syncs > silentSyncs) Reply("<sunk57>\r\n");
        return;
    }
    if (bytes.size() == 27) {
        parameterRecords.push_back(bytes);
        std::string answer = bytes;
        if (otherSizeOnce && parameterRecords.size() == 1) answer[4] = char(answer[4] + 1);
        Reply(answer);
        return;
    }
    if (bytes.size() == 1) { // the program's answer to a record of ours
        if (bytes[0] == 6) SendNext();
        return;
    }
    if (bytes.size() == 6 && bytes[0] == 3 && bytes[1] == 0) {
        // The casts to uint8_t keep bytes from 0x80 up from being sign-extended; 47 01 gives
        // 0x0147.
        const uint16_t command = uint16_t(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8);
        const uint16_t argument = uint16_t(uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8);
        packets.push_back({command, argument});
        if (command == 0x147 || command == 0x148) return;
        if (std::count(silentCommands.begin(), silentCommands.end(), command)) return;
        // Replaces what an earlier command left unsent, and copies, so the same command can be
        // given again.
        queue_.assign(afterCommand[command].begin(), afterCommand[command].end());
        stream_ = streamAfter[command];
        zmodemPending_ = std::count(zmodemAfter.begin(), zmodemAfter.end(), command) > 0;
        reader_ = ZFrameReader();
        Reply(std::string(1, char(6)));
        if (command == 0x143) {
            waitLine_ = true; // the records follow the file's name line
            return;
        }
        // With nothing to send, zmodemPending_ stays set until a 29-byte file header is
        // acknowledged below.
        if (!queue_.empty() || !stream_.empty()) SendNext();
        return;
    }
    if (waitLine_) {
        line_ += bytes;
        if (line_.size() < 2 || line_.compare(line_.size() - 2, 2, "\r\n") != 0) return;
        waitLine_ = false;
        records.push_back(line_);
        const char answer = answerRecord ? answerRecord(line_, 1) : char(6);
        line_.clear();
        // With ackLines off, an accepted name line gets no ACK, but its records still start.
        if (ackLines || answer != 6) Reply(std::string(1, answer));
        if (answer == 6) SendNext();
        return;
    }
    records.push_back(bytes);
    // Counts the record just stored too, so the first of its length has seen == 1.
    int seen = 0;
    for (const std::string& record : records)
        if (record.size() == bytes.size()) ++seen;
    const char answer = answerRecord ? answerRecord(bytes, seen) : char(6);
    if (answer) Reply(std::string(1, answer));
    // A send's file header opens the ZMODEM leg.
    if (answer == 6 && zmodemPending_ && bytes.size() == 29) zmodem_ = true;
}

} // namespace instdrv_test
