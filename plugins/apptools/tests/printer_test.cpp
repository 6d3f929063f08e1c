// The printer object printing views into an enhanced metafile through its device seam: page
// header and footer texts and places read back from the metafile's records, the body
// rectangles the views get, the progress dialog's fields, and the answers and warnings of a
// cancelled or failing print.
#include <gtest/gtest.h>

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "apptools/printer.h"
#include "objserver/objserver.h"
#include "printdevice.h"
#include "support.h"
#include "testkit.h"

namespace {

// The progress dialog is looked up by this exact caption. MessageBoxWatcher in support.h ignores a
// window with the same text, so both strings must change together.
const char kProgressCaption[] = "Print Progress";
// Setup shows this text when it is called on its own. It is compared whole, so a changed wording
// in the printer must be repeated here.
const char kSetupFailureText[] =
    "There is no printer to set up. Install a printer in Windows, then choose Print Setup again.";
// Print shows this one text both when no printer can be set up and when a page is refused halfway
// through the document.
const char kFailureText[] =
    "The document could not be printed: no printer is available, or the printer stopped the document.";

// A view that prints rows of pages, each row as wide as the given number of sub-pages. It
// draws one text per page at the top left of the body and notes what the printer gave it and
// what the progress dialog showed after each page.
class PagedView : public VView {
public:
    // The title pointer is kept, not copied, so the string must outlive the view; the tests pass
    // literals. With rows 0 the view starts no page at all.
    PagedView(const char* title, int rows, int width) : title_(title), rows_(rows), width_(width) {}

    bool Copy(VObject*) override { return false; }
    void Destroy() override {}
    VMetaClass* GetMetaClass() override { return nullptr; }
    // Runs the view's whole print job in one call. Each page goes through PrintPage, which starts
    // it and gives the body rectangle, then the text, then EndPrint, which closes it. The printer
    // is stored first because PrintPage and EndPrint forward to it, and the area is noted before
    // the loop changes it.
    bool BeginPrint(VPrinter* printer, RECT* area) override {
        printer_ = printer;
        startArea = *area;
        // Leaves the area as it was received; the default answer false tells the printer that
        // nothing was printed.
        if (rows_ == 0) return answerWhenEmpty;
        for (int row = 1; row <= rows_; ++row)
            for (int column = 0; column < width_; ++column) {
                RECT body = {};
                // A refused page ends the job before its body is noted, so bodies counts only the
                // pages that really started.
                if (!PrintPage(&body)) return false;
                bodies.push_back(body);
                char text[32];
                snprintf(text, sizeof text, "%s row %d/%d", title_, row, column);
                TextOutA(printer->GetDC(), body.left, body.top, text, int(strlen(text)));
                // The first sub-page passes 0 and gets a plain number; later ones get a letter.
                // Column 1 gives 'a' + 1 - 1 = 'a', which the footer shows as "Page 1a".
                EndPrint(column == 0 ? 0 : char('a' + column - 1));
                // The dialog is read after the page has ended, while Print is still running. If it
                // does not appear within the wait, the fields read "(no dialog)" and the
                // comparison in the test fails.
                HWND progress = testkit::WaitForTopWindow(kProgressCaption, 2000);
                // The control ids do not follow the order of the vectors: 23001 holds the page
                // number, 23003 the view's title and 23002 the document name.
                pageFields.push_back(FieldText(progress, 23001));
                viewFields.push_back(FieldText(progress, 23003));
                reportFields.push_back(FieldText(progress, 23002));
                if (screenshot) {
                    // The printer does not return to the message loop: the dialog paints now for the picture.
                    testkit::PaintNow(progress);
                    testkit::SaveScreenshot(nullptr, "apptools_print_progress");
                }
                // Cleared after the first page, so a print job gives one picture at most.
                screenshot = false;
                // Reports the lowest line used back to the printer. With usedHeight 50 this is 50
                // units below the top of the body, and the next view is expected to start there.
                area->bottom = body.top + usedHeight;
            }
        return true;
    }
    bool CanClose() override { return true; }
    const char* GetTitle() override { return title_; }
    // Answers false when no printer has been stored yet, and turns the number from NextPage into a
    // bool.
    bool PrintPage(RECT* area) override { return printer_ && printer_->NextPage(area) != 0; }
    void EndPrint(char letter) override {
        if (printer_) printer_->EndPrint(letter);
    }
    HWND CreateWindow(HWND) override { return nullptr; }
    int Reserved9() override { return 1; }

    // Gives a readable marker instead of asking a null dialog for its control, so a missing dialog
    // shows up in the failure message.
    static std::string FieldText(HWND dialog, int id) {
        return dialog ? testkit::WindowText(GetDlgItem(dialog, id)) : "(no dialog)";
    }

    bool answerWhenEmpty = false;
    bool screenshot = false;
    int usedHeight = 50;
    // The area as BeginPrint received it, which shows where the previous view left the page.
    RECT startArea = {};
    std::vector<RECT> bodies;
    std::vector<std::string> pageFields, viewFields, reportFields;

private:
    const char* title_;
    int rows_, width_;
    VPrinter* printer_ = nullptr;
};

// Line heights of the header and footer fonts on a metafile device context, measured here
// from the fonts' definition: Arial, 12 and 8 points.
struct Metrics {
    int horzRes, vertRes, headerLine, footerLine;
};

// Creates a metafile in memory only to get a device context of the same kind as the one printed
// to, then measures both fonts on it. The expected positions therefore follow the display's
// resolution instead of being fixed numbers.
Metrics MeasureMetafile() {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Metrics metrics = {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), 0, 0};
    int* lines[] = {&metrics.headerLine, &metrics.footerLine};
    const int points[] = {12, 8};
    for (int i = 0; i < 2; ++i) {
        // A negative height asks for the character height without internal leading. At 96 dots per
        // inch, 12 points give -(96 * 12) / 72 = -16 and 8 points give -768 / 72 = -10, cut
        // towards zero.
        HFONT font = CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * points[i]) / 72, 0, 0, 0, FW_NORMAL, 0, 0,
                                 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        *lines[i] = tm.tmHeight + tm.tmExternalLeading;
        // The font must be out of the device context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // Closing ends the device context and yields the metafile handle, which has to be deleted
    // separately.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return metrics;
}

// Builds month/day/year from local time without leading zeros, so the fifth of March begins with
// "3/5/". The header's date must have the same form to be found.
std::string Today() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char date[32];
    snprintf(date, sizeof date, "%d/%d/%d", now.wMonth, now.wDay, now.wYear);
    return date;
}

// Gives each test a visible owner window and a new printer bound to a recording device. Tests
// print first, then call Collect, and only then read device.pages; device.calls can be read at
// once.
class Printing : public testing::Test {
protected:
    void SetUp() override {
        owner = CreateWindowExA(0, "STATIC", "Print owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500,
                                300, nullptr, nullptr, nullptr, nullptr);
        // The name in this record is the text expected at the left of every page footer.
        VPrinter::Ctor record = {{0}, "Tessarun"};
        printer = static_cast<VPrinter*>(SvrCreateObject(ClassId::VPrinter, &record));
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // checks the printer for null.
        ASSERT_NE(printer, nullptr);
        ASSERT_TRUE(UsePrintDevice(printer, &device));
    }
    void TearDown() override {
        // The printer goes while the device member it was bound to still exists, and before its
        // owner window.
        if (printer) SvrDeleteObject(printer);
        DestroyWindow(owner);
    }
    // Lets the device context go, so that the device reads its pages.
    void Collect() { ASSERT_TRUE(UsePrintDevice(printer, nullptr)); }

    apptest::MetafileDevice device;
    HWND owner = nullptr;
    VPrinter* printer = nullptr;
    Metrics metrics = MeasureMetafile();
};

// Two rows of two sub-pages make four sheets, yet only two page numbers: the second sub-page of a
// row repeats the number with a letter.
TEST_F(Printing, SubPagesGiveLetteredFootersAndThePageFieldCountsPageRows) {
    apptest::MessageBoxWatcher boxes;
    PagedView view("Field Book", 2, 2);
    view.screenshot = true;
    printer->SetDocName("survey.tpq");
    EXPECT_EQ(printer->AddView(&view), 1);
    EXPECT_EQ(printer->Print(owner), 1);
    EXPECT_EQ(device.setups, 1);
    EXPECT_EQ(device.setupOwner, owner);
    // The setup must return a device context, since printing draws on it. The next check makes
    // sure that neither print-to-file flag is set.
    EXPECT_EQ(device.setupFlags & (PD_PRINTSETUP | PD_RETURNDC), DWORD(PD_PRINTSETUP | PD_RETURNDC));
    EXPECT_EQ(device.setupFlags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE), 0u);
    EXPECT_EQ(device.setupOrientation, DMORIENT_LANDSCAPE);
    const std::vector<std::string> calls = {
        "StartDoc survey.tpq", "StartPage", "EndPage",   "StartPage", "EndPage",
        "StartPage",           "EndPage",   "StartPage", "EndPage",   "EndDoc"};
    EXPECT_EQ(device.calls, calls);
    // The field shows the row's number, so both sheets of a row show the same value: 1, 1, then 2,
    // 2.
    EXPECT_EQ(view.pageFields, (std::vector<std::string>{"1", "1", "2", "2"}));
    EXPECT_EQ(view.viewFields, (std::vector<std::string>(4, "Field Book")));
    EXPECT_EQ(view.reportFields, (std::vector<std::string>(4, "survey.tpq")));
    EXPECT_EQ(testkit::WaitForTopWindow(kProgressCaption, 0), nullptr) << "the dialog is gone";
    EXPECT_TRUE(boxes.Texts().empty());

    // The body lies between a header of four lines (name, title, date, one empty) and a
    // footer of two.
    ASSERT_EQ(view.bodies.size(), 4u);
    for (const RECT& body : view.bodies) {
        EXPECT_EQ(body.left, 0);
        EXPECT_EQ(body.right, metrics.horzRes);
        EXPECT_EQ(body.top, 4 * metrics.headerLine);
        EXPECT_EQ(body.bottom, metrics.vertRes - 2 * metrics.footerLine);
    }

    Collect();
    // Stops the test here if a page is missing, because the loop below indexes the pages directly.
    ASSERT_EQ(device.pages.size(), 4u);
    const char* footers[] = {"Page 1", "Page 1a", "Page 2", "Page 2a"};
    for (size_t i = 0; i < 4; ++i) {
        const metafile::Page& page = device.pages[i];
        // Texts of the page header and footer and where they stand.
        struct Placed {
            std::string text;
            int x, y;
        };
        // The coordinates are the reference points of the texts, not their left edges: the right
        // footer stands at horzRes and all footers at vertRes, the edges of the page. Header lines
        // are 0, 1 and 2 line heights down; the fourth stays empty.
        const Placed placed[] = {
            {"survey.tpq", metrics.horzRes / 2, 0},
            {"Field Book", metrics.horzRes / 2, metrics.headerLine},
            {Today(), metrics.horzRes / 2, 2 * metrics.headerLine},
            {"Tessarun", 0, metrics.vertRes},
            {footers[i], metrics.horzRes / 2, metrics.vertRes},
            {"OLVARIS", metrics.horzRes, metrics.vertRes},
        };
        for (const Placed& want : placed) {
            const metafile::Text* text = page.FindText(want.text);
            ASSERT_NE(text, nullptr) << "page " << i << ": " << want.text;
            EXPECT_EQ(text->x, want.x) << want.text;
            EXPECT_EQ(text->y, want.y) << want.text;
        }
        // Turns the sheet index back into row and column: i = 3 gives row 3 / 2 + 1 = 2 and column
        // 3 % 2 = 1.
        EXPECT_TRUE(
            page.HasText("Field Book row " + std::to_string(i / 2 + 1) + "/" + std::to_string(i % 2)));
        // Three header texts, three footer texts and the view's own make seven, so nothing else
        // was drawn.
        EXPECT_EQ(page.texts.size(), 7u);
    }
}

TEST_F(Printing, WithoutNamesTheHeaderIsTheDateAndTheBodyStartsTwoLinesDown) {
    PagedView view("", 1, 1);
    printer->AddView(&view);
    // With a null name here, no document name and an empty title, the header shrinks to the date
    // and one empty line. The body then starts at 2 line heights instead of 4.
    VPrinter::Ctor none = {{0}, nullptr};
    VPrinter* unnamed = static_cast<VPrinter*>(SvrCreateObject(ClassId::VPrinter, &none));
    ASSERT_TRUE(UsePrintDevice(unnamed, &device));
    unnamed->AddView(&view);
    EXPECT_EQ(unnamed->Print(owner), 1);
    ASSERT_EQ(view.bodies.size(), 1u);
    EXPECT_EQ(view.bodies[0].top, 2 * metrics.headerLine);
    // Unbinding comes before the pages are read and before this extra printer is deleted; TearDown
    // deletes only the fixture's own printer.
    UsePrintDevice(unnamed, nullptr);
    SvrDeleteObject(unnamed);
    ASSERT_EQ(device.pages.size(), 1u);
    const metafile::Page& page = device.pages[0];
    const metafile::Text* date = page.FindText(Today());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->y, 0);
    // Date, the view's text, and the footer's page and right texts: no footer name.
    EXPECT_EQ(page.texts.size(), 4u);
    EXPECT_TRUE(page.HasText("Page 1"));
    EXPECT_TRUE(page.HasText("OLVARIS"));
}

TEST_F(Printing, TwoViewsCarryTheirOwnTitlesAndGoOnFromTheLowestLineUsed) {
    PagedView first("Field Book", 1, 1), second("Reduced Points", 2, 1);
    printer->SetDocName("survey.tpq");
    printer->AddView(&first);
    printer->AddView(&second);
    EXPECT_EQ(printer->Print(owner), 1);
    // The second view is told where the first stopped: the top of its body plus the 50 units it
    // reported as used.
    EXPECT_EQ(second.startArea.top, first.bodies[0].top + first.usedHeight);
    EXPECT_EQ(second.viewFields, (std::vector<std::string>(2, "Reduced Points")));
    // Page numbers run on through the document: the first view took page 1, so the second gets 2
    // and 3.
    EXPECT_EQ(second.pageFields, (std::vector<std::string>{"2", "3"}));
    Collect();
    ASSERT_EQ(device.pages.size(), 3u);
    const char* titles[] = {"Field Book", "Reduced Points", "Reduced Points"};
    for (size_t i = 0; i < 3; ++i) {
        const metafile::Text* title = device.pages[i].FindText(titles[i]);
        ASSERT_NE(title, nullptr) << i;
        EXPECT_EQ(title->y, metrics.headerLine);
        EXPECT_TRUE(device.pages[i].HasText("Page " + std::to_string(i + 1)));
    }
    // The title in the header changes with the view and must not linger from the one before.
    EXPECT_FALSE(device.pages[1].HasText("Field Book"));
}

// The middle view has no rows and answers false from BeginPrint. The third view must get the same
// area as the middle one, and the page number must go from 1 to 2 without a gap.
TEST_F(Printing, AViewThatPrintsNothingKeepsThePageStateForTheNext) {
    PagedView first("Field Book", 1, 1), empty("Empty", 0, 0), last("Reduced Points", 1, 1);
    printer->AddView(&first);
    printer->AddView(&empty);
    printer->AddView(&last);
    EXPECT_EQ(printer->Print(owner), 1);
    RECT afterFirst = empty.startArea;
    EXPECT_EQ(afterFirst.top, first.bodies[0].top + first.usedHeight);
    // The empty view answered false: the next view starts where the first left the page.
    EXPECT_EQ(last.startArea.top, afterFirst.top);
    EXPECT_EQ(last.startArea.bottom, afterFirst.bottom);
    EXPECT_EQ(last.pageFields, std::vector<std::string>{"2"});
}

TEST_F(Printing, NoDeviceContextBeforeSetupAndAnEmptyListShowsNothing) {
    apptest::MessageBoxWatcher boxes;
    EXPECT_EQ(printer->GetDC(), nullptr);
    // An empty list counts as success and returns before the setup, so no dialog, no document and
    // no device call follow.
    EXPECT_EQ(printer->Print(owner), 1);
    EXPECT_EQ(device.setups, 0);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(testkit::WaitForTopWindow(kProgressCaption, 0), nullptr);
    EXPECT_EQ(printer->Setup(owner), 1);
    EXPECT_NE(printer->GetDC(), nullptr);
    // From here the device answers like a cancelled dialog. Setup must then return 0 but keep the
    // context gained by the confirmed setup before it.
    device.setupAnswer = 0;
    HDC kept = printer->GetDC();
    EXPECT_EQ(printer->Setup(owner), 0);
    EXPECT_EQ(printer->GetDC(), kept) << "a cancelled setup keeps the device context";
    EXPECT_TRUE(boxes.Texts().empty());
}

// Print's answers when the setup does not end with a printer: the list is emptied either way.
struct SetupCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // The device's reply to the setup: 0 stands for cancelled and -1 for no printer; the tests use
    // 1 for a confirmed one.
    int setupAnswer;
    bool warns;
};

class PrintSetupAnswers : public Printing, public testing::WithParamInterface<SetupCase> {};

TEST_P(PrintSetupAnswers, AnswerZeroWithTheListEmptied) {
    apptest::MessageBoxWatcher boxes;
    PagedView view("Field Book", 1, 1);
    device.setupAnswer = GetParam().setupAnswer;
    printer->AddView(&view);
    EXPECT_EQ(printer->Print(owner), 0);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(view.bodies.empty());
    EXPECT_EQ(printer->GetDC(), nullptr);
    // The list is empty: printing again asks for no setup.
    device.setupAnswer = 1;
    EXPECT_EQ(printer->Print(owner), 1);
    // Still 1: only the first Print asked for a setup, the second found nothing to print.
    EXPECT_EQ(device.setups, 1);
    std::vector<std::string> expected;
    // Only the missing printer warns, and with a single box; a cancelled setup is the user's
    // choice and stays silent.
    if (GetParam().warns) expected.push_back(kFailureText);
    EXPECT_EQ(boxes.Texts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Printer, PrintSetupAnswers,
                         testing::Values(SetupCase{"Cancelled", 0, false}, SetupCase{"NoPrinter", -1, true}),
                         [](const testing::TestParamInfo<SetupCase>& info) {
                             return std::string(info.param.name);
                         });

// Setup's own answers: a confirmed or a cancelled setup is silent, one that cannot be run (no
// printer is installed) says so; none of them prints.
TEST_P(PrintSetupAnswers, SetupAloneWarnsOnlyWhenNoPrinterCanBeSetUp) {
    apptest::MessageBoxWatcher boxes;
    device.setupAnswer = GetParam().setupAnswer;
    EXPECT_EQ(printer->Setup(owner), 0);
    EXPECT_EQ(printer->GetDC(), nullptr);
    EXPECT_TRUE(device.calls.empty());
    std::vector<std::string> expected;
    if (GetParam().warns) expected.push_back(kSetupFailureText);
    EXPECT_EQ(boxes.Texts(), expected);
}

TEST_F(Printing, ARefusedPageAbortsTheDocumentStopsTheViewAndWarns) {
    apptest::MessageBoxWatcher boxes;
    PagedView view("Field Book", 3, 1), next("Reduced Points", 1, 1);
    // The first page goes through and the second StartPage is refused, so the view's third row is
    // never reached.
    device.failingStartPage = 2;
    printer->AddView(&view);
    printer->AddView(&next);
    EXPECT_EQ(printer->Print(owner), 0);
    // The name after "StartDoc " is empty because no document name was set. The refused page gets
    // no EndPage, and AbortDoc stands in place of EndDoc.
    const std::vector<std::string> calls = {"StartDoc ", "StartPage", "EndPage", "StartPage", "AbortDoc"};
    EXPECT_EQ(device.calls, calls);
    EXPECT_EQ(view.bodies.size(), 1u) << "the view stopped at the refused page";
    EXPECT_TRUE(next.bodies.empty());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kFailureText});
    // The list was emptied.
    device.calls.clear();
    EXPECT_EQ(printer->Print(owner), 1);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(Printing, CopyTakesOnlyThePageState) {
    PagedView view("Field Book", 1, 1);
    printer->AddView(&view);
    ASSERT_EQ(printer->Print(owner), 1);
    // This printer is never bound to the device, so a context found in it after Copy could only
    // have come from the source.
    VPrinter* other = static_cast<VPrinter*>(SvrCreateObject(ClassId::VPrinter, nullptr));
    EXPECT_TRUE(other->Copy(printer));
    EXPECT_EQ(other->GetDC(), nullptr) << "the device context stays with its printer";
    EXPECT_NE(printer->GetDC(), nullptr);
    SvrDeleteObject(other);
}

} // namespace
