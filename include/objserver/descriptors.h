// The static records through which a class server describes its classes, their properties
// and its enumerations. The object server reads them when it registers the server; a class
// descriptor whose ClassId is 0 receives a fresh id (from 0x7FFF0000) written back into it.
//
// The records are packed with no alignment gaps and hold 32-bit pointers into the class
// server (the system is built for i686 only); their byte layout is the contract between the
// object server and every class server.
#pragma once

#include "objserver/objsvrdefs.h"

// A class's factory: (default flag, creation record) gives the new object or none. The default
// flag is 0 for SvrCreateObject and 1 for an object made to be read from a stream; the
// creation record is passed through unchanged (records that carry arguments begin with
// VObject::Ctor).
using SvrFactory = VObject* (*)(uint32_t defaultFlag, void* creationRecord);

// ClassDescriptor::Flags.
enum ClassFlags : uint16_t {
    cfAbstract = 0x0001, // set by the metaclass when there is no factory or the class is public
    cfPublic = 0x8000,   // classes of other servers may derive from it
};

// PropDescriptor::Flags. The low four bits are a category (8 marks point-id properties).
enum PropFlags : uint16_t {
    pfCategoryMask = 0x000F,
    pfPointIdCategory = 0x0008,
    pfCustomGet = 0x0010,      // read through the object's GetProp
    pfCustomSet = 0x0020,      // written through the object's SetProp
    pfCustomValidate = 0x0040, // checked by the object's ValidateProp
    pfArray = 0x0080,          // ArraySize elements; 0: a growing array (u32 count, then a pointer)
    pfReadOnly = 0x0100,
    pfFlag512 = 0x0200, // a marker that is only reported
    pfEnum = 0x0400,    // Type is an enumeration id; stored as ENUM
    pfObject = 0x0800,  // Type is the class id of the referenced class; stored as OBJECT
    pfNotify = 0x1000,  // the object's PropChanged follows every successful write
    pfHasInfo = 0x2000, // the object's GetPropInfo answers SvrGetPropInfo
    pfNotNull = 0x4000, // a null first value is refused
    pfClassId = 0x8000, // Type is the class id of the referenced class; stored as SINT32
};

#pragma pack(push, 1)

// One property of one class level.
struct PropDescriptor {
    const char* Name;       // internal name, such as "Object ID"
    uint16_t LabelStringId; // display label in the class server's string table
    uint32_t Type;          // value type id, enumeration id (pfEnum) or class id (pfObject, pfClassId)
    uint16_t Flags;         // PropFlags
    uint16_t Offset;        // byte offset of the value in the class level's data block
    uint32_t ArraySize;     // elements of an array property (pfArray); 0 = growing array
};

struct ClassDescriptor {
    uint32_t ClassId;                        // 0 asks for a fresh id, written back here
    uint8_t Version;                         // 0 in every class of the system
    uint32_t BaseClassId;                    // 0 only for the root
    uint8_t BaseVersion;                     // the version the base class must have
    const char* Name;                        // interface name, such as "VDBObject"
    uint16_t DescriptionStringId;            // display name in the class server's string table (0: none)
    uint16_t Flags;                          // cfPublic or 0
    SvrFactory Factory;                      // 0 for an interface that cannot be created
    const PropDescriptor* const* Properties; // PropertyCount pointers, in index order
    uint16_t PropertyCount;
};

struct EnumDescriptor {
    uint32_t EnumId;
    const char* Name;               // internal name, such as "AngleUnits"
    uint16_t DescriptionStringId;   // display name in the class server's string table (0: none)
    const char* ValueNames;         // value names joined by "|" (0: no values)
    const uint16_t* ValueStringIds; // one display text per value
    uint16_t NullStringId;          // display text of the null value (0: the object server's "<Null>")
};

#pragma pack(pop)

static_assert(offsetof(PropDescriptor, Name) == 0 && offsetof(PropDescriptor, LabelStringId) == 4 &&
                  offsetof(PropDescriptor, Type) == 6 && offsetof(PropDescriptor, Flags) == 10 &&
                  offsetof(PropDescriptor, Offset) == 12 && offsetof(PropDescriptor, ArraySize) == 14 &&
                  sizeof(PropDescriptor) == 18,
              "PropDescriptor layout");
static_assert(offsetof(ClassDescriptor, ClassId) == 0 && offsetof(ClassDescriptor, Version) == 4 &&
                  offsetof(ClassDescriptor, BaseClassId) == 5 &&
                  offsetof(ClassDescriptor, BaseVersion) == 9 && offsetof(ClassDescriptor, Name) == 10 &&
                  offsetof(ClassDescriptor, DescriptionStringId) == 14 &&
                  offsetof(ClassDescriptor, Flags) == 16 && offsetof(ClassDescriptor, Factory) == 18 &&
                  offsetof(ClassDescriptor, Properties) == 22 &&
                  offsetof(ClassDescriptor, PropertyCount) == 26 && sizeof(ClassDescriptor) == 28,
              "ClassDescriptor layout");
static_assert(offsetof(EnumDescriptor, EnumId) == 0 && offsetof(EnumDescriptor, Name) == 4 &&
                  offsetof(EnumDescriptor, DescriptionStringId) == 8 &&
                  offsetof(EnumDescriptor, ValueNames) == 10 &&
                  offsetof(EnumDescriptor, ValueStringIds) == 14 &&
                  offsetof(EnumDescriptor, NullStringId) == 18 && sizeof(EnumDescriptor) == 20,
              "EnumDescriptor layout");
