// MetaClass: the run-time description of one registered class, with its property records,
// and the process-wide metaclass list and its 37-bucket index.
#pragma once

#include "objserver/descriptors.h"
#include "objserver/metaclass.h"

namespace objsvr {

class ClassServer;
class EnumInfo;
class MetaClass;

// One property of one class level.
struct PropRecord {
    char* name;
    char* label;
    uint32_t type;         // the descriptor's Type: value type, enumeration id or class id
    EnumInfo* enumInfo;    // pfEnum: the registered enumeration (none when it was not)
    MetaClass* referenced; // pfObject, pfClassId: the resolved class (none when not registered)
    uint16_t flags;
    uint16_t offset;
    uint32_t arraySize; // pfArray only; 0 = growing array

    bool IsArray() const { return (flags & pfArray) != 0; }
    bool IsGrowingArray() const { return IsArray() && arraySize == 0; }
    // The value type that sizes, nulls and copies the stored value.
    uint32_t StorageType() const;
};

class MetaClass final : public VMetaClass {
public:
    // Builds the metaclass of a descriptor (texts from the strings module) and enters it into
    // the global list, its server's list and the index; none when memory runs out.
    static MetaClass* Register(const ClassDescriptor& descriptor, ClassServer* server, MetaClass* base,
                               HMODULE strings);
    void Free();
    // Replaces the kept class ids of object and class-id properties by their metaclasses.
    void ResolveReferences();

    uint32_t GetId() override { return id_; }
    VMetaClass* GetNext() override { return next_; }
    VMetaClass* GetNextOfServer() override { return nextOfServer_; }
    const char* GetName() override { return name_; }
    const char* GetDescription() override { return description_; }
    uint8_t GetVersion() override { return version_; }
    VMetaClass* GetBase() override { return base_; }
    bool IsKindOf(uint32_t classId) override { return Ancestor(classId) != nullptr; }
    VMetaClass* FindAncestor(uint32_t classId) override { return Ancestor(classId); }
    bool IsAbstract() override { return (flags_ & cfAbstract) != 0; }
    VClassServer* GetClassServer() override;
    VObject* CreateObject(void* creationRecord) override;
    VMetaClass* ChildToward(VMetaClass* descendant) override;
    bool FindPropI(const char* name, uint16_t* index) override;
    bool FindProp(const char* label, uint16_t* index) override;
    bool FindPropIInChain(const char* name, VMetaClass** level, uint16_t* index) override;
    bool FindPropInChain(const char* label, VMetaClass** level, uint16_t* index) override;
    uint16_t GetPropCount() override { return propCount_; }
    const char* GetPropName(uint16_t index) override { return index < propCount_ ? props_[index].name : ""; }
    const char* GetPropLabel(uint16_t index) override {
        return index < propCount_ ? props_[index].label : "";
    }
    uint32_t GetPropType(uint16_t index) override;
    uint16_t GetPropFlags(uint16_t index) override { return index < propCount_ ? props_[index].flags : 0; }
    uint16_t GetPropCategory(uint16_t index) override { return GetPropFlags(index) & pfCategoryMask; }
    bool IsPropArray(uint16_t index) override { return HasFlag(index, pfArray); }
    bool IsPropObject(uint16_t index) override { return HasFlag(index, pfObject); }
    bool IsPropEnum(uint16_t index) override { return HasFlag(index, pfEnum); }
    bool IsPropReadOnly(uint16_t index) override { return HasFlag(index, pfReadOnly); }
    bool IsPropFlag512(uint16_t index) override { return HasFlag(index, pfFlag512); }
    uint32_t GetPropArraySize(uint16_t index) override;
    bool ResolveFlatIndex(uint16_t flat, VMetaClass** level, uint16_t* index) override;
    bool ToFlatIndex(uint16_t index, uint16_t* flat) override;
    bool FlatIndexOfPropI(const char* name, uint16_t* flat) override;
    bool FlatIndexOfProp(const char* label, uint16_t* flat) override;
    uint16_t GetTotalPropCount() override;
    const char* GetPropNameFlat(uint16_t flat) override;
    const char* GetPropLabelFlat(uint16_t flat) override;
    uint32_t GetPropTypeFlat(uint16_t flat) override;
    uint16_t GetPropFlagsFlat(uint16_t flat) override;
    uint16_t GetPropCategoryFlat(uint16_t flat) override;
    bool IsPropArrayFlat(uint16_t flat) override;
    bool IsPropObjectFlat(uint16_t flat) override;
    bool IsPropEnumFlat(uint16_t flat) override;
    bool IsPropReadOnlyFlat(uint16_t flat) override;
    bool IsPropFlag512Flat(uint16_t flat) override;
    uint32_t GetPropArraySizeFlat(uint16_t flat) override;
    bool IsPropClassId(uint16_t index) override { return HasFlag(index, pfClassId); }
    bool IsPropNotNull(uint16_t index) override { return index >= propCount_ || HasFlag(index, pfNotNull); }
    bool IsPropClassIdFlat(uint16_t flat) override;
    bool IsPropNotNullFlat(uint16_t flat) override;

    MetaClass* Ancestor(uint32_t classId);
    const PropRecord* Prop(uint16_t index) const { return index < propCount_ ? &props_[index] : nullptr; }
    ClassServer* Server() const { return server_; }
    bool IsPublic() const { return (flags_ & cfPublic) != 0; }
    SvrFactory Factory() const { return factory_; }
    void SetFactory(SvrFactory factory) { factory_ = factory; }
    MetaClass* NextInList() const { return next_; }
    MetaClass* NextOfServer() const { return nextOfServer_; }
    void SetNextOfServer(MetaClass* next) { nextOfServer_ = next; }

    // The id field read without a virtual call, for checking pointers that may not be metaclasses.
    uint32_t IdField() const { return id_; }

    MetaClass* bucketNext_ = nullptr;

private:
    bool Fill(const ClassDescriptor& descriptor, HMODULE strings);
    // A property of this level by internal name (without regard to case) or by label.
    bool FindLocal(const char* text, bool byLabel, uint16_t* index);
    bool FindInChain(const char* text, bool byLabel, VMetaClass** level, uint16_t* index);
    bool HasFlag(uint16_t index, uint16_t flag) const {
        return index < propCount_ && (props_[index].flags & flag);
    }
    // The level and local index of a flat index; none when it does not resolve.
    MetaClass* FlatLevel(uint16_t flat, uint16_t* index);
    // Property counts of every base of this level.
    uint32_t BasePropCount() const;

    ClassServer* server_ = nullptr;
    MetaClass* next_ = nullptr;
    MetaClass* nextOfServer_ = nullptr;
    MetaClass* base_ = nullptr;
    uint32_t id_ = 0;
    uint8_t version_ = 0;
    char* name_ = nullptr;
    char* description_ = nullptr;
    uint16_t flags_ = 0;
    SvrFactory factory_ = nullptr;
    PropRecord* props_ = nullptr;
    uint16_t propCount_ = 0;
};

// The metaclass registered under an id (the index, moving a found entry to the front of its
// bucket); none when the id is not registered.
MetaClass* FindMetaClass(uint32_t id);
MetaClass* FirstMetaClass();
// True when p is a registered metaclass; p need not be readable. Constant work: the pointer
// is looked for in the bucket of the id it holds.
bool IsRegisteredMetaClass(const void* p);
void FreeAllMetaClasses();

} // namespace objsvr
