// Printing the reduced point view through the printer object and its metafile device: the
// heading of the field books used, the rows and the page header's title, and an empty list
// that prints nothing.
#include <gtest/gtest.h>

#include "apptools/printer.h"
#include "objserver/classids.h"
#include "printdevice.h"

#include <algorithm>
#include "support.h"

namespace pvtest {
namespace {

class PrintTest : public PointviewTest {
protected:
    // Prints the view as the main program does; the pages come back when the printer goes.
    std::vector<testkit::metafile::Page> PrintView() {
        apptest::MetafileDevice device;
        {
            Owned<VPrinter> printer(static_cast<VPrinter*>(SvrCreateObject(ClassId::VPrinter, nullptr)));
            EXPECT_TRUE(printer);
            if (!printer) return {};
            EXPECT_TRUE(UsePrintDevice(printer.get(), &device));
            printer->SetDocName("Job");
            printer->AddView(view.get());
            printer->Print(host);
        }
        return device.pages;
    }
};

TEST_F(PrintTest, TheHeadingNamesTheSelectedFieldBooks) {
    AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", "FENCE"});
    AddPoint({"P7", 1, {4, 5, 6}, {}, 21, "101", ""});
    SetBookSelected(0, true);
    SetBookSelected(1, true);
    ASSERT_TRUE(ShowView());
    std::vector<testkit::metafile::Page> pages = PrintView();
    ASSERT_EQ(pages.size(), 1u);
    const testkit::metafile::Text* heading = pages[0].FindText("Field Book(s) Used: A, B");
    ASSERT_TRUE(heading);
    EXPECT_TRUE(pages[0].HasText("Reduced Coordinates")); // the page header's view title
    const testkit::metafile::Text* first = pages[0].FindText("P1");
    ASSERT_TRUE(first);
    EXPECT_TRUE(pages[0].HasText("P7"));
    EXPECT_TRUE(pages[0].HasText("FENCE"));
    // The rows start below the heading.
    EXPECT_GT(first->y, heading->y);
}

TEST_F(PrintTest, WithNoBookSelectedTheHeadingLosesItsColon) {
    AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", ""});
    ASSERT_TRUE(ShowView());
    std::vector<testkit::metafile::Page> pages = PrintView();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].HasText("Field Book(s) Used"));
    EXPECT_FALSE(pages[0].HasText("Field Book(s) Used: "));
}

TEST_F(PrintTest, AnEmptyListPrintsNothing) {
    ASSERT_TRUE(ShowView());
    EXPECT_TRUE(PrintView().empty());

    apptest::MetafileDevice device;
    Owned<VPrinter> printer(static_cast<VPrinter*>(SvrCreateObject(ClassId::VPrinter, nullptr)));
    ASSERT_TRUE(printer);
    ASSERT_TRUE(UsePrintDevice(printer.get(), &device));
    ASSERT_EQ(printer->Setup(host), 1);
    RECT area = {0, 0, 1000, 1000};
    EXPECT_FALSE(view->BeginPrint(printer.get(), &area));
    printer.reset();
    EXPECT_TRUE(device.pages.empty());
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "StartPage"), 0);
}

} // namespace
} // namespace pvtest
