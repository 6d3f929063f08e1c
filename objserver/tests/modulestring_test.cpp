// Module strings under the one buffer rule, read from the object server's own string table
// (string 222 is "<Null>").
#include "baselib/modulestring.h"

#include <gtest/gtest.h>

namespace {

// Checks both forms of the string loader, the one that fills a caller's buffer and the one that
// returns the text. The module handle comes without a reference, so it must not be freed.
HMODULE ObjectServer() {
    return GetModuleHandleA("objserver.dll");
}

TEST(ModuleString, AWholeStringFitsABufferOneLongerThanIt) {
    char buffer[7] = "xxxxxx";
    // The result counts the six characters without the terminator, which takes the seventh byte.
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 222, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "<Null>");
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 222), "<Null>");
}

TEST(ModuleString, ALongerStringIsCutAndTerminated) {
    char buffer[4] = "xxx";
    // Four bytes hold three characters and the terminator.
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 222, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "<Nu");
}

TEST(ModuleString, AMissingStringOrModuleGivesTheEmptyText) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Refilled, so that the empty text below is the second call's work.
    strcpy(buffer, "xxxxxxx");
    EXPECT_EQ(baselib::LoadModuleString(nullptr, 222, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 9999), "");
}

TEST(ModuleString, ANullBufferOrNoRoomIsLeftAlone) {
    char buffer[2] = "x";
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 222, buffer, 0), 0);
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(baselib::LoadModuleString(ObjectServer(), 222, nullptr, 8), 0);
}

} // namespace
