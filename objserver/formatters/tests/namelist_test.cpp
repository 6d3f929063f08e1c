// Name lists: short, long and extra spellings.
#include "namelist.h"

#include <gtest/gtest.h>

namespace {

TEST(NameList, SplitsAtEveryPlus) {
    EXPECT_EQ((std::vector<std::string>{"Sep", "September", "Sept"}),
              objsvr::fmt::SplitNames("Sep+September+Sept"));
    EXPECT_EQ((std::vector<std::string>{"T"}), objsvr::fmt::SplitNames("T"));
    // Two names for one plus sign: blank names are kept, so the index of a later name is still its
    // place in the list.
    EXPECT_EQ((std::vector<std::string>{"", ""}), objsvr::fmt::SplitNames("+"));
    EXPECT_EQ("True", objsvr::fmt::NameEntry("T+True", 1));
    EXPECT_EQ("", objsvr::fmt::NameEntry("T", 1));
}

TEST(NameList, MatchesWithoutBlanksOrLetterCase) {
    EXPECT_EQ(1, objsvr::fmt::MatchName(" TRUE ", "T+True"));
    EXPECT_EQ(0, objsvr::fmt::MatchName("t", "T+True"));
    EXPECT_EQ(2, objsvr::fmt::MatchName("sept", "Sep+ September +Sept"));
    // The list's own entries are trimmed for the comparison too. The result is the index of the
    // matching entry.
    EXPECT_EQ(1, objsvr::fmt::MatchName("september", "Sep+ September +Sept"));
    EXPECT_EQ(-1, objsvr::fmt::MatchName("yes", "T+True"));
    EXPECT_EQ(-1, objsvr::fmt::MatchName(nullptr, "T+True"));
}

} // namespace
