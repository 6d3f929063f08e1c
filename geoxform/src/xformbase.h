// The common layer of every transformation node: the Name, the answers of the VRtti slots,
// the object-stream form of the Name, property enumeration and the copy of the Name. Each
// node family (datums, projections, plane transformations) builds its implementation base on
// CXFormBaseOf<its interface>, so the family's own slots follow VXFormBase's in its table.
//
// Layout: the table pointer, then the Name reference; the data block of level 0x1000 is the
// object itself, so Name lies at offset 4 as its descriptor says.
#pragma once

#include "geoxform/kernel/xfpayload.h"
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

// The Name slot of a node of this library: every family's data block of level 0x1000 is its
// Name alone.
VString** NameSlotOf(VXFormBase* node);

// How an object is made: by the object stream to be read (default flag), with a creation
// record, or without one; classes start differently on each way.
enum class Creation { kDefault, kRecord, kNoRecord };
inline Creation HowMade(uint32_t defaultFlag, void* record) {
    return defaultFlag ? Creation::kDefault : record ? Creation::kRecord : Creation::kNoRecord;
}

// True when source is an object of self's class (the condition of every Copy).
bool SameClass(VObject* source, VObject* self);

// Moves count doubles through the object stream, 8 raw bytes each.
void PersistDoubles(VPersistStream* stream, double* values, uint32_t count);

// The Ellipsoid property of the objects that keep an ellipsoid pair of their own (the ellipsoid
// object, the user and calculated datums, the sequence): read as the table entry whose bytes
// equal the pair; set from a table entry, announcing the pair's two properties (at indexes
// pairIndex and pairIndex + 1 of level classId); an index outside the table refused, the
// enumeration null accepted and ignored.
void GetEllipsoidChoice(const XfEllipsoidPair* pair, void* out);
void SetEllipsoidChoice(VRtti* object, uint32_t classId, uint16_t pairIndex, XfEllipsoidPair* pair,
                        const void* values);
bool ValidEllipsoidChoice(const void* values);

// The similarity of the datum and plane shift families on one triple, in place, by how many of
// the seven parameters the class keeps: 3 a shift, 6 a shift and rotation (scale 1), 7 the
// seven-parameter similarity; forward 0 runs its exact inverse. m is the rotation matrix of
// params (not read for a shift).
void ApplySimilarity(uint32_t doubles, int forward, double xyz[3], const XfMatrix3* m,
                     const XfSevenParams* params);

// The identity rotation, the matrix of rotations that are all 0.
extern const XfMatrix3 kIdentityMatrix;

// Pack, GetPackedSize and Unpack of every node: its Serialize over a writing, a sizing or a
// reading packer.
template <class Node>
uint16_t PackNode(Node* node, uint8_t* buffer) {
    XfPackWriter writer(buffer);
    node->Serialize(&writer);
    return static_cast<uint16_t>(writer.Count());
}
template <class Node>
uint16_t PackedSizeOf(Node* node) {
    XfPackSizer sizer;
    node->Serialize(&sizer);
    return static_cast<uint16_t>(sizer.Count());
}
template <class Node>
void UnpackNode(Node* node, const uint8_t* buffer, uint16_t length) {
    XfPackReader reader(buffer, length);
    node->Serialize(&reader);
}

// The answers of the property slots for a class level without custom properties.
template <class Interface>
class CPlainRttiOf : public Interface {
public:
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return true; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
};

template <class Interface>
class CXFormBaseOf : public CPlainRttiOf<Interface> {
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
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VXFormBase ? &name_ : nullptr;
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
        if (other != this && IsKindOf(other, ClassId::VXFormBase)) AssignString(&name_, NameOf(other));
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
