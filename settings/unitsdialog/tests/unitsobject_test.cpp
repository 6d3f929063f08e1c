// The unit settings object as the object server sees it: its class server record, its class,
// its factory and Copy with their assertions, and its place in the program's list file.
#include "support.h"

#include "objserver/classserver.h"
#include "objtestkit.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using udtest::IgnoreAssertion;

// Drives the unit settings object through the object server's entry points: the DLL's record, the
// registered class, creation, Copy and deletion. Calls that must assert run inside
// IgnoreAssertion, which hands back the text of the box, so a test can compare both the message
// and the call's result. Objects made with SvrCreateObject are given back with SvrDeleteObject at
// the end of the test.
TEST(UnitsDialogServer, FillsItsRecordWithOneClass) {
    objtest::ExpectSingleClassServer(std::string(TESSARUN_BIN_DIR) + "\\unitsdialog.dll",
                                     {8, 0x4000, ClassId::VObject, "VusUnitsDlg"});
}

TEST(UnitsDialogServer, RegistersVusUnitsDlg) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VusUnitsDlg);
    // ASSERT rather than EXPECT, here and for the base below, ends the test before a null pointer
    // would be dereferenced.
    ASSERT_NE(nullptr, meta);
    EXPECT_STREQ("VusUnitsDlg", meta->GetName());
    ASSERT_NE(nullptr, meta->GetBase());
    EXPECT_EQ(ClassId::VObject, meta->GetBase()->GetId());
    EXPECT_FALSE(meta->IsAbstract());
    EXPECT_EQ(0, meta->GetPropCount());
}

TEST(UnitsDialogServer, TheProgramsListNamesIt) {
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    // The line end in the search text makes the name the last thing on its line; what stands
    // before it is not checked.
    EXPECT_NE(std::string::npos, list.find("unitsdialog.dll\r\n")) << list;
}

TEST(UnitsDialogObject, CopyAssertsOnANullOrForeignSource) {
    udtest::FormatterSet set;
    VusUnitsDlg::Ctor record = {{0}, 0, nullptr, nullptr, set.get()};
    auto* dialog = static_cast<VusUnitsDlg*>(SvrCreateObject(ClassId::VusUnitsDlg, &record));
    ASSERT_NE(nullptr, dialog);
    // Starts as true, so the false expected below can only come from Copy.
    bool copied = true;
    std::string box = IgnoreAssertion([&] { copied = dialog->Copy(nullptr); });
    EXPECT_FALSE(copied);
    EXPECT_EQ("PROGRAM FAILURE|Invalid pointer passed to CusUnitsDlg::Copy\n\nFile: unitdlgo\nLine 24", box);
    copied = true;
    // A formatter set is not null but of another class, so this call gets past the pointer check
    // and reaches the class check.
    box = IgnoreAssertion([&] { copied = dialog->Copy(set.get()); });
    EXPECT_FALSE(copied);
    EXPECT_EQ("PROGRAM FAILURE|Passed objects class does not matchthis object inCusUnitsDlg::Copy\n\n"
              "File: unitdlgo\nLine 24",
              box);
    // From another unit settings object: no box.
    VusUnitsDlg::Ctor otherRecord = {{0}, 0, SvrCreateStringW("units.ini", 0, -1), nullptr, set.get()};
    auto* other = static_cast<VusUnitsDlg*>(SvrCreateObject(ClassId::VusUnitsDlg, &otherRecord));
    // The test gives up its own reference to the string before the ASSERT, so it is released even
    // when the creation fails.
    otherRecord.ProfileFile->Release();
    ASSERT_NE(nullptr, other);
    EXPECT_TRUE(dialog->Copy(other));
    SvrDeleteObject(other);
    SvrDeleteObject(dialog);
}

TEST(UnitsDialogObject, ACreationWithoutRecordAssertsAndGivesAnEmptyObject) {
    VObject* object = nullptr;
    std::string box = IgnoreAssertion([&] { object = SvrCreateObject(ClassId::VusUnitsDlg, nullptr); });
    EXPECT_EQ("PROGRAM FAILURE|File: unitdlgo\nLine 40", box);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(ClassId::VusUnitsDlg, object->GetMetaClass()->GetId());
    // Without a formatter set it shows nothing and returns.
    static_cast<VusUnitsDlg*>(object)->Execute();
    SvrDeleteObject(object);
}

} // namespace
