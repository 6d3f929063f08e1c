// Sections, sub-sections and the three kinds of entry: what a document holds, how names are
// found, and that all of it comes back in creation order after the file is closed and opened
// again.
#include "nestcfg_testing.h"

#include <gtest/gtest.h>

using namespace nestcfg_testing;
using Names = std::vector<std::string>;

namespace {

// Drives the ini_* functions on documents in a temporary folder, checking names and paths,
// creation, renaming and deletion, the text, number and choice entries, and the walks over
// siblings. BuildDefinition and ExpectDefinition form a pair: one fills a document, the other
// checks it both before saving and after reopening. The remaining tests mostly work on one open
// document and look at what the functions answer. Several preset a variable or buffer to a telling
// value, to show whether a failing call wrote to it.
const char* const kFileTypes[] = {"Coordinate", "Raw Data", nullptr};
// The list ends at the null pointer. An entry stores the name found at the index, so 1 stands for
// Right, and 3 is already outside.
const char* const kAlignments[] = {"Left", "Right", "Center", nullptr};

// Each test gets a folder of its own, so the file does not exist until that test creates it.
class DocumentTest : public ::testing::Test {
protected:
    // Has to stay declared before path_, which is initialised from it.
    testkit::TempFolder folder_{"ncfg"};
    std::string path_ = folder_.File("FORMAT.TDF");
};

// Builds a small definition: top-level sections, sub-sections made by path and by section,
// text, data and choice entries.
void BuildDefinition(HINIFILE file) {
    HINISECTION description = ini_CreateSection(file, "TDF Description");
    HINISECTION record = ini_CreateSection(file, "Record");
    // Creates Field as well, which is why Field appears among the top-level sections although no
    // call names it alone.
    HINISECTION easting = ini_CreateSection(file, "Field::Easting");
    ini_CreateSection(file, "Terminators");
    int fileType = 1, zero = 0, one = 1, right = 1;
    ini_PutEntryDataEnum(description, "File Type", &fileType, kFileTypes);
    ini_CreateEntryString(description, "Name", "Leica GSI export");
    ini_PutEntryData(record, "Multiline", &zero, 1);
    // R2 is made before R1 on purpose: an order by name would differ from the order of creation
    // that ExpectDefinition asks for.
    HINISECTION r2 = ini_CreateSubSection(record, "R2");
    HINISECTION r1 = ini_CreateSubSection(record, "R1");
    ini_CreateEntryString(r1, "Identifier", "*11");
    ini_PutEntryData(r1, "Ignorecase", &one, 1);
    ini_CreateEntryString(r2, "Identifier", "*21");
    ini_CreateEntryString(easting, "Setmissingto", "Value");
    ini_PutEntryDataEnum(easting, "Alignment", &right, kAlignments);
    // Looks R1 up in lower case and adds two levels below it with one path.
    ini_CreateSubSection(ini_FindSubSection(record, "r1"), "Deeper::Deepest");
}

void ExpectDefinition(HINIFILE file) {
    EXPECT_EQ(SiblingNames(ini_FindSection(file, "TDF Description")),
              (Names{"TDF Description", "Record", "Field", "Terminators"}));
    HINISECTION record = ini_FindSection(file, "Record");
    EXPECT_EQ(SubSectionNames(record), (Names{"R2", "R1"}));
    EXPECT_EQ(EntryLines(ini_FindSection(file, "TDF Description")),
              (Names{"File Type=Raw Data", "Name=Leica GSI export"}));
    EXPECT_EQ(EntryLines(record), (Names{"Multiline=0"}));
    EXPECT_EQ(EntryLines(ini_FindSection(file, "Record::R1")), (Names{"Identifier=*11", "Ignorecase=1"}));
    EXPECT_EQ(EntryLines(ini_FindSection(file, "Field::Easting")),
              (Names{"Setmissingto=Value", "Alignment=Right"}));
    EXPECT_EQ(SubSectionNames(ini_FindSection(file, "Record::R1::Deeper")), (Names{"Deepest"}));

    // None of these is a value the file holds, so a call that answers 1 without storing anything
    // is noticed.
    int fileType = -1, ignorecase = -1, alignment = -1;
    EXPECT_EQ(
        ini_RetEntryDataEnum(ini_FindSection(file, "TDF Description"), "File Type", &fileType, kFileTypes),
        1);
    EXPECT_EQ(fileType, 1);
    EXPECT_EQ(ini_RetEntryData(ini_FindSection(file, "Record::R1"), "Ignorecase", &ignorecase, 1), 1);
    EXPECT_EQ(ignorecase, 1);
    EXPECT_EQ(
        ini_RetEntryDataEnum(ini_FindSection(file, "Field::Easting"), "Alignment", &alignment, kAlignments),
        1);
    EXPECT_EQ(alignment, 1);
}

// Goes through the file twice: built, saved and checked, then saved again from the reopened
// document and checked once more. The second round would show anything that reading and writing do
// not treat alike.
TEST_F(DocumentTest, SectionsSubSectionsAndEntriesSurviveCloseAndReopenInCreationOrder) {
    OpenDocument created(ini_OpenOrCreateFile(path_.c_str()));
    ASSERT_TRUE(created);
    BuildDefinition(created.get());
    ExpectDefinition(created.get());
    ASSERT_EQ(created.CloseSaving(), 1);

    OpenDocument reopened(ini_OpenFile(path_.c_str()));
    ASSERT_TRUE(reopened);
    ExpectDefinition(reopened.get());
    // A second cycle through the file changes nothing.
    ini_CreateEntryString(ini_FindSection(reopened.get(), "Record"), "Multiline", "0");
    // The value set just before equals the stored one, so the contents expected afterwards are the
    // same as before.
    ASSERT_EQ(reopened.CloseSaving(), 1);
    OpenDocument again(ini_OpenFile(path_.c_str()));
    ExpectDefinition(again.get());
}

// One spelling to create, one to search with, and whether the two should be the same name.
struct LookupCase {
    const char* created;
    const char* looked_up;
    bool found;
};

class NameLookup : public DocumentTest, public ::testing::WithParamInterface<LookupCase> {};

// The same pair of names is tried three ways: as a sub-section, as an entry, and as the last part
// of a path. All three must agree, so a rule for comparing names cannot differ between them.
TEST_P(NameLookup, FindsSectionsAndEntriesWithoutRegardToCaseOrOuterBlanks) {
    const LookupCase& c = GetParam();
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION field = ini_CreateSection(doc.get(), "Field");
    ASSERT_TRUE(ini_CreateSubSection(field, c.created));
    ASSERT_TRUE(ini_CreateEntryString(field, c.created, "x"));
    EXPECT_EQ(ini_FindSubSection(field, c.looked_up) != nullptr, c.found);
    EXPECT_EQ(ini_FindEntry(field, c.looked_up) != nullptr, c.found);
    // The section was created as "Field", so the first part of the path tests the case rule as
    // well.
    std::string path = std::string("field::") + c.looked_up;
    EXPECT_EQ(ini_FindSection(doc.get(), path.c_str()) != nullptr, c.found);
}

// Blanks around a name do not count, but blanks inside do: "< CR     >" and "< CR >" are different
// names. The last case shows that case is folded for ASCII letters and not for the bytes D6 and
// F6. A name that only begins like another is not found.
INSTANTIATE_TEST_SUITE_P(Names, NameLookup,
                         ::testing::Values(LookupCase{"Setmissingto", "SetMissingto", true},
                                           LookupCase{"Setmissingto", "SETMISSINGTO", true},
                                           LookupCase{"Setmissingto", "  Setmissingto\t", true},
                                           LookupCase{"< CR     >", "< cr     >", true},
                                           LookupCase{"< CR     >", "< CR >", false},
                                           LookupCase{"Setmissingto", "Setmissing", false},
                                           LookupCase{"H\xd6HE", "h\xf6he", false}));

TEST_F(DocumentTest, PathsNameSubSectionsAndCreateEveryMissingLevel) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    // One call has to make all three levels; the lookups below then reach the same section by
    // different routes.
    HINISECTION deep = ini_CreateSection(doc.get(), "Import::1::R1");
    ASSERT_TRUE(deep);
    HINISECTION import = ini_FindSection(doc.get(), "import");
    HINISECTION pass = ini_FindSubSection(import, "1");
    // Handles are compared directly, so one section must answer with the same handle however it is
    // reached.
    EXPECT_EQ(ini_FindSubSection(pass, "R1"), deep);
    EXPECT_EQ(ini_FindSubSection(import, " 1 :: r1 "), deep);
    EXPECT_EQ(ini_CreateSubSection(import, "1::R1"), deep);
    EXPECT_EQ(SectionName(deep), "R1");
    EXPECT_EQ(ini_FindSection(doc.get(), "R1"), nullptr); // not a top-level section

    // A name may have 255 bytes; the 256th makes it invalid.
    const std::string tooLong(256, 'x'), longest(255, 'x');
    // Covers empty names, empty parts at the start, the middle and the end of a path, colons left
    // over beside a separator, a line break, and a name that is too long.
    for (const char* bad : {"", "   ", "A::", "::A", "A::::B", "A:::B", "Line\nBreak", "A:", tooLong.c_str()})
        EXPECT_EQ(ini_CreateSection(doc.get(), bad), nullptr) << bad;
    EXPECT_TRUE(ini_CreateSection(doc.get(), longest.c_str()));
    // These names would not survive in the file: "=" ends the name early, "[" at the start can
    // make the line look like a header, and a line break splits it.
    for (const char* bad : {"", "a=b", "[Key", "Two\rLines"})
        EXPECT_EQ(ini_CreateEntryString(import, bad, "v"), nullptr) << bad;
}

TEST_F(DocumentTest, CreatingAnExistingNameHandsBackTheSameSectionOrEntry) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION record = ini_CreateSection(doc.get(), "Record");
    HINISECTION r1 = ini_CreateSubSection(record, "R1");
    ini_CreateSubSection(record, "R2");
    // Differs only in case from the existing name, so it must answer the old section and add no
    // second one to the list below.
    EXPECT_EQ(ini_CreateSubSection(record, "r1"), r1);
    EXPECT_EQ(ini_CreateSection(doc.get(), "RECORD"), record);
    EXPECT_EQ(SubSectionNames(record), (Names{"R1", "R2"}));

    HINIENTRY identifier = ini_CreateEntryString(r1, "Identifier", "*11");
    ini_CreateEntryString(r1, "Live", "0");
    EXPECT_EQ(ini_CreateEntryString(r1, "IDENTIFIER", "*12"), identifier);
    // The entry keeps its place and its first spelling.
    EXPECT_EQ(EntryLines(r1), (Names{"Identifier=*12", "Live=0"}));
    // A null text is allowed and empties the entry; it neither fails nor removes it.
    EXPECT_EQ(ini_SetEntryString(identifier, nullptr), 1);
    EXPECT_EQ(EntryText(identifier), "");
}

TEST_F(DocumentTest, RenameKeepsPlaceAndRefusesANameASiblingHas) {
    {
        // The inner block closes this document before the file is opened a second time below.
        OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
        HINISECTION seps = ini_CreateSection(doc.get(), "Seperator");
        HINISECTION comma = ini_CreateSubSection(seps, "Comma");
        HINISECTION tab = ini_CreateSubSection(seps, "Tab");
        ini_CreateSubSection(seps, "Blank");
        // Refused because the sibling Tab has that name, whatever its case.
        EXPECT_EQ(ini_RenameSection(comma, "tab"), 0);
        // Renaming takes a single name, not a path.
        EXPECT_EQ(ini_RenameSection(comma, "Bad::Name"), 0);
        // The section's own old name does not count as a clash, so changing only the case works.
        EXPECT_EQ(ini_RenameSection(tab, "TAB"), 1);
        // Outer blanks are taken off before the name is stored, as the list below shows.
        EXPECT_EQ(ini_RenameSection(comma, " Semicolon "), 1);
        EXPECT_EQ(SubSectionNames(seps), (Names{"Semicolon", "TAB", "Blank"}));
        ASSERT_EQ(doc.CloseSaving(), 1);
    }
    OpenDocument doc(ini_OpenFile(path_.c_str()));
    EXPECT_EQ(SubSectionNames(ini_FindSection(doc.get(), "Seperator")), (Names{"Semicolon", "TAB", "Blank"}));
}

// Deleting a section must end the handles of everything inside it as well. Old handles are then
// used on purpose: they have to be recognised as ended and answered with a failure.
TEST_F(DocumentTest, DeleteRemovesTheSectionWithItsContentsAndTheirHandles) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION field = ini_CreateSection(doc.get(), "Field");
    HINISECTION easting = ini_CreateSubSection(field, "Easting");
    ini_CreateSubSection(field, "Northing");
    HINISECTION inner = ini_CreateSubSection(easting, "Inner");
    HINIENTRY tag = ini_CreateEntryString(easting, "Tag", "E=");
    ASSERT_EQ(ini_DeleteSection(easting), 1);

    EXPECT_EQ(SubSectionNames(field), (Names{"Northing"}));
    EXPECT_EQ(ini_FindSection(doc.get(), "Field::Easting"), nullptr);
    // Filled beforehand, so the empty text below proves that a failing call still clears the
    // buffer.
    char buffer[16] = "unchanged";
    EXPECT_EQ(ini_GetSectionName(easting, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Neither this section nor the entry after it was deleted directly; their handles ended with
    // the section around them.
    EXPECT_EQ(ini_GetSectionName(inner, buffer, sizeof buffer), 0);
    EXPECT_EQ(ini_GetEntryString(tag, buffer, sizeof buffer), 0);
    EXPECT_EQ(ini_CreateEntryString(easting, "Tag", "x"), nullptr);
    EXPECT_EQ(ini_DeleteSection(easting), 0);
    // A handle of one kind is no handle of another.
    EXPECT_EQ(ini_GetEntryString(reinterpret_cast<HINIENTRY>(field), buffer, sizeof buffer), 0);
    EXPECT_EQ(ini_FindSection(reinterpret_cast<HINIFILE>(field), "Northing"), nullptr);

    // A new easting is a new section with a new handle.
    HINISECTION again = ini_CreateSubSection(field, "Easting");
    // An old handle must not come to mean the new section, or a caller still holding it would
    // change the wrong one.
    EXPECT_NE(again, easting);
    EXPECT_EQ(ini_GetFirstEntry(again), nullptr);
    // Kept aside so that the handle can be tried after the document is closed.
    HINIFILE closed = doc.get();
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(ini_FindSection(closed, "Field"), nullptr);
    EXPECT_EQ(ini_GetSectionName(field, buffer, sizeof buffer), 0);
    EXPECT_EQ(ini_Close(closed, 1), 0);
}

// The size passed includes the terminating zero: 8 leaves room for the 7 characters "C:\SURV", 7
// for "Import", and 1 for the zero alone. A cut text still counts as success.
TEST_F(DocumentTest, TextsAreCutToTheBufferWithTheirTerminatingZero) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION section = ini_CreateSection(doc.get(), "ImportExport");
    HINIENTRY entry = ini_CreateEntryString(section, "CurrentPath1", "C:\\SURVEY\\JOBS");
    char buffer[8];
    // Filled with a visible character, so a missing terminating zero would show in the comparison.
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ini_GetEntryString(entry, buffer, 8), 1);
    EXPECT_STREQ(buffer, "C:\\SURV");
    EXPECT_EQ(ini_GetSectionName(section, buffer, 7), 1);
    EXPECT_STREQ(buffer, "Import");
    EXPECT_EQ(ini_GetEntryName(entry, buffer, 1), 1);
    EXPECT_STREQ(buffer, "");
    // With no room even for the zero, or no buffer, the call fails.
    EXPECT_EQ(ini_GetEntryString(entry, buffer, 0), 0);
    EXPECT_EQ(ini_GetEntryString(entry, nullptr, 8), 0);
}

// For a case that is not read, first and second are ignored and the preset values are expected
// instead.
struct DataCase {
    const char* stored; // the entry's text
    int count;
    bool read;
    int first, second;
};

class EntryData : public DocumentTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(EntryData, ReadsExactlyCountNumbersOrLeavesTheVariables) {
    const DataCase& c = GetParam();
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION section = ini_CreateSection(doc.get(), "Field");
    ini_CreateEntryString(section, "Fields Tagged", c.stored);
    // Values that no case stores, so an untouched variable can be told from a written one.
    int values[2] = {77, 88};
    EXPECT_EQ(ini_RetEntryData(section, "fields tagged", values, c.count), c.read ? 1 : 0);
    EXPECT_EQ(values[0], c.read ? c.first : 77);
    // Checked for a count of 1 too, which shows that nothing is written beyond the count.
    EXPECT_EQ(values[1], c.read && c.count == 2 ? c.second : 88);
}

// The number of values must match the count exactly: "3,-4" fails for one and "3" fails for two.
// Both ends of the int range are read, while one more than the largest is refused and not wrapped.
// Blanks around a number are allowed, but letters after it or a trailing comma are not. The
// smallest int is written as a subtraction because 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, EntryData,
                         ::testing::Values(DataCase{"1", 1, true, 1, 0}, DataCase{"0", 1, true, 0, 0},
                                           DataCase{" -17 ", 1, true, -17, 0},
                                           DataCase{"2147483647", 1, true, 2147483647, 0},
                                           DataCase{"-2147483648", 1, true, -2147483647 - 1, 0},
                                           DataCase{"3,-4", 2, true, 3, -4}, DataCase{"3,-4", 1, false, 0, 0},
                                           DataCase{"3", 2, false, 0, 0},
                                           DataCase{"2147483648", 1, false, 0, 0},
                                           DataCase{"Yes", 1, false, 0, 0}, DataCase{"1x", 1, false, 0, 0},
                                           DataCase{"", 1, false, 0, 0}, DataCase{"1,", 1, false, 0, 0}));

TEST_F(DocumentTest, DataIsWrittenAsDecimalTextAndMissingEntriesLeaveTheVariable) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION section = ini_CreateSection(doc.get(), "Field");
    int pair[2] = {-3, 250};
    HINIENTRY entry = ini_PutEntryData(section, "Pair", pair, 2);
    EXPECT_EQ(EntryText(entry), "-3,250");
    int flag = 1;
    EXPECT_EQ(EntryText(ini_PutEntryData(section, "Fields Optional", &flag, 1)), "1");
    // A count of zero is refused before an entry is made, as the lookup below confirms.
    EXPECT_EQ(ini_PutEntryData(section, "None", pair, 0), nullptr);
    EXPECT_EQ(ini_FindEntry(section, "None"), nullptr);
    int untouched = 5;
    // The variable keeps its value when the entry is missing, so a caller can preset a default.
    EXPECT_EQ(ini_RetEntryData(section, "Missing", &untouched, 1), 0);
    EXPECT_EQ(untouched, 5);
}

TEST_F(DocumentTest, AChoiceIsStoredAsItsNameAndReadBackByName) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION field = ini_CreateSection(doc.get(), "Field::Height");
    int center = 2;
    EXPECT_EQ(EntryText(ini_PutEntryDataEnum(field, "Alignment", &center, kAlignments)), "Center");
    // One below the first choice, and the index of the null pointer that ends the list. Both are
    // refused and the stored choice stays.
    for (int outside : {-1, 3}) {
        EXPECT_EQ(ini_PutEntryDataEnum(field, "Alignment", &outside, kAlignments), nullptr);
        EXPECT_EQ(TextAt(doc.get(), "Field::Height", "Alignment"), "Center");
    }
    int index = -1;
    // Stored in lower case, yet matched with "Right", which gives index 1.
    ini_CreateEntryString(field, "Alignment", "right");
    EXPECT_EQ(ini_RetEntryDataEnum(field, "ALIGNMENT", &index, kAlignments), 1);
    EXPECT_EQ(index, 1);
    ini_CreateEntryString(field, "Alignment", "Justified");
    // A text that is not in the list fails and leaves the index at the 1 read before.
    EXPECT_EQ(ini_RetEntryDataEnum(field, "Alignment", &index, kAlignments), 0);
    EXPECT_EQ(index, 1);
    // Changed from 1, so that an untouched index can be told from the earlier result.
    index = 9;
    EXPECT_EQ(ini_RetEntryDataEnum(field, "Missing", &index, kAlignments), 0);
    EXPECT_EQ(index, 9);
}

// The end of a walk is a null handle, whether there is no child, no entry or no further sibling.
TEST_F(DocumentTest, WalksVisitEachSectionAndEntryOnceAndStopAtTheEnd) {
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    HINISECTION device = ini_CreateSection(doc.get(), "Leica::TC1610");
    for (const char* name : {"Office", "Site A", "Site B"})
        ini_CreateSubSection(device, name);
    EXPECT_EQ(SubSectionNames(device), (Names{"Office", "Site A", "Site B"}));
    EXPECT_EQ(ini_GetSubSection(ini_FindSubSection(device, "Office")), nullptr);
    EXPECT_EQ(ini_GetNextSection(ini_FindSubSection(device, "Site B")), nullptr);
    EXPECT_EQ(ini_GetFirstEntry(device), nullptr);
    EXPECT_EQ(ini_GetNextSection(ini_FindSection(doc.get(), "Leica")), nullptr);
    // A null handle is answered with null, so a walk may pass on the result of a search that found
    // nothing.
    EXPECT_EQ(ini_GetSubSection(nullptr), nullptr);
    EXPECT_EQ(ini_GetNextEntry(nullptr), nullptr);
}

} // namespace
