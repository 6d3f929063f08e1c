// The classes that the object server's test class servers register, as the test program and
// the servers share them: ids, property indexes, creation records and the extra operations
// through which a test looks inside an object.
//
// ostest_props.dll (resident) registers the shape family and the flat-index classes;
// ostest_derived.dll (resident) derives from its public shape class, and also tries what
// must be left out; ostest_demand<N>.dll (demand loaded) each register one class with a fixed
// id and one with a fresh id.
#pragma once

#include "objserver/objserver.h"

namespace testids {

// ostest_props.dll, in the order its table introduces them.
constexpr uint32_t kShape = 0x7E00;  // public, with a factory; base VRtti
constexpr uint32_t kRecord = 0x7E01; // base kShape
constexpr uint32_t kLeaf = 0x7E02;   // base kRecord
constexpr uint32_t kTwo = 0x7E03;    // base VRtti, 2 properties, no factory
constexpr uint32_t kThree = 0x7E04;  // base kTwo, 3 properties, no factory
constexpr uint32_t kPlain = 0x7E05;  // base VObject, 1 property, with a factory

constexpr uint32_t kStyleEnum = 0x7E01; // "TestStyle": tsPlain|tsBold|tsItalic
constexpr uint32_t kAxesEnum = 0x7E02;  // "TestAxes": xcsXYZ|xcsLLH, with a null label

// ostest_derived.dll.
constexpr uint32_t kCircle = 0x7E20;     // base kShape (public, another server): registered
constexpr uint32_t kBadBase = 0x7E21;    // base kRecord (not public, another server): left out
constexpr uint32_t kBadVersion = 0x7E22; // base kShape with base version 1: left out
constexpr uint32_t kOrphan = 0x7E23;     // base 0x7EEE, never registered: left out
constexpr uint32_t kNeverRegistered = 0x7EEE;
// It also describes kRecord and kStyleEnum again; the first registrations stay.

// ostest_demand<N>.dll: kDemandFixed + N, plus one class with a fresh id.
constexpr uint32_t kDemandFixed = 0x7E10;
constexpr uint32_t kDemandFlags = 11;

// ostest_badver.dll reports version 513 and describes this class.
constexpr uint32_t kBadVersionServerClass = 0x7E30;

} // namespace testids

// Local property indexes of kShape.
namespace ShapeProp {
enum : uint16_t { Name, Code, Count };
} // namespace ShapeProp
// Local property indexes of kRecord.
namespace RecordProp {
enum : uint16_t {
    ObjectId, // "Object ID", label "Identifier", SINT32
    Height,   // ELEV, not null
    Note,     // STRING
    Angles,   // ANGLE, fixed array of 4
    Samples,  // SINT32, growing array
    Serial,   // UINT32, read-only
    Style,    // enumeration kStyleEnum
    Owner,    // object of class kShape
    Kind,     // class id of a kShape kind
    Scale,    // SCALEF, custom get and set (kept outside the data block)
    Doubled,  // REAL, custom get only: twice the height
    Positive, // SINT32, custom validate: refuses negative values
    Watched,  // INT, notify after set
    Info,     // INT, has information
    Point,    // STRING, marker flag 0x200 and the point-id category
    Axes,     // enumeration 0x7EFF, never registered
    Names,    // STRING, fixed array of 3
    Ghost,    // object of class kNeverRegistered
    Count
};
} // namespace RecordProp

// What an object's custom operations were asked.
struct TestCallLog {
    uint32_t changedCalls;
    uint32_t changedClassId;
    uint16_t changedIndex;
    uint32_t changedFirst;
    uint32_t changedCount;
    uint32_t setCalls;
    uint32_t validateCalls;
    uint32_t defaultFlag; // the factory's default flag
};

// The operations of the shape family after the VRtti slots.
class VTestShape : public VRtti {
public:
    virtual TestCallLog* Log() = 0;
    // Gives a record's growing array n elements 0, 1, 2, ...; false for a shape.
    virtual bool ResizeSamples(uint32_t n) = 0;
    virtual VObject* Impl() = 0;
};

// Creation record of kShape, kRecord and kLeaf.
struct TestShapeCtor {
    VObject::Ctor header;
    int32_t code; // the new object's Code
};

// Creation record of a demand server's fixed class.
struct TestDemandCtor {
    VObject::Ctor header;
    uint32_t fail; // non-zero: the factory yields no object
};

// What a demand server's registration left in its own data.
struct TestDemandState {
    uint32_t freshDescriptorId; // the ClassId field of its fresh-id descriptor
    VMetaClass* freshMetaClass; // its metaclass slot
    VMetaClass* fixedMetaClass;
    VMetaClass* duplicateMetaClass; // the first server's second description of kShape
};

// Exports of the test servers (cdecl, undecorated).
using OsTestDemandStateProc = void (*)(TestDemandState* state);
using OsTestDerivedSlotsProc = void (*)(VMetaClass** circle, VMetaClass** impostor);
