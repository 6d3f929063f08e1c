// Regular expressions of the grep dialect and DOS wildcards converted into them.
#include "baselib/regexpr.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct RegExprDeleter {
    void operator()(VRegExpr* e) const { e->Destroy(); }
};
using RegExprPtr = std::unique_ptr<VRegExpr, RegExprDeleter>;

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// Match needs the whole text.
const MatchCase kPatternMatches[] = {
    {"abc", "abc", true},
    {"abc", "abcd", false},
    {"abc", "xabc", false},
    {"a.c", "abc", true},
    {"a.c", "a\nc", false}, // "." never takes a line feed
    {"a*", "", true},
    {"a*", "aaaa", true},
    {"a*b", "aaab", true},
    {"a+b", "b", false},
    {"a+b", "aab", true},
    {"colou?r", "color", true},
    {"colou?r", "colour", true},
    {"colou?r", "colouur", false},
    {".*\\.txt", "notes.txt", true}, // the closure backs off to let "\.txt" match
    {".*\\.txt", "notes.txt.bak", false},
    {"[abc]+", "cab", true},
    {"[abc]+", "cad", false},
    {"[a-z0-9]*", "pt42", true},
    {"[a-z0-9]*", "Pt42", false},
    {"[^0-9]*", "north", true},
    {"[^0-9]*", "n0rth", false},
    {"[-+]?[0-9]+", "-12", true},
    {"[-+]?[0-9]+", "+7", true},
    {"[0-9-]+", "1-2", true}, // a "-" last in a set stands for itself
    {"[]x]*", "]x]", true},   // a "]" first in a set stands for itself
    {"^abc$", "abc", true},
    {"abc$", "abc", true},
    {"a$b", "a$b", true}, // "$" elsewhere is a character
    {"a^b", "a^b", true},
    {"*a", "*a", true}, // a closure with nothing before it is a character
    {"\\*\\.\\[x\\]", "*.[x]", true},
    {"a\\tb\\sc", "a\tb c", true},
    {"\\x41\\x4", "A\x04", true},
    {"\\101\\7", "A\a", true},
    {"\\^M\\^j", "\r\n", true},
    {"\\e\\b\\f\\n\\r", "\x1b\b\f\n\r", true},
    {"\\q", "q", true},
    {"[\\t\\s]+", " \t ", true},
};

template <size_t N>
void ExpectMatches(VRegExpr* (*create)(const char*), const MatchCase (&cases)[N]) {
    for (const MatchCase& c : cases) {
        RegExprPtr e(create(c.pattern));
        ASSERT_TRUE(e) << c.pattern;
        EXPECT_EQ(e->Match(c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

TEST(RegExpr, MatchTakesTheWholeText) {
    ExpectMatches(XebCreateRegExpr, kPatternMatches);
}

TEST(RegExpr, InvalidPatternsGiveNone) {
    for (const char* pattern : {"[abc", "[", "abc\\", "a**", "a+?", "[z-a]", "[a-"}) {
        EXPECT_EQ(XebCreateRegExpr(pattern), nullptr) << pattern;
    }
    EXPECT_EQ(XebCreateRegExpr(nullptr), nullptr);
}

TEST(RegExpr, AtMost512Elements) {
    EXPECT_TRUE(RegExprPtr(XebCreateRegExpr(std::string(512, 'a').c_str())));
    EXPECT_EQ(XebCreateRegExpr(std::string(513, 'a').c_str()), nullptr);
    EXPECT_TRUE(RegExprPtr(XebCreateRegExpr((std::string(511, 'a') + "+").c_str())));
    EXPECT_EQ(XebCreateRegExpr((std::string(512, 'a') + "+").c_str()), nullptr); // "+" takes two
}

struct SearchCase {
    const char* pattern;
    const char* text;
    int32_t first;
    int32_t last;
};

// Search finds the first position and the longest match there.
const SearchCase kSearches[] = {
    {"b+", "aabbbc", 2, 4},
    {"[0-9]+", "PT 1042 A", 3, 6},
    {"x", "abc", -1, 0},
    {"^a", "ba", -1, 0},
    {"^b", "ba", 0, 0},
    {"c$", "abc\nxyz", 2, 2}, // "$" holds at a line feed
    {"z$", "abc\nxyz", 6, 6},
    {"a*", "bbb", 0, -1}, // an empty match at the start
    {"\\.[a-z]*", "file.txt", 4, 7},
};

TEST(RegExpr, SearchFindsTheFirstMatchAndItsEnd) {
    for (const SearchCase& c : kSearches) {
        RegExprPtr e(XebCreateRegExpr(c.pattern));
        ASSERT_TRUE(e) << c.pattern;
        int32_t last = 1000;
        EXPECT_EQ(e->Search(c.text, &last), c.first) << c.pattern << " in " << c.text;
        EXPECT_EQ(last, c.first >= 0 ? c.last : 1000) << c.pattern << " in " << c.text;
        EXPECT_EQ(e->Search(c.text, nullptr), c.first);
    }
    RegExprPtr e(XebCreateRegExpr("a"));
    EXPECT_EQ(e->Search(nullptr, nullptr), -1);
    EXPECT_FALSE(e->Match(nullptr));
}

// Many closures against a long text that almost matches stay fast: states, not back-tracking.
TEST(RegExpr, ManyClosuresDoNotBackTrack) {
    RegExprPtr e(XebCreateRegExpr(".*a.*a.*a.*a.*a.*a.*a.*a.*a.*a.*a.*a.*b"));
    std::string text(5000, 'a');
    EXPECT_FALSE(e->Match(text.c_str()));
    EXPECT_TRUE(e->Match((text + "b").c_str()));
}

// Wildcards are matched against lower-case names.
const MatchCase kWildcards[] = {
    {"*.*", "survey.dat", true},
    {"*.*", "survey.", true},      // a name that ends in the dot
    {"*.*", "survey", false},      // directory listings append the dot first
    {"*.DAT", "survey.dat", true}, // the wildcard is lowered
    {"*.dat", "survey.dat.bak", false},
    {"job?.txt", "job1.txt", true},
    {"job?.txt", "job.txt", false}, // "?" is exactly one character
    {"job?.txt", "job12.txt", false},
    {"pt$1-a.*", "pt$1-a.xyz", true}, // "$" and "-" stand for themselves
    {"pt$1-a.*", "pt1a.xyz", false},
    {"^x.*", "^x.y", true},
    {"a^b^.*", "a^b^.c", true},
    {"^x.*", "\x18.y", false},              // not the control code of the letter after it
    {"a.b", "aXb", false},                  // "." is a dot
    {"c:\\jobs\\*.fbk", "north.fbk", true}, // the folder part is dropped
    {"c:/jobs/n*.fbk", "north.fbk", true},
    {"c:\\jobs/x\\n*.fbk", "north.fbk", true},
    {"job", "job.", true}, // without a dot: the name with any extension
    {"job", "job.txt", true},
    {"job", "jobs.txt", false},
    // Characters of the pattern language stand for themselves in file names.
    {"c++.txt", "c++.txt", true},
    {"c++.txt", "cc.txt", false},
    {"c++.txt", "c+++.txt", false},
    {"[ab].txt", "[ab].txt", true},
    {"[ab].txt", "a.txt", false},
    {"(1){2}|x.*", "(1){2}|x.dat", true},
    {"(1){2}|x.*", "1{2}|x.dat", false},
};

TEST(DosWildcard, MatchesNamesLiterallyButForStarAndQuestionMark) {
    ExpectMatches(XebCreateRegExprDosWildcard, kWildcards);
    EXPECT_EQ(XebCreateRegExprDosWildcard(nullptr), nullptr);
}

TEST(DosWildcard, LengthLimits) {
    // Without a dot 4 characters of room are needed for the extension: 507 fit, 508 do not.
    EXPECT_TRUE(RegExprPtr(XebCreateRegExprDosWildcard(std::string(507, 'a').c_str())));
    EXPECT_EQ(XebCreateRegExprDosWildcard(std::string(508, 'a').c_str()), nullptr);
    // With a dot the converted form may take 511 characters; "*" takes two, an escape two.
    EXPECT_TRUE(RegExprPtr(XebCreateRegExprDosWildcard((std::string(508, 'a') + ".b").c_str())));
    EXPECT_EQ(XebCreateRegExprDosWildcard((std::string(509, 'a') + ".b").c_str()), nullptr);
    EXPECT_EQ(XebCreateRegExprDosWildcard((std::string(255, '*') + ".b").c_str()), nullptr);
    // Only the last part counts.
    std::string longFolder = std::string(600, 'f') + "\\*.txt";
    RegExprPtr e(XebCreateRegExprDosWildcard(longFolder.c_str()));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Match("a.txt"));
}

} // namespace
