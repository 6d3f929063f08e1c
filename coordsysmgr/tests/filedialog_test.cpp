// The new-file dialog under Wine: the copy list made from the listed streams, the name's
// extension rule, blanks in the copy-from text, the replace question and the empty name.
#include "filedialog.h"

#include "boxanswerer.h"
#include "dialogscript.h"
#include "objecttext.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::PostCommand;

// Both ids are looked up in the dialog itself: Submit types into the two fields and the first test
// reads them back.
constexpr int kName = 402;
constexpr int kCopyFrom = 403;

// The dialog gets pointers to name_ and copyFrom_ and leaves its answers there, so a test runs it
// first and reads the members afterwards. Both keep their values from one Run to the next within a
// test.
class FileDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        // The extension comes in both cases and one name holds a second dot, so the expected items
        // User1, USER2 and Old.dat show that just the last extension is cut, whatever its case.
        for (const char* name : {"User1.xfm", "USER2.XFM", "Old.dat.XFM"}) {
            VXFormStream::Ctor ctor = {{0}, "C:\\"};
            auto* stream = static_cast<VXFormStream*>(
                static_cast<VRtti*>(SvrCreateObject(ClassId::VXFormStream, &ctor)));
            ASSERT_NE(stream, nullptr);
            SetTextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Name, name);
            files_.push_back(stream);
        }
        files_.push_back(nullptr); // the geographic system has no stream
    }
    void TearDown() override {
        // gtest calls TearDown even after a fatal failure in SetUp; files_ then holds the streams
        // made up to that point.
        for (VXFormStream* stream : files_)
            SvrDeleteObject(stream);
    }

    int Run(std::vector<cstest::Step> steps) {
        testkit::DialogScriptOwner owner("File owner", 30, 30, 600, 400);
        owner.steps = std::move(steps);
        // A script that presses no button still ends: the dialog is cancelled after the last step
        // and Execute returns IDCANCEL.
        owner.cancelWhenDone = true;
        FileDialog dialog(&owner, &name_, &copyFrom_, files_, ".XFM");
        return dialog.Execute();
    }
    // Types the texts and presses OK.
    int Submit(const std::string& name, const std::string& copyFrom) {
        return Run({[&](HWND dialog) {
            SetDlgItemTextA(dialog, kName, name.c_str());
            SetDlgItemTextA(dialog, kCopyFrom, copyFrom.c_str());
            PostCommand(dialog, IDOK);
        }});
    }

    std::vector<VXFormStream*> files_;
    std::string name_ = "User3.xfm";
    std::string copyFrom_;
};

TEST_F(FileDialogTest, ShowsTheProposedNameAndTheListedFilesWithoutExtensions) {
    std::string shownName;
    std::vector<std::string> items;
    const int result = Run({[&](HWND dialog) {
                                shownName = testkit::WindowText(GetDlgItem(dialog, kName));
                                items = cstest::ComboItems(GetDlgItem(dialog, kCopyFrom));
                            },
                            [&](HWND dialog) { cstest::Screenshot(dialog, "coordsysmgr_new_file"); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shownName, "User3.xfm");
    // The null last entry of files_ is the one listed as WGS84.
    EXPECT_EQ(items, (std::vector<std::string>{"User1", "USER2", "Old.dat", "WGS84"}));
}

TEST_F(FileDialogTest, TheNameLosesOnlyATrailingXfmExtension) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"x.XFM", "x"},       {"Survey.dat", "Survey.dat"},     {"a.xfm.xfm", "a.xfm"},
        {"Mine.xFm", "Mine"}, {"no extension", "no extension"},
    };
    for (const auto& c : cases) {
        // One extension goes, not each one: a.xfm.xfm gives a.xfm, and the foreign ending of
        // Survey.dat stays.
        EXPECT_EQ(Submit(c.typed, ""), IDOK) << c.typed;
        EXPECT_EQ(name_, c.name) << c.typed;
        EXPECT_EQ(copyFrom_, "") << c.typed;
    }
}

TEST_F(FileDialogTest, CopyFromBlanksCountAsNoCopy) {
    EXPECT_EQ(Submit("Fresh", "    "), IDOK);
    EXPECT_EQ(copyFrom_, "");
    // A listed name still comes through, so the empty result above is due to the blanks.
    EXPECT_EQ(Submit("Fresh", "User1"), IDOK);
    EXPECT_EQ(copyFrom_, "User1");
}

TEST_F(FileDialogTest, AListedNameAsksToReplaceAndNoEmptiesTheName) {
    testkit::BoxAnswerer no("This file already exists.  Replace existing file?", IDNO);
    bool openAfterNo = false;
    std::string nameAfterNo;
    const int result = Run({[&](HWND dialog) {
                                // The typed user2.xfm differs in case from the listed USER2.XFM
                                // and still counts as the same file.
                                SetDlgItemTextA(dialog, kName, "user2.xfm");
                                PostCommand(dialog, IDOK);
                            },
                            [&](HWND dialog) {
                                // Join comes before the reads, so that they see the dialog after
                                // the question was answered.
                                no.Join();
                                openAfterNo = IsWindowVisible(dialog) != FALSE;
                                nameAfterNo = testkit::WindowText(GetDlgItem(dialog, kName));
                            }});
    EXPECT_TRUE(no.Found());
    EXPECT_EQ(no.Seen().buttons.size(), 2u);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(nameAfterNo, "");
    // The string began as User3.xfm and the dialog ended in IDCANCEL, yet it is empty now: a
    // cancelled dialog may have changed the caller's name.
    EXPECT_EQ(name_, "");
    EXPECT_EQ(result, IDCANCEL);

    testkit::BoxAnswerer yes("This file already exists.  Replace existing file?", IDYES);
    EXPECT_EQ(Submit("Old.dat.xfm", ""), IDOK);
    EXPECT_TRUE(yes.Found());
    EXPECT_EQ(name_, "Old.dat");
}

TEST_F(FileDialogTest, AnEmptyNameIsRefused) {
    testkit::BoxAnswerer warning("Invalid file name", IDOK);
    // The warning does not end the dialog; it stays open until the script runs out and cancels it,
    // hence IDCANCEL.
    EXPECT_EQ(Submit("", "User1"), IDCANCEL);
    EXPECT_TRUE(warning.Found());
    testkit::BoxAnswerer again("Invalid file name", IDOK);
    // Nothing is left of .XFM once the extension is cut, so it meets the same refusal as the empty
    // text.
    EXPECT_EQ(Submit(".XFM", ""), IDCANCEL);
    EXPECT_TRUE(again.Found());
}

} // namespace
