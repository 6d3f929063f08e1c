// Printing a real tree control: into an enhanced metafile, whose records give back each page's
// texts, cell frames, tree lines and bitmaps, and into a memory device context for the pixels
// and a look at a page.
#include "metafilepages.h"
#include "treehost.h"

#include "fwtest.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace {

const int kTreeId = 101;
const COLORREF kLineGrey = RGB(0x82, 0x82, 0x82);

std::string RowName(int row) {
    char name[8];
    snprintf(name, sizeof name, "R%03d", row);
    return name;
}

std::string CellName(int column, int row) {
    return "c" + std::to_string(column) + " r" + std::to_string(row);
}

// A tree that prints page by page into the device context it is given: every page it is asked
// for has the same body, is marked in a metafile, and gets a footer "Page <n><sub-page>" below
// its body from the page header.
class PagedTree : public SSftTree {
public:
    using SSftTree::SSftTree;

    bool NextPage(RECT& rect) override {
        if (pagesGiven >= pageLimit) return false;
        ++pagesGiven;
        if (marksPages) testkit::metafile::MarkPage(dc);
        rect = body;
        return true;
    }
    void PageHeader(char suffix) override {
        if (!suffix) ++pageNumber;
        std::string footer = "Page " + std::to_string(pageNumber) + (suffix ? std::string(1, suffix) : "");
        footers.push_back(footer);
        TextOutA(dc, body.left, body.bottom + 8, footer.c_str(), int(footer.size()));
    }

    HDC dc = nullptr;
    bool marksPages = true;
    RECT body = {40, 60, 680, 760};
    int pageLimit = 1000;
    int pagesGiven = 0;
    int pageNumber = 0;
    std::vector<std::string> footers;
};

// Presses a button of every message box of this process showing the fragment, one after the
// other, and counts them.
class BoxCounter {
public:
    BoxCounter(const std::string& fragment, int button) {
        thread_ = std::thread([this, fragment, button] {
            while (!stop_) {
                HWND box = nullptr;
                if (!testkit::WaitUntil([&] { return (box = fwtest::FindBox(fragment)) != nullptr; }, 100))
                    continue;
                ++count_;
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                testkit::WaitUntil([box] { return !IsWindow(box); }, 2000);
            }
        });
    }
    ~BoxCounter() { Stop(); }
    int Count() {
        Stop();
        return count_;
    }

private:
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
};

// A metafile being recorded on the screen's resolution.
class Recording {
public:
    Recording() : dc_(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)) {}
    ~Recording() {
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    HDC dc() const { return dc_; }
    std::vector<testkit::metafile::Page> Pages() {
        HENHMETAFILE done = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        std::vector<testkit::metafile::Page> pages = testkit::metafile::ReadPages(done);
        DeleteEnhMetaFile(done);
        return pages;
    }

private:
    HDC dc_;
};

// What a page shows, read from its records.
struct PageView {
    int rowHeight = 0;
    std::vector<std::string> headings;        // left to right
    std::vector<std::string> firstColumnRows; // the row names, top to bottom
    std::vector<int> columnLefts;             // of the frames of the first row
    std::vector<int> columnWidths;
    int rowsTop = 0;
};

PageView View(const testkit::metafile::Page& page, const RECT& body) {
    PageView view;
    if (page.frames.empty()) return view;
    view.rowsTop = page.frames.front().top;
    // Metafiles keep a rectangle's box with both edges inside it.
    view.rowHeight = page.frames.front().bottom - page.frames.front().top;
    for (const RECT& frame : page.frames)
        if (frame.top == view.rowsTop) {
            view.columnLefts.push_back(frame.left);
            view.columnWidths.push_back(frame.right - frame.left);
        }
    std::vector<const testkit::metafile::Text*> heads, names;
    for (const testkit::metafile::Text& text : page.texts) {
        if (text.y < view.rowsTop && text.y >= body.top) heads.push_back(&text);
        if (text.y >= view.rowsTop && text.text.size() == 4 && text.text[0] == 'R') names.push_back(&text);
    }
    std::sort(heads.begin(), heads.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return a->y < b->y; });
    for (auto* text : heads)
        view.headings.push_back(text->text);
    for (auto* text : names)
        view.firstColumnRows.push_back(text->text);
    return view;
}

class TreePrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        tree = new PagedTree(&host, kTreeId, 0, 0, 700, 460);
        ASSERT_TRUE(tree->Create());
    }

    // Ten stations of twelve rows: the station, nine observations and two notes under the
    // last observation; six columns of the width given.
    void FillSurvey(int columnWidth) {
        std::vector<ColumnDef> columns;
        for (int column = 0; column < 6; ++column)
            columns.push_back({columnWidth, titles[column], column == 1 ? TKA_RIGHT : TKA_LEFT,
                               column == 1 ? TKA_RIGHT : TKA_LEFT});
        DefineColumns(*tree, columns);
        for (int row = 0; row < 120; ++row) {
            int place = row % 12;
            int level = place == 0 ? 0 : place < 10 ? 1 : 2;
            std::vector<std::string> texts{RowName(row)};
            for (int column = 1; column < 6; ++column)
                texts.push_back(CellName(column, row));
            AddRow(*tree, level, texts);
        }
    }

    bool PrintToRecording(unsigned flags) {
        tree->dc = recording.dc();
        RECT rect = {};
        printed = tree->Print(recording.dc(), rect, flags);
        lastRect = rect;
        pages = recording.Pages();
        return printed;
    }

    const char* titles[6] = {"Point", "Easting", "Northing", "Height", "Code", "Remark"};
    TreeHost host;
    PagedTree* tree = nullptr; // the host's child
    Recording recording;
    bool printed = false;
    RECT lastRect = {};
    std::vector<testkit::metafile::Page> pages;
};

TEST_F(TreePrinting, PutsEveryRowOnceOnPagesOfSubPagesWithTheirHeadings) {
    FillSurvey(180);
    BoxCounter asked("exceeds selected page width", IDYES);
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows | SSftTree::PrintSplitColumns));
    EXPECT_EQ(asked.Count(), 1);

    // The sub-pages of the first page: each holds the columns that fit side by side.
    const RECT& body = tree->body;
    std::vector<std::vector<std::string>> subPageHeadings;
    std::vector<std::string> allHeadings;
    int subPages = 0;
    for (; subPages < int(pages.size()); ++subPages) {
        PageView view = View(pages[size_t(subPages)], body);
        if (subPages > 0 && !view.firstColumnRows.empty()) break;
        int used = 0;
        for (int width : view.columnWidths)
            used += width;
        EXPECT_LE(used, body.right - body.left) << "sub-page " << subPages;
        EXPECT_EQ(view.columnLefts.front(), body.left);
        subPageHeadings.push_back(view.headings);
        allHeadings.insert(allHeadings.end(), view.headings.begin(), view.headings.end());
    }
    // 180 screen pixels print about 270 wide: two columns to a 640 wide page.
    ASSERT_EQ(subPages, 3);
    EXPECT_EQ(allHeadings, std::vector<std::string>(titles, titles + 6));
    // No sub-page would have held the next column as well.
    for (int k = 0; k + 1 < subPages; ++k) {
        PageView view = View(pages[size_t(k)], body);
        int used = view.columnLefts.back() + view.columnWidths.back() - body.left;
        EXPECT_GT(used + View(pages[size_t(k + 1)], body).columnWidths.front(), body.right - body.left);
    }

    // Pages of the same number of rows: as many as fit below the headings.
    ASSERT_EQ(pages.size() % size_t(subPages), 0u);
    int physicalPages = int(pages.size()) / subPages;
    int rowHeight = View(pages[0], body).rowHeight;
    ASSERT_GT(rowHeight, 0);
    int perPage = (body.bottom - body.top - rowHeight) / rowHeight;
    EXPECT_EQ(physicalPages, (120 + perPage - 1) / perPage);
    EXPECT_GE(physicalPages, 2);

    std::vector<std::string> footers, allRows;
    for (int p = 0; p < physicalPages; ++p) {
        footers.push_back("Page " + std::to_string(p + 1));
        for (int k = 1; k < subPages; ++k)
            footers.push_back("Page " + std::to_string(p + 1) + char('a' + k - 1));
        int rowsHere = std::min(perPage, 120 - p * perPage);
        for (int k = 0; k < subPages; ++k) {
            const testkit::metafile::Page& page = pages[size_t(p * subPages + k)];
            PageView view = View(page, body);
            SCOPED_TRACE("page " + std::to_string(p + 1) + " sub-page " + std::to_string(k));
            EXPECT_EQ(view.headings, subPageHeadings[size_t(k)]);
            EXPECT_EQ(view.rowHeight, rowHeight);
            EXPECT_EQ(int(page.frames.size()), rowsHere * int(view.columnLefts.size()));
            // The cells of the sub-page's columns for the page's rows.
            int firstColumn = int(std::find(titles, titles + 6, view.headings.front()) - titles);
            for (int row = p * perPage; row < p * perPage + rowsHere; ++row)
                for (int column = std::max(1, firstColumn); column < firstColumn + int(view.headings.size());
                     ++column)
                    EXPECT_TRUE(page.HasText(CellName(column, row))) << CellName(column, row);
            if (k == 0) {
                EXPECT_EQ(int(view.firstColumnRows.size()), rowsHere);
                allRows.insert(allRows.end(), view.firstColumnRows.begin(), view.firstColumnRows.end());
            } else {
                EXPECT_TRUE(view.firstColumnRows.empty());
            }
        }
    }
    std::vector<std::string> expectedRows;
    for (int row = 0; row < 120; ++row)
        expectedRows.push_back(RowName(row));
    EXPECT_EQ(allRows, expectedRows);
    EXPECT_EQ(tree->footers, footers);
    // The footers stand on their pages.
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].HasText(footers[i])) << footers[i];

    // The rectangle comes back as the last page's body down to its last row.
    int lastRows = 120 - (physicalPages - 1) * perPage;
    EXPECT_EQ(lastRect.top, body.top);
    EXPECT_EQ(lastRect.bottom, body.top + rowHeight + lastRows * rowHeight);
    EXPECT_EQ(lastRect.left, body.left);
    EXPECT_EQ(lastRect.right, body.right);
}

// The grey vertical lines of a page, by x.
std::map<int, std::vector<testkit::metafile::Line>> VerticalTreeLines(const testkit::metafile::Page& page) {
    std::map<int, std::vector<testkit::metafile::Line>> lines;
    for (const testkit::metafile::Line& line : page.lines)
        if (line.x1 == line.x2 && line.colour == kLineGrey) lines[line.x1].push_back(line);
    return lines;
}

TEST_F(TreePrinting, DrawsTreeLinesThatGoOnAcrossAPageBreak) {
    FillSurvey(100);
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows));
    ASSERT_GE(pages.size(), 2u);
    const RECT& body = tree->body;
    PageView first = View(pages[0], body), second = View(pages[1], body);
    int perPage = int(first.firstColumnRows.size());
    ASSERT_GT(perPage, 0);
    // The break falls inside a station unless it falls on a station's first row.
    ASSERT_NE(perPage % 12, 0) << "the sample should break a station";
    int rowsBottom = first.rowsTop + perPage * first.rowHeight;

    // Every observation is joined to its station: a horizontal grey line per child row.
    int horizontal = 0;
    for (const testkit::metafile::Line& line : pages[0].lines)
        if (line.y1 == line.y2 && line.colour == kLineGrey) ++horizontal;
    int children = 0;
    for (int row = 0; row < perPage; ++row)
        if (row % 12) ++children;
    EXPECT_EQ(horizontal, children);

    // The station's line reaches the bottom of the first page's rows and starts again at the
    // top of the second page's rows, at the same x.
    std::set<int> reachingBottom, fromTop;
    for (auto& [x, lines] : VerticalTreeLines(pages[0]))
        for (auto& line : lines)
            if (std::max(line.y1, line.y2) == rowsBottom) reachingBottom.insert(x);
    for (auto& [x, lines] : VerticalTreeLines(pages[1]))
        for (auto& line : lines)
            if (std::min(line.y1, line.y2) == second.rowsTop) fromTop.insert(x);
    ASSERT_FALSE(reachingBottom.empty());
    EXPECT_EQ(reachingBottom, fromTop);
    // The lines stand inside the first column, left of the texts.
    const testkit::metafile::Text* station = pages[0].FindText(RowName(0));
    ASSERT_NE(station, nullptr);
    for (int x : reachingBottom) {
        EXPECT_GT(x, body.left);
        EXPECT_LT(x, first.columnLefts[0] + first.columnWidths[0]);
    }
    // The leftmost is the stations' line, left of the station's text.
    EXPECT_LT(*reachingBottom.begin(), station->x);
}

TEST_F(TreePrinting, AsksOnceAboutTooWideColumnsAndStopsOnNo) {
    DefineColumns(*tree, {{1000, "Point", TKA_LEFT, TKA_LEFT},
                          {1000, "Easting", TKA_LEFT, TKA_LEFT},
                          {1000, "Northing", TKA_LEFT, TKA_LEFT}});
    for (int row = 0; row < 3; ++row)
        AddRow(*tree, 0, {RowName(row), CellName(1, row), CellName(2, row)});

    BoxCounter asked("exceeds selected page width", IDNO);
    EXPECT_FALSE(PrintToRecording(SSftTree::PrintAllRows | SSftTree::PrintSplitColumns));
    EXPECT_EQ(asked.Count(), 1);
    EXPECT_EQ(tree->pagesGiven, 1);
    EXPECT_TRUE(tree->footers.empty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].texts.empty());
    EXPECT_TRUE(pages[0].frames.empty());
}

TEST_F(TreePrinting, PrintsEachTooWideColumnOnASubPageOfItsOwnOnYes) {
    DefineColumns(*tree, {{1000, "Point", TKA_LEFT, TKA_LEFT},
                          {1000, "Easting", TKA_LEFT, TKA_LEFT},
                          {1000, "Northing", TKA_LEFT, TKA_LEFT}});
    for (int row = 0; row < 120; ++row)
        AddRow(*tree, 0, {RowName(row), CellName(1, row), CellName(2, row)});

    BoxCounter asked("exceeds selected page width", IDYES);
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows | SSftTree::PrintSplitColumns));
    EXPECT_EQ(asked.Count(), 1);
    ASSERT_GE(tree->pageNumber, 2);
    std::vector<std::string> footers;
    for (int p = 1; p <= tree->pageNumber; ++p)
        for (const char* suffix : {"", "a", "b"})
            footers.push_back("Page " + std::to_string(p) + suffix);
    EXPECT_EQ(tree->footers, footers);
    ASSERT_EQ(pages.size(), footers.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(View(pages[i], tree->body).headings, std::vector<std::string>{titles[i % 3]});
}

TEST_F(TreePrinting, WithoutSplittingCutsColumnsAtThePageEdgeWithoutAsking) {
    DefineColumns(*tree, {{1000, "Point", TKA_LEFT, TKA_LEFT}, {1000, "Easting", TKA_LEFT, TKA_LEFT}});
    for (int row = 0; row < 5; ++row)
        AddRow(*tree, 0, {RowName(row), CellName(1, row)});
    BoxCounter asked("exceeds selected page width", IDNO);
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows));
    EXPECT_EQ(asked.Count(), 0);
    EXPECT_EQ(tree->footers, std::vector<std::string>{"Page 1"});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(View(pages[0], tree->body).firstColumnRows.size(), 5u);
}

TEST_F(TreePrinting, OnAPageTooShortForHeadingAndRowPrintsNothingAndSaysSo) {
    FillSurvey(100);
    tree->body = RECT{40, 60, 680, 75};
    BoxCounter told("too short", IDOK);
    EXPECT_FALSE(PrintToRecording(SSftTree::PrintAllRows));
    EXPECT_EQ(told.Count(), 1);
    EXPECT_EQ(tree->pagesGiven, 1);
    EXPECT_TRUE(tree->footers.empty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].texts.empty());
    EXPECT_TRUE(pages[0].frames.empty());
}

TEST_F(TreePrinting, OfShownRowsLeavesOutTheChildrenOfCollapsedRows) {
    FillSurvey(100);
    tree->SendMessage(TKM_EXPAND, 12, MAKELPARAM(0, 0)); // the second station
    ASSERT_TRUE(PrintToRecording(0));
    std::vector<std::string> rows;
    for (const testkit::metafile::Page& page : pages) {
        PageView view = View(page, tree->body);
        rows.insert(rows.end(), view.firstColumnRows.begin(), view.firstColumnRows.end());
    }
    std::vector<std::string> expected;
    for (int row = 0; row < 120; ++row)
        if (row <= 12 || row >= 24) expected.push_back(RowName(row));
    EXPECT_EQ(rows, expected);
    // The collapsed rows take no room: the pages fill up with the rows after them.
    int perPage = int(View(pages[0], tree->body).firstColumnRows.size());
    EXPECT_EQ(pages.size(), (expected.size() + size_t(perPage) - 1) / size_t(perPage));
}

TEST_F(TreePrinting, AlignsTextsAsTheColumnsSay) {
    DefineColumns(*tree, {{200, "Left", TKA_LEFT, TKA_LEFT},
                          {200, "Right", TKA_RIGHT, TKA_RIGHT},
                          {200, "Centre", TKA_CENTRE, TKA_CENTRE}});
    AddRow(*tree, 0, {"1", "1", "1"});
    AddRow(*tree, 0, {"12345", "12345", "12345"});
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows));
    ASSERT_EQ(pages.size(), 1u);
    PageView view = View(pages[0], tree->body);
    ASSERT_EQ(view.columnLefts.size(), 3u);
    auto xOf = [&](const std::string& text, int column) {
        for (const testkit::metafile::Text& t : pages[0].texts)
            if (t.text == text && t.x >= view.columnLefts[size_t(column)] &&
                t.x < view.columnLefts[size_t(column)] + view.columnWidths[size_t(column)])
                return t.x;
        ADD_FAILURE() << text << " in column " << column;
        return 0;
    };
    EXPECT_EQ(xOf("1", 0), xOf("12345", 0));
    int rightShift = xOf("1", 1) - xOf("12345", 1);
    int centreShift = xOf("1", 2) - xOf("12345", 2);
    EXPECT_GT(rightShift, 0);
    EXPECT_NEAR(centreShift, rightShift / 2, 1);
    // Headings too: the right-aligned heading ends where the right-aligned texts end.
    const testkit::metafile::Text* heading = pages[0].FindText("Right");
    ASSERT_NE(heading, nullptr);
    EXPECT_GT(heading->x, view.columnLefts[1] + view.columnWidths[1] / 2);
}

TEST_F(TreePrinting, WithoutRowsOrPagesPrintsNothing) {
    RECT rect = {};
    Recording other;
    tree->dc = other.dc();
    EXPECT_FALSE(tree->Print(other.dc(), rect, SSftTree::PrintAllRows));
    EXPECT_EQ(tree->pagesGiven, 0);

    // The base class gives no page.
    auto* plain = new SSftTree(&host, kTreeId + 1, 0, 0, 300, 200);
    ASSERT_TRUE(plain->Create());
    DefineColumns(*plain, {{100, "Point", TKA_LEFT, TKA_LEFT}});
    AddRow(*plain, 0, {"P1"});
    EXPECT_FALSE(plain->Print(other.dc(), rect, SSftTree::PrintAllRows));
    EXPECT_TRUE(other.Pages().empty());
}

// A white 32-bit page in memory.
class MemoryPage {
public:
    MemoryPage(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPage() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const {
        GdiFlush();
        uint32_t pixel = bits_[y * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    int Count(const RECT& area, COLORREF colour) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == colour) ++count;
        return count;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

// A top-level window that shows a memory page, for a person to look at.
void ShowPage(const MemoryPage& page, const char* name) {
    struct Preview {
        static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_PAINT) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                auto* shown = reinterpret_cast<const MemoryPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
                if (shown) BitBlt(dc, 0, 0, shown->Width(), shown->Height(), shown->dc(), 0, 0, SRCCOPY);
                EndPaint(window, &paint);
                return 0;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        }
    };
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Preview::Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TreePagePreview";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, name, WS_POPUP | WS_BORDER, 0, 0, page.Width(),
                        page.Height(), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&page));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    testkit::DispatchPending();
    testkit::SaveScreenshot(window, name);
    DestroyWindow(window);
}

TEST_F(TreePrinting, DrawsBitmapsWithTheirBackgroundWhiteAndGreyTreeLines) {
    const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0), green = RGB(0, 160, 0);
    HBITMAP rowBitmap = MarkedBitmap(16, blue, red);
    HBITMAP cellBitmap = MarkedBitmap(16, blue, green);
    FillSurvey(120);
    for (int row : {0, 1, 12})
        tree->SendMessage(TKM_SETROWBITMAP, WPARAM(row), reinterpret_cast<LPARAM>(rowBitmap));
    TreeKitCellInfo info = {};
    info.row = 2;
    info.column = 2;
    info.background = info.text = TREEKIT_DEFAULT_COLOR;
    info.bitmap = cellBitmap;
    ASSERT_EQ(tree->SendMessage(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);

    // The recording: one stretched bitmap per row bitmap and cell bitmap of the first page,
    // square, as high as the printed text.
    ASSERT_TRUE(PrintToRecording(SSftTree::PrintAllRows));
    ASSERT_GE(pages.size(), 1u);
    ASSERT_EQ(pages[0].bitmaps.size(), 4u);
    const RECT& first = pages[0].bitmaps[0].destination;
    EXPECT_EQ(first.right - first.left, first.bottom - first.top);
    EXPECT_GT(first.right - first.left, 4);
    // The station's text stands after its bitmap.
    const testkit::metafile::Text* station = pages[0].FindText(RowName(0));
    ASSERT_NE(station, nullptr);
    EXPECT_GE(station->x, first.right);

    // The pixels: the keyed background is white, the marks and the grey lines are there.
    MemoryPage paper(720, 820);
    tree->dc = paper.dc();
    tree->marksPages = false;
    tree->pageLimit = 1;
    tree->footers.clear();
    tree->pageNumber = 0;
    tree->pagesGiven = 0;
    RECT rect = {};
    EXPECT_FALSE(tree->Print(paper.dc(), rect, SSftTree::PrintAllRows)); // cut short after one page
    RECT all = {0, 0, paper.Width(), paper.Height()};
    EXPECT_EQ(paper.Count(all, blue), 0);
    EXPECT_GT(paper.Count(all, red), 0);
    EXPECT_GT(paper.Count(all, green), 0);
    EXPECT_GT(paper.Count(all, kLineGrey), 0);
    EXPECT_GT(paper.Count(all, RGB(0, 0, 0)), 0);
    ShowPage(paper, "sfttree_printed_page");

    // And the tree itself on the screen.
    host.Show(SW_SHOWNOACTIVATE);
    UpdateWindow(host.GetHandle());
    testkit::DispatchPending();
    testkit::SaveScreenshot(host.GetHandle(), "sfttree_on_screen");
    DeleteObject(rowBitmap);
    DeleteObject(cellBitmap);
}

} // namespace
