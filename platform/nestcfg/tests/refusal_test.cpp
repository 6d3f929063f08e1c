// A refused file says where and why: the parser names the line, counted from 1, and what is
// wrong with it, quoting the offending text, for the person who has to mend the file.
#include "document.h"
#include "textform.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each table case takes a sound definition file, replaces one piece of text and expects the parser
// to refuse the result. The parser fills a ParseProblem with the line and the message, and both
// are compared exactly, so a change of wording in the parser needs a change here. Two further
// tests feed short texts of their own, for a file that ends too early and for a line too long to
// quote in full.
std::string Fixture(const char* name) {
    return testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\" + name);
}

struct RefusalCase {
    const char* label;
    std::string from, to; // the change made to a sound definition file
    size_t line;          // where the change stands in the file
    // The whole message, not a part of it.
    std::string what;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheLineAndWhatIsWrong) {
    const RefusalCase& c = GetParam();
    std::string text = Fixture("new_definition.tdf");
    // The first occurrence is the one replaced, so the text in "from" must not occur earlier in
    // the file than the line the case means.
    size_t at = text.find(c.from);
    // Stops the case if the file no longer holds the text; replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    nestcfg::Document document;
    nestcfg::ParseProblem problem;
    // Any refusal will do here, since the cases differ in kind; the tests below ask for Damaged by
    // name.
    EXPECT_NE(nestcfg::ParseDocumentText(text, document.Root(), &problem), nestcfg::ParseResult::Ok);
    EXPECT_EQ(problem.line, c.line);
    EXPECT_EQ(problem.what, c.what);
}

const char kMultiline[] = "23,Multiline            =0\r\n"; // line 8 of the file

// A prefix counts the bytes after its comma: a 21-byte name field and "=Raw Data" make 30.
// NoiseInALine puts 6 bytes in place of 8, hence 28. BadEscape and BadSectionPath carry correct
// prefixes (26 and 9), so the length check does not answer first. NulByte passes its length to
// std::string, which would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    ::testing::Values(
        RefusalCase{"LengthTooLarge", "30,File Type", "31,File Type", 4,
                    "the length 31 does not match the 30 bytes of \"File Type            =Raw Data\""},
        RefusalCase{"HeaderLength", "8,[Record]", "9,[Record]", 5,
                    "the length 9 does not match the 8 bytes of \"[Record]\""},
        RefusalCase{"NoiseInALine", "Raw Data", "Raw \x07\xff", 4,
                    "the length 30 does not match the 28 bytes of \"File Type            =Raw \\x07\\xFF\""},
        RefusalCase{"LineWithoutEquals", kMultiline, std::string(kMultiline) + "Multiline 0\r\n", 9,
                    "the line \"Multiline 0\" is neither a header, an entry nor a comment"},
        RefusalCase{"UnclosedHeader", kMultiline, std::string(kMultiline) + "[Record\r\n", 9,
                    "the header \"[Record\" has no \"]\""},
        RefusalCase{
            "BadEscape", kMultiline, "26,Full                 =\"\\q\"\r\n", 8,
            "the value \"\"\\q\"\" of \"Full\" is not a complete quoted text (escapes: \\\\, \\r, \\n)"},
        RefusalCase{"EntryOutsideSections", "17,[TDF Description]\r\n", "", 3,
                    "the entry \"File Type\" stands before any section header"},
        RefusalCase{"NoVersionLines", "11,[Version_I]\r\n23,version              =1\r\n", "", 1,
                    "the header [Version_I] must come first, not \"[TDF Description]\""},
        RefusalCase{"BadSectionPath", "8,[Record]", "9,[Record:]", 5,
                    "the section path \"Record:\" is not valid"},
        RefusalCase{"NewerVersion", "version              =1", "version              =2", 2,
                    "version \"2\" is not known (this library reads version 1)"},
        RefusalCase{"NulByte", "Raw Data", std::string("Raw\0Data", 8), 4,
                    "a NUL byte: this is not a text file"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

TEST(Refusal, AFileEndingBeforeItsVersionEntryNamesItsLastLine) {
    nestcfg::Document document;
    nestcfg::ParseProblem problem;
    EXPECT_EQ(nestcfg::ParseDocumentText("11,[Version_I]\r\n", document.Root(), &problem),
              nestcfg::ParseResult::Damaged);
    // The line break at the end does not open a second line, so the last line is still 1.
    EXPECT_EQ(problem.line, 1u);
    EXPECT_EQ(problem.what, "the file ends before its version entry");
    EXPECT_EQ(nestcfg::DescribeRefusal("C:\\Jobs\\FORMAT.TDF", problem),
              "C:\\Jobs\\FORMAT.TDF, line 1: the file ends before its version entry");
}

TEST(Refusal, ALongOffendingLineIsQuotedInPart) {
    nestcfg::Document document;
    nestcfg::ParseProblem problem;
    std::string line = std::string(100, 'x');
    EXPECT_EQ(nestcfg::ParseDocumentText("[Plain]\r\n" + line + "\r\n", document.Root(), &problem),
              nestcfg::ParseResult::Damaged);
    EXPECT_EQ(problem.line, 2u);
    // The quotation stops after 60 of the 100 characters, and the dots stand outside the closing
    // quote.
    EXPECT_EQ(problem.what,
              "the line \"" + std::string(60, 'x') + "\"... is neither a header, an entry nor a comment");
}

} // namespace
