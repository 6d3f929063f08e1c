// The BLOB streams: counting, writing and reading an object's stored bytes.
#include "blobstream.h"

#include <string.h>

namespace {

// Neither marker can be a plain count at its width, so a reader knows when to go on: 254 is stored
// as FE, 300 as FF 2C 01, and 65535 needs the full form of seven bytes.
constexpr uint8_t kCountEscape = 0xFF;
constexpr uint16_t kCountEscape16 = 0xFFFF;

} // namespace

VString* DBStreamBase::ReadString() {
    if (IsWriting() || GetError()) return nullptr;
    uint32_t length = 0;
    // An empty string and a failed read both answer null; only GetError tells them apart.
    if (!ReadExact(&length, sizeof length) || length == 0) return nullptr;
    // A damaged length must not make the store allocate more than the BLOB holds.
    if (length > Remaining()) {
        SetError(peShortRead);
        return nullptr;
    }
    // One byte more than is stored, because the BLOB holds no terminator.
    VString* string = SvrCreateStringMinLen(length + 1);
    char* text = string ? string->GetBuffer(length + 1) : nullptr;
    if (!text) {
        if (string) string->Release();
        SetError(peNoMemory);
        return nullptr;
    }
    ReadExact(text, length);
    string->ReleaseBuffer();
    return string;
}

// One call serves both directions: writing stores value, reading takes value as the largest count
// accepted. 0xFFFFFFFF reports failure.
uint32_t DBStreamBase::Count(uint32_t value) {
    if (GetError()) return 0xFFFFFFFF;
    if (IsWriting()) {
        uint8_t bytes[7];
        uint32_t size = 0;
        if (value < kCountEscape) {
            bytes[size++] = static_cast<uint8_t>(value);
        } else {
            bytes[size++] = kCountEscape;
            uint16_t word = value < kCountEscape16 ? static_cast<uint16_t>(value) : kCountEscape16;
            memcpy(bytes + size, &word, sizeof word);
            size += sizeof word;
            if (word == kCountEscape16) {
                memcpy(bytes + size, &value, sizeof value);
                size += sizeof value;
            }
        }
        // Written in one piece, so a count that does not fit leaves no part of itself behind.
        return Write(bytes, size) ? value : 0xFFFFFFFF;
    }
    uint8_t first = 0;
    if (!ReadExact(&first, sizeof first)) return 0xFFFFFFFF;
    uint32_t count = first;
    if (first == kCountEscape) {
        uint16_t word = 0;
        if (!ReadExact(&word, sizeof word)) return 0xFFFFFFFF;
        count = word;
        if (word == kCountEscape16 && !ReadExact(&count, sizeof count)) return 0xFFFFFFFF;
    }
    // The count read is still returned here, so the caller learns of the excess from GetError.
    if (count > value) SetError(peCountTooLarge);
    return count;
}

void DBStreamBase::WriteString(VString* string) {
    uint32_t length = string ? string->GetLength() : 0;
    if (!Write(&length, sizeof length) || length == 0) return;
    Write(string->GetText(), length);
}

uint32_t CDBPersStream::Read(void* buffer, uint32_t length) {
    if (writing_ || error_) return 0;
    // Compared by subtraction, since position_ never exceeds size_, while position_ + length could
    // wrap around.
    if (length > size_ - position_) {
        error_ = peShortRead;
        return 0;
    }
    if (length) memcpy(buffer, buffer_ + position_, length);
    position_ += length;
    return length;
}

bool CDBPersStream::Write(const void* buffer, uint32_t length) {
    if (!writing_ || error_) return false;
    if (length > size_ - position_) {
        error_ = peWriteFailed;
        return false;
    }
    if (length) memcpy(buffer_ + position_, buffer, length);
    position_ += length;
    return true;
}

uint32_t CDBMemCounter::Read(void* buffer, uint32_t length) {
    if (error_) return 0;
    total_ += length;
    return length;
}

bool CDBMemCounter::Write(const void* buffer, uint32_t length) {
    if (error_) return false;
    // Keeps the total from wrapping to a small number, which would make the buffer sized from it
    // too short.
    if (length > 0xFFFFFFFFu - total_) {
        error_ = peWriteFailed;
        return false;
    }
    total_ += length;
    return true;
}
