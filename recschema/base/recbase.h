// The record base level (class 0x4312) that every record class builds on.
//
// CRecBaseT<I> implements every slot of a record interface I except Copy, Destroy and
// GetMetaClass, which each concrete class supplies:
//   Persist        the delegate's object id, then record number, record type, derivation
//                  code, Edit Enable, Use For Reduction and Live Record, then (in a derived
//                  class) that class's members in order;
//   property hooks accept everything, except that a new derivation code is upper-cased;
//   GetDataBlock   0x4312 gives the record base level, an id no level answers the delegate;
//   ParseLine      cuts the line and calls ReadLine of the most derived level;
//   FormatLine     builds the line through WriteLine of the most derived level into the
//                  caller's buffer, never past it (line/linewriter.h).
// A level reads and writes its base's fields first (calling the base's ReadLine or
// WriteLine), then its own, so a record class may extend another record's line.
//
// A record class (conventional/recnote.cpp is the smallest):
//   - its interface in include/recschema, derived from VRecBase or another record interface,
//     with the local property indexes of its level;
//   - a struct of its members in property order (its data block) and its PropDescriptor
//     table with offsetof into that struct, made a PropertyTable (server/registration.h);
//   - the implementation, derived from CRecBaseT<its interface> (or from the template of the
//     record it extends, such as CNEEBaseT), overriding PersistMembers, LevelData, ReadLine
//     and WriteLine, each calling its base's first; a constructor taking the factory's
//     "made for loading" flag, which sets the record type code (recschema/recordtypes.h) and
//     the class's defaults only when false; a destructor releasing its strings;
//   - SchemaClass (base/schemaclass.h) for the factory, Destroy, GetMetaClass and the
//     metaclass place, and a Copy that refuses any other class (SameClass);
//   - one static SchemaClassRegistration binding all that to the class's row by class id.
// A record that other records extend is a template over its interface (as CNEEBaseT is),
// with a final class for itself. The file goes into its family's folder, which the build
// takes whole.
#pragma once

#include "base/recordfields.h"
#include "base/schemaobject.h"
#include "recschema/recbase.h"

// The members of the record base level, in property order; this is its data block.
struct RecBaseData {
    uint32_t recordNumber;
    int32_t recordType;
    VString* derivationCode; // null when none
    int32_t editEnable;      // 4-byte booleans
    int32_t useForReduction;
    int32_t liveRecord;
};

// What the record base level does, compiled once for every record class.
class RecBasePart {
public:
    RecBasePart() : data{} {}
    ~RecBasePart() { RecordLine::ReleaseString(&data.derivationCode); }
    RecBasePart(const RecBasePart&) = delete;
    RecBasePart& operator=(const RecBasePart&) = delete;

    void Persist(VPersistStream* stream);
    void CopyFrom(const RecBasePart& source);
    bool ValidateProp(uint32_t classId, uint16_t index, const void* values);
    // Columns 0-1: the record type; columns 2-3: the derivation code as it stands.
    void ReadHead(const RecordLine::LineReader& line);
    void WriteHead(RecordLine::LineWriter& line) const;

    RecBaseData data;
};

template <class I>
class CRecBaseT : public CSchemaObjectT<I> {
public:
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        this->delegate_.Persist(stream);
        base_.Persist(stream);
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
    void ParseLine(const char* line, VVQXInfo* layout) override {
        ReadLine(RecordLine::LineReader(line), RecordLine::UnitsOf(layout), layout);
    }
    void FormatLine(char* out, uint32_t outSize, VVQXInfo* layout) override {
        RecordLine::LineUnits units = RecordLine::UnitsOf(layout);
        RecordLine::FormatRecordLine(out, outSize,
                                     [&](RecordLine::LineWriter& line) { WriteLine(line, units, layout); });
    }
    VObject* Impl() override { return this; }

protected:
    CRecBaseT() = default;
    ~CRecBaseT() = default;

    // The members of the levels built on the record base, in stored order.
    virtual void PersistMembers(VPersistStream*) {}
    // The data block of the level with that class id, or null when no level has that id.
    virtual void* LevelData(uint32_t classId) { return classId == ClassId::VRecBase ? &base_.data : nullptr; }
    // The fields of this level and of every level below it. layout is the context itself
    // (null when the caller gave none), for the records that store settings into it while
    // a line is read. WriteLine may run twice for one line (line/linewriter.h), so it changes
    // neither the record nor the context.
    virtual void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits&, VVQXInfo*) {
        base_.ReadHead(line);
    }
    virtual void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits&, VVQXInfo*) {
        base_.WriteHead(line);
    }

    // The record base values and the store identity of another record of the same class.
    void CopyRecordBase(const CRecBaseT& source) {
        base_.CopyFrom(source.base_);
        this->delegate_.CopyIdentity(source.delegate_);
    }
    void SetRecordType(int32_t type) { base_.data.recordType = type; }

    RecBasePart base_;
};
