// The Quenor IS messages; see quenorismessage.h.
#include "quenorismessage.h"

#include <string.h>

namespace {

// Entry i is the register after byte i has gone through eight shift steps, so QuenorISCrc handles
// a whole byte per lookup. Entry 128, for example, is 0xEDB88320: seven shifts bring its single
// bit to the bottom and the eighth applies the polynomial.
const uint32_t* CrcTable() {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            table[i] = value;
        }
        made = true;
    }
    return table;
}

const uint8_t kSync[] = {0xAA, 0x44, 0x12};
const uint8_t kAddress = 0x40;

} // namespace

// An earlier result passed as start continues the sum over a further piece; an empty range returns
// start unchanged.
uint32_t QuenorISCrc(const uint8_t* bytes, size_t count, uint32_t start) {
    const uint32_t* table = CrcTable();
    uint32_t crc = start;
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The type, sequence and remaining header bytes stay zero; the data length waits for Finish.
QuenorISMessage::QuenorISMessage(uint16_t id) : bytes_(kQisHeaderBytes, 0) {
    memcpy(bytes_.data(), kSync, sizeof kSync);
    bytes_[3] = kQisHeaderBytes;
    bytes_[4] = uint8_t(id);
    bytes_[5] = uint8_t(id >> 8);
    bytes_[7] = kAddress;
}

void QuenorISMessage::Int32(uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(uint8_t(value >> (8 * i)));
}

void QuenorISMessage::Zero8() {
    bytes_.insert(bytes_.end(), 8, 0);
}

// A text that fills the width gets no terminating zero.
void QuenorISMessage::Text(const std::string& text, size_t width) {
    const size_t kept = text.size() < width ? text.size() : width;
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + kept);
    bytes_.insert(bytes_.end(), width - kept, 0);
}

void QuenorISMessage::Raw(const void* bytes, size_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), from, from + count);
}

// Call it once, after the last field: a second call would count the CRC as data. The length goes
// in first because the CRC covers the header too.
const std::vector<uint8_t>& QuenorISMessage::Finish() {
    const size_t data = bytes_.size() - kQisHeaderBytes;
    bytes_[8] = uint8_t(data);
    bytes_[9] = uint8_t(data >> 8);
    const uint32_t crc = QuenorISCrc(bytes_.data(), bytes_.size());
    Int32(crc);
    return bytes_;
}

// The length test comes first, so the later reads stay within the 38 bytes it guarantees.
bool QisIsAcknowledgement(const uint8_t* request, const uint8_t* answer, int answerLength) {
    return answerLength >= kQisHeaderBytes + 6 + 4 && memcmp(request, answer, 6) == 0 && answer[6] == 0x80 &&
           QisDataLength(answer) == 6 && QisField32(answer + kQisHeaderBytes) == 1 &&
           answer[kQisHeaderBytes + 4] == 'O' && answer[kQisHeaderBytes + 5] == 'K';
}
