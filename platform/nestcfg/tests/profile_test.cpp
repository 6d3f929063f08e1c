// Sharing a file with the Windows profile functions, as the instrument library does with
// "INSTDRV.INI": plain INI lines read through the library, values written by
// WritePrivateProfileStringA while a document is open survive its flush and close, and the
// library still reads its own lines after the profile functions rewrote the file.
#include "nestcfg_testing.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace nestcfg_testing;
using Names = std::vector<std::string>;

namespace {

// These tests write one INI file by two routes, the library's document handles and the Windows
// profile functions, and read the result back by both. The fixture holds the file's path, and
// WriteSettings saves a first state through the library and closes it. Most tests then open a
// document, write through the profile functions while it is open, and close it with saving. The
// order matters, because a merge only takes place when the outside write falls between opening and
// saving. Reopening the file shows what was stored, not what the handle still remembered.
const char kOpeningLines[] = "11,[Version_I]\r\n23,version              =1\r\n";

// GoogleTest builds a new fixture object for each test, so no test sees the file another one
// wrote.
class ProfileSharing : public ::testing::Test {
protected:
    // A settings file as the communications object and the device pane leave it.
    void WriteSettings() {
        OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
        ASSERT_TRUE(doc);
        HINISECTION paths = ini_CreateSection(doc.get(), "ImportExport");
        ini_CreateEntryString(paths, "CurrentPath1", "\\Desktop\\My Computer\\(C:)\\JOBS");
        // An empty text still makes an entry: a later test reads it back as "CurrentPath2=" after
        // a reopen.
        ini_CreateEntryString(paths, "CurrentPath2", "");
        HINISECTION device = ini_CreateSection(doc.get(), "QMVB9");
        ini_CreateEntryString(device, "Port", "1");
        ini_CreateEntryString(device, "Baud", "9600");
        ASSERT_EQ(doc.CloseSaving(), 1);
    }

    bool ProfileWrite(const char* section, const char* key, const char* value) {
        // A null value makes Windows remove the key, which the ProfileRemoved case relies on. A
        // bare file name would be looked up in the Windows directory, hence the path.
        return WritePrivateProfileStringA(section, key, value, path_.c_str()) != 0;
    }

    // Declared before path_, because members are initialized in declaration order and path_ is
    // built from this one.
    testkit::TempFolder folder_{"ncfg"};
    std::string path_ = folder_.File("INSTDRV.INI");
};

TEST_F(ProfileSharing, APlainIniFileWrittenByTheProfileFunctionsReadsThroughTheLibrary) {
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // The values cover what a reader may treat differently: a trailing backslash, blanks at the
    // ends, quotes, a second "=", an empty value and a semicolon.
    const Key keys[] = {{"QMVB9", "DefPath", "C:\\Survey Data\\"},
                        {"QMVB9", "Port", "2"},
                        {"QMVB9", "Note", "  spaced  "},
                        {"QMVB9", "Quoted", "\"in quotes\""},
                        {"QMVB9", "Equation", "a=b"},
                        {"QMVB9", "Empty", ""},
                        {"Leica::TC1610", "Baud", "4800"},
                        {"Last Pick", "DeviceName", "TC1610 ; site"}};
    for (const Key& k : keys)
        ASSERT_TRUE(ProfileWrite(k.section, k.key, k.value));

    OpenDocument doc(ini_OpenFile(path_.c_str()));
    ASSERT_TRUE(doc);
    // To the profile functions "Leica::TC1610" is one flat section name. The library reads "::" as
    // nesting, so Leica appears at the top level and TC1610 below it.
    EXPECT_EQ(SiblingNames(ini_FindSection(doc.get(), "QMVB9")), (Names{"QMVB9", "Leica", "Last Pick"}));
    EXPECT_EQ(SubSectionNames(ini_FindSection(doc.get(), "Leica")), (Names{"TC1610"}));
    // The yardstick is the profile functions' own reading, not k.value, since they drop enclosing
    // quotes: "\"in quotes\"" comes back as "in quotes".
    for (const Key& k : keys)
        EXPECT_EQ(TextAt(doc.get(), k.section, k.key), ProfileText(path_, k.section, k.key)) << k.key;
    // The loop only shows that both readers agree, so one value is also held against its literal
    // text.
    EXPECT_EQ(TextAt(doc.get(), "QMVB9", "DefPath"), "C:\\Survey Data\\");
}

TEST_F(ProfileSharing, AProfileValueWrittenWhileADocumentIsOpenSurvivesItsFlushAndClose) {
    WriteSettings();
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    ASSERT_TRUE(doc);
    // Written after the document was opened, so the open handle cannot have read it then.
    ASSERT_TRUE(ProfileWrite("QMVB9", "DefPath", "C:\\Received"));
    ini_SetEntryString(ini_FindEntry(ini_FindSection(doc.get(), "QMVB9"), "Port"), "2");
    ini_CreateEntryString(ini_CreateSection(doc.get(), "GPS500"), "Port", "3");
    // The flush works in both directions: it saves the document's changes and takes in the outside
    // value, which the next line reads through the same handle.
    ASSERT_EQ(ini_Flush(doc.get()), 1);
    EXPECT_EQ(TextAt(doc.get(), "QMVB9", "DefPath"), "C:\\Received");

    // The document now holds "C:\Received" itself, so the close has to tell this newer outside
    // value from its own unchanged one.
    ASSERT_TRUE(ProfileWrite("QMVB9", "DefPath", "C:\\Received Again"));
    ini_CreateEntryString(ini_FindSection(doc.get(), "ImportExport"), "CurrentPath2", "\\Devices\\QMVB9");
    ASSERT_EQ(doc.CloseSaving(), 1);

    EXPECT_EQ(ProfileText(path_, "QMVB9", "DefPath"), "C:\\Received Again");
    EXPECT_EQ(testkit::ReadFileBytes(path_).substr(0, strlen(kOpeningLines)), kOpeningLines);
    OpenDocument reopened(ini_OpenFile(path_.c_str()));
    ASSERT_TRUE(reopened);
    // Port carries the library's change, Baud is untouched, and the key added from outside comes
    // after the entries that were already there.
    EXPECT_EQ(EntryLines(ini_FindSection(reopened.get(), "QMVB9")),
              (Names{"Port=2", "Baud=9600", "DefPath=C:\\Received Again"}));
    EXPECT_EQ(EntryLines(ini_FindSection(reopened.get(), "ImportExport")),
              (Names{"CurrentPath1=\\Desktop\\My Computer\\(C:)\\JOBS", "CurrentPath2=\\Devices\\QMVB9"}));
    EXPECT_EQ(TextAt(reopened.get(), "GPS500", "Port"), "3");
}

// The file's "DefPath" was written by the profile functions before the document was opened;
// then each side may change it while the document is open.
struct MergeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* profileValue; // written by the profile functions meanwhile; null: removed; "": untouched
    const char* libraryValue; // set through the library meanwhile; null: untouched
    const char* expected;     // what both read afterwards; null: missing
};

class PlainMerge : public ProfileSharing, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(PlainMerge, TheSideThatChangedAnEntryDecidesItAndTheDocumentWinsATie) {
    const MergeCase& c = GetParam();
    WriteSettings();
    // Written before the document is opened, so both sides start from this value and a change on
    // either can be told from it.
    ASSERT_TRUE(ProfileWrite("QMVB9", "DefPath", "C:\\Before"));
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    ASSERT_TRUE(doc);
    // The names are in lower case on purpose: finding a section or an entry ignores case.
    HINIENTRY defPath = ini_FindEntry(ini_FindSection(doc.get(), "qmvb9"), "defpath");
    ASSERT_TRUE(defPath);
    // Null and a real text both lead to a write, and null removes the key. Only "" skips it, as in
    // LibraryChanged.
    if (!c.profileValue || *c.profileValue) {
        ASSERT_TRUE(ProfileWrite("QMVB9", "DefPath", c.profileValue));
    }
    if (c.libraryValue) ini_SetEntryString(defPath, c.libraryValue);
    ASSERT_EQ(doc.CloseSaving(), 1);

    EXPECT_EQ(ProfileText(path_, "QMVB9", "DefPath"), c.expected ? c.expected : "<default>");
    OpenDocument reopened(ini_OpenFile(path_.c_str()));
    EXPECT_EQ(TextAt(reopened.get(), "QMVB9", "DefPath"), c.expected ? c.expected : "<missing>");
    // A neighbouring entry that neither side changed must come through the merge as it was.
    EXPECT_EQ(TextAt(reopened.get(), "QMVB9", "Baud"), "9600");
}

// In BothChanged the file holds "C:\After" and the document "D:\Library" at closing, and the
// document's text stays. The profile functions drop blanks around a bare value, so
// LibraryValueWithBlanks passes only if the saved line protects them.
INSTANTIATE_TEST_SUITE_P(
    Changes, PlainMerge,
    ::testing::Values(MergeCase{"ProfileChanged", "C:\\After", nullptr, "C:\\After"},
                      MergeCase{"ProfileRemoved", nullptr, nullptr, nullptr},
                      MergeCase{"LibraryChanged", "", "D:\\Library", "D:\\Library"},
                      MergeCase{"BothChanged", "C:\\After", "D:\\Library", "D:\\Library"},
                      MergeCase{"LibraryValueWithBlanks", "", " D:\\Lib ", " D:\\Lib "},
                      MergeCase{"NeitherChanged", "", nullptr, "C:\\Before"}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.label); });

TEST_F(ProfileSharing, AProfileWriteOfAKeyTheLibraryKeepsMakesItAPlainEntry) {
    WriteSettings();
    OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
    ASSERT_TRUE(doc);
    // The profile functions do not see the library's own lines, so they add a plain section.
    EXPECT_EQ(ProfileText(path_, "ImportExport", "CurrentPath1"), "<default>");
    ASSERT_TRUE(ProfileWrite("ImportExport", "CurrentPath1", "C:\\FROM PROFILE"));
    // Nothing was changed through the library, so the outside value decides the entry.
    ASSERT_EQ(doc.CloseSaving(), 1);

    EXPECT_EQ(ProfileText(path_, "ImportExport", "CurrentPath1"), "C:\\FROM PROFILE");
    OpenDocument reopened(ini_OpenFile(path_.c_str()));
    // The key shows up once, in its old place, though the file held it in two forms before the
    // close.
    EXPECT_EQ(EntryLines(ini_FindSection(reopened.get(), "ImportExport")),
              (Names{"CurrentPath1=C:\\FROM PROFILE", "CurrentPath2="}));
}

TEST_F(ProfileSharing, TheLibraryReadsItsOwnLinesAfterTheProfileFunctionsRewroteTheFile) {
    // Longer than the 21 bytes a name is padded to in kOpeningLines ("version" and 14 blanks), so
    // this entry has no padding.
    const std::string longName(30, 'N');
    {
        OpenDocument doc(ini_OpenOrCreateFile(path_.c_str()));
        // Creating the nested path also creates its parent: "Field" is found on its own further
        // down.
        HINISECTION easting = ini_CreateSection(doc.get(), "Field::Easting Value");
        ini_CreateEntryString(easting, "Full", " ");
        ini_CreateEntryString(easting, "Value", "  -9999.000");
        ini_CreateEntryString(easting, "Tag", "\"E\"");
        ini_CreateEntryString(easting, "Lines", "one\r\ntwo");
        ini_CreateEntryString(easting, "Empty", "");
        ini_CreateEntryString(easting, longName.c_str(), "long");
        ASSERT_EQ(doc.CloseSaving(), 1);
    }
    // Kept to show that the profile write really altered the library's lines. If they were
    // unchanged, the reading below would prove nothing.
    const std::string before = testkit::ReadFileBytes(path_);
    ASSERT_TRUE(ProfileWrite("QMVB9", "DefPath", "C:\\Received"));
    // Wine's profile functions write every line back without the blanks around "=".
    EXPECT_NE(testkit::ReadFileBytes(path_).substr(0, before.size()), before);

    OpenDocument doc(ini_OpenFile(path_.c_str()));
    ASSERT_TRUE(doc);
    // With the blanks gone, a prefix no longer matches its line: "23,version=1" has 9 bytes after
    // the comma. The file must open all the same, with blanks, quotes and line breaks in the
    // values intact.
    EXPECT_EQ(EntryLines(ini_FindSection(doc.get(), "Field::Easting Value")),
              (Names{"Full= ", "Value=  -9999.000", "Tag=\"E\"", "Lines=one\r\ntwo",
                     "Empty=", longName + "=long"}));
    EXPECT_EQ(TextAt(doc.get(), "QMVB9", "DefPath"), "C:\\Received");
    // Closing writes the lines in full again.
    ini_CreateEntryString(ini_FindSection(doc.get(), "Field"), "Fields Tagged", "1");
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path_).substr(0, strlen(kOpeningLines)), kOpeningLines);
    EXPECT_EQ(ProfileText(path_, "QMVB9", "DefPath"), "C:\\Received");
}

} // namespace
