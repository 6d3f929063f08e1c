// What the HXW3A and HXW4 receivers send, built from their byte tables for the scripted
// receivers of the tests: hexadecimal replies, directory entries and pages, HXW4 frames.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace instdrv_test {

// The HXW3A's reply to bytes: each as two upper-case hexadecimal characters, then CR LF.
inline std::string Hex(const std::string& bytes) {
    std::string text;
    char pair[3];
    for (unsigned char c : bytes) {
        snprintf(pair, sizeof pair, "%02X", c);
        text += pair;
    }
    return text + "\r\n";
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// A directory entry of both receivers: name padded with '*' to 7, the type letter, one byte,
// the size (little-endian).
inline std::string Entry(const std::string& name, char letter, uint32_t size) {
    std::string entry = name;
    entry.resize(7, '*');
    entry += letter;
    entry += '\0';
    for (int i = 0; i < 4; ++i)
        entry += char(size >> (8 * i));
    return entry;
}

// A directory page: the entries, zeros to 208, then the flag byte (the HXW3A's more-pages
// flag, the HXW4's last-page flag).
inline std::string Page(const std::vector<std::string>& entries, int flag) {
    std::string page;
    for (const std::string& e : entries)
        page += e;
    page.resize(208, '\0');
    return page + char(flag);
}

// An HXW4 frame of either direction: 02 89 05, type, length (data + 4, little-endian), data,
// 8-bit sum, 03.
inline std::string Frame(uint8_t type, const std::string& data) {
    const size_t length = data.size() + 4;
    std::string frame =
        std::string("\x02\x89\x05", 3) + char(type) + char(length & 0xFF) + char(length >> 8) + data;
    uint8_t sum = 0;
    for (size_t i = 3; i < frame.size(); ++i)
        sum = uint8_t(sum + uint8_t(frame[i]));
    return frame + char(sum) + '\x03';
}

// An HXW3A upload block: the data, the status byte and one byte not examined, as hexadecimal.
inline std::string UploadBlock(const std::string& data, int status) {
    return Hex(data + char(status) + '\x55');
}

} // namespace instdrv_test
