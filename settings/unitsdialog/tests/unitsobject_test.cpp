// The unit settings object as the object server sees it: its class server record, its class,
// its factory and Copy with their assertions, and its place in the program's list file.
#include "support.h"

#include "objserver/classserver.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using udtest::IgnoreAssertion;

TEST(UnitsDialogServer, FillsItsRecordWithOneClass) {
    HMODULE library = LoadLibraryA((std::string(TESSARUN_BIN_DIR) + "\\unitsdialog.dll").c_str());
    ASSERT_NE(nullptr, library);
    auto fill = reinterpret_cast<GetClassServerInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetClassServerInfo")));
    ASSERT_NE(nullptr, fill);
    ClassServerInfo info = {};
    EXPECT_EQ(&info, fill(&info));
    EXPECT_EQ(8u, info.Flags);
    EXPECT_EQ(512, info.Version);
    EXPECT_EQ(512, info.Version2);
    EXPECT_EQ(nullptr, info.EnumList);
    ASSERT_NE(nullptr, info.ClassList);
    EXPECT_EQ(nullptr, info.ClassList->Next);
    const ClassDescriptor* descriptor = info.ClassList->Descriptor;
    EXPECT_EQ(0x4000u, descriptor->ClassId);
    EXPECT_EQ(0, descriptor->Version);
    EXPECT_EQ(ClassId::VObject, descriptor->BaseClassId);
    EXPECT_STREQ("VusUnitsDlg", descriptor->Name);
    EXPECT_EQ(0, descriptor->DescriptionStringId);
    EXPECT_EQ(0, descriptor->Flags);
    EXPECT_EQ(0, descriptor->PropertyCount);
    FreeLibrary(library);
}

TEST(UnitsDialogServer, RegistersVusUnitsDlg) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VusUnitsDlg);
    ASSERT_NE(nullptr, meta);
    EXPECT_STREQ("VusUnitsDlg", meta->GetName());
    ASSERT_NE(nullptr, meta->GetBase());
    EXPECT_EQ(ClassId::VObject, meta->GetBase()->GetId());
    EXPECT_FALSE(meta->IsAbstract());
    EXPECT_EQ(0, meta->GetPropCount());
}

TEST(UnitsDialogServer, TheProgramsListNamesIt) {
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    EXPECT_NE(std::string::npos, list.find("unitsdialog.dll\r\n")) << list;
}

TEST(UnitsDialogObject, CopyAssertsOnANullOrForeignSource) {
    udtest::FormatterSet set;
    VusUnitsDlg::Ctor record = {{0}, 0, nullptr, nullptr, set.get()};
    auto* dialog = static_cast<VusUnitsDlg*>(SvrCreateObject(ClassId::VusUnitsDlg, &record));
    ASSERT_NE(nullptr, dialog);
    bool copied = true;
    std::string box = IgnoreAssertion([&] { copied = dialog->Copy(nullptr); });
    EXPECT_FALSE(copied);
    EXPECT_EQ("PROGRAM FAILURE|Invalid pointer passed to CusUnitsDlg::Copy\n\nFile: unitdlgo\nLine 24", box);
    copied = true;
    box = IgnoreAssertion([&] { copied = dialog->Copy(set.get()); });
    EXPECT_FALSE(copied);
    EXPECT_EQ("PROGRAM FAILURE|Passed objects class does not matchthis object inCusUnitsDlg::Copy\n\n"
              "File: unitdlgo\nLine 24",
              box);
    // From another unit settings object: no box.
    VusUnitsDlg::Ctor otherRecord = {{0}, 0, SvrCreateStringW("units.ini", 0, -1), nullptr, set.get()};
    auto* other = static_cast<VusUnitsDlg*>(SvrCreateObject(ClassId::VusUnitsDlg, &otherRecord));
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
