// The program itself, run from a test copy of its folder: what a first run writes, the main
// window coming back where it was closed, a surveyor's first project made, closed and opened
// again from the File menu and the recently-used list while a second copy of the program is
// refused it, the coordinate system manager run from the Options menu, and the orderly end after an access
// violation inside the message loop. The probe class server of the copy's list reports whether the program
// left the object server before the process ended.
#include <gtest/gtest.h>

#include "support.h"
#include "testkit.h"
#include "winlib/gadgetwindow.h"

namespace {

const UINT kProbeFault = WM_APP + 17; // the probe window's fault
const DWORD kExitAfterFault = 3;
const DWORD kWindowWait = 10000;     // milliseconds the program may take to show what it was asked
const char kMenuClass[] = "#32768";  // the window class of an open menu
const UINT kCoordinateSystems = 604; // Options, Coordinate Systems
const int kCurrentSystemLine = 303;  // the manager's "Current System:" line

std::vector<std::string> ProbeLog(const apptest::ProgramFolder& folder) {
    std::string text = testkit::ReadFileBytes(folder.ProbeLog());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A window's place in the profile's form.
std::string PlaceOf(HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    char text[64];
    snprintf(text, sizeof text, "L=%ld,T=%ld,W=%ld,H=%ld", place.left, place.top, place.right - place.left,
             place.bottom - place.top);
    return text;
}

// Whether the process shows an open menu.
bool MenuShown(DWORD processId) {
    HWND menu = testkit::FindProcessWindow(processId, kMenuClass);
    return menu && IsWindowVisible(menu);
}

// The pixels of a window as the screen shows them, to see when its drawing changes.
std::string ScreenPixels(HWND window) {
    RECT area;
    GetWindowRect(window, &area);
    int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::string pixels(size_t(width) * height * 4, '\0');
    GetDIBits(memory, bitmap, 0, height, &pixels[0], &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The status bar of the program's main window.
HWND StatusBar(HWND main) {
    for (const testkit::ChildInfo& child : testkit::Children(main))
        if (child.id == IDW_STATUSBAR) return child.window;
    return nullptr;
}

// Closes the main window as the user would and waits for the program to end.
DWORD CloseProgram(apptest::ProgramRun& run, HWND main) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 0xFFFF;
    EXPECT_TRUE(run.WaitForExit(20000, &code));
    return code;
}

TEST(Program, AFirstRunWritesItsDefaultsAndLeavesTheObjectServerAtTheEnd) {
    apptest::ProgramFolder folder;
    {
        apptest::ProgramRun run(folder);
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        for (const char* name : {"Data", "Tdf", "Ydf"})
            EXPECT_TRUE(IsFolder(folder.File(name))) << name;
        EXPECT_EQ(ProbeLog(folder), std::vector<std::string>{"registered"});
        // The program waits for input, so it has drawn its window.
        testkit::SaveScreenshot(main, "tessarun_main");
        // For a person to look at: the File menu open, the hint of the item chosen in the
        // status bar. These are waits, not checks: a window of a test running beside this one
        // that takes the activation closes the menu.
        HWND statusBar = StatusBar(main);
        ASSERT_NE(statusBar, nullptr);
        PostMessageA(main, WM_SYSCOMMAND, SC_KEYMENU, 'f');
        testkit::PumpUntil([&] { return MenuShown(run.ProcessId()); }, kWindowWait);
        std::string statusBefore = ScreenPixels(statusBar);
        PostMessageA(main, WM_KEYDOWN, VK_DOWN, 0);
        testkit::PumpUntil([&] { return ScreenPixels(statusBar) != statusBefore; }, kWindowWait);
        testkit::SaveScreenshot(nullptr, "tessarun_main_menu");
        PostMessageA(main, WM_CANCELMODE, 0, 0);
        testkit::PumpUntil([&] { return !MenuShown(run.ProcessId()); }, kWindowWait);
        EXPECT_EQ(CloseProgram(run, main), 0u);
    }
    std::string profile = folder.Profile();
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "AutoUpdateDelta"), "15");
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "ImportDirectory"), folder.File("Data"));
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "ExportDirectory"), folder.File("Data"));
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "ViewControlBar"), "yes");
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "ViewStatusBar"), "yes");
    EXPECT_EQ(apptest::ReadValue(profile, "MainWindow", "State"), "normal");
    EXPECT_NE(apptest::ReadValue(profile, "MainWindow", "Position"), "<missing>");
    // The field book settings' first-run defaults, in the order they are written.
    EXPECT_EQ(apptest::ReadSection(profile, "FBSettings::ReductionSettings"),
              (apptest::Entries{{"Horizontal Angle", "Right"},
                                {"ApplyPrismConst", "no"},
                                {"PrismConstant", "0"},
                                {"ApplyPPMCorr", "no"},
                                {"PPMCorrection", "0"},
                                {"ApplyTransform", "no"}}));
    EXPECT_EQ(apptest::ReadSection(profile, "FBSettings::JobSettings"),
              (apptest::Entries{{"AtmosCorrection", "no"},
                                {"SeaLevelCorrection", "no"},
                                {"Curv&Refraction", "no"},
                                {"RefractiveConst", "Constant1"},
                                {"ApplyScaleFact", "no"},
                                {"ScaleFactor", "1"},
                                {"IncludeElev", "yes"},
                                {"PlaneCurvCorrection", "yes"}}));
    EXPECT_EQ(apptest::ReadSection(profile, "FBSettings::Renumber"),
              (apptest::Entries{{"Renumber", "None"}, {"StartFrom", "1000"}, {"AddToExisting", "1000"}}));
    EXPECT_EQ(ProbeLog(folder), (std::vector<std::string>{"registered", "servers at exit=0"}));
}

TEST(Program, ComesBackAtTheSamePlaceAndStateAfterARestart) {
    apptest::ProgramFolder folder;
    apptest::WriteValue(folder.Profile(), "VantorApp", "AutoUpdateDelta", "40");
    const char kPlace[] = "L=60,T=70,W=720,H=480";
    {
        apptest::ProgramRun run(folder);
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        SetWindowPos(main, nullptr, 60, 70, 720, 480, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(testkit::PumpUntil([&] { return PlaceOf(main) == kPlace; }, kWindowWait))
            << PlaceOf(main);
        EXPECT_EQ(CloseProgram(run, main), 0u);
    }
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MainWindow", "Position"), kPlace);
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "VantorApp", "AutoUpdateDelta"), "40");
    {
        apptest::ProgramRun run(folder);
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(PlaceOf(main), kPlace);
        EXPECT_FALSE(IsZoomed(main));
        ShowWindow(main, SW_MAXIMIZE);
        EXPECT_TRUE(testkit::PumpUntil([&] { return IsZoomed(main) != FALSE; }, kWindowWait));
        EXPECT_EQ(CloseProgram(run, main), 0u);
    }
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MainWindow", "State"), "max");
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MainWindow", "Position"), kPlace);
    {
        apptest::ProgramRun run(folder);
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(IsZoomed(main));
        // Restored from the maximised state, it takes its remembered place.
        ShowWindow(main, SW_RESTORE);
        EXPECT_TRUE(
            testkit::PumpUntil([&] { return !IsZoomed(main) && PlaceOf(main) == kPlace; }, kWindowWait))
            << PlaceOf(main);
        EXPECT_EQ(CloseProgram(run, main), 0u);
    }
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MainWindow", "State"), "normal");
}

const UINT kNewProject = 101, kOpenProject = 102, kCloseProject = 105;
const UINT kFirstRecentProject = 31990;
const int kFileNameEdit = 0x0480; // the file name field of the system's file dialogs

// A control's text in another process, asked of the control itself.
std::string FieldText(HWND control) {
    char text[MAX_PATH] = "";
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Waits until the main window's caption is the text.
bool WaitForCaption(HWND main, const std::string& caption) {
    return testkit::WaitUntil([&] { return testkit::WindowText(main) == caption; }, 20000);
}

// The longest static text of a window.
std::string LongestStaticText(HWND window) {
    std::string text;
    for (const testkit::ChildInfo& child : testkit::Children(window))
        if (child.className == "Static" && child.text.size() > text.size()) text = child.text;
    return text;
}

// The text of a box of the process, once it shows it; empty when none comes.
std::string WaitForBoxText(DWORD processId, HWND* box) {
    *box = testkit::WaitForProcessWindow(processId, "#32770", "Tessarun", 20000);
    if (!*box) return std::string();
    testkit::WaitUntil([&] { return !LongestStaticText(*box).empty(); }, 5000);
    return LongestStaticText(*box);
}

// A file dialog of another process is ready for its file name once the field shows.
bool WaitForFileNameField(HWND dialog) {
    return testkit::WaitUntil(
        [dialog] { return IsWindowVisible(GetDlgItem(dialog, kFileNameEdit)) != FALSE; }, 5000);
}

TEST(Program, ASurveyorsFirstProjectIsMadeClosedAndOpenedAgain) {
    apptest::ProgramFolder folder;
    std::string project = folder.File("Data\\project1.tpq");
    for (char& c : project)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    apptest::ProgramRun run(folder);
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(main, nullptr);

    // File, New Project: the offered name is taken as it stands.
    PostMessageA(main, WM_COMMAND, kNewProject, 0);
    HWND dialog = testkit::WaitForProcessWindow(run.ProcessId(), "#32770", "New Project", 20000);
    ASSERT_NE(dialog, nullptr);
    testkit::WaitUntil([&] { return FieldText(GetDlgItem(dialog, kFileNameEdit)) == "project1.tpq"; }, 5000);
    EXPECT_EQ(FieldText(GetDlgItem(dialog, kFileNameEdit)), "project1.tpq");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitForCaption(main, "Tessarun - project1.tpq")) << testkit::WindowText(main);
    testkit::PaintNow(main);
    testkit::SaveScreenshot(main, "tessarun_new_project");
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("Data\\project1.tpq")), "");
    EXPECT_TRUE(IsFolder(folder.File("Data\\project1.dir")));

    PostMessageA(main, WM_COMMAND, kCloseProject, 0);
    ASSERT_TRUE(WaitForCaption(main, "Tessarun"));
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MRU", "MRU0"), project);

    // File, Open Project, the name typed in the data folder the dialog starts in.
    PostMessageA(main, WM_COMMAND, kOpenProject, 0);
    dialog = testkit::WaitForProcessWindow(run.ProcessId(), "#32770", "Open Project", 20000);
    ASSERT_TRUE(dialog && WaitForFileNameField(dialog));
    SetDlgItemTextA(dialog, kFileNameEdit, "project1.tpq");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitForCaption(main, "Tessarun - project1.tpq"));
    EXPECT_TRUE(IsFolder(folder.File("Data\\project1_bak.dir")));
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("Data\\project1_bak.tpq")), "");

    // The recently-used list's first entry, after closing.
    PostMessageA(main, WM_COMMAND, kCloseProject, 0);
    ASSERT_TRUE(WaitForCaption(main, "Tessarun"));
    PostMessageA(main, WM_COMMAND, kFirstRecentProject, 0);
    ASSERT_TRUE(WaitForCaption(main, "Tessarun - project1.tpq"));

    // A second copy of the program is refused the open project, with the reason.
    {
        apptest::ProgramRun second(folder);
        HWND secondMain = second.WaitForMainWindow();
        ASSERT_NE(secondMain, nullptr);
        PostMessageA(secondMain, WM_COMMAND, kFirstRecentProject, 0);
        HWND box = nullptr;
        std::string text = WaitForBoxText(second.ProcessId(), &box);
        ASSERT_NE(box, nullptr);
        testkit::SaveScreenshot(box, "tessarun_project_in_use");
        EXPECT_EQ(text.find("Could not open project " + project + "\n"), 0u) << text;
        EXPECT_NE(text.find("already open in this or another program"), std::string::npos) << text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitForCaption(secondMain, "Tessarun"));
        EXPECT_EQ(CloseProgram(second, secondMain), 0u);
    }
    EXPECT_EQ(testkit::WindowText(main), "Tessarun - project1.tpq");
    EXPECT_EQ(CloseProgram(run, main), 0u);
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "MRU", "MRU0"), project);
}

TEST(Program, TheCoordinateSystemsCommandRunsTheManagerOverTheProgramsFolder) {
    apptest::ProgramFolder folder;
    apptest::ProgramRun run(folder);
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, kCoordinateSystems, 0);
    HWND manager =
        testkit::WaitForProcessWindow(run.ProcessId(), "#32770", "Coordinate System Manager", 20000);
    ASSERT_NE(manager, nullptr);
    // No current transformation yet: the program works in "WGS84", and the line says so.
    EXPECT_TRUE(testkit::PumpUntil(
        [&] {
            return testkit::WindowText(GetDlgItem(manager, kCurrentSystemLine)) == "Current System: WGS84";
        },
        kWindowWait))
        << testkit::WindowText(GetDlgItem(manager, kCurrentSystemLine));
    EXPECT_TRUE(IsFolder(folder.File("XFM"))) << "the manager's folder is made beside the program";
    PostMessageA(manager, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(testkit::PumpUntil([&] { return !IsWindow(manager); }, kWindowWait));
    EXPECT_EQ(CloseProgram(run, main), 0u);
    const std::string directory = apptest::ReadValue(folder.Profile(), "COORDSYS", "Directory");
    EXPECT_EQ(_stricmp(directory.c_str(), folder.File("XFM").c_str()), 0) << directory;
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "COORDSYS", "ShowCopyMessage"), "yes");
    // Leaving with Escape keeps "WGS84": nothing is saved as the current transformation.
    EXPECT_EQ(apptest::ReadValue(folder.Profile(), "COORDSYS", "SeqName"), "<missing>");
}

TEST(Program, AnAccessViolationShowsItsMessageThenShutsDownInOrder) {
    apptest::ProgramFolder folder;
    apptest::ProgramRun run(folder);
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    HWND probe = testkit::WaitForProcessWindow(run.ProcessId(), "TessarunProbe", nullptr, 5000);
    ASSERT_NE(probe, nullptr);
    PostMessageA(probe, kProbeFault, 0, 0);

    HWND box = testkit::WaitForTopWindow("Tessarun Project Error", 20000, run.ProcessId());
    ASSERT_NE(box, nullptr);
    bool textShown = false;
    for (const testkit::ChildInfo& child : testkit::Children(box))
        if (child.text == "Closing Project!\nRe-Open Project to continue") textShown = true;
    EXPECT_TRUE(textShown);
    // The program waits for the user.
    DWORD code = 0;
    EXPECT_FALSE(run.WaitForExit(300, &code));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.WaitForExit(20000, &code));
    EXPECT_EQ(code, kExitAfterFault);

    std::string profile = folder.Profile();
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "AutoUpdateDelta"), "15");
    EXPECT_EQ(apptest::ReadValue(profile, "VantorApp", "ImportDirectory"), folder.File("Data"));
    EXPECT_EQ(apptest::ReadValue(profile, "MainWindow", "State"), "normal");
    EXPECT_NE(apptest::ReadValue(profile, "MainWindow", "Position"), "<missing>");
    EXPECT_EQ(ProbeLog(folder), (std::vector<std::string>{"registered", "servers at exit=0"}));
}

} // namespace
