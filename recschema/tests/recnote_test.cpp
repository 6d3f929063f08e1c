// The note record: its line in both layouts, its property, Copy, and the record base rules
// it shows (record type, derivation code).
#include "support.h"

#include "recschema/recnote.h"

#include <gtest/gtest.h>

#include <string>
#include <string.h>

using rstest::GetInt;
using rstest::GetText;

namespace {

// Pads an empty note to its full field: the two type columns and two code columns come first, then
// these 60 blanks, which makes a 64-character line.
const std::string kBlanks60(60, ' ');

// Made by class id but held as the record base, so the tests reach the line through the base
// interface and the note's own text through its class id and property index.
rstest::Owned<VRecBase> NewNote() {
    return rstest::Create<VRecBase>(ClassId::VRecNote);
}

struct ParseCase {
    const char* what;
    std::string line;
    int32_t recordType;
    const char* derivationCode;
    // nullptr stands for sixty 'x' characters, not for a note without text; that would read back
    // as "<null>".
    const char* note;
};

// Columns 0-1 hold the type, 2-3 the derivation code and 4-63 the text. Blanks and line ends
// around the text are dropped, but the code keeps its blanks: the first case gives "  ", not "". A
// field the line does not reach reads as an empty string, so "13a" gives the code "a" and the note
// "".
const ParseCase kParses[] = {
    {"blanks and a line end around the text", "13    Check pin at fence  \r\n", 13, "  ",
     "Check pin at fence"},
    {"a derivation code", "13MSnote", 13, "MS", "note"},
    {"lower case is kept", "13ms", 13, "ms", ""},
    {"three characters", "13a", 13, "a", ""},
    {"two characters", "13", 13, "", ""},
    {"a leading blank in the type", " 7xx", 7, "xx", ""},
    {"another type is read as it stands", "09  text", 9, "  ", "text"},
    {"no digits", "ab", 0, "", ""},
    {"columns 4-63 only", "13  " + std::string(60, 'x') + "tail", 13, "  ", nullptr},
};

TEST(RecNote, ParseLine) {
    for (const ParseCase& c : kParses) {
        // A new record for each case, so a value left from the case before cannot pass for one
        // that was read.
        rstest::Owned<VRecBase> note = NewNote();
        ASSERT_NE(note, nullptr);
        rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
        note->ParseLine(c.line.c_str(), layout.get());
        EXPECT_EQ(GetInt(note.get(), ClassId::VRecBase, RecBaseProp::RecordType), c.recordType) << c.what;
        EXPECT_EQ(GetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), c.derivationCode)
            << c.what;
        EXPECT_EQ(GetText(note.get(), ClassId::VRecNote, RecNoteProp::Note),
                  c.note ? c.note : std::string(60, 'x'))
            << c.what;
    }
}

struct FormatCase {
    const char* what;
    std::string note; // "<null>": none
    // nullptr leaves the code unset, which is written as two blanks.
    const char* derivationCode;
    int32_t recordType; // -1: the note's own
    std::string line;
};

const FormatCase kFormats[] = {
    {"a new note", "<null>", nullptr, -1, "13  " + kBlanks60},
    {"a text", "Check pin", "MS", -1, "13MSCheck pin" + std::string(51, ' ')},
    {"70 characters written whole", std::string(70, 'n'), nullptr, -1, "13  " + std::string(70, 'n')},
    {"record type 255 moves the columns", "x", nullptr, 255, "255  x" + std::string(59, ' ')},
    {"a long derivation code moves them too", "x", "abc", -1, "13ABCx" + std::string(59, ' ')},
};

TEST(RecNote, FormatLineInBothLayouts) {
    for (const FormatCase& c : kFormats) {
        // The same line is expected for both layout types, so no column of a note may come to
        // depend on the layout.
        for (int32_t vqxType : {0, 1}) {
            rstest::Owned<VRecBase> note = NewNote();
            ASSERT_NE(note, nullptr);
            if (c.note != "<null>")
                rstest::SetText(note.get(), ClassId::VRecNote, RecNoteProp::Note, c.note.c_str());
            if (c.derivationCode)
                rstest::SetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, c.derivationCode);
            if (c.recordType >= 0)
                SvrSetPropValue(note.get(), ClassId::VRecBase, RecBaseProp::RecordType, &c.recordType);
            rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType);
            EXPECT_EQ(rstest::Format(note.get(), layout.get()), c.line) << c.what << ", layout " << vqxType;
        }
    }
}

// A note longer than its field is written whole but read back as columns 4-63.
TEST(RecNote, LongNoteReadsBackCut) {
    rstest::Owned<VRecBase> note = NewNote();
    // The line has 74 characters; the ten in columns 64-73 are lost.
    note->ParseLine(("13  " + std::string(70, 'n')).c_str(), nullptr);
    EXPECT_EQ(GetText(note.get(), ClassId::VRecNote, RecNoteProp::Note), std::string(60, 'n'));
}

TEST(RecNote, ParseThenFormatGivesTheSameLine) {
    // Each line is exactly 64 columns long, because a shorter one would come back padded and
    // differ. The third has a lower-case code, which survives since reading does not change its
    // case.
    const std::string lines[] = {
        "13  " + kBlanks60,
        "13MSCheck pin" + std::string(51, ' '),
        "13ms" + std::string(60, 'y'),
    };
    for (const std::string& line : lines) {
        rstest::Owned<VRecBase> note = NewNote();
        note->ParseLine(line.c_str(), nullptr);
        EXPECT_EQ(rstest::Format(note.get(), nullptr), line);
    }
}

// The derivation code is upper-cased when it is set as a property, not when a line is read.
TEST(RecNote, DerivationCodeSetAsPropertyIsUpperCased) {
    rstest::Owned<VRecBase> note = NewNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(rstest::SetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, "ms"));
    EXPECT_EQ(GetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "MS");
    // Setting nullptr clears the code, so the next read gives "<null>" and not the earlier "MS".
    EXPECT_TRUE(rstest::SetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr));
    EXPECT_EQ(GetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "<null>");
    note->ParseLine("13ms", nullptr);
    EXPECT_EQ(GetText(note.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "ms");
}

// A formatted line never passes the end of the caller's buffer; an over-long note is cut to
// its 60 columns when the whole one would not fit.
TEST(RecNote, FormatLineKeepsToTheBuffer) {
    rstest::Owned<VRecBase> note = NewNote();
    rstest::SetText(note.get(), ClassId::VRecNote, RecNoteProp::Note, std::string(100, 'z').c_str());
    const std::string cut = "13  " + std::string(60, 'z');
    const struct {
        uint32_t size;
        // The size counts the terminating zero. The whole text needs 4 + 100 + 1 = 105 bytes, so
        // 200 holds it and 70 does not; the cut line needs 65, which fits exactly. At 64 even that
        // loses its last character, leaving 63 and the zero.
        std::string line;
    } kSizes[] = {{200, "13  " + std::string(100, 'z')}, {70, cut}, {65, cut}, {64, cut.substr(0, 63)}};
    for (const auto& c : kSizes) {
        char buffer[256];
        // The array is larger than every size passed, so a write past c.size lands inside it and
        // shows as a changed '#'.
        memset(buffer, '#', sizeof buffer);
        note->FormatLine(buffer, c.size, nullptr);
        EXPECT_EQ(std::string(buffer), c.line) << c.size;
        for (size_t i = c.size; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << c.size;
    }
}

TEST(RecNote, CopyOnlyFromAnotherNote) {
    rstest::Owned<VRecBase> source = NewNote();
    rstest::Owned<VRecBase> target = NewNote();
    rstest::Owned<VRecBase> point = rstest::Create<VRecBase>(ClassId::VNEEBase);
    ASSERT_TRUE(source && target && point);
    source->ParseLine("13MSsource text", nullptr);
    // The record number is not on the line, so it is set as a property; finding 42 in the target
    // shows that Copy takes the base level too.
    uint32_t number = 42;
    SvrSetPropValue(source.get(), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);

    // Copy is refused in both directions between the two classes, and a refused Copy must leave
    // its target as it was: number 0 here, no text below.
    EXPECT_FALSE(point->Copy(source.get()));
    EXPECT_EQ(GetInt(point.get(), ClassId::VRecBase, RecBaseProp::RecordNumber), 0);
    EXPECT_FALSE(target->Copy(point.get()));
    EXPECT_EQ(GetText(target.get(), ClassId::VRecNote, RecNoteProp::Note), "<null>");

    EXPECT_TRUE(target->Copy(source.get()));
    EXPECT_EQ(GetText(target.get(), ClassId::VRecNote, RecNoteProp::Note), "source text");
    EXPECT_EQ(GetText(target.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "MS");
    EXPECT_EQ(GetInt(target.get(), ClassId::VRecBase, RecBaseProp::RecordNumber), 42);
    EXPECT_EQ(GetInt(target.get(), ClassId::VRecBase, RecBaseProp::RecordType), 13);
    // Each record keeps its own database object.
    EXPECT_NE(target->GetDataBlock(ClassId::VDBObject), source->GetDataBlock(ClassId::VDBObject));
}

// A plain record has no line: FormatLine leaves the caller's buffer as it was.
TEST(RecBase, PlainRecordHasNoLine) {
    rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(ClassId::VRecBase);
    ASSERT_NE(record, nullptr);
    char buffer[16] = "untouched";
    record->FormatLine(buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "untouched");
    // The line starts with 13, yet the type stays 0: a plain record reads nothing from it.
    record->ParseLine("13MSnote", nullptr);
    EXPECT_EQ(GetInt(record.get(), ClassId::VRecBase, RecBaseProp::RecordType), 0);
}

} // namespace
