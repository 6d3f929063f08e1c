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
#include "base/schemaclass.h"
#include "recschema/recordtypes.h"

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

class CRecNote final : public SchemaClass<CRecNote, CRecBaseT<VRecNote>> {
public:
    explicit CRecNote(bool forLoading) : note_{} {
        if (!forLoading) SetRecordType(RecordType::RecNote);
    }
    ~CRecNote() { ReleaseString(&note_.note); }

    bool Copy(VObject* source) override {
        CRecNote* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&note_.note, from->note_.note);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &note_.note);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecNote ? &note_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        StoreText(&note_.note, line.Field(kNoteColumn, kNoteWidth));
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.LeftAligned(TextOf(note_.note), kNoteWidth);
        line.PadTo(kNoteLineLength);
    }

private:
    RecNoteData note_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecNote>(ClassId::VRecNote, kRecNoteTable));

} // namespace
