// The copy, path and message dialogs under Wine on real transformation files in temporary
// folders: the systems the copy dialog lists and selects again, what OK hands over and
// destroys, the new-system dialog's source line and name checks, a folder chosen on the older
// file-open template, and the standard-system note's check box.
#include "msgdialog.h"
#include "seldialog.h"
#include "seqdialog.h"

#include "baselib/asciicase.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "filelisting.h"
#include "objecttext.h"
#include "support.h"
#include "testkit.h"
#include "treepictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using cstest::For;
using testkit::PostCommand;

constexpr int kTree = 302, kCurrent = 303, kFolder = 110, kSetPath = 304, kUserOnly = 305;
constexpr int kSeqName = 452, kCopyFrom = 453, kDestination = 454, kSource = 455;

// Reads the control's own style bit. IsWindowVisible would also depend on the parent windows, so a
// control in a dialog not yet on screen would count as hidden.
bool Shown(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string RowText(HWND tree, int row) {
    char text[TREEKIT_TEXT_MAX + 1] = "";
    SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
    return text;
}

// The listing: "None" (when shown) and each file with its systems, files in name order (the
// folder gives them in its own order).
std::map<std::string, std::vector<std::string>> Listing(HWND tree, bool* none) {
    // The map sorts by file name, which makes the result independent of the order in which the
    // folder is read.
    std::map<std::string, std::vector<std::string>> files;
    std::string file;
    *none = false;
    const int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        const std::string text = RowText(tree, row);
        if (SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0) == 0) {
            // A top-level row is either a file or "None", and only "None" has row data 0. It
            // counts as shown only in row 0, above the files.
            if (SendMessageA(tree, TKM_GETROWDATA, WPARAM(row), 0) == 0) {
                *none = row == 0 && text == "None";
                continue;
            }
            file = text;
            // Creates the entry even if no system follows, so a file without systems still appears
            // in the result.
            files[file];
        } else {
            // Deeper rows belong to the last file row seen, so this relies on each file standing
            // directly above its systems.
            files[file].push_back(text);
        }
    }
    return files;
}

// The level is part of the search because a file (level 0) and a system (level 1) could have the
// same text. The first match wins, and -1 means there is none.
int FindRow(HWND tree, const std::string& text, int level) {
    const int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (RowText(tree, row) == text && SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0) == level)
            return row;
    return -1;
}

void Select(HWND tree, int row) {
    SendMessageA(tree, TKM_SETSELECTEDROW, WPARAM(row), 0);
}

class CopyDialogsTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        LoadTreePictures(GetModuleHandleA(nullptr));
        ASSERT_TRUE(cstest::WriteTransformationFile(
            main_.Path(), "Alpha.xfm", {{"Grid", {ClassId::VUTM}}, {"Shifted", {ClassId::VDatumShift}}}));
        ASSERT_TRUE(cstest::WriteTransformationFile(main_.Path(), "Beta.XFM",
                                                    {{"Both", {ClassId::VDatumShift, ClassId::VUTM}}}));
        ASSERT_TRUE(
            cstest::WriteTransformationFile(main_.Path(), "Std.xfm", {{"Standard", {ClassId::VUTM}}}));
        // The read-only attribute is what sets this file apart: the user-only listing is expected
        // to leave it out.
        ASSERT_TRUE(SetFileAttributesA(main_.File("Std.xfm").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(
            cstest::WriteTransformationFile(other_.Path(), "Other.xfm", {{"Elsewhere", {ClassId::VUTM}}}));
    }
    void TearDown() override {
        // Windows does not delete a read-only file, so the attribute is cleared here, before the
        // temporary folder is destroyed with the fixture.
        SetFileAttributesA(main_.File("Std.xfm").c_str(), FILE_ATTRIBUTE_NORMAL);
        // The system belongs to the test whether it made it itself or the dialog handed it over.
        SvrDeleteObject(chosen_);
        ReleaseTreePictures();
    }

    // Runs the copy dialog through the given steps. The dialog works on the fixture's chosen_,
    // userOnly_ and copyMessage_ through pointers, so a test sets them beforehand and reads them
    // afterwards. Once the steps are used up, the dialog is cancelled.
    int RunSel(bool showCurrent, std::vector<cstest::Step> steps, std::string* folderAfter = nullptr) {
        owner_.steps = std::move(steps);
        // The owner is shared by all runs of a test, so its position in the step list must go back
        // to the start.
        owner_.next = 0;
        owner_.cancelWhenDone = true;
        SelDialog dialog(&owner_, units_.get(), &chosen_, main_.Path(), &userOnly_, &copyMessage_,
                         showCurrent);
        const int result = dialog.Execute();
        // The folder has to be asked for here, while the dialog object still exists.
        if (folderAfter) *folderAfter = dialog.GetFolder();
        return result;
    }

    testkit::TempFolder main_{"xfa"};
    testkit::TempFolder other_{"xfb"};
    testkit::DialogScriptOwner owner_{"Copy owner", 30, 30, 760, 560};
    cstest::FormatterSet units_;
    VTransformSequence* chosen_ = nullptr;
    bool userOnly_ = false;
    bool copyMessage_ = false;
};

using Files = std::map<std::string, std::vector<std::string>>;

TEST_F(CopyDialogsTest, TheCopyDialogListsNoneAndTheFilesWithTheirSystems) {
    Files all, user;
    // These flags, like the ones below, start at the opposite of what is expected, so a step that
    // never ran makes the test fail.
    bool none = false, noneUserOnly = true;
    std::string folder;
    bool okOnFile = true, okOnSystem = false, okOnNone = false, currentShown = true;
    RunSel(false, {[&](HWND d) {
                       all = Listing(GetDlgItem(d, kTree), &none);
                       folder = testkit::WindowText(GetDlgItem(d, kFolder));
                       currentShown = Shown(GetDlgItem(d, kCurrent));
                       // Read before the test selects anything, so this is the state in which the
                       // dialog opens when there is no current system.
                       okOnNone = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                       Select(GetDlgItem(d, kTree), FindRow(GetDlgItem(d, kTree), "Alpha.xfm", 0));
                   },
                   [&](HWND d) {
                       okOnFile = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                       // A selection made in one step is judged at the start of the next: the file
                       // row chosen before is checked above, and this system row in the following
                       // step.
                       Select(GetDlgItem(d, kTree), FindRow(GetDlgItem(d, kTree), "Both", 1));
                   },
                   [&](HWND d) {
                       okOnSystem = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
                       cstest::Screenshot(d, "coordsysmgr_copy_from");
                       // CheckDlgButton changes only the mark and sends no notification, so the
                       // click message is sent by hand. SendMessage returns after the dialog has
                       // handled it, so the new listing can be read at once.
                       CheckDlgButton(d, kUserOnly, BST_CHECKED);
                       SendMessageA(d, WM_COMMAND, MAKEWPARAM(kUserOnly, BN_CLICKED),
                                    LPARAM(GetDlgItem(d, kUserOnly)));
                       user = Listing(GetDlgItem(d, kTree), &noneUserOnly);
                   }});
    EXPECT_TRUE(none);
    EXPECT_EQ(all,
              (Files{{"Alpha.xfm", {"Grid", "Shifted"}}, {"Beta.XFM", {"Both"}}, {"Std.xfm", {"Standard"}}}));
    EXPECT_EQ(baselib::AsciiLowered(folder), baselib::AsciiLowered(main_.Path()));
    EXPECT_FALSE(currentShown);
    EXPECT_TRUE(okOnNone);
    // A file row alone is not a choice; OK needs a system or "None".
    EXPECT_FALSE(okOnFile);
    EXPECT_TRUE(okOnSystem);
    EXPECT_FALSE(noneUserOnly);
    EXPECT_EQ(user, (Files{{"Alpha.xfm", {"Grid", "Shifted"}}, {"Beta.XFM", {"Both"}}}));
    EXPECT_TRUE(userOnly_);
}

TEST_F(CopyDialogsTest, OkHandsOverTheSystemDetachedAndDestroysTheEarlierChoice) {
    chosen_ = cstest::MakeSystem({"Earlier", {ClassId::VUTM}});
    // Kept only to compare addresses. The dialog destroys the object, so it must not be used
    // through this pointer afterwards.
    VTransformSequence* earlier = chosen_;
    // Turns the note on, so the second step has a dialog to answer after OK.
    copyMessage_ = true;
    cstest::DeletedClasses deleted;
    std::string current, note;
    const int result = RunSel(
        true, {For(owner_, "Copy Coordinate System From",
                   [&](HWND d) {
                       current = testkit::WindowText(GetDlgItem(d, kCurrent));
                       Select(GetDlgItem(d, kTree), FindRow(GetDlgItem(d, kTree), "Shifted", 1));
                       // The command is posted, not sent, so this step can finish before OK opens
                       // the note, which the next step then handles.
                       PostCommand(d, IDOK);
                   }),
               For(owner_, "Standard Coordinate System Selected...", [&](HWND d) {
                   note = testkit::WindowText(GetDlgItem(d, 701));
                   CheckDlgButton(d, 702, BST_CHECKED);
                   SendMessageA(d, WM_COMMAND, MAKEWPARAM(702, BN_CLICKED), LPARAM(GetDlgItem(d, 702)));
                   cstest::Screenshot(d, "coordsysmgr_standard_system");
                   PostCommand(d, IDOK);
               })});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(current, "Current System: Earlier");
    // Only the opening words are compared: 36 characters, counting the space after "system".
    EXPECT_EQ(note.substr(0, 36), "You can copy this coordinate system ");
    // Ticking the box in the note switched the caller's flag off.
    EXPECT_FALSE(copyMessage_);
    ASSERT_NE(chosen_, nullptr);
    EXPECT_NE(chosen_, earlier);
    EXPECT_EQ(SequenceName(chosen_), "Shifted");
    EXPECT_EQ(TextProperty(chosen_, ClassId::VTransformSequence, SequenceProp::OriginFile), "Alpha.xfm");
    ASSERT_EQ(chosen_->NodeCount(), 1); // alive after its stream went
    EXPECT_TRUE(deleted.Deleted(earlier));
    EXPECT_FALSE(deleted.Deleted(chosen_));
    // Three streams were read and every one of them is gone.
    EXPECT_EQ(deleted.Count(ClassId::VXFormStream), 3u);
}

TEST_F(CopyDialogsTest, TheNewSystemDialogCopiesFromAChoiceAndNoneDropsIt) {
    VXFormStream* file = NewStream(main_.Path().c_str());
    ASSERT_NE(file, nullptr);
    // The destination already holds a system named "Both", which the name check further down
    // depends on.
    file->Open("Beta.XFM", true, false);
    std::string name;
    VTransformSequence* source = nullptr;
    // Set up before the dialog runs, so that it records the first choice being destroyed when
    // "None" replaces it.
    cstest::DeletedClasses deleted;
    std::vector<std::string> captions;
    auto record = [&](HWND d) { captions.push_back(testkit::WindowText(d)); };
    std::string destination, sourceLine, sourceAfterNone, reselected;
    bool currentShown = true;
    VTransformSequence* firstChoice = nullptr;
    // Answers the question about the name that is already taken. No keeps the new-system dialog
    // open, so another step for it has to follow.
    testkit::BoxAnswerer replace("Coordinate system already exists.  Replace existing coordinate system?",
                                 IDNO);
    const std::string seq = "New Coordinate System", sel = "Copy Coordinate System From";
    // The two dialogs take turns: the copy dialog opens on top of the new-system dialog and closes
    // again, twice. Each step is tied to a caption, so it acts on the dialog it was written for.
    owner_.steps = {
        For(owner_, seq,
            [&](HWND d) {
                destination = testkit::WindowText(GetDlgItem(d, kDestination));
                PostCommand(d, kCopyFrom);
            }),
        For(owner_, sel,
            [&](HWND d) {
                record(d);
                currentShown = Shown(GetDlgItem(d, kCurrent));
                Select(GetDlgItem(d, kTree), FindRow(GetDlgItem(d, kTree), "Shifted", 1));
                PostCommand(d, IDOK);
            }),
        For(owner_, seq,
            [&](HWND d) {
                record(d);
                sourceLine = testkit::WindowText(GetDlgItem(d, kSource));
                // The choice is in the caller's pointer as soon as the copy dialog closes, before
                // the new-system dialog is confirmed. It is remembered here because the second
                // visit replaces it.
                firstChoice = source;
                PostCommand(d, kCopyFrom);
            }),
        For(owner_, sel,
            [&](HWND d) {
                HWND tree = GetDlgItem(d, kTree);
                // Read before anything is selected in the reopened dialog, so the row found is the
                // earlier choice that the dialog selected again.
                reselected = RowText(tree, int(SendMessageA(tree, TKM_GETSELECTEDROW, 0, 0)));
                // Row 0 is "None"; confirming it drops the earlier choice.
                Select(tree, 0);
                PostCommand(d, IDOK);
            }),
        For(owner_, seq,
            [&](HWND d) {
                record(d);
                sourceAfterNone = testkit::WindowText(GetDlgItem(d, kSource));
                // Beta.XFM already has a system of this name, so OK brings up the question about
                // replacing it.
                SetDlgItemTextA(d, kSeqName, "Both");
                PostCommand(d, IDOK);
            }),
        For(owner_, seq,
            [&](HWND d) {
                // The question has to be answered and finished with before a new name is entered.
                replace.Join();
                SetDlgItemTextA(d, kSeqName, "Fresh");
                PostCommand(d, IDOK);
            }),
    };
    owner_.next = 0;
    owner_.cancelWhenDone = true;
    SeqDialog dialog(&owner_, &name, file, &source, units_.get(), main_.Path());
    const int result = dialog.Execute();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(destination, "Destination: Beta.XFM");
    EXPECT_FALSE(currentShown);
    EXPECT_EQ(sourceLine, "Source: Alpha.xfm: Shifted");
    EXPECT_EQ(reselected, "Shifted");
    EXPECT_EQ(sourceAfterNone, "");
    EXPECT_EQ(source, nullptr);
    EXPECT_NE(firstChoice, nullptr);
    // Compares the recorded address only; the object itself no longer exists.
    EXPECT_TRUE(deleted.Deleted(firstChoice));
    EXPECT_TRUE(replace.Found());
    EXPECT_EQ(name, "Fresh");
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Standard Coordinate System Selected..."), 0);
    // The dialog only borrowed the stream, so the test deletes it.
    SvrDeleteObject(file);
}

TEST_F(CopyDialogsTest, AnEmptyNameIsRefused) {
    VXFormStream* file = NewStream(main_.Path().c_str());
    std::string name;
    VTransformSequence* source = nullptr;
    testkit::BoxAnswerer invalid("Invalid Coordinate System name", IDOK);
    // The first step confirms with the name left empty. The second can run only because the
    // refusal leaves the dialog open, and the run then ends by cancelling, hence IDCANCEL below.
    owner_.steps = {[&](HWND d) { PostCommand(d, IDOK); },
                    [&](HWND d) { cstest::Screenshot(d, "coordsysmgr_new_system"); }};
    owner_.next = 0;
    owner_.cancelWhenDone = true;
    SeqDialog dialog(&owner_, &name, file, &source, units_.get(), main_.Path());
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(invalid.Found());
    SvrDeleteObject(file);
}

TEST_F(CopyDialogsTest, SetPathChangesTheCopyDialogsOwnFolderOnly) {
    // A copy of the path before the run, to be compared with the fixture's own path afterwards.
    const std::string callers = main_.Path();
    std::string shown, pathCaption;
    Files listed;
    std::string folderAfter;
    RunSel(false,
           {For(owner_, "Copy Coordinate System From", [&](HWND d) { PostCommand(d, kSetPath); }),
            For(owner_, "Set Path",
                [&](HWND d) {
                    pathCaption = testkit::WindowText(d);
                    // Confirming a folder path does not close this dialog; it is still up for the
                    // next step, which has to confirm once more.
                    SetDlgItemTextA(d, 1152, other_.Path().c_str());
                    PostCommand(d, IDOK);
                }),
            For(owner_, "Set Path",
                [&](HWND d) {
                    cstest::Screenshot(d, "coordsysmgr_set_path");
                    // No file named "x" exists in the folder. The name only lets OK close the
                    // dialog, and what the copy dialog takes over is the folder.
                    SetDlgItemTextA(d, 1152, "x");
                    PostCommand(d, IDOK);
                }),
            For(owner_, "Copy Coordinate System From",
                [&](HWND d) {
                    bool none = false;
                    shown = testkit::WindowText(GetDlgItem(d, kFolder));
                    listed = Listing(GetDlgItem(d, kTree), &none);
                })},
           &folderAfter);
    EXPECT_EQ(pathCaption, "Set Path");
    EXPECT_EQ(baselib::AsciiLowered(shown), baselib::AsciiLowered(other_.Path()));
    EXPECT_EQ(baselib::AsciiLowered(folderAfter), baselib::AsciiLowered(other_.Path()));
    // The listing was made again from the new folder: nothing from the first one is left in it.
    EXPECT_EQ(listed, (Files{{"Other.xfm", {"Elsewhere"}}}));
    EXPECT_EQ(main_.Path(), callers);
}

TEST_F(CopyDialogsTest, TheNotesCheckBoxInvertsTheFlag) {
    bool show = true;
    bool checkedAtFirst = true;
    owner_.steps = {[&](HWND d) {
        // The box means the reverse of the flag: with show true it has to start unticked.
        checkedAtFirst = IsDlgButtonChecked(d, 702) == BST_CHECKED;
        CheckDlgButton(d, 702, BST_CHECKED);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(702, BN_CLICKED), LPARAM(GetDlgItem(d, 702)));
    }};
    owner_.next = 0;
    owner_.cancelWhenDone = true;
    MsgDialog(&owner_, &show).Execute();
    EXPECT_FALSE(checkedAtFirst);
    // The dialog was ended by cancelling and not by OK, and the flag has changed all the same.
    EXPECT_FALSE(show);
    bool checkedWhenOff = false;
    owner_.steps = {[&](HWND d) { checkedWhenOff = IsDlgButtonChecked(d, 702) == BST_CHECKED; }};
    // Only the position is reset for the second run; cancelWhenDone is still set from the first.
    owner_.next = 0;
    MsgDialog(&owner_, &show).Execute();
    EXPECT_TRUE(checkedWhenOff);
}

} // namespace
