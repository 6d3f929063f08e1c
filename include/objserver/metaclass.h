// Metaclasses and enumerations: the run-time description of every registered class and
// enumeration, as other modules query them.
//
// A property is addressed either locally, by the class level that declares it and an index
// within that level, or by a flat index that numbers all properties of a class and its bases
// from VRtti (0x0102) down, level by level. Only classes derived from VRtti have flat indexes.
// Out-parameters are written only when the pointer is valid (not null and writable).
#pragma once

#include "objserver/objsvrdefs.h"

// The u32 answer of GetPropArraySize for an index out of range: the null UINT32.
constexpr uint32_t kNoArraySize = 0xFFFFFFFF;

// Slot order is part of the interface. "index" is a local index, "flat" a flat index.
class VMetaClass {
public:
    virtual uint32_t GetId() = 0;
    virtual VMetaClass* GetNext() = 0;         // next of the global list (registration order)
    virtual VMetaClass* GetNextOfServer() = 0; // next of the same class server
    virtual const char* GetName() = 0;         // interface name
    virtual const char* GetDescription() = 0;  // display name
    virtual uint8_t GetVersion() = 0;
    virtual VMetaClass* GetBase() = 0;
    virtual bool IsKindOf(uint32_t classId) = 0;
    // This metaclass or the nearest base with that id.
    virtual VMetaClass* FindAncestor(uint32_t classId) = 0;
    // True without a factory and for every public class (which may still create objects).
    virtual bool IsAbstract() = 0;
    virtual VClassServer* GetClassServer() = 0;
    virtual VObject* CreateObject(void* creationRecord) = 0;
    // Walking up from descendant, the class whose base is this metaclass.
    virtual VMetaClass* ChildToward(VMetaClass* descendant) = 0;
    // By internal name, without regard to case (each character raised to upper case).
    virtual bool FindPropI(const char* name, uint16_t* index) = 0;
    // By display label, with the system's case-insensitive comparison.
    virtual bool FindProp(const char* label, uint16_t* index) = 0;
    virtual bool FindPropIInChain(const char* name, VMetaClass** level, uint16_t* index) = 0;
    virtual bool FindPropInChain(const char* label, VMetaClass** level, uint16_t* index) = 0;
    virtual uint16_t GetPropCount() = 0;
    virtual const char* GetPropName(uint16_t index) = 0;  // "" out of range
    virtual const char* GetPropLabel(uint16_t index) = 0; // "" out of range
    // The enumeration id for an enumeration property, the referenced class id for an object
    // or class-id property, otherwise the value type id; 0 out of range.
    virtual uint32_t GetPropType(uint16_t index) = 0;
    virtual uint16_t GetPropFlags(uint16_t index) = 0;
    virtual uint16_t GetPropCategory(uint16_t index) = 0;
    virtual bool IsPropArray(uint16_t index) = 0;
    virtual bool IsPropObject(uint16_t index) = 0;
    virtual bool IsPropEnum(uint16_t index) = 0;
    virtual bool IsPropReadOnly(uint16_t index) = 0;
    virtual bool IsPropFlag512(uint16_t index) = 0;
    // Elements of a fixed array, 0 for a growing array, 1 for a single value.
    virtual uint32_t GetPropArraySize(uint16_t index) = 0;
    virtual bool ResolveFlatIndex(uint16_t flat, VMetaClass** level, uint16_t* index) = 0;
    virtual bool ToFlatIndex(uint16_t index, uint16_t* flat) = 0;
    virtual bool FlatIndexOfPropI(const char* name, uint16_t* flat) = 0;
    virtual bool FlatIndexOfProp(const char* label, uint16_t* flat) = 0;
    virtual uint16_t GetTotalPropCount() = 0;
    // Slots 18 to 28 by flat index.
    virtual const char* GetPropNameFlat(uint16_t flat) = 0;
    virtual const char* GetPropLabelFlat(uint16_t flat) = 0;
    virtual uint32_t GetPropTypeFlat(uint16_t flat) = 0;
    virtual uint16_t GetPropFlagsFlat(uint16_t flat) = 0;
    virtual uint16_t GetPropCategoryFlat(uint16_t flat) = 0;
    virtual bool IsPropArrayFlat(uint16_t flat) = 0;
    virtual bool IsPropObjectFlat(uint16_t flat) = 0;
    virtual bool IsPropEnumFlat(uint16_t flat) = 0;
    virtual bool IsPropReadOnlyFlat(uint16_t flat) = 0;
    virtual bool IsPropFlag512Flat(uint16_t flat) = 0;
    virtual uint32_t GetPropArraySizeFlat(uint16_t flat) = 0;
    virtual bool IsPropClassId(uint16_t index) = 0;
    virtual bool IsPropNotNull(uint16_t index) = 0; // true out of range
    virtual bool IsPropClassIdFlat(uint16_t flat) = 0;
    virtual bool IsPropNotNullFlat(uint16_t flat) = 0; // false when unresolvable
};

// Value index of an enumeration's null value.
constexpr uint32_t kEnumNullIndex = 0xFFFFFFFF;

// Slot order is part of the interface.
class VEnumInfo {
public:
    virtual uint32_t GetId() = 0;
    virtual VEnumInfo* GetNext() = 0;
    virtual const char* GetName() = 0;
    virtual const char* GetDescription() = 0; // "" when none
    virtual uint32_t GetValueCount() = 0;
    // "<Null>" for kEnumNullIndex, "" beyond the count.
    virtual const char* GetValueName(uint32_t i) = 0;
    // The null label (or the object server's "<Null>") for kEnumNullIndex, "" beyond the count.
    virtual const char* GetValueLabel(uint32_t i) = 0;
    virtual bool FindValueI(const char* name, uint32_t* i) = 0; // names, without regard to case
    virtual bool FindValue(const char* label, uint32_t* i) = 0; // labels, system comparison
};

SVRAPI VMetaClass* SvrFirstMetaClass();
SVRAPI VMetaClass* SvrGetMetaClass(uint32_t classId);
// The first metaclass whose interface name (I) or description equals the text.
SVRAPI VMetaClass* SvrFindMetaClassI(const char* name, bool ignoreCase);
SVRAPI VMetaClass* SvrFindMetaClass(const char* description, bool ignoreCase);
SVRAPI bool SvrIsValidMetaClass(VMetaClass* metaClass);

SVRAPI VEnumInfo* SvrFirstEnum();
SVRAPI VEnumInfo* SvrGetEnum(uint32_t enumId);
SVRAPI VEnumInfo* SvrFindEnumI(const char* name, bool ignoreCase);
SVRAPI VEnumInfo* SvrFindEnum(const char* description, bool ignoreCase);
SVRAPI bool SvrIsValidEnum(VEnumInfo* enumInfo);
