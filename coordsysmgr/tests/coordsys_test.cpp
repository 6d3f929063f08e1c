// coordsysmgr.dll's coordinate-system object (class 0x2010) through the object server: the
// current sequence read from and written to a profile section of the test's own, and both
// classes of the library made by class id.
#include "coordsysmgr/coordsys.h"

#include "baselib/asciicase.h"
#include "geoxform/xform.h"
#include "objecttext.h"
#include "objserver/metaclass.h"
#include "dialogscript.h"
#include "support.h"
#include "treekit/treekit.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kSection[] = "COORDSYS";

// The default text separates a key that is absent, which gives "<missing>", from one that is
// present but empty, which gives an empty string.
std::string ReadKey(const std::string& profile, const char* key) {
    char text[512] = "";
    GetPrivateProfileStringA(kSection, key, "<missing>", text, sizeof text, profile.c_str());
    return text;
}

// The value is passed as a non-null pointer even when empty, so the key is written with an empty
// value; a null pointer would delete it.
void WriteKey(const std::string& profile, const char* key, const std::string& value) {
    WritePrivateProfileStringA(kSection, key, value.c_str(), profile.c_str());
}

class CoordSysTest : public ::testing::Test {
public:
    void SetUp() override {
        // The classes must be registered before the object server can make one by its id.
        cstest::RegisterLibraries();
        object_ = static_cast<VCoordSys*>(SvrCreateObject(ClassId::VCoordSys, nullptr));
        ASSERT_NE(object_, nullptr);
        ASSERT_TRUE(cstest::WriteTransformationFile(
            folder_.Path(), "Alpha.xfm",
            {{"Grid", {ClassId::VUTM}}, {"Zone 32", {ClassId::VDatumShift, ClassId::VUTM}}}));
    }
    void TearDown() override { SvrDeleteObject(object_); }

    testkit::TempFolder folder_{"csy"};
    // Built from folder_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    std::string profile_ = folder_.File("profile.ini");
    VCoordSys* object_ = nullptr;
};

TEST_F(CoordSysTest, SectionsThatNameNoReadableSystemLoadNone) {
    // A null file means that no key is written at all. An empty directory stands for the temporary
    // folder, whose path is known only at run time.
    const struct {
        const char* what;
        const char* directory;
        const char* file;
        const char* name;
    } cases[] = {
        {"no section", nullptr, nullptr, nullptr},
        {"a file without a system name", "", "Alpha.xfm", ""},
        {"a system name without a file", "", "", "Grid"},
        {"a file that does not open", "", "Missing.xfm", "Grid"},
        {"a name the file does not hold", "", "Alpha.xfm", "Zone 33"},
    };
    for (const auto& c : cases) {
        // A null key removes the whole section, so no case sees keys left by the one before it.
        WritePrivateProfileStringA(kSection, nullptr, nullptr, profile_.c_str());
        if (c.file) {
            WriteKey(profile_, "Directory", c.directory[0] ? c.directory : folder_.Path());
            WriteKey(profile_, "FileName", c.file);
            WriteKey(profile_, "SeqName", c.name);
        }
        EXPECT_EQ(object_->LoadCurrent(profile_.c_str(), kSection), nullptr) << c.what;
    }
}

TEST_F(CoordSysTest, NoSequenceIsSavedAsTheGeographicSystemAndLoadsAsNone) {
    // A file name is put there first to show that saving no sequence clears it instead of leaving
    // it beside the new system name.
    WriteKey(profile_, "FileName", "Alpha.xfm");
    object_->SaveCurrent(profile_.c_str(), kSection, nullptr);
    EXPECT_EQ(ReadKey(profile_, "Directory"), "");
    EXPECT_EQ(ReadKey(profile_, "FileName"), "");
    EXPECT_EQ(ReadKey(profile_, "SeqName"), "WGS84");
    // The section now has a system name but no file name, and such a section loads nothing.
    EXPECT_EQ(object_->LoadCurrent(profile_.c_str(), kSection), nullptr);
}

TEST_F(CoordSysTest, ASystemRoundTripsThroughTheProfileAndIsTheCallersAlone) {
    WriteKey(profile_, "Directory", folder_.Path());
    WriteKey(profile_, "FileName", "Alpha.xfm");
    WriteKey(profile_, "SeqName", "Zone 32");
    // The recorder is set up before the load so that it sees the stream being deleted inside
    // LoadCurrent.
    cstest::DeletedClasses deleted;
    VObject* loaded = object_->LoadCurrent(profile_.c_str(), kSection);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(deleted.Count(ClassId::VXFormStream), 1u) << "the stream that read it is gone";
    EXPECT_FALSE(deleted.Deleted(loaded));
    auto* sequence = static_cast<VTransformSequence*>(static_cast<VRtti*>(loaded));
    EXPECT_EQ(loaded->GetMetaClass()->GetId(), ClassId::VTransformSequence);
    EXPECT_EQ(sequence->NodeCount(), 2);
    EXPECT_EQ(TextProperty(sequence, ClassId::VTransformSequence, SequenceProp::Name), "Zone 32");

    // With the section removed, the values read back below can only have been written by
    // SaveCurrent from the sequence itself.
    WritePrivateProfileStringA(kSection, nullptr, nullptr, profile_.c_str());
    object_->SaveCurrent(profile_.c_str(), kSection, loaded);
    // Windows paths ignore case, so a directory that comes back in other capitals still counts as
    // the same one.
    EXPECT_EQ(baselib::AsciiLowered(ReadKey(profile_, "Directory")), baselib::AsciiLowered(folder_.Path()));
    EXPECT_EQ(ReadKey(profile_, "FileName"), "Alpha.xfm");
    EXPECT_EQ(ReadKey(profile_, "SeqName"), "Zone 32");
    VObject* again = object_->LoadCurrent(profile_.c_str(), kSection);
    ASSERT_NE(again, nullptr);
    // Each load makes a new object that the caller owns, which is why both are deleted at the end.
    EXPECT_NE(again, loaded);
    EXPECT_EQ(static_cast<VTransformSequence*>(static_cast<VRtti*>(again))->NodeCount(), 2);
    SvrDeleteObject(again);
    SvrDeleteObject(loaded);
}

TEST_F(CoordSysTest, ViewSystemShowsTheSequenceReadOnly) {
    VTransformSequence* sequence = cstest::MakeSystem({"Shown", {ClassId::VDatumShift, ClassId::VUTM}});
    testkit::DialogScriptOwner owner("View owner", 20, 20, 700, 500);
    std::string caption, name;
    int steps = 0;
    bool addShown = true;
    // This step runs while ViewSystem is still showing its dialog. The controls are gone once it
    // returns, so their contents are copied into locals here and checked afterwards.
    owner.steps = {[&](HWND d) {
        caption = testkit::WindowText(d);
        name = testkit::WindowText(GetDlgItem(d, 204));
        steps = int(SendDlgItemMessageA(d, 202, TKM_ROWCOUNT, 0, 0));
        addShown = IsWindowVisible(GetDlgItem(d, 207)) != FALSE;
    }};
    // Without this the dialog would stay open after the last step and ViewSystem would not return.
    owner.cancelWhenDone = true;
    object_->ViewSystem(owner.GetHandle(), cstest::FormatterSet().get(), sequence);
    EXPECT_EQ(caption, "View Coordinate System");
    EXPECT_EQ(name, "Shown");
    // The list is expected to have one row more than the two transformations in the sequence.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(addShown);
    // Viewing does not take over the sequence; it is still the test's to delete.
    SvrDeleteObject(sequence);
}

TEST_F(CoordSysTest, BothClassesOfTheLibraryAreMadeByClassId) {
    EXPECT_EQ(object_->GetMetaClass()->GetId(), ClassId::VCoordSys);
    EXPECT_STREQ(object_->GetMetaClass()->GetName(), "VCoordSys");
    EXPECT_EQ(object_->GetMetaClass()->GetBase()->GetId(), 0x0100u);
    EXPECT_EQ(object_->Impl(), object_);
    VHelmTranDlg::Ctor record = {};
    VObject* helmert = SvrCreateObject(ClassId::VHelmTranDlg, &record);
    ASSERT_NE(helmert, nullptr);
    EXPECT_EQ(helmert->GetMetaClass()->GetId(), ClassId::VHelmTranDlg);
    // Copy answers by class: an object of the library's other class is refused, while a second
    // VCoordSys below is accepted.
    EXPECT_FALSE(object_->Copy(helmert));
    VObject* other = SvrCreateObject(ClassId::VCoordSys, &record); // the record is not used
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(object_->Copy(other));
    SvrDeleteObject(other);
    SvrDeleteObject(helmert);
}

} // namespace
