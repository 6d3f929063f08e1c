// Out of memory inside an ini_* function: it answers its failure, nothing is thrown into the
// caller, the document is as it was, and the same call succeeds once memory is back.
#include "exhaustedmemory.h"
#include "nestcfg_testing.h"

#include <gtest/gtest.h>

using namespace nestcfg_testing;

namespace {

TEST(Boundary, OutOfMemoryInsideAnExportAnswersItsFailureAndTheLibraryGoesOn) {
    testkit::TempFolder folder("ncfb");
    OpenDocument doc(ini_OpenOrCreateFile(folder.File("STATION.INI").c_str()));
    ASSERT_TRUE(doc);
    HINISECTION section = ini_CreateSection(doc.get(), "Station");
    ASSERT_NE(section, nullptr);
    HINIENTRY entry = ini_CreateEntryString(section, "Note", "short");
    ASSERT_NE(entry, nullptr);
    std::string longText(testkit::ExhaustedMemory::kFailingSize, 'n');
    int set = 1;
    HINIENTRY created = entry;
    {
        testkit::ExhaustedMemory exhausted;
        set = ini_SetEntryString(entry, longText.c_str());
        created = ini_CreateEntryString(section, "Remark", longText.c_str());
    }
    EXPECT_EQ(set, 0);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(EntryText(entry), "short");
    EXPECT_EQ(ini_FindEntry(section, "Remark"), nullptr);

    ASSERT_EQ(ini_SetEntryString(entry, longText.c_str()), 1);
    std::vector<char> buffer(longText.size() + 1);
    ASSERT_EQ(ini_GetEntryString(entry, buffer.data(), static_cast<int>(buffer.size())), 1);
    EXPECT_TRUE(std::string(buffer.data()) == longText);
}

} // namespace
