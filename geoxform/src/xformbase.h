// The common layer of every transformation node: the Name, the answers of the VRtti slots,
// the object-stream form of the Name, property enumeration and the copy of the Name. Each
// node family (datums, projections, plane transformations) builds its implementation base on
// CXFormBaseOf<its interface>, so the family's own slots follow VXFormBase's in its table.
//
// Layout: the table pointer, then the Name reference; the data block of level 0x1000 is the
// object itself, so Name lies at offset 4 as its descriptor says.
#pragma once

#include "geoxform/xform.h"
#include "objserver/metaclass.h"
#include "objserver/persist.h"
#include "objserver/vstring.h"

namespace xfm {

// Releases *slot (when it holds a string) and makes it share source's reference.
void AssignString(VString** slot, VString* source);
// Releases *slot and leaves it null.
void ReleaseString(VString** slot);
// Releases *slot and makes it a new string of text (null for a null text).
void SetString(VString** slot, const char* text);
// The text of a string reference, "" for none.
const char* TextOf(VString* string);

// A triple that became not a number (a null parameter, a point outside a method's domain) is
// made the null triple, so callers see the one null value and no other pattern of not-a-number.
void NullIfNotANumber(double triple[3]);

// True when object is one of this library's objects of class id classId or derived from it.
bool IsKindOf(VObject* object, uint32_t classId);

// The family of a node as transformation files record it: 2 datum, 3 projection, 4 plane
// transformation, 0 other.
uint16_t NodeFamily(VObject* node);

// The Name slot of a node of this library: every family keeps it at offset 4 of the data block
// of level 0x1000, the object itself.
VString** NameSlotOf(VXFormBase* node);

template <class Interface>
class CXFormBaseOf : public Interface {
public:
    bool Persist(VPersistStream* stream) override {
        if (stream->IsWriting()) {
            stream->WriteString(name_);
        } else {
            VString* name = stream->ReadString();
            ReleaseString(&name_);
            name_ = name;
        }
        return stream->GetError() == peNone;
    }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return true; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == GeoClassId::XFormBase ? this : nullptr;
    }

    void EnumProps(VPropIterator* iterator) override {
        VMetaClass* meta = this->GetMetaClass();
        if (!meta || !iterator) return;
        const uint16_t total = meta->GetTotalPropCount();
        for (uint16_t flat = 0; flat < total; ++flat) {
            VMetaClass* level = nullptr;
            uint16_t index = 0;
            if (meta->ResolveFlatIndex(flat, &level, &index)) iterator->Visit(level, index);
        }
    }
    // Every node of this library keeps its Name at the same place, whatever its family.
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, GeoClassId::XFormBase)) AssignString(&name_, NameOf(other));
    }

    VString* Name() const { return name_; }

protected:
    CXFormBaseOf() = default;
    ~CXFormBaseOf() { ReleaseString(&name_); }
    // The Name of another node of this library.
    static VString* NameOf(VXFormBase* other) {
        VString** slot = NameSlotOf(other);
        return slot ? *slot : nullptr;
    }

    VString* name_ = nullptr;
};

} // namespace xfm
