// Replacing a file name's extension: only a '.' of the file name itself counts.
#include "pathname.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplaceExtension, OnlyTheFileNamesOwnDotCounts) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\APP\\TOOL.EXE", "C:\\APP\\TOOL.INI"},
        {"C:\\APP\\TOOL", "C:\\APP\\TOOL.INI"},
        {"C:\\SURVEY.V2\\TOOL", "C:\\SURVEY.V2\\TOOL.INI"}, // a dotted folder stays whole
        {"C:\\SURVEY.V2\\TOOL.DLL", "C:\\SURVEY.V2\\TOOL.INI"},
        {"C:\\APP\\TOOL.BAK.EXE", "C:\\APP\\TOOL.BAK.INI"},
        {"TOOL.EXE", "TOOL.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceExtension(c.path, ".INI"), c.expected) << c.path;
}

} // namespace
