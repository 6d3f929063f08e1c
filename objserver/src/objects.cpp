// Objects: creation and deletion by class id, and property access through the metaclass of
// the level that declares a property.
//
// A property's values sit in the data block that the object's GetDataBlock answers for the
// declaring level, at the property's offset: one value of the storage type's size, a fixed
// array of ArraySize values, or for a growing array a u32 element count followed by a pointer
// to the elements. STRING values are references that the object owns.
#include "objserver/objects.h"
#include "objserver/propvalues.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"
#include "objserver/vstring.h"

#include "baselib/readable.h"
#include "classserverrecord.h"
#include "metaclass.h"
#include "objectaccess.h"

#include <stdint.h>
#include <string.h>

namespace objsvr {

bool ReadableObject(const void* object, uint32_t slots) {
    if (!XebReadable(object, sizeof(void*))) return false;
    return XebReadable(*static_cast<void* const*>(object), slots * sizeof(void*));
}

VObject* CreateInstance(MetaClass* meta, uint32_t defaultFlag, void* creationRecord) {
    ClassServer* server = meta->Server();
    if (server && !server->AddUse()) return nullptr;
    SvrFactory factory = meta->Factory();
    VObject* object = factory ? factory(defaultFlag, creationRecord) : nullptr;
    if (!object && server) server->ReleaseUse();
    return object;
}

VObject* CreateAnnounced(MetaClass* meta, void* creationRecord) {
    VObject* object = CreateInstance(meta, 0, creationRecord);
    if (object) SvrCallHookChain(hmObjectCreated, object);
    return object;
}

namespace {

constexpr uint32_t kRttiSlots = 10;
// More writes than this running at once (through hooks of running writes) are refused.
constexpr uint32_t kMostNestedWrites = 25;
uint8_t gWriteDepth = 0;

struct WriteDepth {
    WriteDepth() { ++gWriteDepth; }
    ~WriteDepth() { --gWriteDepth; }
    bool TooDeep() const { return gWriteDepth > kMostNestedWrites; }
};

// One property of one object, as every access finds it.
struct Property {
    VRtti* object;
    uint32_t classId;
    uint16_t index;
    const PropRecord* record;
    uint32_t storageType;
    uint32_t elementSize;
    char* block = nullptr; // the level's data block where it has been asked for already

    uint16_t Flags() const { return record->flags; }
    bool IsString() const { return storageType == vtString; }

    // Where the property's place in the data block is; none when the object has no block for
    // the level.
    char* Place() const {
        char* at = block ? block : static_cast<char*>(object->GetDataBlock(classId));
        return at ? at + record->offset : nullptr;
    }

    bool ElementCount(uint32_t* count) const {
        if (!record->IsArray())
            *count = 1;
        else if (!record->IsGrowingArray())
            *count = record->arraySize;
        else {
            char* place = Place();
            if (!place) return false;
            memcpy(count, place, 4);
        }
        return true;
    }

    // A single value is one element: only first 0 and count 1 address it. The test of an
    // array range cannot overflow.
    bool InRange(uint32_t first, uint32_t count) const {
        if (!record->IsArray()) return first == 0 && count == 1;
        uint32_t elements;
        return ElementCount(&elements) && first <= elements && count <= elements - first;
    }

    char* ElementAddress(uint32_t element) const {
        char* place = Place();
        if (!place) return nullptr;
        if (record->IsGrowingArray()) {
            char* elements;
            memcpy(&elements, place + 4, sizeof elements);
            place = elements;
            if (!place) return nullptr;
        }
        return place + element * elementSize;
    }

    // Bytes of count values, false when they would not fit in 32 bits.
    bool ValueBytes(uint32_t count, uint32_t* bytes) const {
        uint32_t size = elementSize ? elementSize : 1;
        if (count > UINT32_MAX / size) return false;
        *bytes = count * size;
        return true;
    }
    bool ReadableValues(const void* values, uint32_t count) const {
        uint32_t bytes;
        return ValueBytes(count, &bytes) && XebReadable(values, bytes ? bytes : 1);
    }
    bool WritableValues(void* values, uint32_t count) const {
        uint32_t bytes;
        return ValueBytes(count, &bytes) && XebWritable(values, bytes ? bytes : 1);
    }
};

// The property check of every access: a readable object whose metaclass is a kind of the
// class id, and a level that has the index. Only objects of VRtti kinds have the property
// operations and data blocks, so the properties of a class derived from VObject alone are
// described but cannot be reached.
// The object's own metaclass when the object passes that check; none otherwise.
MetaClass* RttiClassOf(VRtti* object) {
    if (!ReadableObject(object, kRttiSlots)) return nullptr;
    VMetaClass* meta = object->GetMetaClass();
    if (!IsRegisteredMetaClass(meta) || !meta->IsKindOf(ClassId::VRtti)) return nullptr;
    return static_cast<MetaClass*>(meta);
}

// The property of the index at a level of the object's class (none: the class has no such level).
bool PropertyAtLevel(VRtti* object, MetaClass* level, uint32_t classId, uint16_t index, Property* property) {
    const PropRecord* record = level ? level->Prop(index) : nullptr;
    if (!record) return false;
    *property = {object, classId, index, record, record->StorageType(), TyGetSize(record->StorageType())};
    return true;
}

// The property of an object whose metaclass RttiClassOf answered.
bool FindPropertyOfClass(VRtti* object, MetaClass* meta, uint32_t classId, uint16_t index,
                         Property* property) {
    return PropertyAtLevel(object, meta->Ancestor(classId), classId, index, property);
}

bool FindProperty(VRtti* object, uint32_t classId, uint16_t index, Property* property) {
    MetaClass* meta = RttiClassOf(object);
    return meta && FindPropertyOfClass(object, meta, classId, index, property);
}

bool Validate(const Property& p, uint32_t first, uint32_t count, const void* values) {
    if ((p.Flags() & pfNotNull) && TyIsNull(p.storageType, values)) return false;
    if (!p.InRange(first, count)) return false;
    if (p.Flags() & pfCustomValidate) return p.object->ValidateProp(p.classId, p.index, first, count, values);
    return true;
}

// Hands out references of the caller's own; a reference the out slot held is released.
void ReadStrings(VString** elements, VString** out, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        VString* kept = out[i];
        out[i] = elements[i];
        if (XebReadable(out[i], sizeof(void*))) out[i]->AddRef();
        if (XebReadable(kept, sizeof(void*))) kept->Release();
    }
}

// Copies count values from first into out, whose room the caller has found writable, after
// every other check but the property's own.
bool ReadIntoWritable(const Property& p, uint32_t first, uint32_t count, void* out) {
    if (!p.InRange(first, count)) return false;
    if (p.Flags() & pfCustomGet) return p.object->GetProp(p.classId, p.index, first, count, out);
    if (count == 0) return true;
    char* at = p.ElementAddress(first);
    if (!at) return false;
    if (p.IsString())
        ReadStrings(reinterpret_cast<VString**>(at), static_cast<VString**>(out), count);
    else
        memcpy(out, at, count * p.elementSize);
    return true;
}

// Copies count values from first into out, after every check but the property's own.
bool ReadValues(const Property& p, uint32_t first, uint32_t count, void* out) {
    return p.WritableValues(out, count) && ReadIntoWritable(p, first, count, out);
}

// The pages found writable during one several-value read. A reader's values lie side by side
// (the fields of one record), so a page is tested once a call instead of once a value; a value
// on a page not met yet is tested as a single read tests it.
class WritablePages {
public:
    bool Writable(void* out, uint32_t bytes) {
        if (!out || bytes == 0) return false;
        const uintptr_t start = reinterpret_cast<uintptr_t>(out);
        if (bytes - 1 > UINTPTR_MAX - start) return false;
        const uintptr_t first = start / kPage, last = (start + bytes - 1) / kPage;
        if (Known(first) && Known(last)) return true;
        if (!XebWritable(out, bytes)) return false;
        Remember(first);
        Remember(last);
        return true;
    }

private:
    // Windows' page on the x86.
    static constexpr uintptr_t kPage = 4096;
    static constexpr uint32_t kKept = 4;
    bool Known(uintptr_t page) const {
        for (uint32_t i = 0; i < count_; ++i)
            if (pages_[i] == page) return true;
        return false;
    }
    void Remember(uintptr_t page) {
        if (Known(page)) return;
        pages_[next_] = page;
        next_ = (next_ + 1) % kKept;
        if (count_ < kKept) ++count_;
    }
    uintptr_t pages_[kKept] = {};
    uint32_t count_ = 0, next_ = 0;
};

// The object keeps a reference of its own to each new value and gives up the old ones; an
// unreadable value is stored as none.
void WriteStrings(VString** elements, VString* const* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        VString* value = XebReadable(values[i], sizeof(void*)) ? values[i] : nullptr;
        if (value) value->AddRef();
        VString* old = elements[i];
        elements[i] = value;
        if (XebReadable(old, sizeof(void*))) old->Release();
    }
}

bool Store(const Property& p, uint32_t first, uint32_t count, const void* values) {
    if (p.Flags() & pfCustomSet) return p.object->SetProp(p.classId, p.index, first, count, values);
    if (p.Flags() & pfCustomGet) return true; // a computed value: nothing to store
    char* at = p.ElementAddress(first);
    if (!at) return false;
    if (p.IsString())
        WriteStrings(reinterpret_cast<VString**>(at), static_cast<VString* const*>(values), count);
    else
        memmove(at, values, count * p.elementSize);
    return true;
}

void SendPropSet(const Property& p, uint32_t first, uint32_t count, const void* values) {
    PropSetMessage message = {p.object, p.classId, p.index, first, count, values};
    SvrCallHookChain(hmPropSet, &message);
}

} // namespace

} // namespace objsvr

using namespace objsvr;

VObject* SvrCreateObject(uint32_t classId, void* creationRecord) {
    MetaClass* meta = FindMetaClass(classId);
    return meta ? CreateAnnounced(meta, creationRecord) : nullptr;
}

void SvrDeleteObject(VObject* object) {
    if (!ReadableObject(object, 3)) return;
    VMetaClass* meta = object->GetMetaClass();
    if (!IsRegisteredMetaClass(meta)) return;
    ClassServer* server = static_cast<MetaClass*>(meta)->Server();
    SvrCallHookChain(hmObjectDeleting, object);
    object->Destroy();
    if (server) server->ReleaseUse();
}

bool SvrGetPropValue(VRtti* object, uint32_t classId, uint16_t index, void* out) {
    return SvrGetPropArrayRange(object, classId, index, 0, 1, out);
}

bool SvrSetPropValue(VRtti* object, uint32_t classId, uint16_t index, const void* value) {
    return SvrSetPropArrayRange(object, classId, index, 0, 1, value);
}

bool SvrValidatePropValue(VRtti* object, uint32_t classId, uint16_t index, const void* value) {
    return SvrValidateArrayRange(object, classId, index, 0, 1, value);
}

bool SvrGetPropArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                          void* out) {
    Property p;
    return FindProperty(object, classId, index, &p) && ReadValues(p, first, count, out);
}

uint32_t SvrGetPropValues(VRtti* object, const PropRead* reads, uint32_t count) {
    MetaClass* meta = RttiClassOf(object);
    if (!meta || count == 0 || count > UINT32_MAX / sizeof(PropRead) ||
        !XebReadable(reads, count * sizeof(PropRead)))
        return 0;
    uint32_t read = 0;
    WritablePages pages;
    // The entries of one level come together (the fields of a record): the level and its data
    // block are looked up once a run of them. A custom get may do anything with the object, so
    // the block is asked for again after one.
    uint32_t levelId = 0;
    MetaClass* level = nullptr;
    bool levelFound = false;
    char* block = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const PropRead& entry = reads[i];
        if (!levelFound || entry.ClassId != levelId) {
            levelId = entry.ClassId;
            level = meta->Ancestor(levelId);
            levelFound = true;
            block = nullptr;
        }
        Property p;
        uint32_t bytes;
        if (!PropertyAtLevel(object, level, levelId, entry.Index, &p) || !p.ValueBytes(1, &bytes) ||
            !pages.Writable(entry.Out, bytes ? bytes : 1))
            continue;
        if (p.Flags() & pfCustomGet) {
            block = nullptr;
        } else {
            if (!block) block = static_cast<char*>(object->GetDataBlock(levelId));
            p.block = block;
        }
        if (ReadIntoWritable(p, 0, 1, entry.Out)) ++read;
    }
    return read;
}

bool SvrSetPropArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                          const void* values) {
    WriteDepth depth;
    if (depth.TooDeep() || count == 0) return false;
    Property p;
    if (!FindProperty(object, classId, index, &p) || (p.Flags() & pfReadOnly) ||
        !p.ReadableValues(values, count))
        return false;
    if (!Validate(p, first, count, values) || !Store(p, first, count, values)) return false;
    if (p.Flags() & pfNotify) object->PropChanged(classId, index, first, count);
    SendPropSet(p, first, count, values);
    return true;
}

bool SvrValidateArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                           const void* values) {
    Property p;
    return FindProperty(object, classId, index, &p) && p.ReadableValues(values, count) &&
           Validate(p, first, count, values);
}

uint32_t SvrGetArraySize(VRtti* object, uint32_t classId, uint16_t index) {
    Property p;
    uint32_t count;
    if (!FindProperty(object, classId, index, &p) || !p.ElementCount(&count)) return kNullUInt32;
    return count;
}

int32_t SvrGetPropInfo(VRtti* object, uint32_t classId, uint16_t index, void* info) {
    Property p;
    if (!FindProperty(object, classId, index, &p) || !XebWritable(info, 1)) return -1;
    return (p.Flags() & pfHasInfo) ? object->GetPropInfo(classId, index, info) : -1;
}

bool SvrSendSetMessage(VRtti* object, uint32_t classId, uint16_t index, uint32_t first, uint32_t count) {
    Property p;
    if (!FindProperty(object, classId, index, &p) || !p.InRange(first, count)) return false;
    SendPropSet(p, first, count, p.ElementAddress(first));
    return true;
}
