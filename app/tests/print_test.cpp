// Printing of the open views: the "Print" selection dialog driven by messages (only the views
// that may be printed, sorted by title, the active one chosen), the chosen views printed in
// title order into a metafile through the printer object's device seam, the print setup owned
// by the main window or by the dialog, and the answers without a printer or when it fails.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "apptools/printer.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "metafilepages.h"
#include "objserver/classids.h"
#include "printdevice.h"
#include "printids.h"
#include "printmanager.h"
#include "projectsupport.h"
#include "dbstore/dbstore.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"
#include "winlib/gadgetwindow.h"

namespace apptest {
namespace {

const DWORD kWait = 20000;
const char kReducedTitle[] = "Reduced Coordinates View: Current - Field Book 1";

std::vector<std::string> Lines(HWND dialog) {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(dialog, IDC_PRINTVIEWS);
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[300] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

std::vector<int> Chosen(HWND dialog) {
    std::vector<int> chosen;
    HWND list = GetDlgItem(dialog, IDC_PRINTVIEWS);
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
        if (SendMessageA(list, LB_GETSEL, WPARAM(i), 0) > 0) chosen.push_back(int(i));
    return chosen;
}

// The first page index holding the text, -1 when none does.
int PageWith(const std::vector<metafile::Page>& pages, const std::string& text) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].HasText(text)) return int(i);
    return -1;
}

class PrintTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        prompts.Choose(Path("wharf.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        EditorStandIn()->currentPage = 0;
        EditorStandIn()->hasRecords = true;
        VPrinter::Ctor record = {{0}, "Tessarun"};
        realPrinter = SvrCreateObject(ClassId::VPrinter, &record);
        ASSERT_TRUE(realPrinter);
        ASSERT_TRUE(UsePrintDevice(realPrinter, &device));
        App().SetPrinterForTest(realPrinter);
    }
    void TearDown() override {
        ReleasePrinter();
        ProjectTest::TearDown();
    }
    // The printer object goes; its device context with it, whose pages the device reads then.
    void ReleasePrinter() {
        App().SetPrinterForTest(&printer);
        if (!realPrinter) return;
        UsePrintDevice(realPrinter, nullptr);
        SvrDeleteObject(realPrinter);
        realPrinter = nullptr;
    }
    HWND ChildTitled(const std::string& title) {
        HWND client = FindWindowExA(MainFrame(), nullptr, "MDICLIENT", nullptr);
        for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (testkit::WindowText(child) == title) return child;
        return nullptr;
    }
    void Activate(const std::string& title) {
        HWND client = FindWindowExA(MainFrame(), nullptr, "MDICLIENT", nullptr);
        SendMessageA(client, WM_MDIACTIVATE, WPARAM(ChildTitled(title)), 0);
    }
    // Print with the selection dialog worked by the script on a thread of its own.
    void Print(const std::function<void(HWND)>& script) {
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow("Print", kWait);
            ASSERT_TRUE(dialog);
            SendMessageA(dialog, WM_NULL, 0, 0);
            script(dialog);
            if (IsWindow(dialog) && IsWindowVisible(dialog)) testkit::PressAndWaitGone(dialog, IDCANCEL);
        });
        Command(CM_PRINT);
        driver.join();
    }
    // One reduced point, so that the reduced coordinates view has a row to print.
    void ReducePoint() {
        SelectFirstFieldBook();
        ReducerStandIn()->scripts.push_back({0, {{"A1", {100, 200, 10}}}});
        Command(CM_REDUCE);
    }

    MetafileDevice device;
    VObject* realPrinter = nullptr;
};

TEST_F(PrintTest, TheDialogListsThePrintableViewsByTitleWithTheActiveOneChosen) {
    struct Case {
        bool editorPrintable;
        const char* active;
        std::vector<std::string> lines;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {true, "Field Book Editor", {"Field Book Editor", kReducedTitle}, {0}},
        {true, kReducedTitle, {"Field Book Editor", kReducedTitle}, {1}},
        {false, "Field Book Editor", {kReducedTitle}, {}},
    };
    for (const Case& c : cases) {
        EditorStandIn()->canClose = c.editorPrintable;
        Activate(c.active);
        Print([&](HWND dialog) {
            EXPECT_EQ(Lines(dialog), c.lines) << c.active;
            EXPECT_EQ(Chosen(dialog), c.chosen) << c.active;
            if (c.editorPrintable && c.chosen == std::vector<int>{1})
                testkit::SaveScreenshot(nullptr, "tessarun_print_select");
        });
    }
    EXPECT_TRUE(device.calls.empty()); // cancelled: nothing printed
}

TEST_F(PrintTest, TwoChosenViewsPrintInTitleOrder) {
    ReducePoint();
    EditorStandIn()->printsPage = true;
    Activate(kReducedTitle);
    Print([&](HWND dialog) {
        SendDlgItemMessageA(dialog, IDC_PRINTVIEWS, LB_SETSEL, TRUE, -1);
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    ReleasePrinter();
    ASSERT_FALSE(device.calls.empty());
    EXPECT_EQ(device.calls.back(), "EndDoc");
    // The editor's line first, then the reduced point's row below it or on a later page.
    int editorPage = PageWith(device.pages, "Field Book Editor rows");
    int reducedPage = PageWith(device.pages, "A1");
    ASSERT_GE(editorPage, 0);
    ASSERT_GE(reducedPage, 0);
    EXPECT_LE(editorPage, reducedPage);
    if (editorPage == reducedPage) {
        const metafile::Page& page = device.pages[size_t(editorPage)];
        EXPECT_LT(page.FindText("Field Book Editor rows")->y, page.FindText("A1")->y);
    }
    // The page headers name the views.
    EXPECT_TRUE(device.pages[size_t(editorPage)].HasText("Field Book Editor"));
    EXPECT_TRUE(device.pages[size_t(reducedPage)].HasText("Reduced Coordinates"));
}

TEST_F(PrintTest, SetupIsOwnedByTheMainWindowOrByTheSelectionDialog) {
    device.setupAnswer = 0;
    Command(CM_PRINTSETUP);
    EXPECT_EQ(device.setups, 1);
    EXPECT_EQ(device.setupOwner, MainFrame());
    HWND selection = nullptr;
    Print([&](HWND dialog) {
        selection = dialog;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRINTSETUP, BN_CLICKED),
                     LPARAM(GetDlgItem(dialog, IDC_PRINTSETUP)));
        EXPECT_TRUE(IsWindowVisible(dialog)); // the dialog stays open
    });
    EXPECT_EQ(device.setups, 2);
    EXPECT_EQ(device.setupOwner, selection);
}

// Print Setup tells how it ended: a setup done says in the status bar that its settings are
// kept; a cancelled one shows nothing; one that cannot be run (no printer) says so in a box.
TEST_F(PrintTest, PrintSetupTellsHowItEnded) {
    const char kDone[] = "The printer settings are kept for the next print.";
    TStatusBar* bar = App().GetStatusBar();
    ASSERT_NE(bar, nullptr);
    bar->SetText("");
    device.setupAnswer = 0;
    Command(CM_PRINTSETUP);
    EXPECT_EQ(bar->GetPaneText(), "") << "cancelled";
    device.setupAnswer = 1;
    Command(CM_PRINTSETUP);
    EXPECT_EQ(bar->GetPaneText(), kDone);
    testkit::SaveScreenshot(MainFrame(), "tessarun_print_setup_done");
    bar->SetText("");
    device.setupAnswer = -1;
    testkit::BoxAnswerer warning("There is no printer to set up.", IDOK);
    Command(CM_PRINTSETUP);
    EXPECT_TRUE(warning.Found());
    EXPECT_EQ(bar->GetPaneText(), "") << "nothing was set up";
    EXPECT_EQ(device.setups, 3);
}

TEST_F(PrintTest, WithoutAPrinterNothingIsAskedAndPrintAnswersFalse) {
    PrintManager manager(App().GetMainWindow(), nullptr);
    EXPECT_FALSE(manager.Print());
    manager.Setup(nullptr);
    EXPECT_EQ(device.setups, 0);
}

TEST_F(PrintTest, AFailingPrinterMakesPrintAnswerFalse) {
    ReducePoint();
    device.failingStartPage = 1;
    PrintManager manager(App().GetMainWindow(), static_cast<VPrinter*>(realPrinter));
    testkit::BoxAnswerer warning("The document could not be printed", IDOK);
    std::thread driver([&] {
        HWND dialog = testkit::WaitForTopWindow("Print", kWait);
        ASSERT_TRUE(dialog);
        SendMessageA(dialog, WM_NULL, 0, 0);
        SendDlgItemMessageA(dialog, IDC_PRINTVIEWS, LB_SETSEL, TRUE, -1);
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    EXPECT_FALSE(manager.Print());
    driver.join();
    EXPECT_TRUE(warning.Found());
    EXPECT_EQ(device.calls.back(), "AbortDoc");
}

} // namespace
} // namespace apptest
