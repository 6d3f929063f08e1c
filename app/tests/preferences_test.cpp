// The Preferences dialog run modally for real, driven from a script thread: what OK writes to
// the project and the profile with and without "Save as Default", that Cancel writes nothing,
// how the profile's words are read, and the two Restore commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "objserver/objserver.h"
#include "preferdialog.h"
#include "preferids.h"
#include "resource.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace {

// Runs a modal dialog on the test's thread while a second thread finds it by its caption and works
// it with window messages. The dialog's thread answers sent messages, so a click has taken effect
// before the script reads the controls. The script's last step is OK or Cancel, which ends the
// modal loop; the driver thread is then joined and the results are compared. Controls and project
// values are both put into a Shown, so one comparison serves for either.
const DWORD kWaitMilliseconds = 10000;

// The dialog of that caption once its thread has finished setting it up and waits for input.
HWND WaitForDialog(const char* caption) {
    HWND dialog = testkit::WaitForTopWindow(caption, kWaitMilliseconds);
    // A message sent from another thread is answered only when the receiving thread gets round to
    // its messages, so this returns after the set-up work is done.
    if (dialog) SendMessageA(dialog, WM_NULL, 0, 0);
    return dialog;
}

// Goes through the button itself, so a check box or radio button changes its state as it would for
// a user.
void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Sends the notification alone and changes no button. It also serves the Restore commands, which
// are menu items: BN_CLICKED is 0, the same high word that a menu command carries.
void Command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

bool Checked(HWND dialog, int id) {
    return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// What the dialog's controls show: the reduction mode, the two flags and "Save as Default".
struct Shown {
    int mode = -1; // 0 Manual, 1 Automatic, -1 neither checked
    bool calculate = false, warn = false, saveDefault = false;
    bool operator==(const Shown& other) const {
        return mode == other.mode && calculate == other.calculate && warn == other.warn &&
               saveDefault == other.saveDefault;
    }
};

// Lets a failed comparison print the values by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "{mode " << shown.mode << ", calculate " << shown.calculate << ", warn " << shown.warn
               << ", save " << shown.saveDefault << "}";
}

Shown Read(HWND dialog) {
    Shown shown;
    bool manual = Checked(dialog, IDC_PREFMANUAL), automatic = Checked(dialog, IDC_PREFAUTOMATIC);
    // Exactly one checked button gives 0 or 1; both checked gives -1, as neither does.
    shown.mode = manual && !automatic ? 0 : automatic && !manual ? 1 : -1;
    shown.calculate = Checked(dialog, IDC_PREFCALCSTATION);
    shown.warn = Checked(dialog, IDC_PREFWARNDUP);
    shown.saveDefault = Checked(dialog, IDC_PREFSAVEDEFAULT);
    return shown;
}

// Runs the dialog over the main frame while the script, on a thread of its own, works it.
int RunPreferences(VRtti* project, const std::string& profile, const std::function<void(HWND)>& script) {
    VString* path = SvrCreateStringW(profile.c_str(), 0, -1);
    PreferDlg dialog(App().GetMainWindow(), project, path);
    // Gives up this function's own reference as soon as the constructor has run.
    path->Release();
    // Has to be started before Execute, which does not return until the dialog is closed.
    std::thread driver([&] {
        HWND box = WaitForDialog("Preferences");
        if (box) script(box);
    });
    int result = dialog.Execute();
    // The script writes to the caller's variables by reference, so they may be read only after the
    // join.
    driver.join();
    return result;
}

// A project object of the record schema, through the object server.
class ProjectObject {
public:
    ProjectObject() : object_(static_cast<VRtti*>(SvrCreateObject(ClassId::VProject, nullptr))) {}
    ~ProjectObject() { SvrDeleteObject(object_); }
    VRtti* Get() const { return object_; }
    void Set(uint32_t mode, bool calculate, bool warn) {
        // The properties are set by address as 32-bit flags, so the bools are widened first.
        int32_t c = calculate, w = warn;
        SvrSetPropValue(object_, ClassId::VProject, 2, &mode);
        SvrSetPropValue(object_, ClassId::VProject, 3, &c);
        SvrSetPropValue(object_, ClassId::VProject, 4, &w);
    }
    Shown Values() const {
        // No mode has this value, so a failed read shows up in the comparison. The save flag of
        // the result stays false, since a project holds no such value.
        uint32_t mode = 99;
        int32_t calculate = -1, warn = -1;
        SvrGetPropValue(object_, ClassId::VProject, 2, &mode);
        SvrGetPropValue(object_, ClassId::VProject, 3, &calculate);
        SvrGetPropValue(object_, ClassId::VProject, 4, &warn);
        Shown shown;
        shown.mode = int(mode);
        shown.calculate = calculate != 0;
        shown.warn = warn != 0;
        return shown;
    }

private:
    VRtti* object_;
};

class Preferences : public testing::Test {
protected:
    // Declared before the profile path, which is built from it; members are initialised in the
    // order of their declaration. A new fixture object for each test means that each starts
    // without a profile.
    testkit::TempFolder folder{"prf"};
    std::string profile = folder.File("Tessarun.INI");
    apptest::Entries Section() const { return apptest::ReadSection(profile, "Preferences"); }
};

// One OK or Cancel: the project or none, the change made in the dialog, the button, and what
// ends up in the project and the profile.
struct OkCase {
    const char* name;
    bool withProject;
    bool saveDefault;
    // Used twice: as the command the script sends and as the result expected from Execute.
    int button;
    bool projectChanged;
    bool profileWritten;
};

class PreferencesOk : public Preferences, public testing::WithParamInterface<OkCase> {};

TEST_P(PreferencesOk, WritesWhatTheButtonAndSaveAsDefaultSay) {
    const OkCase& c = GetParam();
    ProjectObject project;
    ASSERT_NE(project.Get(), nullptr);
    // These equal the factory defaults, so the dialog opens with the same values whether or not it
    // is given the project.
    project.Set(1, false, true);
    Shown before, after;
    int result = RunPreferences(c.withProject ? project.Get() : nullptr, profile, [&](HWND box) {
        before = Read(box);
        // The three clicks turn each setting round: mode 1 to 0, calculate false to true, warn
        // true to false. A value that was not carried over is therefore noticed.
        Click(box, IDC_PREFMANUAL);
        Click(box, IDC_PREFCALCSTATION);
        Click(box, IDC_PREFWARNDUP);
        if (c.saveDefault) Click(box, IDC_PREFSAVEDEFAULT);
        after = Read(box);
        Command(box, c.button);
    });
    EXPECT_EQ(result, c.button);
    EXPECT_EQ(before, (Shown{1, false, true, false}));
    EXPECT_EQ(after, (Shown{0, true, false, c.saveDefault}));
    EXPECT_EQ(project.Values(),
              c.projectChanged ? (Shown{0, true, false, false}) : (Shown{1, false, true, false}));
    apptest::Entries written = {{"FBReduction", "Manual"}, {"CalcStation", "yes"}, {"WarnDup", "no"}};
    // When nothing is to be written the section must be empty, not filled with defaults.
    EXPECT_EQ(Section(), c.profileWritten ? written : apptest::Entries{});
}

// Without a project, OK writes the profile whatever the check box says; with one, the profile is
// written only if the box is checked. The case names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Preferences, PreferencesOk,
    testing::Values(OkCase{"NoProjectOkWritesTheProfile", false, false, IDOK, false, true},
                    OkCase{"NoProjectOkWithSaveAsDefault", false, true, IDOK, false, true},
                    OkCase{"ProjectOkChangesOnlyTheProject", true, false, IDOK, true, false},
                    OkCase{"ProjectOkWithSaveAsDefaultChangesBoth", true, true, IDOK, true, true},
                    OkCase{"ProjectCancelChangesNothing", true, true, IDCANCEL, false, false},
                    OkCase{"NoProjectCancelChangesNothing", false, true, IDCANCEL, false, false}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// The reduction mode's word in the profile, in any case; another word keeps the default.
struct WordCase {
    const char* word;
    int mode;
};

class PreferencesWord : public Preferences, public testing::WithParamInterface<WordCase> {};

TEST_P(PreferencesWord, TheReductionModeIsReadWithoutRegardToCase) {
    apptest::WriteValue(profile, "Preferences", "FBReduction", GetParam().word);
    apptest::WriteValue(profile, "Preferences", "CalcStation", "YES");
    // Neither yes nor no, so the flag keeps its default of true, while the upper-case "YES" above
    // turns on a flag that is false by default.
    apptest::WriteValue(profile, "Preferences", "WarnDup", "perhaps");
    Shown shown;
    RunPreferences(nullptr, profile, [&](HWND box) {
        shown = Read(box);
        Command(box, IDCANCEL);
    });
    EXPECT_EQ(shown, (Shown{GetParam().mode, true, true, false}));
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesWord,
                         testing::Values(WordCase{"automatic", 1}, WordCase{"MANUAL", 0},
                                         WordCase{"sometimes", 1}),
                         [](const testing::TestParamInfo<WordCase>& info) {
                             // The word itself is the test's name, so a new case needs a single
                             // word not used before.
                             return std::string(info.param.word);
                         });

TEST_F(Preferences, TheRestoreCommandsShowDefaultsAndWriteNothing) {
    ProjectObject project;
    project.Set(0, true, false);
    Shown shown, afterSaved, afterFactory, afterSavedFromProfile;
    RunPreferences(project.Get(), profile, [&](HWND box) {
        shown = Read(box);
        Command(box, CM_PREFSAVEDDEFAULTS);
        afterSaved = Read(box);
        Command(box, CM_PREFFACTORYDEFAULTS);
        afterFactory = Read(box);
        // Written while the dialog is open, so the next command has to read the profile afresh.
        // Only the warn flag has an entry, so {1, false, true} becomes {1, false, false}.
        apptest::WriteValue(profile, "Preferences", "WarnDup", "no");
        Command(box, CM_PREFSAVEDDEFAULTS);
        afterSavedFromProfile = Read(box);
        Command(box, IDCANCEL);
    });
    EXPECT_EQ(shown, (Shown{0, true, false, false}));
    EXPECT_EQ(afterSaved, shown) << "an empty section leaves the controls";
    EXPECT_EQ(afterFactory, (Shown{1, false, true, false}));
    EXPECT_EQ(afterSavedFromProfile, (Shown{1, false, false, false}));
    EXPECT_EQ(project.Values(), (Shown{0, true, false, false}));
    // The one entry is the script's own; the commands and Cancel added none.
    EXPECT_EQ(Section(), (apptest::Entries{{"WarnDup", "no"}}));
}

// Returns TRUE to go on to the next window and FALSE to stop at the first match, which is stored
// through the pointer passed as the parameter. "#32768" is the window class of menus, and the
// process check keeps out menus of other programs.
BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
        testkit::ClassName(window) != "#32768")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Drops the Restore button's menu and chooses the item of that mnemonic; answers whether the
// menu opened.
bool ChooseFromRestoreMenu(HWND dialog, char mnemonic) {
    // Posted, not sent: the click opens a menu with its own message loop, and a sent click would
    // not return until that menu had closed.
    PostMessageA(GetDlgItem(dialog, IDC_PREFRESTORE), BM_CLICK, 0, 0);
    HWND menu = nullptr;
    testkit::WaitUntil(
        [&] {
            EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&menu));
            return menu != nullptr;
        },
        kWaitMilliseconds);
    if (!menu) return false;
    PostMessageA(menu, WM_CHAR, WPARAM(mnemonic), 1);
    testkit::WaitUntilGone(menu, kWaitMilliseconds);
    // Keeps the script from reading the controls while the dialog's thread is still busy with the
    // chosen command.
    SendMessageA(dialog, WM_NULL, 0, 0);
    return true;
}

TEST_F(Preferences, TheRestoreButtonsMenuRunsItsCommands) {
    apptest::WriteValue(profile, "Preferences", "CalcStation", "yes");
    ProjectObject project;
    project.Set(0, false, false);
    Shown factory, saved;
    bool factoryMenu = false, savedMenu = false;
    RunPreferences(project.Get(), profile, [&](HWND box) {
        factoryMenu = ChooseFromRestoreMenu(box, 'f');
        factory = Read(box);
        savedMenu = ChooseFromRestoreMenu(box, 's');
        saved = Read(box);
        Command(box, IDCANCEL);
    });
    EXPECT_TRUE(factoryMenu);
    EXPECT_EQ(factory, (Shown{1, false, true, false}));
    EXPECT_TRUE(savedMenu);
    // The section holds only CalcStation, so the factory values {1, false, true} change in that
    // flag alone.
    EXPECT_EQ(saved, (Shown{1, true, true, false}));
    EXPECT_EQ(project.Values(), (Shown{0, false, false, false}));
}

TEST_F(Preferences, TheCommandEditsTheProgramsDefaultsWithoutAProject) {
    std::string own = apptest::OwnProfile();
    // A null key deletes the whole section, so the dialog opens with the defaults.
    WritePrivateProfileStringA("Preferences", nullptr, nullptr, own.c_str());
    Shown shown;
    std::thread driver([&] {
        HWND box = WaitForDialog("Preferences");
        if (!box) return;
        shown = Read(box);
        Click(box, IDC_PREFMANUAL);
        // Paints the dialog and its controls at once, so the screenshot shows the click on Manual.
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        SendMessageA(box, WM_NULL, 0, 0);
        testkit::SaveScreenshot(nullptr, "tessarun_preferences");
        Command(box, IDOK);
    });
    // The command runs the dialog on this thread and returns after it closes, so the driver is
    // already waiting by now.
    SendMessageA(App().GetMainWindow()->GetHandle(), WM_COMMAND, CM_PREFERENCES, 0);
    driver.join();
    EXPECT_EQ(shown, (Shown{1, false, true, false}));
    // No project is open, so OK writes all three values without "Save as Default"; only the mode
    // differs from the defaults.
    EXPECT_EQ(apptest::ReadSection(own, "Preferences"),
              (apptest::Entries{{"FBReduction", "Manual"}, {"CalcStation", "no"}, {"WarnDup", "yes"}}));
    // Later tests share this profile, so the section is removed again.
    WritePrivateProfileStringA("Preferences", nullptr, nullptr, own.c_str());
}

} // namespace
