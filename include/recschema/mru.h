// The recently-used lists of a field book: texts the user typed last (the field book editor's
// search and replace histories), kept in the order they were added, at most "MRU Max" of them.
//
//   VMru       (class 0x434A) the list, a schema container; properties 0 "MRU Count" and
//              1 "MRU Max" (INT). Its members are ordered by the key "Added", the place of each
//              text in the order of adding, so the order survives the reuse of object ids.
//   VMruString (class 0x434B) one text, a stored object; properties 0 "MRU String" (STRING)
//              and 1 "MRU Order" (UINT32, the key the list orders by).
//
// When the list is full, Add drops the oldest text and deletes its stored object.
#pragma once

#include "recschema/schemacontainer.h"
#include "recschema/schemaobject.h"

// Local property indexes of the VMru level (class 0x434A).
struct MruProp {
    enum : uint16_t {
        TextCount, // "MRU Count", INT: texts held
        Max,       // "MRU Max", INT: texts kept at most
        Count
    };
};

// Local property indexes of the VMruString level (class 0x434B).
struct MruStringProp {
    enum : uint16_t {
        String, // "MRU String", STRING
        Order,  // "MRU Order", UINT32: 1 for the first text ever added to its list, then counting up
        Count
    };
};

class VMruString : public VSchemaObject {
public:
    virtual VObject* Impl() = 0;
};

// Slot order is part of the interface: 0-120 are VSchemaContainer's.
class VMru : public VSchemaContainer {
public:
    struct Ctor {
        VObject::Ctor header;
        uint32_t unused;
        uint32_t maximum; // texts kept at most (10 without a record)
    };

    // Adds a copy of the text as the newest entry through the list's database; answers false
    // when the text cannot be stored (nothing is dropped then).
    virtual bool Add(const char* text, VDB* database) = 0;
    // The text at index (0 the oldest) as a reference of the caller's into *out (an old
    // reference there is released); false, leaving *out, when index is not below the count.
    virtual bool Get(VString** out, int32_t index, VDB* database) = 0;
    virtual VObject* Impl() = 0;
};

static_assert(sizeof(VMru::Ctor) == 12 && offsetof(VMru::Ctor, maximum) == 8, "VMru::Ctor layout");

// The key and index name of a recently-used list's order.
constexpr const char kMruOrderKey[] = "Added";
