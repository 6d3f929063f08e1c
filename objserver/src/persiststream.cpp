// CPersistStream: the persistent object stream over a caller's byte stream, with the object
// index that turns a second mention of an object into a back reference.
#include "objserver/persist.h"

#include "objserver/metaclass.h"
#include "objserver/objects.h"
#include "objserver/valuetypes.h"
#include "objserver/vstring.h"

#include "baselib/checks.h"
#include "baselib/fixedheap.h"
#include "baselib/linklist.h"
#include "baselib/readable.h"
#include "metaclass.h"
#include "objectaccess.h"

#include <new>
#include <string.h>

namespace {

// The object index: 257 buckets of chains; entries come from a fixed heap of 12-byte blocks,
// 16 a chunk. Writing keys are object addresses with their numbers as values; reading keys
// are numbers with the objects as values. A found entry moves to the front of its bucket, so
// the objects met most recently cost one comparison. A key is entered once (Add follows a Find
// that failed), and the entries are numbered densely: after each Add the index holds exactly
// as many entries as the stream has numbered objects.
class ObjectIndex {
public:
    bool Create() { return (heap_ = XebCreateFixedHeap(sizeof(Entry), 16)) != nullptr; }
    ~ObjectIndex() {
        if (heap_) heap_->Destroy();
    }

    bool Find(uint32_t key, uint32_t* value) {
        Entry** bucket = &buckets_[key % kBuckets];
        for (Entry *entry = *bucket, *previous = nullptr; entry; previous = entry, entry = entry->next) {
            if (entry->key != key) continue;
            if (previous) {
                previous->next = entry->next;
                entry->next = *bucket;
                *bucket = entry;
            }
            *value = entry->value;
            return true;
        }
        return false;
    }

    bool Add(uint32_t key, uint32_t value) {
        XEB_NEVER(Holds(key));
        Entry* entry = static_cast<Entry*>(heap_->Alloc());
        if (!entry) return false;
        Entry** bucket = &buckets_[key % kBuckets];
        *entry = {*bucket, key, value};
        *bucket = entry;
        ++count_;
        return true;
    }

    uint32_t Count() const { return count_; }
    // Whether the key is entered, without reordering its bucket.
    bool Holds(uint32_t key) const {
        for (const Entry* entry = buckets_[key % kBuckets]; entry; entry = entry->next)
            if (entry->key == key) return true;
        return false;
    }

private:
    static constexpr uint32_t kBuckets = 257;
    struct Entry {
        Entry* next;
        uint32_t key;
        uint32_t value;
    };
    static_assert(sizeof(Entry) == 12, "index entries are 12-byte blocks");

    VFixedHeap* heap_ = nullptr;
    Entry* buckets_[kBuckets] = {};
    uint32_t count_ = 0;
};

uint32_t Key(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// A string's bytes are read in blocks of at most this size, so a damaged length costs no more
// memory than the data that actually follows it.
constexpr uint32_t kStringBlock = 64 * 1024;

class CPersistStream final : public VPersistStream {
public:
    CPersistStream(VStream* bytes, bool writing) : bytes_(bytes), writing_(writing) {}
    bool Create() { return index_.Create(); }

    uint32_t Read(void* buffer, uint32_t length) override;
    bool Write(const void* buffer, uint32_t length) override;
    void Destroy() override { delete this; }
    uint32_t GetError() override { return error_; }
    bool IsWriting() override { return writing_; }
    VPersistent* ReadObject(uint32_t requiredClassId) override;
    VLinkList* ReadObjectList(uint32_t requiredClassId) override;
    VString* ReadString() override;
    uint32_t Count(uint32_t value) override;
    bool WriteObject(VPersistent* object) override;
    void WriteObjectList(VLinkList* list) override;
    void WriteString(VString* string) override;

private:
    bool Reading() const { return !writing_ && error_ == peNone; }
    bool Writing() const { return writing_ && error_ == peNone; }
    void Fail(uint32_t error) {
        if (error_ == peNone) error_ = error;
    }
    bool ReadExactly(void* buffer, uint32_t length) { return Read(buffer, length) == length; }
    template <typename T>
    bool ReadValue(T* value) {
        return ReadExactly(value, sizeof *value);
    }
    template <typename T>
    bool WriteValue(T value) {
        return Write(&value, sizeof value);
    }
    VPersistent* ReadNewObject(uint32_t requiredClassId);
    bool ReadText(VString* string, uint32_t length);

    VStream* bytes_;
    ObjectIndex index_;
    uint32_t error_ = peNone;
    bool writing_;
    uint32_t objectCount_ = 0; // the number the next 251 tag gets
};

uint32_t CPersistStream::Read(void* buffer, uint32_t length) {
    if (!Reading()) return 0;
    uint32_t got = bytes_->Read(buffer, length);
    if (got == XEB_READ_ERROR || got > length) got = 0;
    if (got < length) Fail(peShortRead);
    return got;
}

bool CPersistStream::Write(const void* buffer, uint32_t length) {
    if (!Writing()) return false;
    if (bytes_->Write(buffer, length)) return true;
    Fail(peWriteFailed);
    return false;
}

VPersistent* CPersistStream::ReadObject(uint32_t requiredClassId) {
    uint8_t tag;
    if (!Reading() || !ReadValue(&tag)) return nullptr;
    if (tag == ptNewObject) return ReadNewObject(requiredClassId);
    if (tag != ptBackReference) return nullptr;
    uint32_t number, object;
    if (!ReadValue(&number)) return nullptr;
    if (!index_.Find(number, &object)) {
        Fail(peBadReference);
        return nullptr;
    }
    return reinterpret_cast<VPersistent*>(static_cast<uintptr_t>(object));
}

VPersistent* CPersistStream::ReadNewObject(uint32_t requiredClassId) {
    uint32_t classId;
    if (!ReadValue(&classId)) return nullptr;
    objsvr::MetaClass* meta = objsvr::FindMetaClass(classId);
    if (!meta || !meta->IsKindOf(requiredClassId)) {
        Fail(peWrongClass);
        return nullptr;
    }
    // Default flag 1: an object made to be read.
    VPersistent* object = static_cast<VPersistent*>(objsvr::CreateInstance(meta, 1, nullptr));
    if (!object) {
        Fail(peNoMemory);
        return nullptr;
    }
    if (!index_.Add(objectCount_++, Key(object))) {
        Fail(peNoMemory);
        SvrDeleteObject(object);
        return nullptr;
    }
    XEB_ALWAYS(index_.Count() == objectCount_);
    object->Persist(this);
    if (error_ != peNone) {
        SvrDeleteObject(object);
        return nullptr;
    }
    SvrCallHookChain(hmObjectCreated, object);
    return object;
}

VLinkList* CPersistStream::ReadObjectList(uint32_t requiredClassId) {
    if (!Reading()) return nullptr;
    VLinkList* list = XebCreateLinkList(sizeof(void*), 16);
    if (!list) {
        Fail(peNoMemory);
        return nullptr;
    }
    uint32_t count;
    if (ReadValue(&count)) {
        for (uint32_t i = 0; i < count; ++i) {
            VPersistent* object = ReadObject(requiredClassId);
            if (error_ != peNone) break;
            if (!list->AddTail(&object)) {
                Fail(peNoMemory);
                break;
            }
        }
    }
    if (error_ == peNone) return list;
    list->Destroy(); // objects already read stay alive
    return nullptr;
}

// A length the data cannot hold fails with peShortRead once the data ends, without a buffer of
// that length; a length too large for any string fails at once.
VString* CPersistStream::ReadString() {
    uint32_t length;
    if (!Reading() || !ReadValue(&length) || length == 0) return nullptr;
    if (length >= 0xFFFFFFF8u) {
        Fail(peShortRead);
        return nullptr;
    }
    VString* string = SvrCreateStringMinLen(length < kStringBlock ? length : kStringBlock);
    if (!string) {
        Fail(peNoMemory);
        return nullptr;
    }
    if (!ReadText(string, length)) {
        string->Release();
        return nullptr;
    }
    return string;
}

bool CPersistStream::ReadText(VString* string, uint32_t length) {
    for (uint32_t received = 0; received < length;) {
        uint32_t part = length - received < kStringBlock ? length - received : kStringBlock;
        char* buffer = string->GetBuffer(received + part + 1);
        if (!buffer) {
            Fail(peNoMemory);
            return false;
        }
        bool complete = ReadExactly(buffer + received, part);
        buffer[received + (complete ? part : 0)] = 0;
        string->ReleaseBuffer();
        if (!complete) return false;
        received += part;
    }
    return true;
}

uint32_t CPersistStream::Count(uint32_t value) {
    if (error_ != peNone) return kNullUInt32;
    if (writing_) {
        if (value < 0xFF)
            WriteValue<uint8_t>(static_cast<uint8_t>(value));
        else if (value < 0xFFFF)
            WriteValue<uint8_t>(0xFF) && WriteValue<uint16_t>(static_cast<uint16_t>(value));
        else
            WriteValue<uint8_t>(0xFF) && WriteValue<uint16_t>(0xFFFF) && WriteValue<uint32_t>(value);
        return value;
    }
    uint8_t small;
    if (!ReadValue(&small)) return kNullUInt32;
    uint32_t count = small;
    if (small == 0xFF) {
        uint16_t medium;
        if (!ReadValue(&medium)) return kNullUInt32;
        count = medium;
        if (medium == 0xFFFF && !ReadValue(&count)) return kNullUInt32;
    }
    if (count > value) Fail(peCountTooLarge);
    return count;
}

bool CPersistStream::WriteObject(VPersistent* object) {
    if (!Writing()) return false;
    if (!objsvr::ReadableObject(object, 4)) return WriteValue<uint8_t>(ptNoObject);
    uint32_t number;
    if (index_.Find(Key(object), &number)) return WriteValue<uint8_t>(ptBackReference) && WriteValue(number);
    VMetaClass* meta = object->GetMetaClass();
    if (!objsvr::IsRegisteredMetaClass(meta)) {
        Fail(peWrongClass); // an object without a registered class cannot be read back
        return false;
    }
    if (!WriteValue<uint8_t>(ptNewObject) || !WriteValue(meta->GetId())) return false;
    if (!index_.Add(Key(object), objectCount_++)) {
        Fail(peNoMemory);
        return false;
    }
    XEB_ALWAYS(index_.Count() == objectCount_);
    return object->Persist(this);
}

void CPersistStream::WriteObjectList(VLinkList* list) {
    if (!Writing()) return;
    bool readable = XebReadable(list, sizeof(void*));
    if (!WriteValue<uint32_t>(readable ? list->GetCount() : 0) || !readable) return;
    for (XebListNode* node = list->GetHead(); node && error_ == peNone; node = node->next)
        WriteObject(XebNodePointer<VPersistent>(node));
}

void CPersistStream::WriteString(VString* string) {
    uint32_t length = XebReadable(string, sizeof(void*)) ? string->GetLength() : 0;
    if (WriteValue(length) && length > 0) Write(string->GetText(), length);
}

} // namespace

VPersistStream* SvrCreatePersistStream(VStream* bytes, bool writing) {
    if (!objsvr::ReadableObject(bytes, 2)) return nullptr;
    CPersistStream* stream = new (std::nothrow) CPersistStream(bytes, writing);
    if (stream && !stream->Create()) {
        stream->Destroy();
        return nullptr;
    }
    return stream;
}
