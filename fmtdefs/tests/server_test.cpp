// The definitions object as the object server sees it: its class server record, its class
// and its place in the program's list file.
#include "fmtdefs/fmtdefs.h"
#include "objserver/classserver.h"
#include "objtestkit.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinitionsServer, FillsItsRecordWithOneClass) {
    objtest::ExpectSingleClassServer(std::string(TESSARUN_BIN_DIR) + "\\fmtdefs.dll",
                                     {30, 0x4508, ClassId::VObject, "VFMTDEFSDLG"});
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
