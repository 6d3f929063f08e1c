// CAssociation: an ordered multimap of fixed-size keys to fixed-size values with a cursor.
// Key and value copies live in two fixed heaps; the ordered tree keeps pointers to them.
#include "baselib/association.h"

#include "baselib/readable.h"
#include "fixedheap.h"

#include <map>
#include <new>
#include <string>
#include <string.h>

namespace {

// Unsigned byte comparison over the key size.
class CAssocKeyCompare : public VAssocKeyCompare {
public:
    explicit CAssocKeyCompare(uint32_t keySize) : keySize_(keySize) {}
    // The order is that of the bytes in memory, not of numbers: as 4-byte little-endian integers,
    // 256 (00 01 00 00) sorts before 1 (01 00 00 00).
    bool Less(const void* a, const void* b) override { return memcmp(a, b, keySize_) < 0; }

private:
    uint32_t keySize_;
};

// Owns both heaps from construction until Destroy. The cursor is shared by all operations, and its
// end position means that there is no current entry.
class CAssociation final : public VAssociation {
public:
    CAssociation(uint32_t keySize, CFixedHeap* keyHeap, uint32_t valueSize, CFixedHeap* valueHeap,
                 VAssocKeyCompare* compare)
        : callerCompare_(compare), builtIn_(keySize), keySize_(keySize), tree_(Order{this}),
          keyHeap_(keyHeap), valueHeap_(valueHeap), valueSize_(valueSize) {
        // The tree's Order already holds this object's address but reads inUse_ only when it
        // compares, so setting it here, while the tree is empty, is early enough.
        inUse_ = &builtIn_;
        cursor_ = tree_.end();
    }

    bool GetCurrent(void* key, void* value) override {
        Begin();
        if (cursor_ == tree_.end()) return false;
        // Either output may be null when the caller wants just the other one; at the end position
        // neither is written.
        if (key) memcpy(key, cursor_->first, keySize_);
        if (value) memcpy(value, cursor_->second, valueSize_);
        return true;
    }

    void Destroy() override {
        // The tree goes first because its entries point into the heaps. Pointers returned by Find
        // are invalid after this call.
        tree_.clear();
        keyHeap_->Destroy();
        valueHeap_->Destroy();
        delete this;
    }

    void* Find(const void* key) override {
        Begin();
        cursor_ = tree_.end();
        if (!XebReadable(key, keySize_)) return nullptr;
        // lower_bound gives the first entry not below the key, so one more Less settles equality.
        // With keys 3, 5, 5, 8, looking for 5 stops at the first 5; looking for 6 reaches 8, and
        // as 6 is less than 8 the result is null with the cursor at the end.
        Tree::iterator found = tree_.lower_bound(key);
        if (found == tree_.end() || inUse_->Less(key, found->first)) return nullptr;
        cursor_ = found;
        return cursor_->second;
    }

    void* FindNext() override {
        Begin();
        if (cursor_ == tree_.end()) return nullptr;
        const void* cameFrom = cursor_->first;
        // The cursor moves even when the result is null: from the last 5 in 3, 5, 5, 8 it then
        // stands on 8.
        ++cursor_;
        if (cursor_ == tree_.end() || !Equal(cameFrom, cursor_->first)) return nullptr;
        return cursor_->second;
    }

    // Stores copies after the entries with an equal key; the cursor moves to the new entry.
    void Insert(const void* key, const void* value) override {
        Begin();
        // An unreadable key or value leaves the tree and the cursor as they were. With a value
        // size of 0 the value pointer is not looked at.
        if (!XebReadable(key, keySize_) || (valueSize_ && !XebReadable(value, valueSize_))) return;
        void* keyCopy = keyHeap_->Alloc();
        void* valueCopy = valueHeap_->Alloc();
        if (!keyCopy || !valueCopy) {
            keyHeap_->Free(keyCopy);
            valueHeap_->Free(valueCopy);
            return;
        }
        memcpy(keyCopy, key, keySize_);
        if (valueSize_) memcpy(valueCopy, value, valueSize_);
        try {
            // The upper bound serves as the insertion hint, and multimap places the entry just
            // before it, which keeps equal keys in order of insertion.
            cursor_ = tree_.insert(tree_.upper_bound(keyCopy), Tree::value_type(keyCopy, valueCopy));
        } catch (const std::bad_alloc&) {
            // The tree node could not be allocated, so no entry refers to the copies; the cursor
            // keeps its old position.
            keyHeap_->Free(keyCopy);
            valueHeap_->Free(valueCopy);
        }
    }

    bool Next(void* key, void* value) override {
        Begin();
        // From the last entry this steps to the end and returns false; further calls stay there.
        if (cursor_ != tree_.end()) ++cursor_;
        return GetCurrent(key, value);
    }

    bool Prev(void* key, void* value) override {
        Begin();
        // From the end position Prev goes to the last entry. At the first entry, or in an empty
        // tree, it returns false and the cursor stays.
        if (cursor_ == tree_.begin()) return false;
        --cursor_;
        return GetCurrent(key, value);
    }

    bool RemoveCurrent() override {
        Begin();
        if (cursor_ == tree_.end()) return false;
        keyHeap_->Free(const_cast<void*>(cursor_->first));
        valueHeap_->Free(cursor_->second);
        // Erasing by iterator compares no keys, so the freed key copy is not read. The cursor
        // lands on the following entry, so a removing loop must not call Next as well.
        cursor_ = tree_.erase(cursor_);
        return true;
    }

    void RemoveAll(const void* key) override {
        if (Find(key)) {
            // The first entry's key copy is freed with it: compare against a copy of its bytes.
            std::string probe(static_cast<const char*>(cursor_->first), keySize_);
            while (cursor_ != tree_.end() && Equal(probe.data(), cursor_->first))
                RemoveCurrent();
        }
        // The cursor ends here whether or not anything was removed.
        cursor_ = tree_.end();
    }

private:
    struct Order {
        CAssociation* owner;
        bool operator()(const void* a, const void* b) const { return owner->inUse_->Less(a, b); }
    };
    using Tree = std::multimap<const void*, void*, Order>;

    // The compare object in use is set at the start of every operation.
    void Begin() { inUse_ = XebReadable(callerCompare_, sizeof(void*)) ? callerCompare_ : &builtIn_; }
    // Equality follows from the order alone, so keys with different bytes are equal if the
    // caller's compare object ranks neither first.
    bool Equal(const void* a, const void* b) { return !inUse_->Less(a, b) && !inUse_->Less(b, a); }

    VAssocKeyCompare* inUse_;
    // Borrowed from the caller and not deleted here.
    VAssocKeyCompare* callerCompare_;
    CAssocKeyCompare builtIn_;
    uint32_t keySize_;
    Tree tree_;
    Tree::iterator cursor_;
    CFixedHeap* keyHeap_;
    CFixedHeap* valueHeap_;
    uint32_t valueSize_;
};

} // namespace

XEBAPI VAssociation* XebCreateAssociation(uint32_t keySize, uint32_t keysPerChunk, uint32_t valueSize,
                                          uint32_t valuesPerChunk, VAssocKeyCompare* compare) {
    VFixedHeap* keys = XebCreateFixedHeap(keySize, keysPerChunk);
    VFixedHeap* values = XebCreateFixedHeap(valueSize, valuesPerChunk);
    CAssociation* association = nullptr;
    if (keys && values)
        association = new (std::nothrow) CAssociation(keySize, static_cast<CFixedHeap*>(keys), valueSize,
                                                      static_cast<CFixedHeap*>(values), compare);
    // If any of the three creations failed, the heaps that exist are destroyed and null is
    // returned; otherwise the association owns them.
    if (!association) {
        if (keys) keys->Destroy();
        if (values) values->Destroy();
    }
    return association;
}
