// The file's text: the two opening lines, the "%d,%s" lines of a definition byte for byte,
// and values of every awkward shape coming back unchanged.
#include "nestcfg_testing.h"

#include <gtest/gtest.h>

using namespace nestcfg_testing;
using Names = std::vector<std::string>;

namespace {

// The number before the comma counts the characters after it, without the line end: "[Version_I]"
// is 11, and "version" padded with blanks to 21 characters plus "=1" is 23.
const char kOpeningLines[] = "11,[Version_I]\r\n23,version              =1\r\n";
// The position in the list is the value handed to the enum calls, so 1 is "Terminated" here and
// "Raw Data" below. No count is passed along, so the null has to stay last.
const char* const kRecordIds[] = {"Fixed Length", "Terminated", nullptr};
const char* const kFileTypes[] = {"Coordinate", "Raw Data", nullptr};

std::string Fixture(const char* name) {
    return testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\" + name);
}

TEST(FileForm, ANewFileHoldsTheTwoOpeningLines) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("NEW.TDF");
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    ASSERT_TRUE(doc);
    // The lines must be on disk straight after opening, before anything is saved; the save below
    // must then leave the same bytes, not add a second pair.
    EXPECT_EQ(testkit::ReadFileBytes(path), kOpeningLines);
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path), kOpeningLines);
}

// The contents of a new, empty definition, in the order in which the editor writes them.
void WriteNewDefinition(HINIFILE file) {
    // All four sections exist before the first of them is filled, and they are filled in another
    // sequence: "TDF Description" is created first but gets its entry only after "Record" and
    // "Field". Moving a call here can change the bytes compared with new_definition.tdf.
    HINISECTION description = ini_CreateSection(file, "TDF Description");
    HINISECTION record = ini_CreateSection(file, "Record");
    HINISECTION field = ini_CreateSection(file, "Field");
    HINISECTION terminators = ini_CreateSection(file, "Terminators");
    int terminated = 1, zero = 0, rawData = 1;
    ini_PutEntryDataEnum(record, "Record ID", &terminated, kRecordIds);
    ini_CreateEntryString(record, "Terminated By", "< CR     >");
    ini_PutEntryData(record, "Multiline", &zero, 1);
    for (const char* flag : {"Fields Tagged", "Fields Variable", "Fields Optional"})
        ini_PutEntryData(field, flag, &zero, 1);
    ini_PutEntryDataEnum(description, "File Type", &rawData, kFileTypes);
    // The pair's value is the values of its two parts joined, "013" and then "010", three digits
    // for each character.
    ini_CreateEntryString(ini_CreateSubSection(terminators, "< CR     >< LF     >"), "Value", "013010");
    ini_CreateEntryString(ini_CreateSubSection(terminators, "< LF     >"), "Value", "010");
    ini_CreateEntryString(ini_CreateSubSection(terminators, "< CR     >"), "Value", "013");
    // Putting the same value a second time is part of the sequence, so the byte comparison also
    // covers an entry that is put again when it already exists.
    ini_PutEntryDataEnum(description, "File Type", &rawData, kFileTypes);
}

TEST(FileForm, ANewDefinitionIsWrittenAsLengthPrefixedLines) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("NEW.TDF");
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    WriteNewDefinition(doc.get());
    // Flushing leaves the document open, so the file is compared while the handle still exists;
    // the destructor of doc then closes it without another write.
    ASSERT_EQ(ini_Flush(doc.get()), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path), Fixture("new_definition.tdf"));
}

TEST(FileForm, ANewDefinitionReadsBackWithItsDefaults) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("COPY.TDF");
    // The stored definition is copied into the temporary folder first, so the library opens the
    // copy and not the test data itself.
    testkit::WriteFileBytes(path, Fixture("new_definition.tdf"));
    OpenDocument doc(ini_OpenFile(path.c_str()));
    ASSERT_TRUE(doc);
    // None of the expected results is -1, so a call that reports success without filling its
    // variable is noticed.
    int recordId = -1, fileType = -1, multiline = -1;
    EXPECT_EQ(ini_RetEntryDataEnum(ini_FindSection(doc.get(), "Record"), "Record ID", &recordId, kRecordIds),
              1);
    EXPECT_EQ(recordId, 1);
    EXPECT_EQ(ini_RetEntryData(ini_FindSection(doc.get(), "Record"), "Multiline", &multiline, 1), 1);
    EXPECT_EQ(multiline, 0);
    EXPECT_EQ(ini_RetEntryDataEnum(ini_FindSection(doc.get(), "TDF Description"), "File Type", &fileType,
                                   kFileTypes),
              1);
    EXPECT_EQ(fileType, 1);
    EXPECT_EQ(TextAt(doc.get(), "Record", "Terminated By"), "< CR     >");
    // The expected order is the one in which WriteNewDefinition creates the subsections, not an
    // alphabetical one.
    EXPECT_EQ(SubSectionNames(ini_FindSection(doc.get(), "Terminators")),
              (Names{"< CR     >< LF     >", "< LF     >", "< CR     >"}));
    EXPECT_EQ(TextAt(doc.get(), "Terminators::< CR     >< LF     >", "Value"), "013010");
    EXPECT_EQ(EntryLines(ini_FindSection(doc.get(), "Field")),
              (Names{"Fields Tagged=0", "Fields Variable=0", "Fields Optional=0"}));
}

// One value with the exact line it must produce. The label becomes part of the test's name, so it
// must be unique and made of letters and digits only.
struct ValueCase {
    const char* label;
    std::string value;
    // Includes the length prefix but not the line end, which the test appends.
    std::string line; // the entry's line in the file
};

class ValueForm : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueForm, IsWrittenAsItsLineAndReadBackUnchanged) {
    const ValueCase& c = GetParam();
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("VALUES.TDF");
    {
        // The inner block ends the writing document before the file is opened again, so the value
        // compared at the end comes from the file and not from memory.
        OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
        // Only the inner section is asked for, yet the file must also get a line for its parent:
        // "[Field]" with 7 characters, then "[Field::Easting]" with 16.
        ini_CreateEntryString(ini_CreateSection(doc.get(), "Field::Easting"), "Full", c.value.c_str());
        ASSERT_EQ(doc.CloseSaving(), 1);
    }
    EXPECT_EQ(testkit::ReadFileBytes(path),
              std::string(kOpeningLines) + "7,[Field]\r\n16,[Field::Easting]\r\n" + c.line + "\r\n");
    OpenDocument doc(ini_OpenFile(path.c_str()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextAt(doc.get(), "Field::Easting", "Full"), c.value);
}

// "Full" padded to 21 characters plus "=" makes 22, the length for an empty value. Quotes appear
// around values that begin or end with a blank or tab, contain line breaks or begin with a quote.
// Only inside them are backslashes doubled and line breaks spelled out: "C:\X " becomes 6
// characters plus 2 quotes, so 30, while the path without a trailing blank stays as it is. Inner
// quotes are not escaped, so reading has to strip just the outermost pair. An eight-bit character
// counts as one.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueForm,
    ::testing::Values(ValueCase{"Empty", "", "22,Full                 ="},
                      ValueCase{"Letter", "x", "23,Full                 =x"},
                      ValueCase{"Blank", " ", "25,Full                 =\" \""},
                      ValueCase{"Path", "C:\\DATA\\", "30,Full                 =C:\\DATA\\"},
                      ValueCase{"TrailingBlank", "C:\\X ", "30,Full                 =\"C:\\\\X \""},
                      ValueCase{"LeadingTab", "\tx", "26,Full                 =\"\tx\""},
                      ValueCase{"LineBreaks", "a\r\nb", "30,Full                 =\"a\\r\\nb\""},
                      ValueCase{"InnerQuotes", "say \"hi\"", "30,Full                 =say \"hi\""},
                      ValueCase{"Quoted", "\"hi\"", "28,Full                 =\"\"hi\"\""},
                      ValueCase{"OneQuote", "\"", "25,Full                 =\"\"\""},
                      ValueCase{"Equals", "a=b", "25,Full                 =a=b"},
                      ValueCase{"Link", "|None|  <Null>", "36,Full                 =|None|  <Null>"},
                      ValueCase{"EightBit", "H\xf6he \xb0", "28,Full                 =H\xf6he \xb0"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.label); });

TEST(FileForm, LongNamesAreNotPaddedAndSubSectionsFollowTheirParent) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("NAMES.TDF");
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    HINISECTION a = ini_CreateSection(doc.get(), "A");
    ini_CreateSection(doc.get(), "B");
    // The 24-letter name is longer than the 21 columns, so "=" follows at once: 24 + 1 + 1 = 26.
    // "Field Alias Layout" has 18 letters, gets 3 blanks and also ends at 26 with its 4-character
    // value.
    ini_CreateEntryString(ini_CreateSubSection(a, "Inner"), "ABCDEFGHIJKLMNOPQRSTUVWX", "v");
    ini_CreateEntryString(a, "Field Alias Layout", "N,E,");
    ASSERT_EQ(ini_Flush(doc.get()), 1);
    // The file follows the tree and not the order of the calls: "A::Inner" was created after "B"
    // but comes before it, and the entry of "A" was created last but stands ahead of the
    // subsection.
    EXPECT_EQ(testkit::ReadFileBytes(path), std::string(kOpeningLines) +
                                                "3,[A]\r\n26,Field Alias Layout   =N,E,\r\n"
                                                "10,[A::Inner]\r\n26,ABCDEFGHIJKLMNOPQRSTUVWX=v\r\n"
                                                "3,[B]\r\n");
}

} // namespace
