// SvrString: the object server's reference-counted string (VString) and the functions that
// create and fork strings.
#include "objserver/vstring.h"
#include "baselib/asciicase.h"

#include "baselib/readable.h"
#include "baselib/sharedheap.h"
#include "text.h"

#include <new>
#include <string.h>

namespace {

using objsvr::ReadableText;

// Reading a persisted text takes this many bytes at a time beyond the first block, so a
// damaged length costs no more memory than the data that actually follows it.
constexpr uint32_t kReadChunk = 64 * 1024;

class SvrString final : public VString {
public:
    VString* AddRef() override {
        ++refCount_;
        return this;
    }
    int32_t Compare(const char* text) override;
    void Release() override {
        if (--refCount_ > 0) return;
        _free(buffer_);
        delete this;
    }
    uint16_t GetRefCount() override { return refCount_; }
    uint32_t GetLength() override { return buffer_ ? static_cast<uint32_t>(strlen(buffer_)) : 0; }
    const char* GetText() override { return buffer_ ? buffer_ : ""; }
    bool Assign(const char* text) override;
    bool Append(const char* text) override;
    void Truncate(uint32_t n) override;
    void MakeUpper() override;
    void MakeLower() override;
    int32_t FindChar(int32_t c) override;
    int32_t FindText(const char* text) override;
    int32_t FindAny(const char* chars) override;
    char* GetBuffer(uint32_t n) override;
    void ReleaseBuffer() override { Release(); }
    bool Persist(bool reading, VStream* stream) override;

    // Room for n bytes (text and terminator): the buffer grows to the smallest multiple of 8
    // above n, zero-filled beyond the old capacity. False when it cannot.
    bool Grow(uint32_t n);
    // Replaces the text by length bytes of text.
    bool SetText(const char* text, uint32_t length);

private:
    bool ReadText(VStream* stream);
    bool WriteText(VStream* stream);

    char* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint16_t refCount_ = 1;
};

bool SvrString::Grow(uint32_t n) {
    if (n <= capacity_) return true;
    if (n >= 0xFFFFFFF8u) return false;
    uint32_t capacity = (n / 8 + 1) * 8;
    char* grown = static_cast<char*>(_realloc(buffer_, capacity));
    if (!grown) return false;
    memset(grown + capacity_, 0, capacity - capacity_);
    buffer_ = grown;
    capacity_ = capacity;
    return true;
}

bool SvrString::SetText(const char* text, uint32_t length) {
    if (length >= 0xFFFFFFF8u || !Grow(length + 1)) return false;
    uint32_t old = GetLength();
    memmove(buffer_, text, length);
    if (old > length) memset(buffer_ + length, 0, old - length);
    buffer_[length] = 0;
    return true;
}

int32_t SvrString::Compare(const char* text) {
    bool readable = ReadableText(text);
    if (GetLength() == 0) return !readable || !*text ? 0 : -1;
    if (!readable) return 1;
    int result = strcmp(GetText(), text); // strcmp compares as unsigned bytes
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool SvrString::Assign(const char* text) {
    if (!ReadableText(text)) text = "";
    return SetText(text, static_cast<uint32_t>(strlen(text)));
}

bool SvrString::Append(const char* text) {
    uint32_t length = GetLength();
    if (!ReadableText(text)) return true;
    uint32_t added = static_cast<uint32_t>(strlen(text));
    // The text may be this string's own: keep its place across a grown buffer.
    bool own = buffer_ && text >= buffer_ && text < buffer_ + capacity_;
    uint32_t ownOffset = own ? static_cast<uint32_t>(text - buffer_) : 0;
    if (added >= 0xFFFFFFF8u - length || !Grow(length + added + 1)) return false;
    if (own) text = buffer_ + ownOffset;
    memmove(buffer_ + length, text, added);
    buffer_[length + added] = 0;
    return true;
}

void SvrString::Truncate(uint32_t n) {
    uint32_t length = GetLength();
    if (n < length) memset(buffer_ + n, 0, length - n);
}

void SvrString::MakeUpper() {
    baselib::AsciiMakeUpper(buffer_);
}

void SvrString::MakeLower() {
    baselib::AsciiMakeLower(buffer_);
}

int32_t SvrString::FindChar(int32_t c) {
    const char* text = GetText();
    for (const char* p = text; *p; ++p)
        if (*p == static_cast<char>(c)) return static_cast<int32_t>(p - text);
    return -1;
}

int32_t SvrString::FindText(const char* text) {
    if (!ReadableText(text)) return -1;
    const char* found = strstr(GetText(), text);
    return found ? static_cast<int32_t>(found - GetText()) : -1;
}

int32_t SvrString::FindAny(const char* chars) {
    if (!ReadableText(chars) || !*chars) return -1;
    size_t at = strcspn(GetText(), chars);
    return at < GetLength() ? static_cast<int32_t>(at) : -1;
}

char* SvrString::GetBuffer(uint32_t n) {
    if (refCount_ != 1 || !Grow(n ? n : 1)) return nullptr;
    AddRef();
    return buffer_;
}

bool SvrString::Persist(bool reading, VStream* stream) {
    if (!XebReadable(stream, sizeof(void*))) return false;
    return reading ? ReadText(stream) : WriteText(stream);
}

bool SvrString::WriteText(VStream* stream) {
    uint32_t length = GetLength();
    if (!stream->Write(&length, 4)) return false;
    return length == 0 || stream->Write(buffer_, length);
}

// The text comes in blocks into a separate buffer, so a length that the data does not hold
// fails without a buffer of that size and leaves the text as it was.
bool SvrString::ReadText(VStream* stream) {
    uint32_t length = 0;
    if (stream->Read(&length, 4) != 4) return false;
    if (length >= 0xFFFFFFF8u) return false;
    char* text = nullptr;
    uint32_t received = 0;
    while (received < length) {
        uint32_t part = length - received < kReadChunk ? length - received : kReadChunk;
        char* grown = static_cast<char*>(_realloc(text, received + part));
        if (!grown) break;
        text = grown;
        uint32_t got = stream->Read(text + received, part);
        if (got != part) break;
        received += part;
    }
    bool complete = received == length && (length == 0 || text) && SetText(text ? text : "", length);
    _free(text);
    return complete;
}

SvrString* NewString() {
    return new (std::nothrow) SvrString();
}

VString* CreateFromText(const char* text, uint32_t start, int32_t length) {
    // A part of the text (a field of a line) is read no further than its end: neither the check
    // nor the length look past it, and the part is the same as measured on the whole text.
    uint32_t bound = UINT32_MAX;
    if (length >= 0 && start <= UINT32_MAX - static_cast<uint32_t>(length))
        bound = start + static_cast<uint32_t>(length);
    if (!ReadableText(text, bound)) return nullptr;
    uint32_t total = static_cast<uint32_t>(strnlen(text, bound));
    uint32_t from = start > total ? total : start;
    uint32_t count = total - from;
    if (length >= 0 && static_cast<uint32_t>(length) < count) count = static_cast<uint32_t>(length);
    SvrString* string = NewString();
    if (!string) return nullptr;
    if (!string->SetText(text + from, count)) {
        string->Release();
        return nullptr;
    }
    return string;
}

} // namespace

VString* SvrCreateStringW(const char* text, uint32_t start, int32_t length) {
    return CreateFromText(text, start, length);
}

VString* SvrCreateStringA(const char* text, uint32_t start, int32_t length) {
    return CreateFromText(text, start, length);
}

VString* SvrCreateStringMinLen(uint32_t n) {
    SvrString* string = NewString();
    if (string && !string->Grow(n)) {
        string->Release();
        return nullptr;
    }
    return string;
}

bool SvrForkString(VString** p) {
    if (!XebWritable(p, sizeof *p)) return false;
    if (!*p) {
        *p = SvrCreateStringMinLen(1);
        return *p != nullptr;
    }
    if (!XebReadable(*p, sizeof(void*))) return false;
    if ((*p)->GetRefCount() <= 1) return true;
    VString* copy = SvrCreateStringW((*p)->GetText(), 0, -1);
    if (!copy) return false;
    (*p)->Release();
    *p = copy;
    return true;
}
