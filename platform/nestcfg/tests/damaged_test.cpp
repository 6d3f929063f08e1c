// Damaged files: a file the library cannot parse is refused as a whole and left exactly as it
// was, so a document never half-reads it and then writes the rest away.
#include "nestcfg_testing.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace nestcfg_testing;

namespace {

// Feeds broken files to the opening functions and checks that they are refused with the right
// error and keep their bytes. The parameterised cases make one change each to a sound definition
// file, through Replaced and ExpectRefused; a further test cuts the same file at each length short
// of the whole. The last one damages a file while a document of it is open. Fixture supplies the
// sound bytes from the test data folder, and the cases rely on their search texts standing in
// them.
std::string Fixture(const char* name) {
    return testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\" + name);
}

// Changes the first occurrence only. A text that is not found fails the test, so a case cannot go
// on unnoticed with an undamaged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Both opens refuse the file with the error, and neither changes a byte of it.
void ExpectRefused(const std::string& path, const std::string& bytes, DWORD error) {
    ASSERT_TRUE(testkit::WriteFileBytes(path, bytes));
    // A marker value, so that an error left by an earlier call cannot pass for the one this open
    // should set.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(ini_OpenFile(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), error);
    SetLastError(0xdeadbeef);
    // The creating open is tried as well: it must not start a new document over a file that is
    // merely unreadable.
    EXPECT_EQ(ini_OpenOrCreateFile(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), error);
    EXPECT_EQ(testkit::ReadFileBytes(path), bytes);
}

struct DamageCase {
    const char* label;
    // Strings rather than pointers, because one replacement holds a NUL byte.
    std::string from, to; // the change made to a sound definition file
    DWORD error;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, IsRefusedAndTheFileKeptAsItIs) {
    const DamageCase& c = GetParam();
    testkit::TempFolder folder("ncfg");
    ExpectRefused(folder.File("DAMAGED.TDF"), Replaced(Fixture("new_definition.tdf"), c.from, c.to), c.error);
}

// A whole line with its line end, so a case can add a line behind it or put another in its place.
const char kMultiline[] = "23,Multiline            =0\r\n";

// Several cases keep the length right so that the intended check is the one that refuses: NulByte
// swaps one byte for another, and the lines of BadEscape and UnclosedQuote state their true 26 and
// 24 bytes. PaddingLost leaves 3 of 12 blanks, so the text is 9 bytes short, which is neither an
// exact length nor a fully stripped line. EntryOutsideSections removes a header and leaves its
// entries without a section.
INSTANTIATE_TEST_SUITE_P(
    Files, Damage,
    ::testing::Values(
        DamageCase{"LengthTooLarge", "30,File Type", "31,File Type", ERROR_FILE_CORRUPT},
        DamageCase{"LengthTooSmall", "30,File Type", "29,File Type", ERROR_FILE_CORRUPT},
        DamageCase{"HeaderLength", "8,[Record]", "9,[Record]", ERROR_FILE_CORRUPT},
        DamageCase{"PaddingLost", "23,Multiline            =0", "23,Multiline   =0", ERROR_FILE_CORRUPT},
        DamageCase{"NulByte", "Raw Data", std::string("Raw\0Data", 8), ERROR_FILE_CORRUPT},
        DamageCase{"NoiseInALine", "Raw Data", "Raw \x07\xff", ERROR_FILE_CORRUPT},
        DamageCase{"NoiseLine", kMultiline, std::string(kMultiline) + "\x8f\x13\xee\xfe\x02\xc1\r\n",
                   ERROR_FILE_CORRUPT},
        DamageCase{"LineWithoutEquals", kMultiline, std::string(kMultiline) + "Multiline 0\r\n",
                   ERROR_FILE_CORRUPT},
        DamageCase{"UnclosedHeader", kMultiline, std::string(kMultiline) + "[Record\r\n", ERROR_FILE_CORRUPT},
        DamageCase{"BadEscape", kMultiline, "26,Full                 =\"\\q\"\r\n", ERROR_FILE_CORRUPT},
        DamageCase{"UnclosedQuote", kMultiline, "24,Full                 =\"x\r\n", ERROR_FILE_CORRUPT},
        DamageCase{"EntryOutsideSections", "17,[TDF Description]\r\n", "", ERROR_FILE_CORRUPT},
        DamageCase{"NoVersionLines", "11,[Version_I]\r\n23,version              =1\r\n", "",
                   ERROR_FILE_CORRUPT},
        DamageCase{"BadSectionPath", "8,[Record]", "9,[Record:]", ERROR_FILE_CORRUPT},
        DamageCase{"NewerVersion", "version              =1", "version              =2",
                   ERROR_NOT_SUPPORTED}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// A file cut at any byte is refused, unless the cut falls at the end of a line after the two
// opening lines: what is left is then complete lines, read as they are.
TEST(DamagedFile, ACutFileIsRefusedUnlessCutBetweenLines) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("CUT.TDF");
    std::string sound = Fixture("new_definition.tdf");
    ASSERT_FALSE(sound.empty());
    // The search is case sensitive, so it passes over "Version_I" and finds the entry. The
    // position is that of the carriage return, where the version line is already complete.
    const size_t versionEnd = sound.find('\r', sound.find("version"));
    for (size_t length = 0; length < sound.size(); ++length) {
        std::string cut = sound.substr(0, length);
        ASSERT_TRUE(testkit::WriteFileBytes(path, cut));
        // A cut counts as lying at a line end after the line feed, between CR and LF, or just
        // before the CR. The loop stops short of the full size, so the byte at the cut exists.
        bool atLineEnd =
            length == 0 || sound[length - 1] == '\n' || sound[length] == '\n' || sound[length] == '\r';
        // An empty file is accepted as an empty document. A cut right after the header line is at
        // a line end too, but is refused for want of the version entry.
        bool accepted = length == 0 || (atLineEnd && length >= versionEnd);
        HINIFILE file = ini_OpenOrCreateFile(path.c_str());
        EXPECT_EQ(file != nullptr, accepted) << "cut at " << length;
        if (file) {
            // Closing with saving must not rewrite the file when nothing was changed; the
            // comparison below would show it.
            EXPECT_EQ(ini_Close(file, 1), 1);
        }
        EXPECT_EQ(testkit::ReadFileBytes(path), cut) << "cut at " << length;
    }
}

TEST(DamagedFile, DamageWhileOpenIsOverwrittenOnlyByChangesOfTheDocument) {
    testkit::TempFolder folder("ncfg");
    std::string path = folder.File("LIVE.TDF");
    ASSERT_TRUE(testkit::WriteFileBytes(path, Fixture("new_definition.tdf")));
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    ASSERT_TRUE(doc);
    // The length is given because the text would otherwise end at its NUL byte.
    const std::string noise("\x01\x02garbage\x00\xff", 12);
    ASSERT_TRUE(testkit::WriteFileBytes(path, noise));
    // With no change in the document, a flush succeeds without writing, so the noise stays.
    EXPECT_EQ(ini_Flush(doc.get()), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path), noise);

    // One changed entry is enough for the whole document to be written from memory, over the
    // noise.
    ini_CreateEntryString(ini_FindSection(doc.get(), "TDF Description"), "Name", "GSI");
    ASSERT_EQ(doc.CloseSaving(), 1);
    OpenDocument reopened(ini_OpenFile(path.c_str()));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(TextAt(reopened.get(), "TDF Description", "Name"), "GSI");
    // This value was never touched here, so it shows that the old contents came back along with
    // the change.
    EXPECT_EQ(TextAt(reopened.get(), "Terminators::< CR     >", "Value"), "013");
}

} // namespace
