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
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/recnote.h"

#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kNoteWidth = 60;
const uint32_t kNoteLineLength = 64;

// The members of the VRecNote level; its data block.
struct RecNoteData : PlainMembers {
    VString* note; // null when empty

    template <class Visit>
    void Members(Visit&& visit) {
        visit(note);
    }
    void Line(LineFields& fields) {
        fields.LeftText(note, Columns(kNoteWidth));
        fields.PadTo(kNoteLineLength);
    }
};

constexpr PropDescriptor kRecNoteDescriptors[RecNoteProp::Count] = {
    {"Note", RS_NOTE, vtString, 0, offsetof(RecNoteData, note), 0},
};
constexpr auto kRecNoteTable = LevelTable<RecNoteData, kRecNoteDescriptors>();

using CRecNote = OneLevelRecord<VRecNote, RecNoteData, ClassId::VRecNote, RecordType::RecNote>;

SchemaClassRegistration gRegistration(BindingOf<CRecNote>(ClassId::VRecNote, kRecNoteTable));

} // namespace
