// The coordinate system manager as the program runs it, through coordsysmgr.dll's RunManager
// on a profile and a folder of ".xfm" files of the test's own: the current system line, the
// proposed file name, picking a system or "WGS84" with the hook message that follows, Escape
// writing no file, files that are read only in part or in text form left byte for byte as
// they were, and the restricted editor behind flags 3.
#include "coordsysmgr/coordsys.h"

#include "baselib/asciicase.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "filelisting.h"
#include "framework/combobutton.h"
#include "geoxform/xform.h"
#include "objecttext.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cstest::For;
using testkit::PostCommand;

constexpr char kSection[] = "COORDSYS";
constexpr char kManager[] = "Coordinate System Manager";
// The tests look up kNew in the system editor, where it is the Add button; the other ids are used
// on the manager.
constexpr int kTree = 102, kCurrent = 303, kNew = 207, kEdit = 208, kDelete = 209, kPick = 109;

// The default text tells a key that is absent from one that is present but empty.
std::string ReadKey(const std::string& profile, const char* key) {
    char text[512] = "";
    GetPrivateProfileStringA(kSection, key, "<missing>", text, sizeof text, profile.c_str());
    return text;
}

// The tree writes straight into the buffer whose address it is sent, so the window must belong to
// this process. The extra place is for the terminating zero.
std::string RowText(HWND tree, int row) {
    char text[TREEKIT_TEXT_MAX + 1] = "";
    SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
    return text;
}

// Compares the whole text, case included, and returns the first match, or -1 if there is none.
// Lines under a collapsed file are found too, which DoubleClickRow relies on.
int FindRow(HWND tree, const std::string& text) {
    const int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (RowText(tree, row) == text) return row;
    return -1;
}

// Callers read the buttons that depend on the selection in a later step, not right after this
// call.
void Select(HWND dialog, const std::string& text) {
    HWND tree = GetDlgItem(dialog, kTree);
    const int row = FindRow(tree, text);
    EXPECT_GE(row, 0) << text;
    SendMessageA(tree, TKM_SETSELECTEDROW, WPARAM(row), 0);
}

// A double-click on a system's line, its file's line expanded first so that the line shows:
// the tree's own open notification follows.
void DoubleClickRow(HWND dialog, const std::string& text) {
    HWND tree = GetDlgItem(dialog, kTree);
    const int row = FindRow(tree, text);
    // A failed ASSERT leaves this helper only; the calling step and the rest of the script go on.
    ASSERT_GE(row, 0) << text;
    const int parent = int(SendMessageA(tree, TKM_GETPARENT, WPARAM(row), 0));
    // Row numbers do not shift when a file's line is expanded, so the row found before stays good
    // for the cell query below. A line without a parent needs no expanding.
    if (parent >= 0) SendMessageA(tree, TKM_EXPAND, WPARAM(parent), MAKELPARAM(1, 0));
    RECT cell = {};
    ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLRECT, WPARAM(row), LPARAM(&cell))) << text;
    // The middle of the cell, in the tree's client coordinates, as mouse messages expect them.
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // This is the order in which Windows delivers a double-click: down, up, double-click, up. The
    // messages are posted, so the step returns before the tree handles them and opens a dialog.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
    PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
}

// Records hook 768's two pointers as they come.
class TransformHook : public VServerHook {
public:
    // The object is registered for exactly as long as it lives, so a test creates it before Run
    // and after any setup whose messages should not count.
    TransformHook() { SvrAddHook(this, hmTransformChanged); }
    ~TransformHook() { SvrRemoveHook(this, hmTransformChanged); }
    void OnMessage(uint32_t message, void* data) override {
        // The message is copied because its data need only last for the call. The copied pointers
        // are for comparison alone: the previous system may be deleted by the time a test looks at
        // them.
        if (message == hmTransformChanged) seen.push_back(*static_cast<TransformChangedMessage*>(data));
    }
    std::vector<TransformChangedMessage> seen;
};

// What the context menu of the manager's tree held, read while the menu was open.
struct ContextMenuSeen {
    // Also the guard that limits the reading to the first idle message.
    bool opened = false;
    std::vector<UINT> items;    // the popup's command ids (0 for the submenu)
    std::vector<UINT> subitems; // the submenu's
    RECT place = {};
};
// A window procedure has no parameter for a test's own data, so it reaches the result through this
// pointer. It points to a local of the test and must be cleared before that local goes.
ContextMenuSeen* gContextMenu = nullptr;
// Names the window property that holds the procedure MenuWatchProc replaced.
const char kMenuWatchProc[] = "mgrtest.previous";

// On the dialog: reads the open menu at its first idle and closes it with Escape.
LRESULT CALLBACK MenuWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read before anything else, since the WM_NCDESTROY branch removes the property and the last
    // line still needs the value.
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kMenuWatchProc));
    // Windows sends WM_ENTERIDLE to the menu's owner while the menu waits for input, with the menu
    // window in lParam. It can arrive again before the Escape takes effect, and the opened flag
    // keeps the items from being recorded twice.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && gContextMenu && !gContextMenu->opened) {
        HWND menuWindow = reinterpret_cast<HWND>(lParam);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
        gContextMenu->opened = true;
        GetWindowRect(menuWindow, &gContextMenu->place);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // GetMenuItemID returns -1 for an entry that opens a submenu; 0 is stored instead so
            // that the expected list is plain.
            gContextMenu->items.push_back(GetSubMenu(menu, i) ? 0 : GetMenuItemID(menu, i));
            if (HMENU sub = GetSubMenu(menu, i))
                for (int j = 0; j < GetMenuItemCount(sub); ++j)
                    gContextMenu->subitems.push_back(GetMenuItemID(sub, j));
        }
        // Posted, so the menu's own loop handles the key after this procedure has returned. The
        // menu then closes without sending a command.
        PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    } else if (message == WM_NCDESTROY) {
        // The last message a window gets: the old procedure goes back and the property is removed,
        // as Windows asks of a window that is being destroyed.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kMenuWatchProc);
    }
    // Messages looked at above are passed on too, so the dialog behaves as it would without the
    // watcher.
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

class MgrDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        object_ = static_cast<VCoordSys*>(SvrCreateObject(ClassId::VCoordSys, nullptr));
        ASSERT_NE(object_, nullptr);
        // The manager takes its folder from this key, so it has to be in the profile before Run. A
        // test that wants another folder overwrites it.
        WritePrivateProfileStringA(kSection, "Directory", folder_.Path().c_str(), profile_.c_str());
        // User1.xfm holds Grid and Local, USER2.XFM holds Other. The names differ in case on
        // purpose: both count when the next free name is proposed.
        ASSERT_TRUE(cstest::WriteTransformationFile(
            folder_.Path(), "User1.xfm", {{"Grid", {ClassId::VUTM}}, {"Local", {ClassId::VDatumShift}}}));
        ASSERT_TRUE(
            cstest::WriteTransformationFile(folder_.Path(), "USER2.XFM", {{"Other", {ClassId::VUTM}}}));
    }
    void TearDown() override {
        // Whatever RunManager left in current_ belongs to the fixture, whether the test made it or
        // the manager put it there.
        SvrDeleteObject(current_);
        SvrDeleteObject(object_);
    }

    // Drives one whole session of the manager. The same owner window serves several sessions in a
    // test, so the script position goes back to 0 each time; a dialog still open after the last
    // step is cancelled.
    bool Run(uint16_t flags, std::vector<cstest::Step> steps) {
        owner_.steps = std::move(steps);
        owner_.next = 0;
        owner_.cancelWhenDone = true;
        return object_->RunManager(owner_.GetHandle(), units_.get(), &current_, profile_.c_str(), kSection,
                                   flags);
    }

    testkit::TempFolder folder_{"mgr"};
    // The profile has a folder of its own, which keeps it out of the folder the manager lists.
    testkit::TempFolder profileFolder_{"mgp"};
    // Built from profileFolder_, so it must stay declared after it: members are initialized in the
    // order of declaration.
    std::string profile_ = profileFolder_.File("profile.ini");
    testkit::DialogScriptOwner owner_{"Manager owner", 20, 20, 800, 600};
    cstest::FormatterSet units_;
    VCoordSys* object_ = nullptr;
    // Null stands for WGS84, as the first test's current line shows. RunManager gets the address
    // and may replace the object.
    VObject* current_ = nullptr;
};

TEST_F(MgrDialogTest, ListsTheFilesAndProposesTheNextFreeUserFileName) {
    std::string line, proposed, survey;
    std::vector<std::string> rows;
    const bool ran = Run(kManagerShowCurrent,
                         {For(owner_, kManager,
                              [&](HWND d) {
                                  line = testkit::WindowText(GetDlgItem(d, kCurrent));
                                  HWND tree = GetDlgItem(d, kTree);
                                  for (int row = 0; row < int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0)); ++row)
                                      rows.push_back(RowText(tree, row));
                                  cstest::Screenshot(d, "coordsysmgr_manager");
                                  // Command 151 brings up the new-file dialog that the next step
                                  // waits for; the tree's context menu offers the same command.
                                  SendMessageA(d, WM_COMMAND, MAKEWPARAM(151, 0), 0);
                              }),
                          For(owner_, "New Transformation File",
                              [&](HWND d) {
                                  proposed = testkit::WindowText(GetDlgItem(d, 402));
                                  SetDlgItemTextA(d, 402, "Survey.dat");
                                  PostCommand(d, IDOK);
                              }),
                          For(owner_, kManager, [&](HWND d) {
                              HWND tree = GetDlgItem(d, kTree);
                              // Read after the new-file dialog has closed: the new file's line is
                              // expected to be the selected one.
                              survey = RowText(tree, int(SendMessageA(tree, TKM_GETSELECTEDROW, 0, 0)));
                              PostCommand(d, IDOK);
                          })});
    EXPECT_TRUE(ran);
    EXPECT_EQ(line, "Current System: WGS84");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "WGS84");
    // WGS84 is checked to be first and left out of the sort, since the order in which a folder is
    // listed is not fixed. Capitals sort before small letters, which puts USER2.XFM ahead of
    // User1.xfm.
    std::sort(rows.begin() + 1, rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"WGS84", "Grid", "Local", "Other", "USER2.XFM", "User1.xfm"}));
    // User1.xfm and USER2.XFM take the numbers 1 and 2, the second in spite of its capitals, so 3
    // is the first free one.
    EXPECT_EQ(proposed, "User3.xfm");
    // The foreign ending is kept and the extension added after it; .dat is not replaced.
    EXPECT_EQ(survey, "Survey.dat.XFM");
    EXPECT_NE(GetFileAttributesA(folder_.File("Survey.dat.XFM").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MgrDialogTest, PickingWgs84DropsTheCurrentSystemAndTellsTheHooks) {
    current_ = cstest::MakeSystem({"Old current", {ClassId::VUTM}});
    // Kept for comparing addresses after the run, when the object itself is gone.
    VObject* old = current_;
    // Has to exist before Run in order to note what is deleted during it.
    cstest::DeletedClasses deleted;
    TransformHook hook;
    const bool ran = Run(
        0, {For(owner_, kManager,
                [&](HWND d) {
                    Select(d, "WGS84");
                    PostCommand(d, kPick);
                }),
            For(owner_, "Standard Coordinate System Selected...", [&](HWND d) { PostCommand(d, IDOK); })});
    EXPECT_TRUE(ran);
    EXPECT_EQ(current_, nullptr);
    // Dropping the current system includes deleting it, so a caller must not use or delete its old
    // pointer afterwards.
    EXPECT_TRUE(deleted.Deleted(old));
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].previous, old);
    EXPECT_EQ(hook.seen[0].current, nullptr);
}

TEST_F(MgrDialogTest, PickingASystemMakesItCurrentDetachedFromItsFile) {
    const std::string before = testkit::ReadFileBytes(folder_.File("User1.xfm"));
    TransformHook hook;
    // Switched off before the run, so the pick brings up no message and the script needs no step
    // to answer one.
    WritePrivateProfileStringA(kSection, "ShowCopyMessage", "no", profile_.c_str());
    Run(0, {For(owner_, kManager, [&](HWND d) {
            Select(d, "Local");
            PostCommand(d, kPick);
        })});
    ASSERT_NE(current_, nullptr);
    auto* sequence = static_cast<VTransformSequence*>(static_cast<VRtti*>(current_));
    // The pick yields a sequence with the name and the single node that Local was written with in
    // SetUp.
    EXPECT_EQ(SequenceName(sequence), "Local");
    EXPECT_EQ(sequence->NodeCount(), 1);
    EXPECT_EQ(testkit::ReadFileBytes(folder_.File("User1.xfm")), before) << "picking changes no file";
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].previous, nullptr);
    // The hook receives the very pointer the caller finds in current_ after the run.
    EXPECT_EQ(hook.seen[0].current, current_);
}

TEST_F(MgrDialogTest, EscapeWritesNoFileButTheKeysAndKeepsADeletedSystem) {
    current_ = cstest::MakeSystem({"Current", {ClassId::VUTM}});
    VObject* current = current_;
    const std::string before = testkit::ReadFileBytes(folder_.File("User1.xfm"));
    TransformHook hook;
    // The question appears while the manager's own loop is running, so the answerer is set up
    // before Run starts.
    testkit::BoxAnswerer ask("Deleting a coordinate system cannot be undone.  Continue?", IDOK);
    bool deleteEnabled = false;
    int rowsAfter = 0, rowsBefore = 0;
    // Selecting and checking are separate steps, which gives the manager its turn to update the
    // buttons in between.
    const bool ran = Run(0, {For(owner_, kManager, [&](HWND d) { Select(d, "Grid"); }),
                             For(owner_, kManager,
                                 [&](HWND d) {
                                     deleteEnabled = IsWindowEnabled(GetDlgItem(d, kDelete)) != FALSE;
                                     rowsBefore = int(SendDlgItemMessageA(d, kTree, TKM_ROWCOUNT, 0, 0));
                                     PostCommand(d, kDelete);
                                 }),
                             For(owner_, kManager, [&](HWND d) {
                                 rowsAfter = int(SendDlgItemMessageA(d, kTree, TKM_ROWCOUNT, 0, 0));
                                 PostCommand(d, IDCANCEL);
                             })});
    // The result is true for Escape too, so it does not tell a caller whether the manager was
    // closed or cancelled.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(deleteEnabled);
    EXPECT_TRUE(ask.Found());
    // The line is gone from the tree while the file keeps its bytes: a deletion reaches the disk
    // at Close, not at once.
    EXPECT_EQ(rowsAfter, rowsBefore - 1);
    EXPECT_EQ(testkit::ReadFileBytes(folder_.File("User1.xfm")), before);
    EXPECT_EQ(current_, current);
    ASSERT_EQ(hook.seen.size(), 1u);
    // The message comes even though nothing changed, with the same pointer twice. A hook that
    // cares about real changes has to compare the two.
    EXPECT_EQ(hook.seen[0].previous, current);
    EXPECT_EQ(hook.seen[0].current, current);
    // Compared in lower case, because the manager may write the same path in a different case.
    EXPECT_EQ(baselib::AsciiLowered(ReadKey(profile_, "Directory")), baselib::AsciiLowered(folder_.Path()));
    // SetUp writes just the folder, so this key and the next were added by the manager itself,
    // despite the Escape.
    EXPECT_EQ(ReadKey(profile_, "ShowUserOnly"), "no");
    EXPECT_EQ(ReadKey(profile_, "ShowCopyMessage"), "yes");
}

TEST_F(MgrDialogTest, FilesReadInPartOrInTextFormAreLeftAsTheyWere) {
    // A file of three systems cut short inside its last record, and a text-form file.
    ASSERT_TRUE(cstest::WriteTransformationFile(
        folder_.Path(), "Cut.xfm",
        {{"First", {ClassId::VUTM}}, {"Second", {ClassId::VUTM}}, {"Third", {ClassId::VDatumShift}}}));
    std::string cut = testkit::ReadFileBytes(folder_.File("Cut.xfm"));
    // Takes the file's last 12 bytes away, so First and Second can still be read in full and Third
    // cannot.
    cut.resize(cut.size() - 12);
    ASSERT_TRUE(testkit::WriteFileBytes(folder_.File("Cut.xfm"), cut));
    {
        VXFormStream* text = NewStream(folder_.Path().c_str());
        ASSERT_NE(text, nullptr);
        text->AddSequence(cstest::MakeSystem({"Written", {ClassId::VUTM}}));
        // The second argument selects the text form.
        ASSERT_TRUE(text->Save("Text.xfm", true));
        SvrDeleteObject(text);
    }
    const std::string textBytes = testkit::ReadFileBytes(folder_.File("Text.xfm"));
    ASSERT_EQ(textBytes.substr(0, 1) == "O", false) << "a text-form file";
    // Each flag starts as the opposite of what is expected, so a step that did not run makes the
    // test fail.
    bool editCut = true, deleteCut = true, editText = false;
    Run(0, {For(owner_, kManager, [&](HWND d) { Select(d, "First"); }),
            For(owner_, kManager,
                [&](HWND d) {
                    editCut = IsWindowEnabled(GetDlgItem(d, kEdit)) != FALSE;
                    deleteCut = IsWindowEnabled(GetDlgItem(d, kDelete)) != FALSE;
                    Select(d, "Written");
                }),
            For(owner_, kManager, [&](HWND d) {
                editText = IsWindowEnabled(GetDlgItem(d, kEdit)) != FALSE;
                PostCommand(d, IDOK);
            })});
    EXPECT_FALSE(editCut) << "a file read in part is standard";
    EXPECT_FALSE(deleteCut);
    EXPECT_TRUE(editText);
    EXPECT_EQ(testkit::ReadFileBytes(folder_.File("Cut.xfm")), cut);
    EXPECT_EQ(testkit::ReadFileBytes(folder_.File("Text.xfm")), textBytes);
}

// A text-form file whose reading stopped at a damaged line is standard, whether it declares a
// count or not: its systems can be viewed and picked, not changed, and Close leaves its bytes.
TEST_F(MgrDialogTest, DamagedTextFilesAreStandardWithOrWithoutACount) {
    // The damage is an unknown class with a count, the same without one, and a zone that is not a
    // number. It sits in the second system each time, so the first can still be listed. Whole.xfm
    // is undamaged and shows that being in text form does not by itself make a file standard.
    const struct {
        const char* file;
        const char* text;
        const char* system; // the first system, read before the damage
        bool editable;
    } cases[] = {
        {"Counted.xfm",
         "[File]\r\nCount=2\r\n[Sequence]\r\nName=Counted "
         "A\r\n[VUTM]\r\n[Sequence]\r\nName=B\r\n[VNoSuchClass]\r\n",
         "Counted A", false},
        {"Uncounted.xfm",
         "[File]\r\n[Sequence]\r\nName=Uncounted A\r\n[VUTM]\r\n[Sequence]\r\nName=B\r\n[VNoSuchClass]\r\n",
         "Uncounted A", false},
        {"BadValue.xfm",
         "[File]\r\n[Sequence]\r\nName=BadValue "
         "A\r\n[VUTM]\r\n[Sequence]\r\nName=B\r\n[VUTM]\r\nZone=north\r\n",
         "BadValue A", false},
        {"Whole.xfm", "[File]\r\n[Sequence]\r\nName=Whole A\r\n[VUTM]\r\n[Sequence]\r\nName=B\r\n[VUTM]\r\n",
         "Whole A", true},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(testkit::WriteFileBytes(folder_.File(c.file), c.text));
    std::vector<bool> edit;
    std::vector<std::string> opened;
    std::vector<cstest::Step> steps;
    for (const auto& c : cases) {
        // The steps run long after this loop has ended, so they take c by copy. The copied
        // pointers lead to string literals, which outlive the run.
        steps.push_back(For(owner_, kManager, [&, c](HWND d) { Select(d, c.system); }));
        steps.push_back(For(owner_, kManager, [&, c](HWND d) {
            edit.push_back(IsWindowEnabled(GetDlgItem(d, kEdit)) != FALSE);
            DoubleClickRow(d, c.system);
        }));
        // Opened from the tree, a standard file's system is only viewed.
        steps.push_back(
            For(owner_, c.editable ? "Coordinate System Editor" : "View Coordinate System", [&](HWND d) {
                opened.push_back(testkit::WindowText(d));
                PostCommand(d, IDCANCEL);
            }));
    }
    // The script holds three steps for each of the four cases and this one, which closes the
    // manager with OK so that edited files are written.
    steps.push_back(For(owner_, kManager, [&](HWND d) { PostCommand(d, IDOK); }));
    Run(0, steps);
    // Results were appended in case order and are read by index below, so a script that broke off
    // must stop the test here.
    ASSERT_EQ(edit.size(), std::size(cases));
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(bool(edit[i]), cases[i].editable) << cases[i].file;
        EXPECT_EQ(opened[i], cases[i].editable ? "Coordinate System Editor" : "View Coordinate System")
            << cases[i].file;
        if (!cases[i].editable) {
            EXPECT_EQ(testkit::ReadFileBytes(folder_.File(cases[i].file)), cases[i].text) << cases[i].file;
            continue;
        }
        // The whole file, opened in the editor, is written back at Close with both systems.
        VXFormStream* stream = NewStream(folder_.Path().c_str());
        ASSERT_NE(stream, nullptr);
        // Open returns the number of systems read; 2 means the second one survived the rewriting.
        EXPECT_EQ(stream->Open(cases[i].file, true, false), 2) << cases[i].file;
        EXPECT_NE(stream->FindSequence("B"), kNoSequence);
        SvrDeleteObject(stream);
    }
}

// The editor keeps the manager's restriction however a system is opened: by Edit, or from
// the tree (a double-click or Enter on a system's line).
TEST_F(MgrDialogTest, FlagsThreeShowTheCurrentLineAndRestrictTheEditor) {
    // Both ways into the editor are tried, because a restriction passed on in one could be missing
    // in the other.
    enum class Opened { ByEdit, ByDoubleClick };
    struct Case {
        uint16_t flags;
        Opened opened;
        std::string line;
        int submenus; // of the Add button's menu: no plane projection or transformations restricted
    } cases[] = {{3, Opened::ByEdit, "Current System: Current", 2},
                 {3, Opened::ByDoubleClick, "Current System: Current", 2},
                 {kManagerRestricted, Opened::ByDoubleClick, "", 2},
                 {0, Opened::ByEdit, "", 3},
                 {0, Opened::ByDoubleClick, "", 3}};
    const char* const kHow[] = {" by Edit", " by a double-click on the tree"};
    for (const Case& c : cases) {
        // Each case starts with a current system of its own, whatever the run before left in
        // current_.
        SvrDeleteObject(current_);
        current_ = cstest::MakeSystem({"Current", {ClassId::VUTM}});
        std::string line;
        // The value tells failures apart: -1 means that the editor's step did not run, -2 that the
        // Add button was not found as a SComboButton.
        int submenus = -1;
        const std::string how = std::to_string(c.flags) + kHow[int(c.opened)];
        Run(c.flags, {For(owner_, kManager,
                          [&](HWND d) {
                              line = testkit::WindowText(GetDlgItem(d, kCurrent));
                              Select(d, "Grid");
                          }),
                      For(owner_, kManager,
                          [&](HWND d) {
                              if (c.opened == Opened::ByEdit)
                                  PostCommand(d, kEdit);
                              else
                                  DoubleClickRow(d, "Grid");
                          }),
                      For(owner_, "Coordinate System Editor",
                          [&](HWND d) {
                              auto* add =
                                  dynamic_cast<SComboButton*>(TWindow::FromHandle(GetDlgItem(d, kNew)));
                              submenus = add ? GetMenuItemCount(add->GetMenu().GetPopup()) : -2;
                              if (c.flags == 3 && c.opened == Opened::ByDoubleClick)
                                  cstest::Screenshot(d, "coordsysmgr_restricted_editor_from_tree");
                              PostCommand(d, IDCANCEL);
                          }),
                      For(owner_, kManager, [&](HWND d) { PostCommand(d, IDCANCEL); })});
        EXPECT_EQ(line, c.line) << how;
        EXPECT_EQ(submenus, c.submenus) << how;
    }
}

TEST_F(MgrDialogTest, OpeningASystemFromTheTreeEditsItAndCloseWritesItsFile) {
    std::string renamed;
    Run(0, {For(owner_, kManager,
                [&](HWND d) {
                    Select(d, "Grid");
                    // The notification the tree sends for a double-click or Enter, made by hand:
                    // the control id and code in wParam, the tree's handle in lParam.
                    // DoubleClickRow covers the way through real mouse messages.
                    SendMessageA(d, WM_COMMAND, MAKEWPARAM(kTree, TKN_ACTIVATE),
                                 LPARAM(GetDlgItem(d, kTree)));
                }),
            For(owner_, "Coordinate System Editor",
                [&](HWND d) {
                    // Field 204 holds the system's name.
                    SetDlgItemTextA(d, 204, "Grid 2");
                    PostCommand(d, IDOK);
                }),
            For(owner_, kManager, [&](HWND d) {
                HWND tree = GetDlgItem(d, kTree);
                renamed = RowText(tree, int(SendMessageA(tree, TKM_GETSELECTEDROW, 0, 0)));
                PostCommand(d, IDOK);
            })});
    EXPECT_EQ(renamed, "Grid 2");
    // A new stream reads the file back from disk, so the check does not rest on what the manager
    // held in memory.
    VXFormStream* stream = NewStream(folder_.Path().c_str());
    ASSERT_NE(stream, nullptr);
    stream->Open("User1.xfm", true, false);
    EXPECT_NE(stream->FindSequence("Grid 2"), kNoSequence);
    // The old name must be gone as well: the edited system replaced Grid and was not added beside
    // it.
    EXPECT_EQ(stream->FindSequence("Grid"), kNoSequence);
    SvrDeleteObject(stream);
}

TEST_F(MgrDialogTest, ARightClickOnTheTreeOpensItsMenuAtThePointer) {
    ContextMenuSeen seen;
    gContextMenu = &seen;
    POINT click = {60, 30};
    Run(0, {For(owner_, kManager, [&](HWND d) {
            // The property is set before the procedure is exchanged, since MenuWatchProc looks up
            // the old procedure with the first message it gets.
            SetPropA(d, kMenuWatchProc, reinterpret_cast<HANDLE>(GetWindowLongPtrA(d, GWLP_WNDPROC)));
            SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuWatchProc));
            HWND tree = GetDlgItem(d, kTree);
            PostMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
            PostMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(click.x, click.y));
            // Converted in place for the comparison with the menu's screen position. This has to
            // follow the two posts, which need the point in the tree's client coordinates.
            ClientToScreen(tree, &click);
        })});
    // The watcher's target is a local of this test and must not be reachable once the test
    // returns.
    gContextMenu = nullptr;
    ASSERT_TRUE(seen.opened);
    // The 0 is the entry that opens the submenu; Edit follows it.
    EXPECT_EQ(seen.items, (std::vector<UINT>{0, UINT(kEdit)}));
    EXPECT_EQ(seen.subitems, (std::vector<UINT>{151, 152}));
    // The menu's upper left corner is expected exactly at the pointer.
    EXPECT_EQ(seen.place.left, click.x);
    EXPECT_EQ(seen.place.top, click.y);
}

TEST_F(MgrDialogTest, ALongFolderIsShortenedToFitItsLine) {
    std::string deep = folder_.Path();
    for (const char* part : {"\\Transformation files of the survey office", "\\Projects of the current year",
                             "\\Coordinate systems"}) {
        // CreateDirectory makes one level at a time, so the path grows part by part and each level
        // is created before the next.
        deep += part;
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    WritePrivateProfileStringA(kSection, "Directory", deep.c_str(), profile_.c_str());
    std::string line;
    int width = 0, lineWidth = 0, longerWidth = 0;
    Run(0, {For(owner_, kManager, [&](HWND d) {
            HWND folder = GetDlgItem(d, 110);
            line = testkit::WindowText(folder);
            RECT client = {};
            GetClientRect(folder, &client);
            width = client.right;
            HDC dc = GetDC(folder);
            // A device context from GetDC starts with a default font. The control's own font is
            // selected, or the widths measured would not be those of the text on screen.
            HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(folder, WM_GETFONT, 0, 0)));
            SIZE size = {};
            GetTextExtentPoint32A(dc, line.c_str(), int(line.size()), &size);
            lineWidth = size.cx;
            // One more character of the folder's beginning would not fit.
            const size_t cut = line.find(".. ");
            // The same line with one more character kept in front: if 10 characters stand before
            // the dots, this takes 11 and leaves the rest as it is.
            const std::string longer = deep.substr(0, cut + 1) + line.substr(cut);
            GetTextExtentPoint32A(dc, longer.c_str(), int(longer.size()), &size);
            longerWidth = size.cx;
            // The control's font has to be out of the device context before that is released.
            SelectObject(dc, old);
            ReleaseDC(folder, dc);
        })});
    const size_t cut = line.find(".. ");
    ASSERT_NE(cut, std::string::npos) << line;
    // At least the drive and its backslash, as in C:\, stay in front of the dots.
    EXPECT_GE(cut, 3u);
    EXPECT_EQ(line.substr(0, cut), deep.substr(0, cut));
    // The mark is three characters long, two dots and a blank. The last folder follows it whole,
    // with its backslash.
    EXPECT_EQ(line.substr(cut + 3), "\\Coordinate systems");
    EXPECT_LE(lineWidth, width);
    // Together with the check above this pins the cut to one place: the line fits, and a line one
    // character longer would not.
    EXPECT_GT(longerWidth, width);
}

} // namespace
