// Profile keys: the shared value forms, missing keys and values outside their range.
#include "profilekeys.h"

#include <gtest/gtest.h>
#include "testkit.h"

#include <windows.h>

using objsvr::fmt::ProfileSection;

namespace {

class ProfileKeysTest : public testing::Test {
protected:
    // The order of these three members matters: each initialiser uses the member declared before
    // it.
    testkit::TempFolder folder_{"fmtini"};
    std::string file_ = folder_.File("keys.ini");
    ProfileSection section_{file_.c_str(), "UnitSettings::Distance"};

    // Writes through the Windows call and not through section_, so the reading tests do not depend
    // on the class's own writing.
    void Put(const char* key, const char* value) {
        WritePrivateProfileStringA("UnitSettings::Distance", key, value, file_.c_str());
    }
};

TEST_F(ProfileKeysTest, MissingKeysLeaveTheSetting) {
    bool yes = true;
    long number = 7;
    char c = 'x';
    section_.ReadYesNo("ShowSuffix", &yes);
    section_.ReadNumber("Unit", 0, 12, &number);
    section_.ReadChar("PositiveChar", &c);
    EXPECT_TRUE(yes);
    EXPECT_EQ(7, number);
    EXPECT_EQ('x', c);
    EXPECT_TRUE(section_.ReadList("Suffix").empty());
    // A value that equals the marker counts as missing.
    Put("Unit", "@#$");
    std::string text;
    EXPECT_FALSE(section_.Read("Unit", 49, &text));
}

TEST_F(ProfileKeysTest, YesNoIsAYesOnlyWithALeadingCapitalY) {
    const struct {
        const char* value;
        bool yes;
    } cases[] = {{"Y", true}, {"Yes", true}, {"y", false}, {"N", false}, {"", false}, {"1", false}};
    for (const auto& c : cases) {
        Put("HasSeparators", c.value);
        // Starting from the opposite of the expected answer makes a setting that was not written
        // fail. A present value other than a yes, even an empty one, sets false; a missing key
        // would leave the setting alone.
        bool yes = !c.yes;
        section_.ReadYesNo("HasSeparators", &yes);
        EXPECT_EQ(c.yes, yes) << c.value;
    }
}

TEST_F(ProfileKeysTest, NumbersMustBeWholeAndInRange) {
    const struct {
        const char* value;
        long expected;
    } cases[] = {{"5", 5}, {"12", 12}, {"13", 7}, {"-1", 7}, {"5x", 7}, {"", 7}, {"0x5", 7}, {" 4", 4}};
    for (const auto& c : cases) {
        Put("Unit", c.value);
        // A 7 afterwards means that the value was ignored. Both ends of the range belong to it, so
        // 12 is taken and 13 is not; trailing letters and hexadecimal are refused.
        long number = 7;
        section_.ReadNumber("Unit", 0, 12, &number);
        EXPECT_EQ(c.expected, number) << c.value;
    }
}

TEST_F(ProfileKeysTest, WrittenValuesReadBack) {
    section_.WriteYesNo("ShowSuffix", true);
    section_.WriteNumber("Unit", 5);
    section_.WriteChar("PositiveChar", 'N');
    section_.WriteList("Suffix", {"m", "'", "yrd", "\""});
    bool yes = false;
    long number = 0;
    char c = 0;
    section_.ReadYesNo("ShowSuffix", &yes);
    section_.ReadNumber("Unit", 0, 12, &number);
    section_.ReadChar("PositiveChar", &c);
    EXPECT_TRUE(yes);
    EXPECT_EQ(5, number);
    EXPECT_EQ('N', c);
    EXPECT_EQ((std::vector<std::string>{"m", "'", "yrd", "\""}), section_.ReadList("Suffix"));
    char raw[64];
    // Read past the class: a matching pair of write and read mistakes would go unseen in the
    // checks above.
    GetPrivateProfileStringA("UnitSettings::Distance", "ShowSuffix", "", raw, sizeof raw, file_.c_str());
    EXPECT_STREQ("Y", raw);
}

TEST_F(ProfileKeysTest, ListsKeepTheirPlaces) {
    Put("Suffix", "m||yd");
    // The empty piece has to stay, or yd would move from index 2 to index 1.
    EXPECT_EQ((std::vector<std::string>{"m", "", "yd"}), section_.ReadList("Suffix"));
    // At most 500 characters are read.
    std::string longList(600, 'a');
    Put("Suffix", longList.c_str());
    std::vector<std::string> pieces = section_.ReadList("Suffix");
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(500u, pieces[0].size());
}

TEST_F(ProfileKeysTest, ShortValuesAreCutAt49Characters) {
    Put("Unit", std::string(60, '1').c_str());
    std::string text;
    // An overlong value is cut and still counts as read; Read does not report the loss.
    ASSERT_TRUE(section_.Read("Unit", objsvr::fmt::kShortValue, &text));
    EXPECT_EQ(49u, text.size());
}

} // namespace
