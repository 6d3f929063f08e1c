// VPersistStream: the persistent object stream that every class's Persist writes and reads.
//
// Over a byte stream (little-endian, no alignment) it lays raw values, strings (u32 length,
// then the bytes; 0 for no string), compact counts (one byte below 255; else 0xFF and a u16
// below 65535; else 0xFF, 0xFFFF and the u32) and objects: a tag byte 250 (no object), 251 (a
// new object: u32 class id, then its Persist data; objects are numbered from 0 in the order
// of their 251 tags) or 252 (an object written earlier in the same stream: u32 its number).
// Object lists are a u32 count followed by the objects.
//
// The first error sticks: from then on every Read, Write, ReadObject, WriteObject and Count
// fails at once, so a caller may run a whole Persist chain and test GetError once at the end.
// The database store gives the same interface for the rows it stores (without object tags).
#pragma once

#include "objserver/objsvrdefs.h"
#include "baselib/stream.h"

enum PersistError : uint32_t {
    peNone = 0,
    peShortRead = 1, // fewer bytes read than asked (or a length the data cannot hold)
    peWriteFailed = 2,
    peWrongClass = 3,    // class id not registered or not a kind of the required class
    peCountTooLarge = 4, // a count above the caller's maximum
    peNoMemory = 5,      // an object, an index entry, a list element or a string cannot be made
    peBadReference = 6,  // a back reference to a number not read
};

// Object tags of the stream.
enum PersistTag : uint8_t {
    ptNoObject = 250,
    ptNewObject = 251,
    ptBackReference = 252,
};

// Slot order (continuing VStream's Read and Write) is part of the interface.
class VPersistStream : public VStream {
public:
    virtual void Destroy() = 0; // frees the stream, not the byte stream under it
    virtual uint32_t GetError() = 0;
    virtual bool IsWriting() = 0;
    // Reads one object, which must be a kind of requiredClassId; none for tag 250.
    virtual VPersistent* ReadObject(uint32_t requiredClassId) = 0;
    // A new list of object pointers (4-byte elements); none on an error.
    virtual VLinkList* ReadObjectList(uint32_t requiredClassId) = 0;
    virtual VString* ReadString() = 0; // none for length 0
    // Writing: writes value compactly and answers it. Reading: answers the count read, with
    // peCountTooLarge when it is above value. 0xFFFFFFFF in error.
    virtual uint32_t Count(uint32_t value) = 0;
    virtual bool WriteObject(VPersistent* object) = 0;
    virtual void WriteObjectList(VLinkList* list) = 0;
    virtual void WriteString(VString* string) = 0;
};

// A stream over the caller's byte stream (not owned), for writing or for reading; none for an
// unreadable byte stream.
SVRAPI VPersistStream* SvrCreatePersistStream(VStream* bytes, bool writing);
