// The record base level (class 0x4312) that every record class builds on.
//
// CRecBaseT<I> implements every slot of a record interface I except Copy, Destroy and
// GetMetaClass, which each concrete class supplies:
//   Persist        the delegate's object id, then record number, record type, derivation
//                  code, Edit Enable, Use For Reduction and Live Record, then (in a derived
//                  class) that class's members in order;
//   property hooks accept everything, except that a new derivation code is upper-cased;
//   GetDataBlock   0x4312 gives the record base level, an id no level answers the delegate;
//   ParseLine      cuts the line and runs Line of the most derived level with a reader;
//   FormatLine     runs the same Line with a writer into the caller's buffer, never past it
//                  (line/linewriter.h).
// A level lists its base's fields first (calling the base's Line), then its own, so a record
// class may extend another record's line (records/linefields.h).
//
// A record class (conventional/target.cpp is one of the smallest):
//   - its interface in include/recschema, derived from VRecBase or another record interface,
//     with the local property indexes of its level;
//   - a struct of its members (its data block) listing them in stored order (Members) and its
//     line fields in line order (Line), records/members.h; its PropDescriptor table with
//     offsetof into that struct, made a PropertyTable (server/registration.h);
//   - a level on the levels it extends (records/recordlevel.h) closed by Record, or a
//     PlainRecord when the class sets no defaults of its own: the record type code
//     (recschema/recordtypes.h), the Live Record flag and the defaults are set only for a
//     record not made for loading;
//   - one static SchemaClassRegistration binding all that to the class's row by class id.
// The file goes into its family's folder, which the build takes whole.
#pragma once

#include "base/recordfields.h"
#include "base/schemaobject.h"
#include "records/linefields.h"
#include "records/members.h"
#include "recschema/recbase.h"

// The members of the record base level, in property order and stored order; this is its
// data block.
struct RecBaseData : RecordClass::PlainMembers {
    uint32_t recordNumber;
    int32_t recordType;
    VString* derivationCode; // null when none
    int32_t editEnable;      // 4-byte booleans
    int32_t useForReduction;
    int32_t liveRecord;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(recordNumber);
        visit(recordType);
        visit(derivationCode);
        visit(editEnable);
        visit(useForReduction);
        visit(liveRecord);
    }
    // Columns 0-1: the record type; columns 2-3: the derivation code as it stands.
    void Line(RecordLine::LineFields& fields) {
        fields.RecordType(recordType);
        fields.RawText(derivationCode, RecordLine::Columns(2));
    }
};

// What the record base level does, compiled once for every record class.
class RecBasePart : public RecordClass::OwnedMembers<RecBaseData> {
public:
    bool ValidateProp(uint32_t classId, uint16_t index, const void* values);
};

// The field list of a record class as the library's line check runs it (RecCheckLine). It is
// a second base of every record class, behind the record interface, so the interface's slots
// and its place in the object are unchanged.
class RecordLineList {
public:
    virtual void RunLine(RecordLine::LineFields& fields) = 0;

protected:
    ~RecordLineList() = default;
};

template <class I>
class CRecBaseT : public CSchemaObjectT<I>, public RecordLineList {
public:
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        this->delegate_.Persist(stream);
        base_.data.Members(RecordClass::PersistMember{stream});
        PersistMembers(stream);
        return stream->GetError() == 0;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        return base_.ValidateProp(classId, index, values);
    }
    void* GetDataBlock(uint32_t classId) override {
        void* block = LevelData(classId);
        return block ? block : this->delegate_.Get();
    }
    // layout is the context itself (null when the caller gave none), for the records that
    // store settings into it while a line is read. The writer may run the field list twice for
    // one line (line/linewriter.h); writing changes neither the record nor the context.
    void ParseLine(const char* line, VVQXInfo* layout) override {
        RecordLine::LineReader reader(line);
        RecordLine::LineFieldReader fields(reader, RecordLine::UnitsOf(layout), layout);
        Line(fields);
    }
    void FormatLine(char* out, uint32_t outSize, VVQXInfo* layout) override {
        RecordLine::LineUnits units = RecordLine::UnitsOf(layout);
        RecordLine::FormatRecordLine(out, outSize, [&](RecordLine::LineWriter& line) {
            RecordLine::LineFieldWriter fields(line, units);
            Line(fields);
        });
    }
    VObject* Impl() override { return this; }
    void RunLine(RecordLine::LineFields& fields) override { Line(fields); }

protected:
    CRecBaseT() = default;
    ~CRecBaseT() = default;

    // The members of the levels built on the record base, in stored order.
    virtual void PersistMembers(VPersistStream*) {}
    // The data block of the level with that class id, or null when no level has that id.
    virtual void* LevelData(uint32_t classId) { return classId == ClassId::VRecBase ? &base_.data : nullptr; }
    // The line's fields of this level and of every level below it, in line order, for the
    // reader and the writer alike (records/linefields.h). A level lists its base's fields
    // first (calling the base's Line), then its own.
    virtual void Line(RecordLine::LineFields& fields) { base_.data.Line(fields); }
    // The record base values and the store identity of another record of the same class.
    void CopyRecordBase(const CRecBaseT& source) {
        RecordClass::CopyMembers(base_.data, source.base_.data);
        this->delegate_.CopyIdentity(source.delegate_);
    }
    void SetRecordType(int32_t type) { base_.data.recordType = type; }

    RecBasePart base_;
};
