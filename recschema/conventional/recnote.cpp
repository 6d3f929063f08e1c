// CRecNote: the note record (class 0x430B, record type 13), a free text in a field book.
//
// Its line, the same in both layouts:
//
//   columns  width  content
//   0-1      2      record type "13"
//   2-3      2      derivation code
//   4-63     60     note, left-aligned (a longer note is written whole)
//
// The written line is padded with blanks to 64 columns. Nothing is read from or stored into
// the line layout context.
#include "recschema/recnote.h"

#include "base/recbase.h"
#include "recschema/recordtypes.h"
#include "server/registration.h"

#include <new>

using namespace RecordLine;

namespace {

const uint32_t kNoteColumn = 4;
const uint32_t kNoteWidth = 60;
const uint32_t kNoteLineLength = 64;

// The members of the VRecNote level; its data block.
struct RecNoteData {
    VString* note; // null when empty
};

const PropDescriptor kRecNoteDescriptors[kRecNotePropCount] = {
    {"Note", 9036, vtString, 0, offsetof(RecNoteData, note), 0},
};
constexpr PropertyTable<kRecNotePropCount> kRecNoteTable(kRecNoteDescriptors);

class CRecNote final : public CRecBaseT<VRecNote> {
public:
    static VMetaClass* metaClass;

    static VObject* Create(uint32_t defaultFlag, void*) {
        CRecNote* record = new (std::nothrow) CRecNote(IsMadeForLoading(defaultFlag));
        return record ? record->Impl() : nullptr;
    }

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, ClassId::VRecNote)) return false;
        CRecNote* from = static_cast<CRecNote*>(source);
        CopyRecordBase(*from);
        ShareString(&note_.note, from->note_.note);
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return metaClass; }

protected:
    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT::PersistMembers(stream);
        PersistString(stream, &note_.note);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecNote ? &note_ : CRecBaseT::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        CRecBaseT::ReadLine(line, units, layout);
        StoreText(&note_.note, line.Field(kNoteColumn, kNoteWidth));
    }
    void WriteLine(LineWriter& line, const LineUnits& units) override {
        CRecBaseT::WriteLine(line, units);
        line.LeftAligned(TextOf(note_.note), kNoteWidth);
        line.PadTo(kNoteLineLength);
    }

private:
    explicit CRecNote(bool forLoading) : note_{} {
        if (!forLoading) SetRecordType(RecordType::RecNote);
    }
    ~CRecNote() { ReleaseString(&note_.note); }

    RecNoteData note_;
};

VMetaClass* CRecNote::metaClass = nullptr;

SchemaClassRegistration gRegistration({ClassId::VRecNote, CRecNote::Create, kRecNoteTable.list,
                                       kRecNoteTable.Count(), &CRecNote::metaClass});

} // namespace
