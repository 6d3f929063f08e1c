// Building blocks of the record classes: a class level that keeps one struct of members, and
// the glue that makes a concrete, registrable record class of a stack of levels.
//
// A level's members live in one plain struct (its data block), which lists its members in
// stored order through Members(visitor) and its line fields through Line(fields)
// (records/members.h, records/linefields.h): that is all that construction, destruction,
// Persist, Copy and the line reader and writer need.
//
// Levels stack: Level<RecBaseLevel<I>, DataA, IdA> holds the record base and DataA; a level on
// top of that adds DataB. Record<Derived, Levels> closes a stack into a concrete class (with
// the factory, Destroy and metaclass of base/schemaclass.h) whose Copy copies every level. The
// levels that other records extend name their stacks beside their data: NEEBaseLevel
// (base/neebase.h), PositionLevel, StationLevel, ReducedMeasLevel (conventional/).
#pragma once

#include "base/recbase.h"
#include "base/schemaclass.h"
#include "records/members.h"

namespace RecordClass {

// The flags of every enumeration property of these families: an enumeration whose value may
// not be set to null (the type of the property is the enumeration's id).
constexpr uint16_t kEnumProperty = pfEnum | pfNotNull;

// The record base level, closed for stacking (CopyLevels copies every level below).
template <class I>
class RecBaseLevel : public CRecBaseT<I> {
protected:
    void CopyLevels(const RecBaseLevel& from) { this->CopyRecordBase(from); }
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
    void Line(RecordLine::LineFields& fields) override {
        Base::Line(fields);
        own_.Line(fields);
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

// A record class of one level of Data on the record base, with nothing of its own beyond it.
template <class I, class Data, uint32_t ClassIdV, int32_t RecordTypeV, bool LiveV = false>
using OneLevelRecord = PlainRecord<Level<RecBaseLevel<I>, Data, ClassIdV>, ClassIdV, RecordTypeV, LiveV>;

} // namespace RecordClass
