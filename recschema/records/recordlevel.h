// Building blocks of the GPS and road record classes: a class level that keeps one struct of
// members, and the glue that makes a concrete, registrable record class of a stack of levels.
//
// A level's members live in one plain struct (its data block: each property descriptor's
// offset is the offset of the member in that struct). The struct lists its members in stored
// order through Members(visitor), which is all that construction, destruction, Persist and
// Copy need:
//
//   struct ExampleData : PlainMembers {
//       double station;      // metres
//       VString* name;       // none when empty
//       uint32_t pivot;      // enumeration index, 0xFFFFFFFF the null value
//       template <class Visit> void Members(Visit&& visit) { visit(station); visit(name); visit(pivot); }
//   };
//
// A new member holds the null of its kind (no string, the REAL null; integers and
// enumerations 0 until the class sets its defaults). Strings are references the record owns;
// Copy shares the source's references. A level whose values carry hidden codes (grades and
// slopes) overrides SettleCodes and KeepCodedValues (records/codedmember.h).
//
// Levels stack: Level<RecBaseLevel<I>, DataA, IdA> holds the record base and DataA; a level on
// top of that adds DataB. Record<Derived, Levels> closes a stack into a concrete class (with
// the factory, Destroy and metaclass of base/schemaclass.h) whose Copy copies every level.
#pragma once

#include "base/neebase.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "conventional/position.h"
#include "conventional/reducedmeas.h"
#include "conventional/station.h"

namespace RecordClass {

// The flags of every enumeration property of these families: an enumeration whose value may
// not be set to null (the type of the property is the enumeration's id).
constexpr uint16_t kEnumProperty = pfEnum | pfNotNull;

// The empty code hooks of a level without coded values.
struct PlainMembers {
    void SettleCodes() {}
    void KeepCodedValues() {}
};

// Each member's state in a newly made record.
struct ClearMember {
    void operator()(VString*& text) const { text = nullptr; }
    void operator()(double& value) const { value = RecordLine::NullReal(); }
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
// (4 for integers and enumerations, 8 for a REAL, 24 for an LLH triple).
struct PersistMember {
    VPersistStream* stream;
    void operator()(VString*& text) const { RecordLine::PersistString(stream, &text); }
    void operator()(double& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(int32_t& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(uint32_t& value) const { RecordLine::PersistValue(stream, &value); }
    void operator()(TyLLH& value) const { RecordLine::PersistBytes(stream, &value, sizeof value); }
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

// The record base level, closed for stacking (CopyLevels copies every level below).
template <class I>
class RecBaseLevel : public CRecBaseT<I> {
protected:
    void CopyLevels(const RecBaseLevel& from) { this->CopyRecordBase(from); }
};

// The point record base level (point id, northing, easting, elevation) with the record base.
template <class I>
class NEEBaseLevel : public CNEEBaseT<I> {
protected:
    void CopyLevels(const NEEBaseLevel& from) { this->CopyNEEBase(from); }
};

// The conventional records that GPS and road records extend: the position (POS), the reduced
// measurement (RED) and the station (STN), each with the levels below it.
template <class I>
class PositionLevel : public CRecPositionT<I> {
protected:
    void CopyLevels(const PositionLevel& from) { this->CopyPosition(from); }
};
template <class I>
class ReducedMeasLevel : public CRecReducedMeasT<I> {
protected:
    void CopyLevels(const ReducedMeasLevel& from) { this->CopyReducedMeas(from); }
};
template <class I>
class StationLevel : public CRecStationT<I> {
protected:
    void CopyLevels(const StationLevel& from) { this->CopyStation(from); }
};

// A level of class LevelId holding Data on top of Base.
template <class Base, class Data, uint32_t LevelId>
class Level : public Base {
protected:
    Level() : own_() { own_.Members(ClearMember{}); }
    ~Level() { own_.Members(ReleaseMember{}); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void PersistMembers(VPersistStream* stream) override {
        Base::PersistMembers(stream);
        if (stream->IsWriting()) {
            // The codes as the values now stand, without changing the record.
            Data written = own_;
            written.SettleCodes();
            written.Members(PersistMember{stream});
            return;
        }
        own_.Members(PersistMember{stream});
        own_.KeepCodedValues();
    }
    void* LevelData(uint32_t classId) override {
        return classId == LevelId ? static_cast<void*>(&own_) : Base::LevelData(classId);
    }
    void CopyLevels(const Level& from) {
        Base::CopyLevels(from);
        CopyMembers(own_, from.own_);
    }

    Data own_;
};

// A concrete record class on a stack of levels. Derived gives kClassId, kRecordType and kLive,
// derives from Record<Derived, Levels> and has a public constructor taking the factory's
// "made for loading" flag, in which it sets the class's own defaults when the flag is false.
// A record made for loading gets no record type, no Live Record and no defaults: the Persist
// that follows reads them.
template <class Derived, class Levels>
class Record : public SchemaClass<Derived, Levels> {
public:
    bool Copy(VObject* source) override {
        Derived* from = Record::SameClass(source);
        if (!from) return false;
        this->CopyLevels(*from);
        return true;
    }

protected:
    explicit Record(bool forLoading) {
        if (forLoading) return;
        this->SetRecordType(Derived::kRecordType);
        this->base_.data.liveRecord = Derived::kLive ? 1 : 0;
    }

    // The class's own id answers the whole record when no level of that id holds data.
    void* LevelData(uint32_t classId) override {
        void* block = Levels::LevelData(classId);
        if (!block && classId == Derived::kClassId) block = static_cast<Derived*>(this);
        return block;
    }
};

// A record class with nothing of its own beyond its levels: its class id, record type and
// Live Record flag, no defaults.
template <class Levels, uint32_t ClassIdV, int32_t RecordTypeV, bool LiveV = false>
class PlainRecord final : public Record<PlainRecord<Levels, ClassIdV, RecordTypeV, LiveV>, Levels> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = LiveV;

    explicit PlainRecord(bool forLoading) : PlainRecord::Record(forLoading) {}
};

} // namespace RecordClass
