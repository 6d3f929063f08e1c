// VString: the object server's reference-counted 8-bit string. Text that crosses modules
// travels in these: STRING properties hold references, class servers hand out labels in them.
//
// Ownership: whoever receives a string from a function owns one reference and gives it back
// with Release; a reader that keeps a string adds a reference; a writer that shares a string
// calls SvrForkString before changing it, which leaves it the only owner of its own copy.
//
// The buffer is zero-terminated and zero beyond the text. When an operation needs room for n
// bytes (text and terminator) beyond the capacity, the buffer grows to the smallest multiple
// of 8 above n (7 gives 8, 8 gives 16); it never shrinks.
#pragma once

#include "objserver/objsvrdefs.h"
#include "baselib/stream.h"

// Slot order is part of the interface.
class VString {
public:
    virtual VString* AddRef() = 0;
    // Byte-wise comparison (negative, 0, positive). An empty string equals a null, unreadable
    // or empty text; a non-empty string is greater than a null or unreadable text.
    virtual int32_t Compare(const char* text) = 0;
    // At count 0 the buffer and the string are freed.
    virtual void Release() = 0;
    virtual uint16_t GetRefCount() = 0;
    virtual uint32_t GetLength() = 0;
    // "" while there is no buffer.
    virtual const char* GetText() = 0;
    // A null or unreadable text assigns the empty text; false when the buffer cannot grow.
    virtual bool Assign(const char* text) = 0;
    virtual bool Append(const char* text) = 0;
    // Ends the text after n characters when n is below the length.
    virtual void Truncate(uint32_t n) = 0;
    virtual void MakeUpper() = 0; // a-z only
    virtual void MakeLower() = 0; // A-Z only
    // Indexes of the first occurrence, -1 when absent.
    virtual int32_t FindChar(int32_t c) = 0;
    virtual int32_t FindText(const char* text) = 0; // 0 for an empty text
    virtual int32_t FindAny(const char* chars) = 0;
    // Only at count 1: grows for n bytes and hands out the writable buffer, holding a second
    // reference until ReleaseBuffer, so no second GetBuffer succeeds and a fork copies.
    virtual char* GetBuffer(uint32_t n) = 0;
    virtual void ReleaseBuffer() = 0;
    // Writes or reads the u32 length then the bytes of the text (no terminator).
    virtual bool Persist(bool reading, VStream* stream) = 0;
};

// A new string (count 1) holding length characters of text from start (all to the end for a
// negative length; a start beyond the text gives the empty string); none for a null or
// unreadable text. Both forms take 8-bit text.
SVRAPI VString* SvrCreateStringW(const char* text, uint32_t start, int32_t length);
SVRAPI VString* SvrCreateStringA(const char* text, uint32_t start, int32_t length);
// A new empty string (count 1) with room for n bytes.
SVRAPI VString* SvrCreateStringMinLen(uint32_t n);
// Makes *p a string of the caller's own: a shared string is replaced by a copy (the shared
// reference released), a null slot gets a new empty string. False for an unreadable p or *p,
// or when the copy cannot be made (then *p is left as it was).
SVRAPI bool SvrForkString(VString** p);
