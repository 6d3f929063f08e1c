// The main road in the real program, run from a test copy of its folder with its own libraries
// and driven by messages as a user drives it: every editing action is on disk when its result
// shows (the process is killed right after it and the project opened again); a grid reduction
// through a transformation record inserted from the menus, with no "XFMDir" value, against
// PROJ's figures; a box raised inside the New Project dialog is that dialog's; Exit and the
// main window's close end the program in one step with the views kept; the transfer window
// keeps its Enter, its one window and its place after a failed receive; Print Setup says what
// it did; a file that is no data-collector file is questioned before anything of it is
// imported, and an export that cannot replace its file says so and keeps the earlier one. Each
// test keeps screenshots of what it shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <math.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boxanswerer.h"
#include "chainrecords.h"
#include "geoxform/kernel/xffile.h"
#include "programwindows.h"
#include "remotebuffer.h"
#include "testkit.h"
#include "transformfolders.h"

namespace {

using apptest::RemoteTree;
namespace Command = apptest::Command;

const char kEditor[] = "Field Book Editor";
const char kReduced[] = "Reduced Coordinates View";
const char kTransferCaption[] = "Download / Upload";
// The Insert Record dialog's record types, Insert button and data pane.
const int kInsertTypes = 303, kInsertButton = 304, kInsertPane = 416;
// The note texts of road.vqx as the editor's page shows them (column 3).
const int kNoteColumn = 3;
const char kNorthNote[] = "Note: north side";
const char kSouthNote[] = "Note: south side";

// While a long operation runs the main window's children are inert and it takes no close; the
// run is over when they take input again.
bool OperationOver(HWND main) {
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!IsWindowEnabled(child)) return false;
    return true;
}

class Road : public testing::Test {
public:
    void Start() {
        run_.reset(new apptest::ProgramRun(folder));
        main = run_->WaitForMainWindow();
        ASSERT_NE(main, nullptr);
    }
    // A new project with road.vqx imported into its field book.
    void StartWithRoadBook() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(apptest::NewProject(Pid(), main));
        ASSERT_TRUE(apptest::ImportDataCollectorFile(Pid(), main, TEST_DATA_DIR "\\road.vqx"));
        ASSERT_TRUE(WaitForPage([](const RemoteTree& page) {
            return page.FindRow(kNoteColumn, kNorthNote) >= 0;
        })) << Dump(kEditor);
        // The import's reduction has listed the points, and the program waits for input again.
        ASSERT_TRUE(
            testkit::PumpUntil([&] { return View(kReduced).FindRow(0, "T2") >= 0; }, apptest::kProgramWait))
            << Dump(kReduced);
        ASSERT_TRUE(run_->WaitForIdle());
    }
    // Ends the process at once, starts the program again and opens the project (by its name:
    // the killed run left its recently-used list as it was), and waits for its page to show the
    // texts.
    void KillAndReopen(const std::vector<std::string>& shown) {
        run_->Kill();
        run_.reset();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(apptest::OpenProject(Pid(), main)) << testkit::WindowText(main);
        // Its views were to be saved when it closed: View, Field Book Editor.
        PostCommand(Command::FieldBookEditor);
        ASSERT_NE(apptest::WaitForViewTree(main, kEditor), nullptr);
        // The reopened book fills the page: until it shows its last observation, to T2, and
        // what it is to show (the checks that follow say what is missing after the time-out).
        WaitForPage([&](const RemoteTree& page) {
            if (page.FindRow(0, "T2") < 0) return false;
            for (const std::string& text : shown)
                if (page.FindRow(kNoteColumn, text) < 0) return false;
            return OperationOver(main);
        });
    }
    DWORD Pid() const { return run_->ProcessId(); }
    apptest::ProgramRun& Run() { return *run_; }
    RemoteTree View(const char* caption) { return RemoteTree(apptest::WaitForViewTree(main, caption)); }
    RemoteTree Page() { return View(kEditor); }
    bool WaitForPage(const std::function<bool(const RemoteTree&)>& condition) {
        return testkit::PumpUntil([&] { return condition(Page()); }, apptest::kProgramWait);
    }
    bool PageShows(const std::string& text) { return Page().FindRow(kNoteColumn, text) >= 0; }
    std::string Dump(const char* caption) { return apptest::Dump(View(caption)); }
    // Makes the note's text the current cell; false when the page does not show it.
    bool GoToNote(const char* note) {
        RemoteTree page = Page();
        const int row = page.FindRow(kNoteColumn, note);
        return row >= 0 && page.GoTo(row, kNoteColumn);
    }
    // The command as the menu sends it, once the program waits for input.
    void PostCommand(UINT command) {
        run_->WaitForIdle();
        PostMessageA(main, WM_COMMAND, command, 0);
    }
    // The same command sent: answers once the program has carried it out (so only for a
    // command that opens no modal window).
    bool SendCommand(UINT command) {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(main, WM_COMMAND, command, 0, SMTO_NORMAL, apptest::kProgramWait,
                                   &answer) != 0;
    }

    // Insert Record: the type whose list text begins with the text, the pane's rows typed as a
    // user types them, Insert pressed and the dialog closed; a box shown on the way fails.
    // A box whose text holds the expected fragment is answered OK and its text kept. A row's
    // value is typed, or chosen from the row's list when it begins with "choose:".
    void InsertRecord(const std::string& type, const std::vector<std::pair<int, std::string>>& rows,
                      const char* screenshot = nullptr, const char* expectedBox = nullptr,
                      std::string* boxShown = nullptr) {
        PostCommand(Command::InsertRecord);
        HWND dialog = apptest::WaitForDialog(Pid(), "Insert Record");
        if (!dialog) testkit::SaveScreenshot(nullptr, "tessarun_road_no_insert_dialog");
        ASSERT_NE(dialog, nullptr);
        HWND types = GetDlgItem(dialog, kInsertTypes);
        bool chosen = false;
        for (int i = 0, count = int(SendMessageA(types, LB_GETCOUNT, 0, 0)); i < count && !chosen; ++i) {
            wchar_t text[256] = L"";
            SendMessageW(types, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            char narrow[256] = "";
            WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
            if (std::string(narrow).compare(0, type.size(), type) != 0) continue;
            SendMessageA(types, LB_SETCURSEL, WPARAM(i), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kInsertTypes, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(types));
            chosen = true;
        }
        ASSERT_TRUE(chosen) << type;
        RemoteTree pane(GetDlgItem(dialog, kInsertPane));
        for (const auto& row : rows) {
            ASSERT_TRUE(pane.GoTo(row.first)) << type << " row " << row.first;
            const std::string kChoose = "choose:";
            if (row.second.compare(0, kChoose.size(), kChoose) == 0)
                ASSERT_TRUE(pane.ChooseInCurrentCell(row.second.substr(kChoose.size())))
                    << type << " row " << row.first;
            else
                ASSERT_TRUE(pane.TypeIntoCurrentCell(row.second)) << type << " row " << row.first;
        }
        if (screenshot) testkit::SaveScreenshot(dialog, screenshot);
        apptest::PressButton(dialog, kInsertButton);
        while (HWND box = apptest::WaitForBox(Pid(), 1500)) {
            const std::string text = apptest::BoxText(box);
            if (expectedBox && text.find(expectedBox) != std::string::npos) {
                if (boxShown) *boxShown = text;
                if (screenshot) testkit::SaveScreenshot(nullptr, std::string(screenshot) + "_box");
            } else {
                ADD_FAILURE() << "Insert showed: " << text;
            }
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(apptest::WaitUntilGone(box));
        }
        apptest::PressButton(dialog, IDOK);
        ASSERT_TRUE(apptest::WaitUntilGone(dialog));
    }

    apptest::ProgramFolder folder;
    HWND main = nullptr;

private:
    std::unique_ptr<apptest::ProgramRun> run_;
};

// ---- every editing action is durable when it shows -------------------------------------------

struct DurableCase {
    const char* name;
    // Does the action and waits until the page shows its result.
    std::function<void(Road&)> act;
    // What the page of the reopened project shows.
    std::vector<std::string> shown, gone;
};

// The clipboard holds the text, as another program's copy leaves it.
void PutOnClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(GlobalLock(block), text, strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

class DurableAction : public Road, public testing::WithParamInterface<DurableCase> {
public:
    void Edit(const char* note, const char* text) {
        ASSERT_TRUE(GoToNote(note)) << Dump(kEditor);
        ASSERT_TRUE(Page().TypeIntoCurrentCell(text));
    }
    void WaitShown(const std::string& text) {
        ASSERT_TRUE(WaitForPage([&](const RemoteTree& page) { return page.FindRow(kNoteColumn, text) >= 0; }))
            << Dump(kEditor);
    }
    void WaitGone(const std::string& text) {
        ASSERT_TRUE(WaitForPage([&](const RemoteTree& page) { return page.FindRow(kNoteColumn, text) < 0; }))
            << Dump(kEditor);
    }
};

const DurableCase kDurableCases[] = {
    {"Edit",
     [](Road& road) {
         auto& test = static_cast<DurableAction&>(road);
         test.Edit(kNorthNote, "edited");
         test.WaitShown("Note: edited");
     },
     {"Note: edited", kSouthNote},
     {kNorthNote}},
    {"Insert",
     [](Road& road) {
         // Inserting renumbers the book, and the GPS station's notice comes with it.
         road.InsertRecord("NOTE", {{1, "inserted"}}, "tessarun_road_insert_note", "GPS Projection Origin");
         static_cast<DurableAction&>(road).WaitShown("Note: inserted");
     },
     {"Note: inserted", kNorthNote, kSouthNote},
     {}},
    {"Delete",
     [](Road& road) {
         auto& test = static_cast<DurableAction&>(road);
         ASSERT_TRUE(test.GoToNote(kSouthNote));
         test.PostCommand(Command::DeleteRecord);
         test.WaitGone(kSouthNote);
     },
     {kNorthNote},
     {kSouthNote}},
    {"Paste",
     [](Road& road) {
         auto& test = static_cast<DurableAction&>(road);
         PutOnClipboard("pasted");
         ASSERT_TRUE(test.GoToNote(kSouthNote));
         test.PostCommand(Command::Paste);
         test.WaitShown("Note: pasted");
     },
     {"Note: pasted", kNorthNote},
     {kSouthNote}},
    {"Replace",
     [](Road& road) {
         auto& test = static_cast<DurableAction&>(road);
         test.PostCommand(Command::Replace);
         HWND dialog = apptest::WaitForDialog(test.Run().ProcessId(), "Replace");
         ASSERT_NE(dialog, nullptr);
         SetDlgItemTextA(dialog, 501, "north");
         SetDlgItemTextA(dialog, 502, "east");
         apptest::PressButton(dialog, 515); // Replace All
         test.WaitShown("Note: east side");
         // Whatever the dialog says at the end is answered; the replacement is shown already.
         if (HWND box = apptest::WaitForBox(test.Run().ProcessId(), 1000))
             PostMessageA(box, WM_COMMAND, IDOK, 0);
         apptest::PressButton(dialog, IDCANCEL);
     },
     {"Note: east side", kSouthNote},
     {kNorthNote}},
    {"Undo",
     [](Road& road) {
         auto& test = static_cast<DurableAction&>(road);
         test.Edit(kNorthNote, "edited");
         test.WaitShown("Note: edited");
         test.PostCommand(Command::Undo);
         test.WaitShown(kNorthNote);
     },
     {kNorthNote, kSouthNote},
     {"Note: edited"}},
};

TEST_P(DurableAction, IsOnDiskWhenItShowsThoughTheProgramIsKilledRightAfter) {
    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    testkit::SaveScreenshot(main, std::string("tessarun_road_durable_") + GetParam().name);
    ASSERT_NO_FATAL_FAILURE(KillAndReopen(GetParam().shown));
    for (const std::string& text : GetParam().shown)
        EXPECT_TRUE(PageShows(text)) << text << "\n" << Dump(kEditor);
    for (const std::string& text : GetParam().gone)
        EXPECT_FALSE(PageShows(text)) << text << "\n" << Dump(kEditor);
    testkit::SaveScreenshot(main, std::string("tessarun_road_reopened_") + GetParam().name);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Road, DurableAction, testing::ValuesIn(kDurableCases),
                         [](const testing::TestParamInfo<DurableCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- grid reduction from the menus ---------------------------------------------------------------

// The reduced point's row: north, east, elevation as the view shows them.
std::vector<double> ReducedPoint(const RemoteTree& view, const std::string& id) {
    const int row = view.FindRow(0, id);
    if (row < 0) return {};
    std::vector<double> values;
    for (int column = 1; column <= 3; ++column)
        values.push_back(strtod(view.Text(row, column).c_str(), nullptr));
    return values;
}

TEST_F(Road, AGridReductionThroughATransformationInsertedFromTheMenusAgreesWithProj) {
    // No "XFMDir": the transformation file is found in the coordinate system manager's folder,
    // the program folder's "XFM", which holds "utm.xfm" with the sequence "UTM55S" (UTM zone 55
    // south on WGS84) as the manager writes it.
    testkit::ScopedTransformFolder noFolderValue(nullptr);
    ASSERT_TRUE(CreateDirectoryA(folder.File("XFM").c_str(), nullptr));
    const std::string file = folder.File("XFM\\utm.xfm");
    XfFile* written = XfFileCreate(XF_FILE_KIND_PLAIN, "Road test grids", file.c_str());
    ASSERT_NE(written, nullptr);
    const xfctest::Bytes sequence =
        xfctest::Record(1, xfctest::kWgs84, {{3, 0x1802, xfctest::UtmPayload(55, 0)}}, "UTM55S");
    EXPECT_GT(XfFileAppendRecord(sequence.data(), written), 0);
    XfFileClose(written);

    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    // The file name as a user types it, without folder or extension; the datum/zone; the
    // station's coordinates are known in the grid. No registry message comes; the record's own
    // notice for a book of GPS stations does.
    std::string notice;
    ASSERT_NO_FATAL_FAILURE(InsertRecord("XFORM", {{1, "utm"}, {3, "UTM55S"}, {4, "choose:Known"}},
                                         "tessarun_road_insert_xform", "GPS Projection Origin", &notice));
    EXPECT_NE(notice, "") << "the XFORM record's notice about the projection origin";
    ASSERT_TRUE(WaitForPage([](const RemoteTree& page) {
        for (const auto& row : page.Rows())
            if (row.size() > 1 && row[1] == "XFORM") return true;
        return false;
    })) << Dump(kEditor);
    PostCommand(Command::Reduce);

    const char* targets[] = {"T1", "T2"};
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<std::vector<double>> rows = xfctest::Rows("road-grid-refs.txt", targets[i]);
        ASSERT_EQ(rows.size(), 1u) << targets[i];
        ASSERT_EQ(rows[0].size(), 11u) << targets[i];
        const std::vector<double>& r = rows[0];
        // The station's N E h, its antenna height, the target's, s, zenith, azimuth, then N E h.
        const double expected[3] = {r[8], r[9], r[10]};
        std::vector<double> shown;
        // The view shows four decimals: PROJ's figures within a millimetre.
        const bool agrees = testkit::PumpUntil(
            [&] {
                shown = ReducedPoint(View(kReduced), targets[i]);
                if (shown.size() != 3) return false;
                for (int k = 0; k < 3; ++k)
                    if (fabs(shown[k] - expected[k]) > 1e-3) return false;
                return true;
            },
            apptest::kProgramWait);
        EXPECT_TRUE(agrees) << targets[i] << " expected " << expected[0] << " " << expected[1] << " "
                            << expected[2] << "\n"
                            << Dump(kReduced);
    }
    EXPECT_TRUE(testkit::PumpUntil([&] { return OperationOver(main); }, apptest::kProgramWait));
    testkit::SaveScreenshot(main, "tessarun_road_grid_reduction");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// ---- a box inside a dialog ---------------------------------------------------------------------

TEST_F(Road, TheNewProjectDialogsWrongExtensionBoxIsOwnedByTheDialog) {
    ASSERT_NO_FATAL_FAILURE(Start());
    PostCommand(Command::NewProject);
    HWND dialog = apptest::WaitForDialog(Pid(), "New Project");
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextA(dialog, apptest::kFileNameField, "x.tpc");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND box = apptest::WaitForBox(Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(apptest::BoxText(box).find("x.tpc"), std::string::npos) << apptest::BoxText(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(main)) << "the main window waits for the dialog";
    testkit::SaveScreenshot(nullptr, "tessarun_road_wrong_extension");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Once the box is destroyed and the dialog's loop takes messages again, the OK that brought
    // the box up is over.
    ASSERT_TRUE(testkit::PumpUntil([&] { return !IsWindow(box); }, apptest::kProgramWait));
    ASSERT_TRUE(testkit::WaitUntilAnswering(dialog, apptest::kProgramWait));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays for another name";
    EXPECT_FALSE(IsWindowEnabled(main));
    SetDlgItemTextA(dialog, apptest::kFileNameField, "x.tpq");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(apptest::WaitForCaption(main, "Tessarun - x.tpq")) << testkit::WindowText(main);
    EXPECT_TRUE(testkit::PumpUntil([&] { return IsWindowEnabled(main) != FALSE; }, apptest::kProgramWait));
    // The program goes on taking commands.
    PostCommand(Command::CloseProject);
    EXPECT_TRUE(apptest::WaitForCaption(main, "Tessarun"));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// ---- Exit and the main window's close --------------------------------------------------------

// Both views of the project are open: the editor and the reduced coordinates.
bool BothViewsShow(HWND main) {
    return apptest::ViewTree(main, kEditor) && apptest::ViewTree(main, kReduced);
}

TEST_F(Road, ExitEndsTheProgramInOneStepAndTheViewsComeBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    ASSERT_TRUE(BothViewsShow(main));
    PostCommand(Command::Exit);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(Run().WaitForExit(apptest::kProgramWait, &code)) << "one Exit ends the program";
    EXPECT_EQ(code, 0u);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(apptest::OpenRecentProject(main));
    EXPECT_TRUE(testkit::PumpUntil([&] { return BothViewsShow(main); }, apptest::kProgramWait));
    EXPECT_TRUE(PageShows(kNorthNote)) << Dump(kEditor);
    testkit::SaveScreenshot(main, "tessarun_road_after_exit");
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// ---- the transfer window ---------------------------------------------------------------------

// The transfer window of the process, once its panes are made and its buttons set.
HWND OpenTransferWindow(DWORD processId, HWND main) {
    PostMessageA(main, WM_COMMAND, Command::SendReceive, 0);
    HWND transfer = apptest::WaitForDialog(processId, kTransferCaption);
    if (!transfer) return nullptr;
    testkit::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(transfer, IDOK)) != FALSE; },
                       apptest::kProgramWait);
    return transfer;
}

// The transfer window's pane on the left (the PC's) or on the right (the device's).
HWND TransferPane(HWND transfer, bool device) {
    HWND found = nullptr;
    RECT foundPlace = {};
    for (HWND child = GetWindow(transfer, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (testkit::ClassName(child) != "#32770") continue;
        RECT place;
        GetWindowRect(child, &place);
        if (!found || (device ? place.left > foundPlace.left : place.left < foundPlace.left)) {
            found = child;
            foundPlace = place;
        }
    }
    return found;
}

int TopWindowsOf(DWORD processId, const char* caption) {
    int count = 0;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && IsWindowVisible(window) && testkit::WindowText(window) == caption) ++count;
    }
    return count;
}

// Whether the window stands above the other in the z-order.
bool Above(HWND window, HWND other) {
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        if (below == other) return true;
    return false;
}

GUITHREADINFO ThreadState(HWND window) {
    GUITHREADINFO state = {};
    state.cbSize = sizeof state;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &state);
    return state;
}

TEST_F(Road, ClosingTheMainWindowWithTheTransferWindowOpenEndsTheProgramWithItsViews) {
    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    HWND transfer = OpenTransferWindow(Pid(), main);
    ASSERT_NE(transfer, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(Run().WaitForExit(apptest::kProgramWait, &code)) << "the program ends";
    EXPECT_EQ(code, 0u);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(apptest::OpenRecentProject(main));
    EXPECT_TRUE(testkit::PumpUntil([&] { return BothViewsShow(main); }, apptest::kProgramWait))
        << "the views were kept as they were";
    testkit::SaveScreenshot(main, "tessarun_road_closed_with_transfer");
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

TEST_F(Road, TheTransferWindowTakesEnterInItsPathBoxAndStaysOne) {
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND transfer = OpenTransferWindow(Pid(), main);
    ASSERT_NE(transfer, nullptr);
    for (bool device : {false, true}) {
        HWND pane = TransferPane(transfer, device);
        ASSERT_NE(pane, nullptr);
        HWND path = GetDlgItem(pane, 4705);
        PostMessageA(path, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(path, WM_KEYUP, VK_RETURN, 0xC0000001);
        // Enter goes to the path: the pane's list of it takes the focus; the window stays.
        EXPECT_TRUE(testkit::PumpUntil(
            [&] { return ThreadState(transfer).hwndFocus == GetDlgItem(pane, 4703); }, apptest::kProgramWait))
            << (device ? "device" : "PC") << " pane";
        EXPECT_TRUE(IsWindowVisible(transfer));
    }
    testkit::SaveScreenshot(transfer, "tessarun_road_transfer_enter");
    // Send/Receive again brings this window forward instead of making a second one.
    ASSERT_TRUE(SendCommand(Command::SendReceive));
    EXPECT_EQ(TopWindowsOf(Pid(), kTransferCaption), 1);
    EXPECT_EQ(ThreadState(transfer).hwndActive, transfer);
    PostMessageA(transfer, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(apptest::WaitUntilGone(transfer));
    EXPECT_TRUE(testkit::PumpUntil([&] { return IsWindowEnabled(main) != FALSE; }, apptest::kProgramWait));
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

TEST_F(Road, AFailedReceiveShowsTheFailureAndTheTransferWindowStaysInFront) {
    // The PC side is a folder of the test; the collector's port is one that no device stands for.
    ASSERT_TRUE(CreateDirectoryA(folder.File("Received").c_str(), nullptr));
    apptest::WriteValue(folder.Profile(), "FBSettings::JobSettings", "SendReceiveDirectory",
                        folder.File("Received").c_str());
    ASSERT_TRUE(testkit::WriteFileBytes(
        folder.File("INSTDRV.INI"),
        "11,[Version_I]\r\n9,version=1\r\n23,[VQX57/55 (VQX format)]\r\n6,Port=9\r\n"));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND transfer = OpenTransferWindow(Pid(), main);
    ASSERT_NE(transfer, nullptr);
    HWND devices = GetDlgItem(transfer, 4612);
    ASSERT_TRUE(apptest::ChooseComboItem(devices, "VQX57/55 (VQX format)"));
    PostMessageA(transfer, WM_COMMAND, MAKEWPARAM(4612, CBN_CLOSEUP), reinterpret_cast<LPARAM>(devices));
    HWND list = GetDlgItem(TransferPane(transfer, true), 4703);
    ASSERT_TRUE(testkit::PumpUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1; },
                                   apptest::kProgramWait));
    apptest::PressButton(transfer, 4606); // Connect
    ASSERT_TRUE(
        testkit::PumpUntil([&] { return testkit::WindowText(GetDlgItem(transfer, 4606)) == "Disconnect"; },
                           apptest::kProgramWait));
    // The collector's one file selected, as a click does.
    testkit::RemoteBuffer item(list, sizeof(LVITEMA));
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ASSERT_TRUE(item.Write(&state, sizeof state));
    SendMessageA(list, LVM_SETITEMSTATE, 0, item.Address());
    ASSERT_TRUE(testkit::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(transfer, 4603)) != FALSE; },
                                   apptest::kProgramWait));
    apptest::PressButton(transfer, 4603); // the arrow to the PC: receive

    // The transfer dialog shows why the receive failed and waits for the user.
    HWND failure = nullptr;
    ASSERT_TRUE(testkit::PumpUntil(
        [&] {
            for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == Pid() && window != transfer && IsWindowVisible(window) &&
                    testkit::ClassName(window) == "#32770")
                    for (const testkit::ChildInfo& child : testkit::Children(window))
                        if (child.text.find("Error opening port.") != std::string::npos) failure = window;
            }
            return failure != nullptr;
        },
        apptest::kProgramWait));
    testkit::SaveScreenshot(nullptr, "tessarun_road_failed_receive");
    PostMessageA(failure, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(apptest::WaitUntilGone(failure));
    // The window stays open in front of the main window, which waits for it, and can be used.
    EXPECT_TRUE(testkit::PumpUntil([&] { return Above(transfer, main) && !IsWindowEnabled(main); },
                                   apptest::kProgramWait));
    EXPECT_TRUE(IsWindowVisible(transfer));
    EXPECT_TRUE(testkit::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(transfer, IDOK)) != FALSE; },
                                   apptest::kProgramWait));
    testkit::SaveScreenshot(nullptr, "tessarun_road_after_failed_receive");
    EXPECT_EQ(TopWindowsOf(Pid(), kTransferCaption), 1);
    PostMessageA(transfer, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(apptest::WaitUntilGone(transfer));
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// ---- Print Setup -----------------------------------------------------------------------------

TEST_F(Road, PrintSetupWithoutAPrinterSaysSo) {
    DWORD needed = 0, printers = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &printers);
    if (needed > 0) GTEST_SKIP() << "a printer is installed in the test prefix";
    ASSERT_NO_FATAL_FAILURE(Start());
    PostCommand(Command::PrintSetup);
    HWND box = apptest::WaitForBox(Pid());
    ASSERT_NE(box, nullptr) << "Print Setup shows something";
    EXPECT_NE(apptest::BoxText(box).find("There is no printer to set up."), std::string::npos)
        << apptest::BoxText(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), main);
    testkit::SaveScreenshot(nullptr, "tessarun_road_print_setup");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(apptest::WaitUntilGone(box));
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// ---- file exchanges --------------------------------------------------------------------------

// A visible box of the program whose text holds the fragment, once it shows.
HWND WaitForBoxShowing(DWORD processId, const std::string& fragment) {
    HWND box = nullptr;
    testkit::PumpUntil(
        [&] {
            return (box = testkit::FindBox({std::string(), fragment, processId})) != nullptr;
        },
        apptest::kProgramWait);
    return box;
}

// Field Book, Import of the file with the data-collector conversion, up to the file dialog's
// OK; what the import then shows is the caller's.
void ChooseFileToImport(DWORD processId, HWND main, const std::string& path) {
    PostMessageA(main, WM_COMMAND, Command::Import, 0);
    ASSERT_NE(apptest::ChooseConversionAndFile(processId, "Import", 253, "VQX Files", "Import Files", path),
              nullptr);
}

// A screenshot of the box as a user sees it, drawn to the last of its controls.
void SaveScreenshotOfBox(apptest::ProgramRun& run, HWND box, const char* name) {
    run.WaitForIdle();
    RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    testkit::SaveScreenshot(nullptr, name);
}

const char kUnreadable[] = "cannot be read";
const char kUnreadableQuestion[] =
    ".\n\nLeave it out, and any other line of this file that cannot be read, and import "
    "the rest of the file?\nNo imports nothing of this file.";

// The question over a line that cannot be read: its text and buttons kept, a screenshot taken,
// the answer given and the program waiting for input again.
testkit::SeenBox AnswerUnreadableLine(apptest::ProgramRun& run, int answer, const char* screenshot) {
    HWND box = WaitForBoxShowing(run.ProcessId(), kUnreadable);
    if (!box) return testkit::SeenBox();
    testkit::SeenBox seen = testkit::InspectBox(box, kUnreadable);
    SaveScreenshotOfBox(run, box, screenshot);
    PostMessageA(box, WM_COMMAND, answer, 0);
    apptest::WaitUntilGone(box);
    run.WaitForIdle();
    return seen;
}

// A text file that is no data-collector file, chosen for a data-collector import, is questioned
// naming the file and its first line, and "No" imports nothing of it; a data-collector file
// with the line "09KI 1 2 abc def", which holds no numbers where an observation has them, is
// questioned naming its line, and "Yes" imports the rest of the file without it.
TEST_F(Road, AFileThatIsNoDataCollectorFileIsQuestionedAndNothingOfItIsImported) {
    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    const std::string before = Dump(kEditor);
    const std::string notes = folder.File("notes.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(notes, "Survey notes, 7 March\r\n09KI 1 2 abc def\r\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseFileToImport(Pid(), main, notes));
    testkit::SeenBox refused = AnswerUnreadableLine(Run(), IDNO, "tessarun_road_not_a_data_collector_file");
    EXPECT_EQ(refused.text,
              "Line 1 of " + notes +
                  " cannot be read: it is no data-collector header line (one that begins with 00 "
                  "and holds the unit digits in columns 41 to 45)" +
                  kUnreadableQuestion);
    const std::vector<std::pair<int, std::string>> yesNo = {{IDYES, "&Yes"}, {IDNO, "&No"}};
    EXPECT_EQ(refused.buttons, yesNo);
    EXPECT_EQ(apptest::WaitForBox(Pid(), 1500), nullptr) << "the user's No is not reported again";
    EXPECT_EQ(Dump(kEditor), before);

    const std::string survey = folder.File("survey.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(survey, "00NMVQX41     V03-05000007-Mar-01 09:05 111111\r\n"
                                                "13NMbefore\r\n"
                                                "09KI 1 2 abc def\r\n"
                                                "13NMafter\r\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseFileToImport(Pid(), main, survey));
    testkit::SeenBox kept = AnswerUnreadableLine(Run(), IDYES, "tessarun_road_line_left_out");
    const std::string line3 = "Line 3 of " + survey + " cannot be read: ";
    EXPECT_EQ(kept.text.compare(0, line3.size(), line3), 0) << kept.text;
    EXPECT_NE(kept.text.find(kUnreadableQuestion), std::string::npos) << kept.text;
    EXPECT_EQ(kept.buttons, yesNo);
    EXPECT_TRUE(WaitForPage([](const RemoteTree& page) {
        return page.FindRow(kNoteColumn, "Note: after") >= 0;
    })) << Dump(kEditor);
    EXPECT_TRUE(PageShows("Note: before")) << Dump(kEditor);
    EXPECT_EQ(Dump(kEditor).find("abc"), std::string::npos) << Dump(kEditor);
    testkit::SaveScreenshot(main, "tessarun_road_imported_without_the_line");
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

// File, Export of the current field book with the long data-collector conversion to the file;
// should the save dialog ask whether to replace a file there, the answer is Yes.
void ExportBookTo(DWORD processId, const std::string& path) {
    HWND save = apptest::ChooseConversionAndFile(processId, "Export", 255, "VQX 57 Files",
                                                 "Save Export File As", path);
    ASSERT_NE(save, nullptr);
    HWND replace = nullptr;
    ASSERT_TRUE(testkit::PumpUntil(
        [&] {
            replace = testkit::FindBox({std::string(), "already exists", processId});
            return replace || !IsWindow(save) || !IsWindowVisible(save);
        },
        apptest::kProgramWait));
    if (!replace) return;
    PostMessageA(replace, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(apptest::WaitUntilGone(save));
}

// The export files a folder holds.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return names;
}

// An export whose file another program holds open cannot take that file's place: the program
// says so, naming the file, and the earlier export stands as it was, with nothing of the failed
// one beside it; once the file is free, the export replaces it.
TEST_F(Road, AnExportThatCannotReplaceItsFileSaysSoAndKeepsTheEarlierFile) {
    ASSERT_NO_FATAL_FAILURE(StartWithRoadBook());
    testkit::TempFolder exports("exports");
    const std::string output = exports.Path() + "\\road.vqx";
    const std::string earlier = "the earlier export\r\n";
    ASSERT_TRUE(testkit::WriteFileBytes(output, earlier));
    HANDLE held =
        CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    PostCommand(Command::Export);
    ASSERT_NO_FATAL_FAILURE(ExportBookTo(Pid(), output));
    HWND box = apptest::WaitForBox(Pid());
    ASSERT_NE(box, nullptr) << "a failed export says so";
    EXPECT_EQ(apptest::BoxText(box), "The export to " + output +
                                         " did not finish: nothing was written to that file, and a file that "
                                         "was there before is as it was.");
    EXPECT_EQ(GetWindow(box, GW_OWNER), main);
    SaveScreenshotOfBox(Run(), box, "tessarun_road_export_failed");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(apptest::WaitUntilGone(box));
    CloseHandle(held);
    EXPECT_EQ(testkit::ReadFileBytes(output), earlier);
    EXPECT_EQ(FilesIn(exports.Path()), std::vector<std::string>{"road.vqx"});

    PostCommand(Command::Export);
    ASSERT_NO_FATAL_FAILURE(ExportBookTo(Pid(), output));
    ASSERT_TRUE(Run().WaitForIdle());
    EXPECT_EQ(apptest::WaitForBox(Pid(), 1500), nullptr) << "an export that succeeds says nothing";
    EXPECT_TRUE(testkit::PumpUntil([&] { return testkit::ReadFileBytes(output).compare(0, 4, "00NM") == 0; },
                                   apptest::kProgramWait));
    EXPECT_NE(testkit::ReadFileBytes(output).find("north side"), std::string::npos);
    EXPECT_EQ(FilesIn(exports.Path()), std::vector<std::string>{"road.vqx"});
    PostCommand(Command::Exit);
    EXPECT_TRUE(Run().WaitForExit(apptest::kProgramWait, nullptr));
}

} // namespace
