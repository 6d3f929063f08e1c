// The framework's grid control over a real grid of the spreadsheet control kit: the update
// bracket seen on the redraw option, finds by user data, whole cell texts and the print scale
// with the printer's figures given through the seams.
#include "framework/sspread.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives SSpread over live grid windows. The fixture first creates a host window with a grid child
// that carries kGridId, then puts a TWindow and a PrintedSpread on top, so the wrapper attaches to
// an existing control. The tests change state through the kit's SS functions and read it back
// through the wrapper, or the other way round. Print scales are computed from figures that
// PrintedSpread's overrides supply. The routing test uses its own window class and splits the
// grid's messages between two logs, one kept by the grid object and one by the host's window
// procedure.
constexpr int kGridId = 601;

// A grid whose printer is made up: a page of the given width and resolution on a screen of
// 96 pixels per inch, or a device context the test hands out.
class PrintedSpread : public SSpread {
public:
    using SSpread::SSpread;
    // What the MeasurePrinter override returns; false stands for a printer that can't be measured.
    bool measured = true;
    // With 600 printer pixels per inch this is a page 8 inches wide, or 768 screen pixels at 96
    // per inch.
    int pageWidth = 4800;
    int printerPerInch = 600;
    // Sends MeasurePrinter to the base class, which then asks CreatePrinterDC for the device
    // context.
    bool useDC = false;
    // Kept only so that a test can look at the handle afterwards; this class never deletes it.
    HDC handedOut = nullptr;

protected:
    // The figures are filled in even when measured is false, so a scale of 0 then comes from the
    // return value alone.
    bool MeasurePrinter(TPrinter& printer, int* width, int* perInch) const override {
        if (useDC) return SSpread::MeasurePrinter(printer, width, perInch);
        *width = pageWidth;
        *perInch = printerPerInch;
        return measured;
    }
    HDC CreatePrinterDC(TPrinter&) const override {
        // The base declares this method const, so recording the handle needs the cast; it is well
        // defined because the fixture creates the object as non-const.
        const_cast<PrintedSpread*>(this)->handedOut = CreateCompatibleDC(nullptr);
        return handedOut;
    }
    // A fixed figure keeps the expected scales independent of the display that runs the tests.
    int ScreenPixelsPerInch() const override { return 96; }
};

// All members start as null, because TearDown also runs after a failed ASSERT in SetUp and then
// meets whatever was created up to that point.
class SpreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostHandle_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(hostHandle_, nullptr);
        grid_ =
            CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 280, hostHandle_,
                            reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(grid_, nullptr);
        host_ = new TWindow(hostHandle_);
        spread_ = new PrintedSpread(host_, kGridId);
        ASSERT_TRUE(spread_->Create());
        // Shows that the wrapper took the existing child with the matching id and did not make a
        // second window.
        ASSERT_EQ(spread_->GetHandle(), grid_);
    }
    void TearDown() override {
        // Destroying the host takes the child grid with it. Both C++ objects are still alive at
        // that point, so messages sent during destruction don't meet deleted ones.
        DestroyWindow(hostHandle_);
        delete spread_;
        delete host_;
        testkit::DispatchPending();
    }
    // Asks the control itself, so the wrapper's depth counter is checked against the real redraw
    // state.
    bool Redraw() const { return SSGetBool(grid_, SS_BOOL_REDRAW) != 0; }

    HWND hostHandle_ = nullptr;
    HWND grid_ = nullptr;
    TWindow* host_ = nullptr;
    PrintedSpread* spread_ = nullptr;
};

TEST_F(SpreadTest, IsAGridOfTheKitsClass) {
    char name[64] = "";
    GetClassNameA(grid_, name, sizeof name);
    // The literal pins the class name; comparing with SPREADKIT_CLASS_NAME would prove nothing,
    // since the grid was created with it.
    EXPECT_STREQ(name, "va32Spread25");
    EXPECT_EQ(spread_->GetUpdateDepth(), 0);
}

TEST_F(SpreadTest, EndUpdateOutsideABracketTouchesNothing) {
    SSSetBool(grid_, SS_BOOL_REDRAW, FALSE); // as a caller that switched it off itself
    spread_->EndUpdate();
    // The depth must not fall below 0, or the next BeginUpdate would not count as the outer one.
    EXPECT_EQ(spread_->GetUpdateDepth(), 0);
    EXPECT_FALSE(Redraw()) << "not switched on";
}

TEST_F(SpreadTest, OnlyTheOuterBracketSwitchesRedraw) {
    // The rows run in order on one object, so each expected depth builds on the row before. Redraw
    // comes back only when the depth returns to 0, and the last row adds one EndUpdate too many.
    const struct {
        void (SSpread::*step)();
        int depth;
        bool redraw;
    } steps[] = {
        {&SSpread::BeginUpdate, 1, false}, {&SSpread::BeginUpdate, 2, false}, {&SSpread::EndUpdate, 1, false},
        {&SSpread::EndUpdate, 0, true},    {&SSpread::EndUpdate, 0, true},
    };
    int index = 0;
    for (const auto& step : steps) {
        (spread_->*step.step)();
        EXPECT_EQ(spread_->GetUpdateDepth(), step.depth) << "step " << index;
        EXPECT_EQ(Redraw(), step.redraw) << "step " << index;
        ++index;
    }
}

TEST_F(SpreadTest, FindsByUserData) {
    // Row 0 is the header, which leaves 0 free to mean "not found". A search for 0 must not match
    // rows that were never given a value.
    EXPECT_EQ(spread_->FindRowByUserData(0), 0) << "no row carries a value";
    EXPECT_EQ(spread_->FindRowByUserData(0x4319), 0);
    SSSetRowUserData(grid_, 7, 0x4319);
    SSSetRowUserData(grid_, 9, 0x4319);
    // A 0 that was set explicitly does count as a value, so the later search for 0 finds row 3.
    SSSetRowUserData(grid_, 3, 0);
    // Rows 7 and 9 carry the same value; the lower one is returned.
    EXPECT_EQ(spread_->FindRowByUserData(0x4319), 7);
    EXPECT_EQ(spread_->FindRowByUserData(0), 3);
    SSSetColUserData(grid_, 4, -5);
    EXPECT_EQ(spread_->FindColByUserData(-5), 4);
    EXPECT_EQ(spread_->FindColByUserData(5), 0);
    // Cutting the grid to 6 rows removes both 7 and 9, so the value found before must now be
    // missing.
    SSSetMaxRows(grid_, 6);
    EXPECT_EQ(spread_->FindRowByUserData(0x4319), 0) << "rows past the count are gone";
}

TEST_F(SpreadTest, CellTextsComeWhole) {
    EXPECT_EQ(spread_->GetCellText(2, 2), "");
    std::string long_(3000, 'n');
    // A different last character shows up a text that was cut short or is off by one at its end.
    long_[2999] = 'E';
    SSSetData(grid_, 2, 2, long_.c_str());
    EXPECT_EQ(spread_->GetCellText(2, 2), long_);
    // The kit addresses the header row as SS_HEADER, the wrapper as row 0.
    SSSetData(grid_, 1, SS_HEADER, "Point ID");
    EXPECT_EQ(spread_->GetCellText(1, 0), "Point ID");
    EXPECT_EQ(spread_->GetCellText(99, 1), "") << "no such cell";
}

TEST_F(SpreadTest, PrintScaleFillsThePageWidth) {
    // This sets the width of the row header column, which counts only when the format prints row
    // headers.
    SSSetColWidthInPixels(grid_, SS_HEADER, 40);
    SSSetColWidthInPixels(grid_, 1, 100);
    SSSetColWidthInPixels(grid_, 2, 120);
    SSSetColWidthInPixels(grid_, 3, 80);
    TPrinter printer;
    // The format's second and third numbers are the first and last column; the last two switch on
    // the row headers and the border. Columns 2 to 3 without extras add up to 120 + 80 = 200,
    // giving 768 / 200 = 3.84. The range 3 to 2 is empty and answers 0.
    const struct {
        const char* name;
        SS_PRINTFORMAT format;
        WORD gridType;
        double expected;
    } cases[] = {
        {"zoom mode", {SS_PRINTSCALE_ZOOM, 1, 3, 1, 1}, SS_GRIDTYPE_LINES, 0},
        {"no scaling", {SS_PRINTSCALE_NONE, 1, 3, 1, 1}, SS_GRIDTYPE_LINES, 0},
        // 40 + 2 + (100 + 1) + (120 + 1) + (80 + 1) = 345 screen pixels for 4800 * 96 / 600.
        {"row headers, border, grid lines",
         {SS_PRINTSCALE_FITWIDTH, 1, 3, 1, 1},
         SS_GRIDTYPE_LINES,
         768.0 / 345},
        {"columns 2-3 without lines", {SS_PRINTSCALE_FITWIDTH, 2, 3, 0, 0}, 0, 768.0 / 200},
        {"no columns", {SS_PRINTSCALE_FITWIDTH, 3, 2, 0, 0}, 0, 0},
    };
    for (const auto& test : cases) {
        // Grid lines are a setting of the control and not of the format, so it has to be set
        // before each call.
        SSSetGridType(grid_, test.gridType);
        EXPECT_DOUBLE_EQ(spread_->GetPrintScale(printer, test.format), test.expected) << test.name;
    }
    // The sum is the divisor of the scale, so a zero width must be answered with 0 instead of
    // being divided by.
    SSSetColWidthInPixels(grid_, 3, 0);
    EXPECT_EQ(spread_->GetPrintScale(printer, SS_PRINTFORMAT{SS_PRINTSCALE_FITWIDTH, 3, 3, 0, 0}), 0)
        << "a column sum of 0";
}

TEST_F(SpreadTest, PrintScaleReadsThePrintersDeviceContextAndDeletesIt) {
    TPrinter printer;
    spread_->measured = false;
    SS_PRINTFORMAT format = {SS_PRINTSCALE_FITWIDTH, 1, 1, 0, 0};
    EXPECT_EQ(spread_->GetPrintScale(printer, format), 0) << "no device context";

    spread_->useDC = true;
    // Without grid lines, headers or border, the 64 pixels of column 1 are the whole divisor.
    SSSetGridType(grid_, 0);
    SSSetColWidthInPixels(grid_, 1, 64);
    // Made the same way as the context in CreatePrinterDC, so both report the same width and
    // resolution. A width of 1920 at 96 per inch would give 1920 / 64 = 30.
    HDC reference = CreateCompatibleDC(nullptr);
    double expected = GetDeviceCaps(reference, HORZRES) * (96.0 / GetDeviceCaps(reference, LOGPIXELSX)) / 64;
    DeleteDC(reference);
    EXPECT_DOUBLE_EQ(spread_->GetPrintScale(printer, format), expected);
    ASSERT_NE(spread_->handedOut, nullptr);
    // GetObjectType answers 0 for a handle that is no longer valid.
    EXPECT_EQ(GetObjectType(spread_->handedOut), 0u) << "deleted after use";
}

// A point grid as later dialogs derive it: it takes the end of an edit and Tab from the last
// cell itself; everything else goes on to the host.
class PointSpread : public SSpread {
public:
    using SSpread::SSpread;
    bool Find(TEventInfo& event) override;
    std::vector<std::string> seen;

private:
    // The record arrives as a pointer in lParam; its fields are copied into text during the call,
    // so nothing refers to it later.
    LRESULT EvEditOff(WPARAM id, LPARAM record) {
        const auto* cell = reinterpret_cast<const SS_CELLNOTIFY*>(record);
        seen.push_back("edit off " + std::to_string(id) + " (" + std::to_string(cell->col) + ", " +
                       std::to_string(cell->row) + ") " + std::to_string(cell->changed));
        return 0;
    }
    void EvTabNext() { seen.push_back("tab next"); }
    static const TResponse Responses[];
};

const TResponse PointSpread::Responses[] = {
    OnMessage<&PointSpread::EvEditOff>(SSM_EDITMODEOFF),
    OnSpreadNotify<&PointSpread::EvTabNext>(SSN_TABNEXT),
};

// The class's own table is searched first, so its entries win over the base's. Without the second
// call the responses of SSpread would be lost.
bool PointSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SSpread::Find(event);
}

// Global because a plain window procedure has no object to write to; the test clears it before
// use.
std::vector<std::string> hostSaw;

LRESULT CALLBACK RecordingHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is the control's handle and is 0 for menus and accelerators; the high word of wParam
    // is the notification code.
    if (message == WM_COMMAND && lParam) hostSaw.push_back("command " + std::to_string(HIWORD(wParam)));
    if (message == SSM_EDITMODEON) hostSaw.push_back("edit on");
    if (message == SSM_EDITMODEOFF) hostSaw.push_back("edit off");
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SpreadRouting, TheGridObjectSeesItsMessagesFirst) {
    WNDCLASSA host = {};
    host.lpfnWndProc = RecordingHost;
    host.hInstance = GetModuleHandleA(nullptr);
    host.lpszClassName = "SpreadRoutingHost";
    RegisterClassA(&host);
    HWND parent = CreateWindowExA(0, "SpreadRoutingHost", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                  300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    HWND grid = CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 260, parent,
                                reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr), nullptr);
    TWindow owner(parent);
    PointSpread spread(&owner, kGridId);
    ASSERT_TRUE(spread.Create());
    // Drops whatever creating the windows recorded, so only later messages are compared.
    hostSaw.clear();
    // Two by two makes (2, 2) the last cell, where Tab has no next cell to go to.
    SSSetMaxCols(grid, 2);
    SSSetMaxRows(grid, 2);
    SetFocus(grid);
    EXPECT_EQ(hostSaw, std::vector<std::string>{"command 51"}) << "focus from outside reaches the host";

    SSSetActiveCell(grid, 2, 2);
    SendMessageA(grid, WM_CHAR, '7', 1);
    // Sent to the window that has the focus, as a real key press would be, since typing may have
    // moved it from the grid to an editor.
    SendMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(spread.seen, (std::vector<std::string>{"edit off 601 (2, 2) 1", "tab next"}));
    // PointSpread has no entry for the start of an edit, so that one goes on to the host. The end
    // of the edit and the Tab are missing here because its handlers took them.
    EXPECT_EQ(hostSaw, (std::vector<std::string>{"command 51", "edit on"})) << "what the grid object left";
    char text[8] = "";
    SSGetData(grid, 2, 2, text);
    EXPECT_STREQ(text, "7");
    DestroyWindow(parent);
    testkit::DispatchPending();
}

TEST(SpreadWithoutPrinter, AnswersZeroWhenNoDeviceContextCanBeHad) {
    HWND host = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD, 0, 0, 180, 80, host,
                    reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr), nullptr);
    TWindow parent(host);
    // A plain SSpread, so the framework's own printer methods run instead of the overrides.
    SSpread spread(&parent, kGridId);
    ASSERT_TRUE(spread.Create());
    TPrinter printer; // no printer chosen: no device context
    EXPECT_EQ(spread.GetPrintScale(printer, SS_PRINTFORMAT{SS_PRINTSCALE_FITWIDTH, 1, 5, 1, 1}), 0);
    DestroyWindow(host);
}

} // namespace
