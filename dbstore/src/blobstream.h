// The persistent streams under an object's row in "Main": its BLOB is exactly the bytes the
// object's Persist writes, in its order, with no header, class id or length prefix:
//   raw values   as the class writes them (little-endian, the width of each value);
//   a string     u32 length, then that many bytes, no terminator (none or empty: the u32 0);
//   a count      one byte below 255; else 0xFF and a u16 below 65535; else 0xFF, 0xFFFF, u32;
//   objects      nothing: objects are not stored in a BLOB, and reading one answers none.
//
// CDBMemCounter counts what a Persist writes, so that CDBPersStream can then write it into a
// buffer of exactly that size; CDBPersStream also reads a BLOB back. Both keep their first
// error: from then on every Read, Write and Count fails at once.
#pragma once

#include "objserver/objserver.h"

// The stream operations both streams share, over their own Read and Write: the direction,
// fixed at construction, and the first error.
class DBStreamBase : public VPersistStream {
public:
    uint32_t GetError() override { return error_; }
    bool IsWriting() override { return writing_ != 0; }
    VPersistent* ReadObject(uint32_t requiredClassId) override { return nullptr; }
    VLinkList* ReadObjectList(uint32_t requiredClassId) override { return nullptr; }
    VString* ReadString() override;
    uint32_t Count(uint32_t value) override;
    bool WriteObject(VPersistent* object) override { return true; }
    void WriteObjectList(VLinkList* list) override {}
    void WriteString(VString* string) override;

protected:
    explicit DBStreamBase(bool writing) : writing_(writing ? 1 : 0) {}
    ~DBStreamBase() = default;
    // The bytes a reading stream still holds.
    virtual uint32_t Remaining() = 0;
    void SetError(uint32_t error) {
        if (!error_) error_ = error;
    }

    uint32_t error_ = peNone;
    uint32_t writing_;

private:
    bool ReadExact(void* buffer, uint32_t length) { return Read(buffer, length) == length; }
};

// Writes into or reads from a caller's buffer (not owned) of a fixed size.
class CDBPersStream final : public DBStreamBase {
public:
    CDBPersStream(uint8_t* buffer, uint32_t size, bool writing)
        : DBStreamBase(writing), size_(size), buffer_(buffer) {}

    void Destroy() override { delete this; }
    // Fewer bytes left than asked: 0, with peShortRead.
    uint32_t Read(void* buffer, uint32_t length) override;
    // A write beyond the buffer fails with peWriteFailed and writes nothing.
    bool Write(const void* buffer, uint32_t length) override;

    uint32_t Position() const { return position_; }

protected:
    uint32_t Remaining() override { return size_ - position_; }

private:
    uint32_t size_;
    uint32_t position_ = 0;
    uint8_t* buffer_;
};

// Counts the bytes that would be written; always writing.
class CDBMemCounter final : public DBStreamBase {
public:
    CDBMemCounter() : DBStreamBase(true) {}

    void Destroy() override { delete this; }
    uint32_t Read(void* buffer, uint32_t length) override;
    bool Write(const void* buffer, uint32_t length) override;

    uint32_t Total() const { return total_; }

protected:
    uint32_t Remaining() override { return 0xFFFFFFFF; }

private:
    uint32_t total_ = 0;
};
