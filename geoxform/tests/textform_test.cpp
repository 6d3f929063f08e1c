// The text form of transformation files: which lines the reader takes, which it refuses, what
// the builder writes, and saving through a temporary file.
#include "textform.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every event as a line; answers false to the event named by refuse.
class Recorder : public xfm::TextEvents {
public:
    // With the default empty refuse no event is refused, so the recorder follows the whole text.
    // The void events have no answer to give, which leaves only the sequence, node and key events
    // open to refusal.
    explicit Recorder(std::string refuse = "") : refuse_(std::move(refuse)) {}
    // The kind is recorded in decimal, so 0x8001 appears as "kind 32769" and 0x8002 as "kind
    // 32770" in the expected lists.
    void FileKind(uint16_t kind) override { Add("kind " + std::to_string(kind)); }
    void Description(const char* text) override { Add(std::string("description ") + text); }
    void AddDeclaredCount(int32_t count) override { Add("count " + std::to_string(count)); }
    bool BeginSequence() override { return Add("sequence"); }
    bool BeginNode(const char* name) override { return Add(std::string("node ") + name); }
    // The bar marks where the reader split the line, which keeps blanks beside '=' visible: "Name
    // = A=B" is recorded as "Name | A=B".
    bool SequenceKey(const char* key, const char* value) override {
        return Add(std::string("sequence key ") + key + "|" + value);
    }
    bool NodeKey(const char* key, const char* value) override {
        return Add(std::string("node key ") + key + "|" + value);
    }
    std::vector<std::string> events;

private:
    // The event is stored before the answer is worked out, so a refused event is still the last
    // one in the list. The match is by prefix: "node VUTM" refuses that one class, while "node"
    // would refuse node keys as well.
    bool Add(const std::string& event) {
        events.push_back(event);
        return refuse_.empty() || event.compare(0, refuse_.size(), refuse_) != 0;
    }
    std::string refuse_;
};

// One text with the outcome expected of it. Lines count from 1, and refusedLine is 0 when no line
// is refused. The text must hold no zero byte, because the test measures it as a C string.
struct ReadCase {
    const char* what;
    const char* text;
    bool headerOnly;
    xfm::TextEnd end;
    uint32_t refusedLine;
    std::vector<std::string> events;
};

class TextReading : public testing::TestWithParam<ReadCase> {};

// The three results are checked separately, so a failing case shows whether the end, the line or
// the events went wrong. The events matter for refused texts too: those taken before the bad line
// must already have been delivered.
TEST_P(TextReading, GivesTheEventsOfTheLinesTaken) {
    const ReadCase& c = GetParam();
    Recorder recorder;
    uint32_t refused = 0;
    const std::string text = c.text;
    EXPECT_EQ(xfm::ReadText(text.data(), text.size(), c.headerOnly, &recorder, &refused), c.end) << c.what;
    EXPECT_EQ(refused, c.refusedLine) << c.what;
    EXPECT_EQ(recorder.events, c.events) << c.what;
}

// Some outcomes are easy to misjudge. Section names match in any case, but a class name is passed
// on as written. A ';' cuts the rest of the line together with the blanks before it, so
// "name=Datums ; the description" gives "Datums". The split is at the first '=', which leaves
// "A=B" whole in the value. A count that is no number is delivered as 0 and not refused. With
// headerOnly the sequence line ends the reading without an event of its own.
const ReadCase kReadCases[] = {
    {"the seven lines of a transverse Mercator sequence",
     "[File]\nName=Test\n[Sequence]\nName=S1\nStartIn=LLH\n[VTransverseMercator]\nScaleF=0.9996\n",
     false,
     xfm::TextEnd::kEndOfText,
     0,
     {"kind 0", "description Test", "sequence", "sequence key Name|S1", "sequence key StartIn|LLH",
      "node VTransverseMercator", "node key ScaleF|0.9996"}},
    {"CR LF lines, comments, blanks and case",
     "; written by hand\r\n  [datum file]  \r\n\r\nname=Datums ; the description\r\n[SEQUENCE]\r\n"
     "   [vdatumshift]\r\n    ShiftX=-87.5\r\n",
     false,
     xfm::TextEnd::kEndOfText,
     0,
     {"kind 32769", "description Datums", "sequence", "node vdatumshift", "node key ShiftX|-87.5"}},
    {"keys and values are taken exactly around '='",
     "[Zone File]\nCount=3\nCount=x\n[Sequence]\nName = A=B\n",
     false,
     xfm::TextEnd::kEndOfText,
     0,
     {"kind 32770", "count 3", "count 0", "sequence", "sequence key Name | A=B"}},
    {"header only stops at the first sequence",
     "[File]\nName=Only the header\nCount=2\n[Sequence]\nName=S1\n",
     true,
     xfm::TextEnd::kHeaderOnly,
     0,
     {"kind 0", "description Only the header", "count 2"}},
    {"a second file header is refused",
     "[File]\n[Sequence]\n[File]\n",
     false,
     xfm::TextEnd::kRefused,
     3,
     {"kind 0", "sequence"}},
    {"a first line that is not a file header is refused",
     "[Sequence]\n[File]\n",
     false,
     xfm::TextEnd::kRefused,
     1,
     {}},
    {"a key before the file header is refused", "Name=x\n[File]\n", false, xfm::TextEnd::kRefused, 1, {}},
    {"an unknown key before the first sequence is refused",
     "[File]\nAuthor=me\n",
     false,
     xfm::TextEnd::kRefused,
     2,
     {"kind 0"}},
    {"a line without '=' or with an empty key is refused",
     "[File]\n[Sequence]\n=value\n",
     false,
     xfm::TextEnd::kRefused,
     3,
     {"kind 0", "sequence"}},
    {"a node outside a sequence is refused",
     "[File]\n[VUTM]\n",
     false,
     xfm::TextEnd::kRefused,
     2,
     {"kind 0"}},
    {"a class name runs to ']' or to the end of the line",
     "[File]\n[Sequence]\n[VUTM] extra\n[VShiftXForm\n",
     false,
     xfm::TextEnd::kEndOfText,
     0,
     {"kind 0", "sequence", "node VUTM", "node VShiftXForm"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TextReading, testing::ValuesIn(kReadCases));

TEST(TextReading, ZeroBytesInsideALineAreNotTheEndOfTheText) {
    // The length is passed because a plain C string would end at the embedded zero: 7 bytes of
    // header, 11 of the name line and 11 of the sequence line make 29.
    const std::string text("[File]\nName=ab\0cd\n[Sequence]\n", 29);
    Recorder recorder;
    EXPECT_EQ(xfm::ReadText(text.data(), text.size(), false, &recorder, nullptr), xfm::TextEnd::kEndOfText);
    // The description stops at the zero, yet the sequence event must follow: the reader goes by
    // the size it is given and finds the line's end beyond the zero.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"kind 0", "description ab", "sequence"}));
}

TEST(TextReading, ARefusedEventEndsTheReadingAtItsLine) {
    const std::string text = "[File]\n[Sequence]\nName=S\n[VNoSuchClass]\nScaleF=1\n";
    // The recorder plays the part of a receiver that does not know the class; the reader itself
    // has nothing against the name.
    Recorder recorder("node VNoSuchClass");
    uint32_t refused = 0;
    EXPECT_EQ(xfm::ReadText(text.data(), text.size(), false, &recorder, &refused), xfm::TextEnd::kRefused);
    EXPECT_EQ(refused, 4u);
    EXPECT_EQ(recorder.events.back(), "node VNoSuchClass");
}

TEST(TextReading, AVeryLongLineIsRefusedNotCut) {
    // A name of 300 characters makes a line of 305, which must arrive whole, as the comparison
    // with the full name shows.
    const std::string name(300, 'n');
    const std::string fits = "[File]\nName=" + name + "\n";
    Recorder recorder;
    EXPECT_EQ(xfm::ReadText(fits.data(), fits.size(), false, &recorder, nullptr), xfm::TextEnd::kEndOfText);
    EXPECT_EQ(recorder.events.back(), "description " + name);
    // The value alone is as long as the limit, so with the five characters of "Name=" the line
    // exceeds it whatever the constant is.
    const std::string tooLong = "[File]\nName=" + std::string(xfm::kMaxLineLength, 'n') + "\n";
    uint32_t refused = 0;
    EXPECT_EQ(xfm::ReadText(tooLong.data(), tooLong.size(), false, &recorder, &refused),
              xfm::TextEnd::kRefused);
    EXPECT_EQ(refused, 2u);
}

// The builder puts the empty line before a sequence and the two blanks before a node itself,
// whereas the indent of a property is the caller's first argument: "" under a sequence, four
// blanks under a node.
TEST(TextBuilding, WritesTheHeaderSequencesAndIndentedNodes) {
    xfm::TextBuilder builder;
    builder.Header(0x8002, "Zones");
    builder.BeginSequence();
    builder.Property("", "Name", "Zone 31");
    builder.Property("", "StartIn", "LLH");
    builder.BeginNode("VUTM");
    builder.Property("    ", "Zone", "31");
    EXPECT_EQ(builder.Text(), "[Zone File]\nName=Zones\n\n[Sequence]\nName=Zone 31\nStartIn=LLH\n  [VUTM]\n"
                              "    Zone=31\n");
    // Kind 0x8003 has no header of its own and falls back to "[File]". An empty description still
    // gets its "Name=" line.
    for (uint16_t kind : {0, 0x8001, 0x8003}) {
        xfm::TextBuilder other;
        other.Header(kind, "");
        EXPECT_EQ(other.Text(), std::string(kind == 0x8001 ? "[Datum File]" : "[File]") + "\nName=\n");
    }
}

// The builder's indents and empty line must leave no trace in the events, and keys and values must
// come back unchanged. A change to the layout on one side only fails here.
TEST(TextBuilding, WhatTheBuilderWritesReadsBackAsTheSameEvents) {
    xfm::TextBuilder builder;
    builder.Header(0, "Round trip");
    builder.BeginSequence();
    builder.Property("", "Name", "S1");
    builder.BeginNode("VDatumShift");
    builder.Property("    ", "ShiftX", "-87.5");
    Recorder recorder;
    const std::string& text = builder.Text();
    EXPECT_EQ(xfm::ReadText(text.data(), text.size(), false, &recorder, nullptr), xfm::TextEnd::kEndOfText);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"kind 0", "description Round trip", "sequence",
                                                         "sequence key Name|S1", "node VDatumShift",
                                                         "node key ShiftX|-87.5"}));
}

// A ';' would start a comment, so "old; new" would read back as "old", and a line break would
// split the value over two lines. A null text counts as fitting.
TEST(TextBuilding, TextsThatCannotStandOnALineAreRecognised) {
    EXPECT_TRUE(xfm::FitsOnALine("Zone 31 (north)"));
    EXPECT_TRUE(xfm::FitsOnALine(nullptr));
    EXPECT_FALSE(xfm::FitsOnALine("old; new"));
    EXPECT_FALSE(xfm::FitsOnALine("two\nlines"));
    EXPECT_FALSE(xfm::FitsOnALine("cr\r"));
}

TEST(TextSaving, ReplacesTheTargetThroughATemporaryFileWithCrLfLines) {
    testkit::TempFolder folder;
    const std::string target = folder.File("zones.xfm");
    ASSERT_TRUE(testkit::WriteFileBytes(target, "old"));
    // Files named 0 and 1 occupy the first temporary names, so the save has to pass over them
    // without touching their contents.
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("0"), "keep"));
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("1"), "keep"));
    ASSERT_TRUE(xfm::SaveTextFile(target.c_str(), "[File]\nName=x\n"));
    // The text is handed over with LF alone; the saved file must have CR LF, and nothing of "old"
    // may remain.
    EXPECT_EQ(testkit::ReadFileBytes(target), "[File]\r\nName=x\r\n");
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("0")), "keep");
    // Name 2 is the first one free, and no file may be left under it once the save is done.
    EXPECT_EQ(GetFileAttributesA(folder.File("2").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TextSaving, ATargetThatMayNotBeWrittenIsRefusedAndKept) {
    testkit::TempFolder folder;
    const std::string target = folder.File("fixed.xfm");
    ASSERT_TRUE(testkit::WriteFileBytes(target, "old"));
    // Another reader that shares no writing keeps the target from being written.
    HANDLE other =
        CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without this handle the target would be writable and the refusal below would prove nothing.
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(xfm::SaveTextFile(target.c_str(), "[File]\n"));
    // While the handle is open Windows also refuses to delete the file, so it is closed before the
    // folder object goes out of scope.
    CloseHandle(other);
    EXPECT_EQ(testkit::ReadFileBytes(target), "old");
    // A refused save must not leave a temporary file behind either; with an empty folder that
    // would be name 0.
    EXPECT_EQ(GetFileAttributesA(folder.File("0").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TextSaving, AMissingFolderIsRefused) {
    testkit::TempFolder folder;
    // The subfolder "none" is never made, and the save must fail instead of creating it.
    EXPECT_FALSE(xfm::SaveTextFile(folder.File("none\\x.xfm").c_str(), "[File]\n"));
}

} // namespace
