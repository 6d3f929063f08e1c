// The definition document: a new definition's contents against the library's own fixture,
// read back; the reasons a file is refused; the pass and entry helpers.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// The document has to be closed with 1 before the comparison, because that is what puts its
// contents into the file.
TEST(Document, ANewDefinitionIsTheLibrarysNewDefinition) {
    testkit::TempFolder folder("fdoc");
    std::string path = folder.File("NEW.TDF");
    HINIFILE document = tdf::OpenDefinition(path, false, nullptr);
    ASSERT_NE(nullptr, document);
    ASSERT_TRUE(tdf::WriteNewDefinition(document, tdf::ftRawData));
    ASSERT_EQ(1, ini_Close(document, 1));
    EXPECT_EQ(fdtest::NestcfgFixture("new_definition.tdf"), testkit::ReadFileBytes(path));
}

TEST(Document, ANewDefinitionReadsBackWithItsDefaultsAndKind) {
    testkit::TempFolder folder("fdoc");
    std::string path = folder.File("NEW.TDF");
    fdtest::MakeDefinition(path, tdf::ftCoordinate);
    // Starts with a wrong value, so the None expected below must have been set by the call.
    tdf::OpenFailure failure = tdf::OpenFailure::Damaged;
    HINIFILE document = tdf::OpenDefinition(path, true, &failure);
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(tdf::OpenFailure::None, failure);
    HINISECTION record = tdf::TdfFindSection(document, tdf::kRecordSection);
    HINISECTION field = tdf::TdfFindSection(document, tdf::kFieldSection);
    HINISECTION description = tdf::TdfFindSection(document, tdf::kDescriptionSection);
    // With -1 as fallback a missing entry fails the check; a fallback of 0 would pass for the
    // flags below even if nothing had been written.
    EXPECT_EQ(tdf::rfTerminated, tdf::ReadChoice(record, tdf::kRecordId, tdf::kRecordIds, -1));
    EXPECT_EQ("< CR     >", tdf::IniReadEntry(record, tdf::kTerminatedBy));
    EXPECT_EQ(0, tdf::ReadFlag(record, tdf::kMultiline, -1));
    for (const char* flag : {tdf::kFieldsTagged, tdf::kFieldsVariable, tdf::kFieldsOptional})
        EXPECT_EQ(0, tdf::ReadFlag(field, flag, -1)) << flag;
    EXPECT_EQ(tdf::ftCoordinate, tdf::ReadChoice(description, tdf::kFileType, tdf::kFileTypes, -1));
    // The same entry read as text shows that the kind is stored by its name and that the requested
    // kind has replaced the raw data written first.
    EXPECT_EQ("Coordinate", tdf::IniReadEntry(description, tdf::kFileType));
    // The order counts here: the properties dialog lists the terminators in the same order, and an
    // editor test expects the last one at index 2.
    EXPECT_EQ((Names{"< CR     >< LF     >", "< LF     >", "< CR     >"}),
              tdf::SubSectionNames(tdf::TdfFindSection(document, tdf::kTerminatorSection)));
    EXPECT_EQ(1, ini_Close(document, 0));
}

struct RefusalCase {
    const char* fixture; // "" for a missing file
    tdf::OpenFailure failure;
};

const RefusalCase kRefusals[] = {
    {"damaged.tdf", tdf::OpenFailure::Damaged},
    {"otherversion.tdf", tdf::OpenFailure::OtherVersion},
    {"", tdf::OpenFailure::Unreadable},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Opens each refused file in both modes, once as a file that must exist and once as one that may
// be created, and expects the same reason from both. The bytes are compared at the end, since the
// second mode is the one that could replace the file.
TEST_P(Refusal, NamesWhyAndLeavesTheFile) {
    testkit::TempFolder folder("fdoc");
    std::string path = folder.File("SOME.TDF");
    std::string bytes = *GetParam().fixture ? fdtest::Fixture(GetParam().fixture) : std::string();
    if (*GetParam().fixture) testkit::WriteFileBytes(path, bytes);
    tdf::OpenFailure failure = tdf::OpenFailure::None;
    EXPECT_EQ(nullptr, tdf::OpenDefinition(path, true, &failure));
    EXPECT_EQ(GetParam().failure, failure);
    // The missing file is left out of this part: opening it in the creating mode would make it and
    // not refuse it.
    if (*GetParam().fixture) {
        // The editor's open creates missing files only; a refused one stays as it was.
        EXPECT_EQ(nullptr, tdf::OpenDefinition(path, false, &failure));
        EXPECT_EQ(GetParam().failure, failure);
        EXPECT_EQ(bytes, testkit::ReadFileBytes(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Document, Refusal, ::testing::ValuesIn(kRefusals));

// Creating item R of pass 2 has to make the Import section and the pass on the way, while pass 1
// and the Export section stay absent. The item is then found by "r", as section names are compared
// without case.
TEST(Document, PassHelpersFindAndMakePassesAndTheirItemsOfTheCurrentDefinition) {
    testkit::TempFolder folder("fdoc");
    std::string path = folder.File("PASS.TDF");
    HINIFILE document = tdf::OpenDefinition(path, false, nullptr);
    ASSERT_NE(nullptr, document);
    tdf::CurrentDefinition() = document;
    EXPECT_EQ(nullptr, tdf::TdfFindPass(tdf::kImportSection, 1));
    HINISECTION item = tdf::TdfCreatePassItem(tdf::kImportSection, 2, "R");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("R", tdf::SectionName(item));
    EXPECT_EQ(item, tdf::TdfFindPassItem(tdf::kImportSection, 2, "r"));
    // The number and its text lead to the same section, because the number is only turned into the
    // name "2".
    EXPECT_EQ(tdf::TdfFindPass(tdf::kImportSection, 2),
              tdf::TdfFindPass(tdf::kImportSection, std::string("2")));
    EXPECT_EQ(nullptr, tdf::TdfFindPass(tdf::kExportSection, 2));
    EXPECT_EQ((Names{"2"}), tdf::SubSectionNames(tdf::TdfFindSection(tdf::kImportSection)));
    // The current definition is a static that outlives this test, so it is reset before the
    // document is closed. The lookup that follows shows that helpers without a current definition
    // answer null.
    tdf::CurrentDefinition() = nullptr;
    EXPECT_EQ(nullptr, tdf::TdfFindSection(tdf::kImportSection));
    EXPECT_EQ(1, ini_Close(document, 0));
}

// Writes one entry by its index and reads it back as text, as an index and through a raw buffer,
// with the name spelled in different cases. The entries never written must give an empty text and
// the caller's fallback.
TEST(Document, EntriesAreFoundWithoutCaseAndMissingOnesReadEmpty) {
    testkit::TempFolder folder("fdoc");
    HINIFILE document = tdf::OpenDefinition(folder.File("F.TDF"), false, nullptr);
    ASSERT_NE(nullptr, document);
    HINISECTION field = ini_CreateSection(document, "Field::A");
    ASSERT_TRUE(tdf::WriteChoice(field, tdf::kSetMissingTo, 1, tdf::kMissingRules));
    EXPECT_EQ("Value", tdf::IniReadEntry(field, "SetMissingto"));
    EXPECT_EQ(1, tdf::ReadChoice(field, "SETMISSINGTO", tdf::kMissingRules));
    EXPECT_EQ("", tdf::IniReadEntry(field, tdf::kTag));
    // No such entry was written, so the 7 can only be the fallback passed in.
    EXPECT_EQ(7, tdf::ReadFlag(field, tdf::kIgnoreCase, 7));
    char buffer[tdf::kEntryBufferSize];
    tdf::IniReadEntryText(field, tdf::kSetMissingTo, buffer);
    EXPECT_STREQ("Value", buffer);
    EXPECT_EQ(1, ini_Close(document, 0));
}

} // namespace
