// Typed profile values: each reader against the texts it must accept and refuse, each
// writer's exact text, and round trips.
#include "framework/profile.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks typed readers and writers of SProfile against real ini files. The read tests put a raw
// text under one key with OneValue, start the output variable at a marker value, and compare both
// the returned flag and the variable, so a refused text must also leave the variable alone. The
// write tests go the other way through Written, which reads the stored value back as a plain
// string, so a writer is judged by its exact text and not by its matching reader. This name has to
// match the section header that OneValue writes as a literal.
const char kSection[] = "Values";

// A profile file whose section holds one key "K" with the given text.
class OneValue {
public:
    // The path is handed to profile_ before the body writes the file, so the tests depend on
    // values being looked up when a reader is called, not when the profile is constructed.
    explicit OneValue(const std::string& text) : file_(folder_.File("one.ini")), profile_(file_.c_str()) {
        testkit::WriteFileBytes(file_, std::string("[Values]\r\nK=") + text + "\r\n");
    }
    SProfile& Profile() { return profile_; }

private:
    // Declaration order matters: file_ is built from folder_ and profile_ from file_, and members
    // are initialised in this order whatever the initialiser list says. They are destroyed in
    // reverse, so the folder goes last.
    testkit::TempFolder folder_{"prf"};
    std::string file_;
    SProfile profile_;
};

// For a refused text, value only picks the starting state: the test begins with its opposite.
struct FlagCase {
    const char* text;
    bool hasValue;
    bool value;
};

// Case is ignored, but the whole text must be a known word: "yes please" is refused although it
// begins with one. An empty text counts as no value.
TEST(ProfileRead, Flags) {
    const FlagCase cases[] = {
        {"Yes", true, true},  {"ON", true, true},           {"1", true, true},
        {"true", true, true}, {"no", true, false},          {"Off", true, false},
        {"0", true, false},   {"FALSE", true, false},       {"nein", false, false},
        {"", false, false},   {"yes please", false, false},
    };
    for (const FlagCase& c : cases) {
        OneValue file(c.text);
        bool value = !c.value; // a value the reader must overwrite, or keep
        bool before = value;
        EXPECT_EQ(file.Profile().ReadBool(kSection, "K", value), c.hasValue) << c.text;
        // For "Yes" the variable starts false and must become true; for "nein" it starts true and
        // must still be true.
        EXPECT_EQ(value, c.hasValue ? c.value : before) << c.text;
    }
}

// The long and short results are kept apart because a text can fit one type and not the other:
// 40000 is a good long but lies above the short maximum of 32767.
struct IntegerCase {
    const char* text;
    bool longOk;
    long longValue;
    bool shortOk;
};

TEST(ProfileRead, SignedIntegers) {
    // The edges are -32768, the lowest short, and -32769, one below it. 99999999999 passes the
    // 32-bit long of Windows, whose maximum is 2147483647. Trailing letters and a "0x" prefix
    // refuse the whole text instead of giving the digits read so far.
    const IntegerCase cases[] = {
        {"42", true, 42, true},           {"-7", true, -7, true},         {"12abc", false, 0, false},
        {"40000", true, 40000, false},    {"-32768", true, -32768, true}, {"-32769", true, -32769, false},
        {"99999999999", false, 0, false}, {"", false, 0, false},          {"0x10", false, 0, false},
    };
    for (const IntegerCase& c : cases) {
        OneValue file(c.text);
        long value = 555;
        short small = 55;
        EXPECT_EQ(file.Profile().ReadLong(kSection, "K", value), c.longOk) << c.text;
        EXPECT_EQ(value, c.longOk ? c.longValue : 555) << c.text;
        EXPECT_EQ(file.Profile().ReadShort(kSection, "K", small), c.shortOk) << c.text;
        if (!c.shortOk) {
            EXPECT_EQ(small, 55) << c.text;
        }
    }
}

TEST(ProfileRead, UnsignedIntegersInARadix) {
    // By hand: ff is 15*16+15 = 255, octal 777 is 7*64+7*8+7 = 511, and hexadecimal 10000 is
    // 65536, one more than an unsigned short holds. A minus sign is refused rather than wrapped
    // round to a huge unsigned number, while a trailing blank does no harm.
    struct Case {
        const char* text;
        int radix;
        bool ok;
        unsigned long value;
        bool shortOk;
    } cases[] = {
        {"ff", 16, true, 255, true}, {"10000", 16, true, 0x10000, false}, {"777", 8, true, 511, true},
        {"-1", 10, false, 0, false}, {"12 ", 10, true, 12, true},         {"1g", 16, false, 0, false},
    };
    for (const auto& c : cases) {
        OneValue file(c.text);
        unsigned long value = 9;
        unsigned short small = 9;
        EXPECT_EQ(file.Profile().ReadULong(kSection, "K", value, c.radix), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 9ul) << c.text;
        EXPECT_EQ(file.Profile().ReadUShort(kSection, "K", small, c.radix), c.shortOk) << c.text;
    }
}

TEST(ProfileRead, Reals) {
    // Values are compared exactly, without a tolerance. That works because 2.5 and -1000 have
    // exact doubles, and the long decimal must round to the very double that the literal 0.1
    // gives. "3.x" fails on the letter left over after a number.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"2.5", true, 2.5},
                 {"-1e3", true, -1000.0},
                 {"0.10000000000000000555", true, 0.1},
                 {"3.x", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        OneValue file(c.text);
        double value = 7.0;
        EXPECT_EQ(file.Profile().ReadDouble(kSection, "K", value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 7.0) << c.text;
    }
}

TEST(ProfileRead, Colours) {
    // The first case spells out the COLORREF layout, red in the lowest byte and blue in the third:
    // 10 + 5120 + 1966080 = 1971210. Labels may be in either case, have blanks around them or be
    // left out, but there must be three parts, each within 0 to 255.
    struct Case {
        const char* text;
        bool ok;
        COLORREF color;
    } cases[] = {
        {"r = 10, g=20, B=30", true, 10 + 20 * 256 + 30 * 65536},
        {"R=255,G=0,B=128", true, RGB(255, 0, 128)},
        {"10,20,30", true, RGB(10, 20, 30)},
        {"256,0,0", false, 0},
        {"1,2", false, 0},
        {"R=1,G=2,B=-3", false, 0},
    };
    for (const auto& c : cases) {
        OneValue file(c.text);
        COLORREF color = RGB(1, 1, 1);
        EXPECT_EQ(file.Profile().ReadColor(kSection, "K", color), c.ok) << c.text;
        EXPECT_EQ(color, c.ok ? c.color : RGB(1, 1, 1)) << c.text;
    }
}

TEST(ProfileRead, RectanglesPointsAndSizes) {
    // The text holds a width and a height, while RECT holds edges: right is 5+100 = 105 and bottom
    // is 10+50 = 60.
    struct Case {
        const char* text;
        bool ok;
        RECT rect;
    } cases[] = {
        {"L=5,T=10,W=100,H=50", true, {5, 10, 105, 60}},
        {"L=-5,T=10,W=100,H=50", false, {}}, // a minus sign after '='
        {"L=5,T=10,W=100", false, {}},
        {"L=5,T=10,W=100,H=x", false, {}},
    };
    for (const auto& c : cases) {
        OneValue file(c.text);
        // Four different numbers, so a reader that stored L and T before failing on a missing or
        // bad H would show up.
        RECT rect = {1, 2, 3, 4};
        EXPECT_EQ(file.Profile().ReadRect(kSection, "K", rect), c.ok) << c.text;
        RECT expected = c.ok ? c.rect : RECT{1, 2, 3, 4};
        EXPECT_TRUE(EqualRect(&rect, &expected)) << c.text;
    }
    OneValue point("X=3,Y=4");
    POINT p = {};
    SIZE s = {};
    ASSERT_TRUE(point.Profile().ReadPoint(kSection, "K", p));
    // The same X and Y text also fills a SIZE, through an overload; X goes to cx and Y to cy.
    ASSERT_TRUE(point.Profile().ReadPoint(kSection, "K", s));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(s.cx, 3);
    EXPECT_EQ(s.cy, 4);
}

TEST(ProfileRead, IntegerArrays) {
    // Reading goes left to right and stops at the maximum or at the first element that is no
    // number. Elements stored before the stop stay, so "4,x,6" gives 4 and a count of 1. An empty
    // element is counted although nothing is stored for it.
    struct Case {
        const char* text;
        int maximum;
        std::vector<int> values;
        int count;
    } cases[] = {
        {"10,,30", 3, {10, 2, 30}, 3}, // the empty element keeps its value
        {"7, 8", 3, {7, 8, 3}, 2},     {"5,6,7,8", 3, {5, 6, 7}, 3},
        {"-1,2", 3, {1, 2, 3}, 0}, // a minus sign ends the reading
        {"4,x,6", 3, {4, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        OneValue file(c.text);
        std::vector<int> values = {1, 2, 3};
        int count = -1;
        // The result is true even when the first element ends the reading and the count is 0; an
        // empty text, below, gives false and leaves the count as it was.
        EXPECT_TRUE(file.Profile().ReadIntArray(kSection, "K", values.data(), c.maximum, count)) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    OneValue empty("");
    int values[2] = {1, 2}, count = 9;
    EXPECT_FALSE(empty.Profile().ReadIntArray(kSection, "K", values, 2, count));
    EXPECT_EQ(count, 9);
}

TEST(ProfileRead, FlagArrays) {
    // Unlike the integer arrays, one bad word refuses the whole list: the "yes" before "maybe"
    // must not reach the first flag, and the count keeps its -1.
    struct Case {
        const char* text;
        bool ok;
        std::vector<bool> flags;
        int count;
    } cases[] = {
        {"yes,no,,on", true, {true, false, true, true}, 4},
        {"No , YES", true, {false, true, true, false}, 2},
        {"yes,maybe,no", false, {false, false, true, false}, -1}, // refused: nothing changes
    };
    for (const auto& c : cases) {
        OneValue file(c.text);
        // The third flag starts true so that the empty place in "yes,no,,on" can be seen to keep
        // it.
        bool flags[4] = {false, false, true, false};
        int count = -1;
        EXPECT_EQ(file.Profile().ReadBoolArray(kSection, "K", flags, 4, count), c.ok) << c.text;
        EXPECT_EQ(std::vector<bool>(flags, flags + 4), c.flags) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(ProfileRead, ChoicesAndStrings) {
    // No count is passed with the names, so the null pointer at the end is what marks where the
    // list stops.
    const char* const names[] = {"Constant1", "Constant2", nullptr};
    OneValue file("constant2");
    int index = 0;
    // The last argument says whether case is ignored. With false, "constant2" does not match
    // "Constant2" and the index stays 0.
    EXPECT_FALSE(file.Profile().ReadChoice(kSection, "K", names, index, false));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(file.Profile().ReadChoice(kSection, "K", names, index, true));
    EXPECT_EQ(index, 1);

    EXPECT_EQ(file.Profile().ReadString(kSection, "K"), "constant2");
    EXPECT_EQ(file.Profile().ReadString(kSection, "Missing"), "");
    char buffer[6] = "xxxxx";
    EXPECT_FALSE(file.Profile().ReadStringBuf(kSection, "Missing", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "xxxxx");
    // Six bytes hold five characters and the terminator, so "constant2" is cut to "const", and the
    // cut still counts as success.
    EXPECT_TRUE(file.Profile().ReadStringBuf(kSection, "K", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "const");
    char shortBuffer[2] = "x"; // shorter than any marker of a missing key
    EXPECT_FALSE(file.Profile().ReadStringBuf(kSection, "Missing", shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ(shortBuffer, "x");
    EXPECT_TRUE(file.Profile().ReadStringBuf(kSection, "K", shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ(shortBuffer, "c");

    OneValue empty("");
    // A key with an empty value is not a missing key: the call succeeds and must clear the "const"
    // left in the buffer.
    EXPECT_TRUE(empty.Profile().ReadStringBuf(kSection, "K", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    bool flag = true;
    long number = 3;
    EXPECT_FALSE(empty.Profile().ReadBool(kSection, "Missing", flag));
    EXPECT_FALSE(empty.Profile().ReadLong(kSection, "Missing", number));
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 3);
}

// Writes one value with the writer and answers the text the file then holds.
template <typename Write>
std::string Written(Write write) {
    testkit::TempFolder folder("prw");
    SProfile profile(folder.File("w.ini").c_str());
    // An ASSERT macro returns without a value, so it cannot be used in a function that returns a
    // string.
    EXPECT_TRUE(write(profile));
    return profile.ReadString(kSection, "K");
}

TEST(ProfileWrite, TextForms) {
    const char* const names[] = {"min", "max", "normal", nullptr};
    const int numbers[] = {10, -2, 30};
    const bool flags[] = {true, false};
    RECT rect = {5, 10, 105, 60};
    // The writers run while this table is being initialised, each call of Written with a folder
    // and profile of its own. The 20 digits for 0.1 are the text that the Reals test reads back to
    // exactly 0.1.
    struct Case {
        std::string written;
        const char* expected;
    } cases[] = {
        {Written([](SProfile& p) { return p.WriteDouble(kSection, "K", 0.1); }), "0.10000000000000000555"},
        {Written([](SProfile& p) { return p.WriteLongDouble(kSection, "K", 2.5L); }), "2.5"},
        {Written([](SProfile& p) { return p.WriteLong(kSection, "K", -42); }), "-42"},
        {Written([](SProfile& p) { return p.WriteULong(kSection, "K", 255, 16); }), "ff"},
        {Written([](SProfile& p) { return p.WriteBool(kSection, "K", true); }), "yes"},
        {Written([&](SProfile& p) { return p.WriteChoice(kSection, "K", names, 1); }), "max"},
        {Written([](SProfile& p) { return p.WriteColor(kSection, "K", RGB(10, 20, 30)); }), "R=10,G=20,B=30"},
        {Written([](SProfile& p) {
             return p.WritePoint(kSection, "K", POINT{3, 4});
         }),
         "X=3,Y=4"},
        {Written([](SProfile& p) {
             // A size is labelled W and H, where a point has X and Y.
             return p.WriteSize(kSection, "K", SIZE{30, 40});
         }),
         "W=30,H=40"},
        {Written([&](SProfile& p) { return p.WriteRect(kSection, "K", rect); }), "L=5,T=10,W=100,H=50"},
        {Written([&](SProfile& p) { return p.WriteIntArray(kSection, "K", numbers, 3); }), "10,-2,30"},
        {Written([&](SProfile& p) { return p.WriteBoolArray(kSection, "K", flags, 2); }), "yes,no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
    testkit::TempFolder folder("prc");
    SProfile profile(folder.File("c.ini").c_str());
    // Index 3 is the place of the null pointer that ends the three names.
    EXPECT_FALSE(profile.WriteChoice(kSection, "K", names, 3)) << "an index past the names writes nothing";
}

TEST(ProfileWrite, FontRoundTrip) {
    testkit::TempFolder folder("prf");
    SProfile profile(folder.File("font.ini").c_str());
    LOGFONTA font = {};
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    font.lfItalic = TRUE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(font.lfFaceName, "Arial Narrow");
    ASSERT_TRUE(profile.WriteFont(kSection, "Font", font));
    // Weight and italic are stored together as the letters BI, with N for neither, so no 700
    // appears in the text. The 34 is VARIABLE_PITCH (2) plus FF_SWISS (32). The face name comes
    // last and may hold a blank.
    EXPECT_EQ(profile.ReadString(kSection, "Font"), "-16,0,BI,0,0,0,0,0,0,34,Arial Narrow");

    LOGFONTA read = {};
    ASSERT_TRUE(profile.ReadFont(kSection, "Font", read));
    EXPECT_STREQ(read.lfFaceName, "Arial Narrow");
    EXPECT_EQ(read.lfHeight, -16);
    EXPECT_EQ(read.lfWeight, FW_BOLD);
    EXPECT_TRUE(read.lfItalic);
    EXPECT_FALSE(read.lfUnderline);
    EXPECT_EQ(read.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);

    // Ten fields and no face name is not a font.
    profile.WriteString(kSection, "Short", "-16,0,N,0,0,0,0,0,0,34");
    // Starts as a copy of the good font, so a refused read that cleared or changed the face name
    // would be noticed.
    LOGFONTA untouched = read;
    EXPECT_FALSE(profile.ReadFont(kSection, "Short", untouched));
    EXPECT_STREQ(untouched.lfFaceName, "Arial Narrow");
}

TEST(ProfileWrite, DeleteSectionRemovesEveryKey) {
    testkit::TempFolder folder("prd");
    SProfile profile(folder.File("d.ini").c_str());
    profile.WriteString("MRU", "MRU0", "a");
    profile.WriteString("MRU", "MRU1", "b");
    // A second section shows that the deletion stops at the named one.
    profile.WriteString("Other", "Keep", "c");
    ASSERT_TRUE(profile.DeleteSection("MRU"));
    EXPECT_EQ(profile.ReadString("MRU", "MRU0"), "");
    EXPECT_EQ(profile.ReadString("Other", "Keep"), "c");
}

} // namespace
