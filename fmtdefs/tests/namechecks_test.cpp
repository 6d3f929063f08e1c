// The checks the definitions dialogs make without a window: separator contents, names the
// library can hold, the name checker's messages, and the special characters of "ascii.ini".
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "namechecker.h"
#include "separatorcontents.h"
#include "separatorcharacters.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// One row of the table below: what a user types as a separator's contents and what has to come
// back for it.
struct ContentsCase {
    const char* typed;
    const char* stored; // "" when refused
};

// The rows cover both sides of each limit. A lone digit such as "5" becomes its character code,
// 53, padded to "053", while "0" alone stays "0". Longer text is judged by its leading number,
// which must lie in 1 to 255, so "12a" passes and "0ab" does not; "000" is the accepted exception.
const ContentsCase kContents[] = {
    {"5", "053"},   // a lone digit is stored as its own code, not read as code 5
    {"005", "005"}, // code 5
    {"000", "000"}, // no character
    {"12a", "12a"}, // leading number 12
    {",", ","},     {"0", "0"},  {"255", "255"}, {"00", ""}, // two characters
    {"abc", ""},                                             // no leading number
    {"256", ""},                                             // no character has that code
    {"999", ""},    {"0ab", ""},                             // leading number 0
    {"", ""},
};

class SeparatorContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(SeparatorContents, IsStoredOrRefused) {
    EXPECT_EQ(GetParam().stored, fmtdefs::StoredSeparatorContents(GetParam().typed)) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(NameChecks, SeparatorContents, ::testing::ValuesIn(kContents));

// A colon is fine inside a name, but not doubled or at either end. Section names join kind and
// name with "::", as in "Seperator::Comma", so ":a" would give "Seperator:::a", with no clear
// place to split.
TEST(NameChecks, NamesTheLibraryCannotHoldAreRefused) {
    for (const char* name : {"Comma", "< TAB    >", "a:b", "Tab - 1"})
        EXPECT_TRUE(fmtdefs::IsHoldableName(name)) << name;
    for (const char* name : {"", " Comma", "Comma ", "a::b", ":a", "a:", "a\nb"})
        EXPECT_FALSE(fmtdefs::IsHoldableName(name)) << name;
    // 255 characters is the longest name accepted; one more is refused.
    EXPECT_TRUE(fmtdefs::IsHoldableName(std::string(255, 'x')));
    EXPECT_FALSE(fmtdefs::IsHoldableName(std::string(256, 'x')));
}

// A definition with seven records laying out one separator, a group listing it and a field
// ending with it.
class Checker : public ::testing::Test {
protected:
    // Writes the definition through the callback, then opens the finished file, so the checks read
    // what was stored. The searches depend on the section and key spellings used here.
    void SetUp() override {
        fdtest::MakeDefinition(folder_.File("C.TDF"), tdf::ftRawData, [](HINIFILE document) {
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Ends"), "Seperators", "Tab,Comma");
            ini_CreateEntryString(ini_CreateSection(document, "Field::A"), "Terminatedby", "Comma");
            // R4 alone leaves out Comma, so exactly six of the seven records use it. Its trailing
            // comma also gives a layout that ends in an empty item.
            for (int i = 1; i <= 7; ++i)
                ini_CreateEntryString(ini_CreateSection(document, ("Record::R" + std::to_string(i)).c_str()),
                                      "Record Layout", i == 4 ? "A,Other," : "A,Comma");
        });
        document_ = ini_OpenFile(folder_.File("C.TDF").c_str());
        ASSERT_NE(nullptr, document_);
    }
    // Runs before the members are destroyed, so the document is closed while its temporary folder
    // still exists.
    void TearDown() override { ini_Close(document_, 0); }

    testkit::TempFolder folder_{"fdchk"};
    HINIFILE document_ = nullptr;
};

// R4 is missing from the first message because it lists Other instead. The closing "more" line
// already appears with six matches; a seventh is not needed.
TEST_F(Checker, ListsSixRecordsThenMore) {
    TDFValidator checker(document_);
    ASSERT_TRUE(checker.UsedInRecordLayouts("Comma"));
    EXPECT_EQ("\n\n R1\n R2\n R3\n R5\n R6\n R7\n more ......\n\n Change or Deletion is not allowed.",
              checker.Message());
    // Layout items are compared whole, so the beginning of a listed name is no match.
    EXPECT_FALSE(checker.UsedInRecordLayouts("Comm"));
    EXPECT_TRUE(checker.UsedInRecordLayouts("Other"));
    // Each successful search replaces the message of the one before, so nothing of the Comma list
    // remains.
    EXPECT_EQ("\n\n R4\n\n Change or Deletion is not allowed.", checker.Message());
}

TEST_F(Checker, FindsNamesInUseAcrossTheThreeKindsWithoutCase) {
    TDFValidator checker(document_);
    // The match ignores case, and the message repeats the name as asked for, not as stored.
    EXPECT_TRUE(checker.NameInUse("comma"));
    EXPECT_EQ("Duplicate name - comma\n used as seperator name", checker.Message());
    EXPECT_TRUE(checker.NameInUse("Ends"));
    EXPECT_EQ("Duplicate name - Ends\n used as seperator group name", checker.Message());
    EXPECT_TRUE(checker.NameInUse("A"));
    EXPECT_EQ("Duplicate name - A\n used as field name", checker.Message());
    // Tab is listed in the group Ends but has no section of its own, and only defined names count
    // as in use.
    EXPECT_FALSE(checker.NameInUse("Tab"));
}

TEST_F(Checker, FindsGroupsAndFieldsThatUseASeparator) {
    TDFValidator checker(document_);
    EXPECT_TRUE(checker.UsedInGroups("Tab"));
    EXPECT_EQ("\n\n Ends\n\n Change or Deletion is not allowed.", checker.Message());
    EXPECT_TRUE(checker.UsedToTerminateFields("Comma"));
    EXPECT_EQ("\n\n A\n\n Change or Deletion is not allowed.", checker.Message());
    EXPECT_FALSE(checker.UsedToTerminateFields("Tab"));
}

// Codes 0 to 32 give 33 items and 127 to 255 give 129, 162 in all. Index 33 therefore jumps to
// code 127. The callback supplies the name, and the code follows in three digits.
TEST(SpecialCharacters, BuiltInItemsAreTheControlAndHighCodes) {
    Names items =
        fmtdefs::BuiltInSpecialCharacters([](unsigned code) { return "<" + std::to_string(code) + ">"; });
    ASSERT_EQ(162u, items.size());
    EXPECT_EQ("<0> 000", items[0]);
    EXPECT_EQ("<32> 032", items[32]);
    EXPECT_EQ("<127> 127", items[33]);
    EXPECT_EQ("<255> 255", items[161]);
}

TEST(SpecialCharacters, AsciiValueLinesBecomeItems) {
    testkit::TempFolder folder("fdasc");
    std::string path = folder.File("ascii.ini");
    std::string longLine = "ascii_value = " + std::string(300, 'x') + "\n";
    testkit::WriteFileBytes(path, "[ASCII VALUES]\nascii_value = < ESC    > 027\nother = < X > 001\n" +
                                      longLine + "ascii_value = < A >, 065\nascii_value = < SUB    > 026");
    Names items = fmtdefs::AsciiValueItems(path);
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(" < ESC    > 027 ", items[0]);
    // "ascii_value = " takes 14 of the 255 characters, leaving 241 of the 300 x's. The 59 cut off
    // do not become an item of their own, as the count of four shows.
    EXPECT_EQ(" " + std::string(255 - 14, 'x') + " ", items[1]); // the line's first 255 characters
    EXPECT_EQ(" < A > ", items[2]);                              // up to the comma
    EXPECT_EQ(" < SUB    > 026 ", items[3]);                     // a last line without its end
}

// A missing file yields an empty list rather than a failure, and leaves behind a file holding just
// the section header with a CRLF ending.
TEST(SpecialCharacters, AMissingFileIsMadeWithItsSection) {
    testkit::TempFolder folder("fdasc");
    EXPECT_TRUE(fmtdefs::AsciiValueItems(folder.File("ascii.ini")).empty());
    EXPECT_EQ("[ASCII VALUES]\r\n", testkit::ReadFileBytes(folder.File("ascii.ini")));
}

// Covers both item forms: the built-in one without outer spaces and the one read from the file
// with a space at each end. Outer spaces are dropped, but the padding inside the angle brackets
// belongs to the name.
TEST(SpecialCharacters, AnItemSplitsIntoNameAndContents) {
    std::string name, contents;
    fmtdefs::SplitSpecialCharacter("< TAB    > 009", name, contents);
    EXPECT_EQ("< TAB    >", name);
    EXPECT_EQ("009", contents);
    fmtdefs::SplitSpecialCharacter(" < ESC    > 027 ", name, contents);
    EXPECT_EQ("< ESC    >", name);
    EXPECT_EQ("027", contents);
}

} // namespace
