// Metaclasses: building them from class descriptors, the global list and the id index,
// property lookups by local and flat index, and the exported lookups.
#include "metaclass.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"

#include "baselib/readable.h"
#include "classserverrecord.h"
#include "enuminfo.h"
#include "objectaccess.h"
#include "text.h"

#include <new>
#include <string.h>

namespace objsvr {

namespace {

// The id modulo this number selects the bucket, so ids 5 and 42 share bucket 5.
constexpr uint32_t kBuckets = 37;

MetaClass* gFirst = nullptr;
MetaClass* gLast = nullptr;
MetaClass* gBuckets[kBuckets] = {};

// Makes output parameters optional: one that cannot be written is skipped, and the caller's result
// stays the same.
template <typename T>
void WriteOut(T* out, T value) {
    if (XebWritable(out, sizeof *out)) *out = value;
}

} // namespace

// For object, class id and enumeration properties the type field holds the id of a class or
// enumeration, not a storage type, so the flags must be asked first.
uint32_t PropRecord::StorageType() const {
    if (flags & pfObject) return vtObject;
    if (flags & pfClassId) return vtSInt32;
    if (flags & pfEnum) return vtEnum;
    return type;
}

MetaClass* MetaClass::Register(const ClassDescriptor& descriptor, ClassServer* server, MetaClass* base,
                               HMODULE strings) {
    MetaClass* meta = new (std::nothrow) MetaClass();
    if (!meta) return nullptr;
    meta->server_ = server;
    meta->base_ = base;
    // The metaclass is filled before it is linked anywhere, so a failure can simply free it and no
    // list, server or bucket ever holds a half-built one.
    if (!meta->Fill(descriptor, strings)) {
        meta->Free();
        return nullptr;
    }
    if (gLast)
        gLast->next_ = meta;
    else
        gFirst = meta;
    gLast = meta;
    if (server) server->AppendMetaClass(meta);
    MetaClass*& bucket = gBuckets[meta->id_ % kBuckets];
    // New entries go to the front of their bucket, while the global list keeps registration order.
    meta->bucketNext_ = bucket;
    bucket = meta;
    return meta;
}

bool MetaClass::Fill(const ClassDescriptor& d, HMODULE strings) {
    id_ = d.ClassId;
    version_ = d.Version;
    flags_ = d.Flags;
    // A class without a factory, or one flagged cfPublic, is marked abstract whatever its
    // descriptor says.
    if (!d.Factory || (d.Flags & cfPublic)) flags_ |= cfAbstract;
    factory_ = d.Factory;
    if (!(name_ = CopyText(ReadableText(d.Name) ? d.Name : ""))) return false;
    if (!(description_ = LoadOwnedString(strings, d.DescriptionStringId))) return false;
    if (d.PropertyCount == 0) return true;
    if (!XebReadable(d.Properties, d.PropertyCount * sizeof(void*))) return false;
    props_ = new (std::nothrow) PropRecord[d.PropertyCount]();
    if (!props_) return false;
    for (uint16_t i = 0; i < d.PropertyCount; ++i) {
        const PropDescriptor* p = d.Properties[i];
        if (!XebReadable(p, sizeof *p)) return false;
        // The count is raised before the texts are loaded so that Free also covers this record if
        // one of them fails; the array starts zeroed, so texts not yet loaded are null.
        PropRecord& record = props_[propCount_++];
        record.flags = p->Flags;
        record.offset = p->Offset;
        record.type = p->Type;
        // The descriptor's array size is read only for arrays; other properties hold exactly one
        // element.
        record.arraySize = (p->Flags & pfArray) ? p->ArraySize : 1;
        if (!(record.name = CopyText(ReadableText(p->Name) ? p->Name : ""))) return false;
        if (!(record.label = LoadOwnedString(strings, p->LabelStringId))) return false;
        // Looks up the enumeration now, so it must be registered before the class. If it is not,
        // enumInfo stays null while type keeps the id.
        if (p->Flags & pfEnum) record.enumInfo = FindEnum(p->Type);
    }
    return true;
}

// Does not unlink from the list, the server or the bucket. It is therefore used only before
// linking, by Register, or when everything goes, by FreeAllMetaClasses.
void MetaClass::Free() {
    for (uint16_t i = 0; i < propCount_; ++i) {
        delete[] props_[i].name;
        delete[] props_[i].label;
    }
    delete[] props_;
    delete[] description_;
    delete[] name_;
    delete this;
}

// Kept apart from Fill because a property may refer to its own class or to one registered later.
// Targets not found stay null, and GetPropType then falls back to the descriptor's id.
void MetaClass::ResolveReferences() {
    for (uint16_t i = 0; i < propCount_; ++i)
        if (props_[i].flags & (pfObject | pfClassId)) props_[i].referenced = FindMetaClass(props_[i].type);
}

// The search starts at this class itself, so a class counts as its own ancestor.
MetaClass* MetaClass::Ancestor(uint32_t classId) {
    for (MetaClass* level = this; level; level = level->base_)
        if (level->id_ == classId) return level;
    return nullptr;
}

VClassServer* MetaClass::GetClassServer() {
    return server_;
}

VObject* MetaClass::CreateObject(void* creationRecord) {
    return CreateAnnounced(this, creationRecord);
}

// Base links only lead upward, so the way down is found by climbing from the descendant until a
// level has this class as its base. With A the base of B and B the base of C, A toward C gives B,
// and C toward C gives null.
VMetaClass* MetaClass::ChildToward(VMetaClass* descendant) {
    // Must come before the cast, as the argument may be any pointer.
    if (!IsRegisteredMetaClass(descendant)) return nullptr;
    for (MetaClass* level = static_cast<MetaClass*>(descendant); level; level = level->base_)
        if (level->base_ == this) return level;
    return nullptr;
}

bool MetaClass::FindPropI(const char* name, uint16_t* index) {
    return FindLocal(name, false, index);
}
bool MetaClass::FindProp(const char* label, uint16_t* index) {
    return FindLocal(label, true, index);
}

// The index counts only this class's own properties and is written only on a match; the first
// match wins.
bool MetaClass::FindLocal(const char* text, bool byLabel, uint16_t* index) {
    if (!ReadableText(text)) return false;
    for (uint16_t i = 0; i < propCount_; ++i)
        if (byLabel ? EqualsSystemIgnoringCase(props_[i].label, text)
                    : EqualsIgnoringCase(props_[i].name, text)) {
            WriteOut(index, i);
            return true;
        }
    return false;
}

bool MetaClass::FindPropIInChain(const char* name, VMetaClass** level, uint16_t* index) {
    return FindInChain(name, false, level, index);
}
bool MetaClass::FindPropInChain(const char* label, VMetaClass** level, uint16_t* index) {
    return FindInChain(label, true, level, index);
}

// Climbs from the most derived class, so a property there hides one of the same name in a base.
// The index is local to the level returned and means nothing without it.
bool MetaClass::FindInChain(const char* text, bool byLabel, VMetaClass** level, uint16_t* index) {
    for (MetaClass* at = this; at; at = at->base_) {
        uint16_t found;
        if (at->FindLocal(text, byLabel, &found)) {
            WriteOut<VMetaClass*>(level, at);
            WriteOut(index, found);
            return true;
        }
    }
    return false;
}

// A property that kept no target (its enumeration or class was not registered) reports the
// id its descriptor gave.
uint32_t MetaClass::GetPropType(uint16_t index) {
    const PropRecord* p = Prop(index);
    if (!p) return 0;
    if ((p->flags & (pfObject | pfClassId)) && p->referenced) return p->referenced->id_;
    return p->type;
}

// An index out of range gives kNoArraySize, which lets callers tell it from a plain property's 1.
uint32_t MetaClass::GetPropArraySize(uint16_t index) {
    const PropRecord* p = Prop(index);
    if (!p) return kNoArraySize;
    return p->IsArray() ? p->arraySize : 1;
}

// Counts the properties of all base classes, which is also the flat index of this class's first
// own property.
uint32_t MetaClass::BasePropCount() const {
    uint32_t count = 0;
    for (MetaClass* level = base_; level; level = level->base_)
        count += level->propCount_;
    return count;
}

uint16_t MetaClass::GetTotalPropCount() {
    return static_cast<uint16_t>(propCount_ + BasePropCount());
}

// Flat indexes run from the VRtti level down to this class. With 2, 3 and 4 properties on three
// levels, flat 6 becomes 4 after the first and 1 after the second, so it is local index 1 of the
// third.
MetaClass* MetaClass::FlatLevel(uint16_t flat, uint16_t* index) {
    MetaClass* level = Ancestor(ClassId::VRtti);
    if (!level) return nullptr;
    uint32_t remaining = flat;
    while (remaining >= level->propCount_) {
        remaining -= level->propCount_;
        // Steps one level down toward this class. Once this class itself has been passed there is
        // no child and the index was too large: with 2, 3 and 4 properties, flat 9 ends here.
        level = static_cast<MetaClass*>(level->ChildToward(this));
        if (!level) return nullptr;
    }
    *index = static_cast<uint16_t>(remaining);
    return level;
}

bool MetaClass::ResolveFlatIndex(uint16_t flat, VMetaClass** level, uint16_t* index) {
    uint16_t local;
    MetaClass* found = FlatLevel(flat, &local);
    if (!found) return false;
    WriteOut<VMetaClass*>(level, found);
    WriteOut(index, local);
    return true;
}

// The reverse of FlatLevel: with 5 properties in the base classes, local index 1 becomes flat 6.
// Both agree only while VRtti is the topmost level, since BasePropCount counts every base.
bool MetaClass::ToFlatIndex(uint16_t index, uint16_t* flat) {
    if (index >= propCount_ || !IsKindOf(ClassId::VRtti)) return false;
    WriteOut(flat, static_cast<uint16_t>(index + BasePropCount()));
    return true;
}

bool MetaClass::FlatIndexOfPropI(const char* name, uint16_t* flat) {
    VMetaClass* level;
    uint16_t index;
    // The conversion is asked of the level that holds the property, because the index is local to
    // it. The result also holds for this class, as derived classes number their bases' properties
    // the same way.
    return FindPropIInChain(name, &level, &index) && level->ToFlatIndex(index, flat);
}

bool MetaClass::FlatIndexOfProp(const char* label, uint16_t* flat) {
    VMetaClass* level;
    uint16_t index;
    return FindPropInChain(label, &level, &index) && level->ToFlatIndex(index, flat);
}

// The flat forms ask the level that holds the flat index; an unresolvable one answers the
// neutral value of the local form.
#define OBJSVR_FLAT_FORM(type, name, local, neutral)                                                         \
    type MetaClass::name(uint16_t flat) {                                                                    \
        uint16_t index;                                                                                      \
        MetaClass* level = FlatLevel(flat, &index);                                                          \
        return level ? level->local(index) : neutral;                                                        \
    }
// Each call walks down from the VRtti level again; to read several attributes of one property,
// resolve it once with ResolveFlatIndex and use the local forms.
OBJSVR_FLAT_FORM(const char*, GetPropNameFlat, GetPropName, "")
OBJSVR_FLAT_FORM(const char*, GetPropLabelFlat, GetPropLabel, "")
OBJSVR_FLAT_FORM(uint32_t, GetPropTypeFlat, GetPropType, 0)
OBJSVR_FLAT_FORM(uint16_t, GetPropFlagsFlat, GetPropFlags, 0)
OBJSVR_FLAT_FORM(uint16_t, GetPropCategoryFlat, GetPropCategory, 0)
OBJSVR_FLAT_FORM(bool, IsPropArrayFlat, IsPropArray, false)
OBJSVR_FLAT_FORM(bool, IsPropObjectFlat, IsPropObject, false)
OBJSVR_FLAT_FORM(bool, IsPropEnumFlat, IsPropEnum, false)
OBJSVR_FLAT_FORM(bool, IsPropReadOnlyFlat, IsPropReadOnly, false)
OBJSVR_FLAT_FORM(bool, IsPropFlag512Flat, IsPropFlag512, false)
OBJSVR_FLAT_FORM(uint32_t, GetPropArraySizeFlat, GetPropArraySize, kNoArraySize)
OBJSVR_FLAT_FORM(bool, IsPropClassIdFlat, IsPropClassId, false)
OBJSVR_FLAT_FORM(bool, IsPropNotNullFlat, IsPropNotNull, false)
#undef OBJSVR_FLAT_FORM

MetaClass* FindMetaClass(uint32_t id) {
    // A reference, so that the head of the bucket can be replaced below.
    MetaClass*& bucket = gBuckets[id % kBuckets];
    MetaClass* previous = nullptr;
    for (MetaClass* meta = bucket; meta; previous = meta, meta = meta->bucketNext_) {
        if (meta->GetId() != id) continue;
        // Moves a hit to the front so that repeated lookups end early: looking up C turns A, B, C
        // into C, A, B. A lookup therefore changes the shared index, and code stepping through a
        // bucket must not call this meanwhile.
        if (previous) {
            previous->bucketNext_ = meta->bucketNext_;
            meta->bucketNext_ = bucket;
            bucket = meta;
        }
        return meta;
    }
    return nullptr;
}

MetaClass* FirstMetaClass() {
    return gFirst;
}

// Takes any pointer. The memory is checked before its id is read, and the id only chooses the
// bucket; the answer rests on the address being found there. Unlike FindMetaClass it leaves the
// bucket order alone.
bool IsRegisteredMetaClass(const void* p) {
    if (!XebReadable(p, sizeof(MetaClass))) return false;
    uint32_t id = static_cast<const MetaClass*>(p)->IdField();
    for (MetaClass* meta = gBuckets[id % kBuckets]; meta; meta = meta->bucketNext_)
        if (meta == p) return true;
    return false;
}

void FreeAllMetaClasses() {
    while (gFirst) {
        MetaClass* next = gFirst->NextInList();
        gFirst->Free();
        gFirst = next;
    }
    gLast = nullptr;
    // The buckets still point at the freed metaclasses and must be emptied, or the next lookup
    // would read freed memory.
    for (MetaClass*& bucket : gBuckets)
        bucket = nullptr;
}

} // namespace objsvr

using namespace objsvr;

VMetaClass* SvrFirstMetaClass() {
    return FirstMetaClass();
}
VMetaClass* SvrGetMetaClass(uint32_t classId) {
    return FindMetaClass(classId);
}

// Names are not indexed, so this goes through the whole list, and the class registered first wins
// among equal names.
VMetaClass* SvrFindMetaClassI(const char* name, bool ignoreCase) {
    if (!ReadableText(name)) return nullptr;
    for (MetaClass* meta = FirstMetaClass(); meta; meta = meta->NextInList())
        if (NameMatches(meta->GetName(), name, ignoreCase)) return meta;
    return nullptr;
}

VMetaClass* SvrFindMetaClass(const char* description, bool ignoreCase) {
    if (!ReadableText(description)) return nullptr;
    for (MetaClass* meta = FirstMetaClass(); meta; meta = meta->NextInList())
        if (DisplayTextMatches(meta->GetDescription(), description, ignoreCase)) return meta;
    return nullptr;
}

bool SvrIsValidMetaClass(VMetaClass* metaClass) {
    return IsRegisteredMetaClass(metaClass);
}
