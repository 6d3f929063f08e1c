// The messages of the Quenor IS receiver: a 28-byte header (sync AA 44 12, header length 28,
// message id, type, port address, data length, sequence, 16 zero bytes), little-endian data
// fields and the CRC-32 of header and data. A message is at most 1500 bytes on the line.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

enum : int {
    kQisMessageMax = 1500,
    kQisHeaderBytes = 28,
    kQisBlockMax = 1024,
    kQisNameBytes = 12,
    kQisStatusBytes = 516
};

// Message ids and the logs requested with message 1.
enum : uint16_t {
    kQisLogRequest = 1,
    kQisSetPort = 4,
    kQisDelete = 53,
    kQisSelectFile = 185,
    kQisRename = 201,
    kQisWriteBlock = 204,
    kQisStatusLog = 93,
    kQisDirectoryLog = 159,
    kQisFileLog = 146
};

// The reflected CRC-32 (polynomial 0xEDB88320) of the bytes from the register start, with no
// final complement; a message with its CRC appended has the CRC 0.
uint32_t QuenorISCrc(const uint8_t* bytes, size_t count, uint32_t start = 0);

// A message being built: the header, then the fields in order; Finish writes the data length
// and appends the CRC.
class QuenorISMessage {
public:
    explicit QuenorISMessage(uint16_t id);
    void Int32(uint32_t value);
    void Zero8();
    // The text zero-filled to width (a longer text is cut to it).
    void Text(const std::string& text, size_t width);
    void Raw(const void* bytes, size_t count);
    const std::vector<uint8_t>& Finish();
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Fields of a received message.
inline uint16_t QisField16(const uint8_t* at) {
    return uint16_t(at[0] | at[1] << 8);
}
inline uint32_t QisField32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
inline uint16_t QisDataLength(const uint8_t* message) {
    return QisField16(message + 8);
}
inline uint16_t QisSequence(const uint8_t* message) {
    return QisField16(message + 10);
}

// True when the answer acknowledges the request: the same first six bytes, type 0x80, six
// data bytes holding 1 and "OK".
bool QisIsAcknowledgement(const uint8_t* request, const uint8_t* answer, int answerLength);
