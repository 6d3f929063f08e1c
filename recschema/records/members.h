// The members of a record level, visited in stored order: how a new record clears them, how a
// record releases them, how Persist moves them and how Copy shares them.
//
// A level keeps its members in one plain struct (its data block: each property descriptor's
// offset is the offset of the member in that struct), which lists them through
// Members(visitor):
//
//   struct ExampleData : PlainMembers {
//       double station;      // metres
//       VString* name;       // none when empty
//       uint32_t pivot;      // enumeration index, 0xFFFFFFFF the null value
//       template <class Visit> void Members(Visit&& visit) { visit(station); visit(name); visit(pivot); }
//       void Line(RecordLine::LineFields& fields) { ... } // records/linefields.h
//   };
//
// A new member holds the null of its kind (no string, the REAL null; integers and
// enumerations 0 until the class sets its defaults). Strings are references the record owns;
// Copy shares the source's references. A level whose values carry hidden codes (grades and
// slopes) overrides SettleCodes and KeepCodedValues (records/codedmember.h); a level with
// fields in the line lists them in Line.
#pragma once

#include "base/recordfields.h"

namespace RecordLine {
class LineFields;
}

namespace RecordClass {

// The defaults of a level: no coded values, no line fields.
struct PlainMembers {
    void SettleCodes() {}
    void KeepCodedValues() {}
    void Line(RecordLine::LineFields&) {}
};

// Each member's state in a newly made record.
struct ClearMember {
    void operator()(VString*& text) const { text = nullptr; }
    void operator()(double& value) const { value = RecordLine::NullReal(); }
    void operator()(double (&triple)[3]) const {
        for (double& value : triple)
            value = RecordLine::NullReal();
    }
    void operator()(TyLLH& value) const {
        value.lat = RecordLine::NullReal();
        value.lon = RecordLine::NullReal();
        value.height = RecordLine::NullReal();
    }
    void operator()(int32_t& value) const { value = 0; }
    void operator()(uint32_t& value) const { value = 0; }
};

struct ReleaseMember {
    void operator()(VString*& text) const { RecordLine::ReleaseString(&text); }
    template <class T>
    void operator()(T&) const {}
};

// After a member-wise copy of a struct: one more reference to every shared string.
struct AddRefMember {
    void operator()(VString*& text) const {
        if (text) text->AddRef();
    }
    template <class T>
    void operator()(T&) const {}
};

// Strings through the stream's string operations; numbers as their little-endian bytes
// (4 for integers, enumerations and booleans, 8 for a REAL, 24 for a triple).
struct PersistMember {
    VPersistStream* stream;
    void operator()(VString*& text) const { RecordLine::PersistString(stream, &text); }
    void operator()(double& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(int32_t& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(uint32_t& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(TyLLH& value) const { RecordLine::PersistBytes(stream, &value, sizeof value); }
    void operator()(double (&triple)[3]) const { RecordLine::PersistBytes(stream, triple, sizeof triple); }
};

// Every value of from, strings shared; to's old strings released (after, so that copying a
// record onto itself keeps its strings).
template <class Data>
void CopyMembers(Data& to, const Data& from) {
    Data old = to;
    to = from;
    to.Members(AddRefMember{});
    old.Members(ReleaseMember{});
}

// A level's members, cleared when made and released when gone.
template <class Data>
struct OwnedMembers {
    OwnedMembers() : data() { data.Members(ClearMember{}); }
    ~OwnedMembers() { data.Members(ReleaseMember{}); }
    OwnedMembers(const OwnedMembers&) = delete;
    OwnedMembers& operator=(const OwnedMembers&) = delete;

    Data data;
};

} // namespace RecordClass
