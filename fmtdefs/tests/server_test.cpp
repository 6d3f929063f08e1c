// The definitions object as the object server sees it: its class server record, its class
// and its place in the program's list file.
#include "fmtdefs/fmtdefs.h"
#include "objserver/classserver.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinitionsServer, FillsItsRecordWithOneClass) {
    HMODULE library = LoadLibraryA((std::string(TESSARUN_BIN_DIR) + "\\fmtdefs.dll").c_str());
    ASSERT_NE(nullptr, library);
    auto fill = reinterpret_cast<GetClassServerInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetClassServerInfo")));
    ASSERT_NE(nullptr, fill);
    ClassServerInfo info = {};
    EXPECT_EQ(&info, fill(&info));
    EXPECT_EQ(30u, info.Flags);
    EXPECT_EQ(512, info.Version);
    EXPECT_EQ(512, info.Version2);
    EXPECT_EQ(nullptr, info.EnumList);
    ASSERT_NE(nullptr, info.ClassList);
    EXPECT_EQ(nullptr, info.ClassList->Next);
    const ClassDescriptor* descriptor = info.ClassList->Descriptor;
    EXPECT_EQ(0x4508u, descriptor->ClassId);
    EXPECT_EQ(0, descriptor->Version);
    EXPECT_EQ(ClassId::VObject, descriptor->BaseClassId);
    EXPECT_STREQ("VFMTDEFSDLG", descriptor->Name);
    EXPECT_EQ(0, descriptor->DescriptionStringId);
    EXPECT_EQ(0, descriptor->Flags);
    EXPECT_EQ(0, descriptor->PropertyCount);
    FreeLibrary(library);
}

TEST(DefinitionsServer, RegistersVFMTDEFSDLGAndCopiesOnlyItsOwnClass) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VFMTDEFSDLG);
    ASSERT_NE(nullptr, meta);
    EXPECT_STREQ("VFMTDEFSDLG", meta->GetName());
    EXPECT_EQ(ClassId::VObject, meta->GetBase()->GetId());
    EXPECT_EQ(0, meta->GetPropCount());
    auto* first = static_cast<VFMTDEFSDLG*>(SvrCreateObject(ClassId::VFMTDEFSDLG, nullptr));
    auto* second = static_cast<VFMTDEFSDLG*>(SvrCreateObject(ClassId::VFMTDEFSDLG, nullptr));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first, first->Impl());
    EXPECT_TRUE(first->Copy(second));
    EXPECT_FALSE(first->Copy(nullptr));
    // Without a folder there is nothing to manage: no dialog.
    EXPECT_EQ(-1, first->Execute(nullptr, nullptr));
    SvrDeleteObject(first);
    SvrDeleteObject(second);
}

TEST(DefinitionsServer, TheProgramsListNamesIt) {
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    EXPECT_NE(std::string::npos, list.find("fmtdefs.dll\r\n")) << list;
}

} // namespace
