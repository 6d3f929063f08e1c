// VAssociation: an ordered multimap of fixed-size keys to fixed-size values with a cursor.
//
// Entries stay ordered by the compare object's Less; entries with equal keys (neither Less
// than the other) stay in the order in which they were inserted. Keys and values are byte
// copies owned by the association.
#pragma once

#include "baselib/xebdefs.h"

class VAssocKeyCompare {
public:
    virtual bool Less(const void* a, const void* b) = 0;
};

// Slot order is part of the interface.
class VAssociation {
public:
    virtual bool GetCurrent(void* key, void* value) = 0;
    virtual void Destroy() = 0;
    virtual void* Find(const void* key) = 0;
    virtual void* FindNext() = 0;
    virtual void Insert(const void* key, const void* value) = 0;
    virtual bool Next(void* key, void* value) = 0;
    virtual bool Prev(void* key, void* value) = 0;
    virtual bool RemoveCurrent() = 0;
    virtual void RemoveAll(const void* key) = 0;
};

// compare 0 orders keys by unsigned byte comparison over the key size.
XEBAPI VAssociation* XebCreateAssociation(uint32_t keySize, uint32_t keysPerChunk, uint32_t valueSize,
                                          uint32_t valuesPerChunk, VAssocKeyCompare* compare);
