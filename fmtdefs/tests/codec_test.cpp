// The value forms of a definition file: separator and terminator values, name lists, link
// texts and the stored form of constant texts, as tables of cases.
#include "fmtdefs/tdfcodec.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

struct SeparatorCase {
    const char* value;
    int code; // -1: no character
};

const SeparatorCase kSeparators[] = {
    {"000", -1},                       // none
    {"044", ','}, {"x", 'x'},          // literal
    {"9", 9},                          // a decimal reading of 1 or more is a code, not the digit
    {"", -1},     {"300", 300 & 0xFF}, // the low eight bits
    {"0", '0'},                        // a reading of 0 that is not "000" stands for itself
};

class SeparatorValue : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorValue, IsReadAsItsCharacter) {
    EXPECT_EQ(GetParam().code, tdf::SeparatorCode(GetParam().value)) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Codec, SeparatorValue, ::testing::ValuesIn(kSeparators));

struct TerminatorCase {
    const char* value;
    const char* characters;
};

const TerminatorCase kTerminators[] = {
    {"013", "\r"}, {"013010", "\r\n"}, {"010", "\n"}, {"01", ""}, // another length: no terminator
    {"0130", ""},  {"01a", ""},
};

class TerminatorValue : public ::testing::TestWithParam<TerminatorCase> {};

TEST_P(TerminatorValue, GivesItsCharacters) {
    EXPECT_EQ(GetParam().characters, tdf::TerminatorCharacters(GetParam().value)) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Codec, TerminatorValue, ::testing::ValuesIn(kTerminators));

struct ListCase {
    const char* value;
    Names names;
};

const ListCase kLists[] = {
    {"A,B", {"A", "B"}},                              // the missing final comma is added
    {"A,B,", {"A", "B"}}, {"", {}}, {"A,,B,", {"A"}}, // the first empty name ends the list
    {",A,", {}},
};

class ListValue : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListValue, SplitsAtEachComma) {
    EXPECT_EQ(GetParam().names, tdf::SplitList(GetParam().value)) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Codec, ListValue, ::testing::ValuesIn(kLists));

TEST(Codec, ListsAreWrittenWithACommaAfterEachName) {
    EXPECT_EQ("A,B,", tdf::JoinList({"A", "B"}));
    EXPECT_EQ("", tdf::JoinList({}));
}

struct LinkCase {
    const char* text;
    bool split;
    const char* kind;
    const char* source;
};

const LinkCase kLinks[] = {
    {"|Eqn|  {HD} * 2", true, "Eqn", "{HD} * 2"},
    {"x|None|  <Null>", true, "None", "<Null>"}, // text before the first bar is ignored
    {"|R|  a|b", true, "R", "b"},                // the source is behind the last bar
    {"|Txt|", true, "Txt", ""},
    {"no bars", false, "", ""},
    {"|one bar", false, "", ""},
};

class LinkText : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkText, SplitsIntoKindAndSource) {
    tdf::Link link;
    EXPECT_EQ(GetParam().split, tdf::SplitLink(GetParam().text, link));
    EXPECT_EQ(GetParam().kind, link.kind);
    EXPECT_EQ(GetParam().source, link.source);
}

INSTANTIATE_TEST_SUITE_P(Codec, LinkText, ::testing::ValuesIn(kLinks));

TEST(Codec, LinksAreMadeWithTwoBlanksBeforeTheSource) {
    EXPECT_EQ("|Eqn|  {HD} * 2", tdf::MakeLink("Eqn", "{HD} * 2"));
    EXPECT_EQ("|None|  <Null>", tdf::NoLink());
}

struct TextCase {
    const char* text;   // as the user wrote it
    const char* stored; // in the file
    const char* engine; // as the export engine writes it
};

const TextCase kTexts[] = {
    {"North\nEast", "North^East", "North\nEast"},
    {"North\r\nEast", "North~^East", "North\nEast"},
    {"plain", "plain", "plain"},
};

class ConstantText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConstantText, IsStoredWithCaretAndTildeAndComesBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.stored, tdf::StoredText(c.text));
    EXPECT_EQ(c.text, tdf::ShownText(c.stored));
    EXPECT_EQ(c.engine, tdf::EngineText(c.stored));
}

INSTANTIATE_TEST_SUITE_P(Codec, ConstantText, ::testing::ValuesIn(kTexts));

} // namespace
