// Positioned reads and writes on a Win32 file handle, shared by the file module's parts.
#pragma once

#include <windows.h>

#include <stdint.h>

namespace xfio {

bool Seek(HANDLE handle, uint32_t offset);
// Reads up to size bytes at offset; answers the count read, or −1 on a failed seek or read.
int32_t ReadAt(HANDLE handle, uint32_t offset, void* buffer, uint32_t size);
// True when all size bytes were written at offset.
bool WriteAt(HANDLE handle, uint32_t offset, const void* buffer, uint32_t size);
// The file's length, or −1.
int64_t Length(HANDLE handle);

inline uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace xfio
