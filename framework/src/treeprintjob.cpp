// Printing a tree grid page by page.
#include "treeprintjob.h"

#include <algorithm>

#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "framework/sfttree_strings.h"
#include "moduletext.h"

namespace {

const COLORREF kTreeLineColour = RGB(0x82, 0x82, 0x82);
const size_t kHeadingLimit = 80;

int PointsToDevice(HDC dc, int points, int axis) {
    return MulDiv(points, GetDeviceCaps(dc, axis), 72);
}

// 8 points high and 4 points wide at the device's resolution.
void SetPrinterSize(HDC dc, LOGFONTA& font) {
    font.lfHeight = -PointsToDevice(dc, 8, LOGPIXELSY);
    font.lfWidth = PointsToDevice(dc, 4, LOGPIXELSX);
}

TEXTMETRICA MetricsOf(HDC dc) {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    return metrics;
}

// A length scaled by 3/2 of the ratio of two font measures; the screen measure is never 0.
int ScaleToPrinter(int length, int printerMeasure, int screenMeasure) {
    return MulDiv(length, printerMeasure * 3, std::max(1, screenMeasure) * 2);
}

} // namespace

TreePrintJob::TreePrintJob(SSftTree& tree, HDC dc, unsigned flags) : tree_(tree), dc_(dc), flags_(flags) {}

TreePrintJob::~TreePrintJob() {
    if (previousFont_) SelectObject(dc_, previousFont_);
    if (printingFont_) DeleteObject(printingFont_);
    if (linePen_) DeleteObject(linePen_);
    for (auto& made : cellFonts_)
        DeleteObject(made.second);
    // The tree's text column goes back to the first column, where the kit starts it.
    if (columnCount_ > 0) tree_.SetTextColumn(0);
}

bool TreePrintJob::Run(RECT& rect) {
    if (!dc_) return false;
    MakePrintingFont();
    if (tree_.GetRowCount() <= 0) return false;
    Measure();
    CollectRows();

    const int total = int(rows_.size());
    int printed = 0;
    bool firstPage = true;
    while (printed < total) {
        RECT page = {};
        if (!tree_.NextPage(page)) return false;
        rect = page;
        rect.bottom = rect.top;
        int perPage = treeprint::RowsPerPage(page.bottom - page.top, headingHeight_, rowHeight_);
        if (perPage < 1) {
            // Without this the loop would ask for pages without end, each holding no row.
            ReportPageTooShort();
            return false;
        }
        subPageFirsts_ = treeprint::SubPageFirstColumns(widths_, page.right - page.left,
                                                        (flags_ & SSftTree::PrintSplitColumns) != 0);
        if (firstPage && subPageFirsts_.size() > 1 && !AskToPrintSubPages()) return false;
        firstPage = false;

        int end = std::min(total, printed + perPage);
        tree_.PageHeader(0);
        for (size_t subPage = 0; subPage < subPageFirsts_.size(); ++subPage) {
            if (subPage > 0) {
                if (!tree_.NextPage(page)) return false;
                rect = page;
                tree_.PageHeader(char('a' + subPage - 1));
            }
            PrintSubPage(page, printed, end, subPage);
            rect.bottom = rect.top + headingHeight_ + (end - printed) * rowHeight_;
        }
        printed = end;
    }
    return true;
}

void TreePrintJob::MakePrintingFont() {
    LOGFONTA font = {};
    SetPrinterSize(dc_, font);
    font.lfWeight = FW_NORMAL;
    std::string face = ModuleText(*tree_.GetModule(), IDS_SFTTREE_PRINT_FONT, "Arial");
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    printingFont_ = CreateFontIndirectA(&font);
    previousFont_ = SelectObject(dc_, printingFont_);
}

void TreePrintJob::Measure() {
    columnCount_ = std::max(0, tree_.GetColumnCount());
    const TEXTMETRICA printer = MetricsOf(dc_);

    TClientDC screen(tree_.GetHandle());
    HFONT treeFont = reinterpret_cast<HFONT>(tree_.SendMessage(WM_GETFONT));
    if (!treeFont) treeFont = tree_.GetDefaultFont();
    HGDIOBJ screenPrevious = treeFont ? SelectObject(screen, treeFont) : nullptr;
    const TEXTMETRICA onScreen = MetricsOf(screen);
    if (screenPrevious) SelectObject(screen, screenPrevious);

    textHeight_ = printer.tmHeight;
    int average = std::max<int>(1, printer.tmAveCharWidth);
    rowHeight_ = std::max(1, ScaleToPrinter(ScreenRowHeight(), printer.tmHeight, onScreen.tmHeight));
    headingHeight_ = tree_.HeadingsShown() ? rowHeight_ : 0;

    for (const TreeKitColumn& column : tree_.GetColumns()) {
        int width = column.width;
        // A last column that fills the window's width has no width of its own: on paper it
        // gets the width its texts need.
        if (width < 0) width = std::max(0, tree_.GetOptimalWidth(int(widths_.size())));
        widths_.push_back(ScaleToPrinter(width, average, onScreen.tmAveCharWidth));
        cellAlignments_.push_back(column.cellAlignment);
        headingAlignments_.push_back(column.headingAlignment);
    }
    columnCount_ = int(widths_.size());

    levelIndent_ = 2 * average;
    firstIndent_ = average;
    lineOffset_ = average;
    margin_ = average / 4;
    textOffset_ = (rowHeight_ - textHeight_) / 2;
    canStretchBitmaps_ = (GetDeviceCaps(dc_, RASTERCAPS) & RC_STRETCHDIB) != 0;
    linePen_ = CreatePen(PS_SOLID, 1, kTreeLineColour);
}

// The spacing of two rows shown one above the other, or the height of a single row's cell.
int TreePrintJob::ScreenRowHeight() const {
    int count = tree_.GetRowCount();
    int first = -1;
    RECT firstCell = {};
    for (int row = 0; row < count; ++row) {
        if (!tree_.IsShown(row)) continue;
        RECT cell;
        if (!tree_.GetCellRect(row, 0, cell)) continue;
        if (first < 0) {
            first = row;
            firstCell = cell;
            continue;
        }
        if (cell.top > firstCell.top) return cell.top - firstCell.top;
        break;
    }
    return std::max<int>(1, firstCell.bottom - firstCell.top);
}

bool TreePrintJob::AnyCellBitmap() const {
    for (const treeprint::PrintRow& row : rows_)
        for (int column = 0; column < columnCount_; ++column) {
            TreeKitCellInfo info;
            if (tree_.GetCellInfo(row.kitRow, column, info) && info.bitmap) return true;
        }
    return false;
}

void TreePrintJob::CollectRows() {
    int count = tree_.GetRowCount();
    bool all = (flags_ & SSftTree::PrintAllRows) != 0;
    std::vector<int> kitRows, levels, parents;
    for (int row = 0; row < count; ++row) {
        if (!all && !tree_.IsShown(row)) continue;
        kitRows.push_back(row);
        levels.push_back(std::max(0, tree_.GetLevel(row)));
        parents.push_back(tree_.GetParentRow(row));
    }
    rows_ = treeprint::LinkRows(kitRows, levels, parents, count);
    itemBitmapSize_ = tree_.RowBitmapsShown() ? textHeight_ : 0;
    cellBitmapSize_ = AnyCellBitmap() ? textHeight_ : 0;
}

HWND TreePrintJob::BoxOwner() const {
    return ::GetParent(tree_.GetHandle());
}

bool TreePrintJob::AskToPrintSubPages() const {
    std::string text = ModuleText(*tree_.GetModule(), IDS_SFTTREE_TOO_WIDE,
                                  "Printed information exceeds selected page width.\nContinue?");
    return SMessageBox(BoxOwner(), text.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void TreePrintJob::ReportPageTooShort() const {
    std::string text = ModuleText(*tree_.GetModule(), IDS_SFTTREE_PAGE_TOO_SHORT,
                                  "The page is too short for the column headings and one row of the "
                                  "tree.\nNothing was printed.");
    SWarningBox(BoxOwner(), text.c_str());
}

void TreePrintJob::PrintSubPage(const RECT& page, int first, int end, size_t subPage) {
    int firstColumn = subPageFirsts_[subPage];
    int endColumn = subPage + 1 < subPageFirsts_.size() ? subPageFirsts_[subPage + 1] : columnCount_;
    std::vector<int> lefts;
    for (int column = firstColumn, x = page.left; column < endColumn; x += widths_[size_t(column)], ++column)
        lefts.push_back(x);

    int saved = SaveDC(dc_);
    IntersectClipRect(dc_, page.left, page.top, page.right, page.bottom);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    SelectObject(dc_, printingFont_);
    if (headingHeight_ > 0) PrintHeadings(page, lefts, firstColumn, endColumn);

    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    for (int index = first; index < end; ++index) {
        int top = page.top + headingHeight_ + (index - first) * rowHeight_;
        for (int column = firstColumn; column < endColumn; ++column) {
            int left = lefts[size_t(column - firstColumn)];
            RECT cell = {left, top, left + widths_[size_t(column)], top + rowHeight_};
            PrintCell(rows_[size_t(index)], column, cell);
        }
    }
    // The tree lines belong to the first column, which only the first sub-page holds.
    if (firstColumn == 0 && columnCount_ > 0) PrintTreeLines(page, first, end);
    RestoreDC(dc_, saved);
}

void TreePrintJob::PrintHeadings(const RECT& page, const std::vector<int>& lefts, int firstColumn,
                                 int endColumn) {
    for (int column = firstColumn; column < endColumn; ++column) {
        std::string heading = tree_.GetHeading(column);
        if (heading.empty()) continue;
        if (heading.size() > kHeadingLimit) heading.resize(kHeadingLimit);
        int left = lefts[size_t(column - firstColumn)];
        RECT cell = {left, page.top, left + widths_[size_t(column)], page.top + headingHeight_};
        PrintAlignedText(heading, headingAlignments_[size_t(column)], left + margin_, cell);
    }
}

void TreePrintJob::PrintCell(const treeprint::PrintRow& row, int column, const RECT& cell) {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    // Frames of neighbouring cells share their edges.
    Rectangle(dc_, cell.left, cell.top, cell.right + 1, cell.bottom + 1);

    int x = cell.left;
    int bitmapTop = cell.top + (rowHeight_ - textHeight_) / 2;
    if (column == 0) {
        x += row.level * levelIndent_ + firstIndent_ + lineOffset_;
        HBITMAP bitmap = itemBitmapSize_ > 0 ? tree_.GetRowBitmap(row.kitRow) : nullptr;
        if (bitmap) {
            DrawBitmap(bitmap, x, bitmapTop, itemBitmapSize_);
            x += itemBitmapSize_;
        }
    } else {
        x += margin_;
    }
    TreeKitCellInfo info;
    if (!tree_.GetCellInfo(row.kitRow, column, info)) info = TreeKitCellInfo{};
    if (cellBitmapSize_ > 0 && info.bitmap) {
        DrawBitmap(info.bitmap, x, bitmapTop, cellBitmapSize_);
        x += cellBitmapSize_;
    }

    std::string text = tree_.GetCellText(row.kitRow, column);
    if (text.empty()) return;
    HFONT font = PrinterCellFont(info.font ? info.font : tree_.GetDefaultFont());
    if (font) SelectObject(dc_, font);
    PrintAlignedText(text, cellAlignments_[size_t(column)], x, cell);
    SelectObject(dc_, printingFont_);
}

void TreePrintJob::PrintAlignedText(const std::string& text, int alignment, int left, const RECT& cell) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc_, text.c_str(), int(text.size()), &extent);
    int x = left;
    if (alignment == TKA_RIGHT)
        x = std::max(left, int(cell.right) - margin_ - int(extent.cx));
    else if (alignment == TKA_CENTRE)
        x = std::max(left, left + (int(cell.right) - margin_ - left - int(extent.cx)) / 2);
    // Kept inside the cell's frame.
    RECT clip = {left, cell.top + 1, std::max(left, int(cell.right)), cell.bottom};
    ExtTextOutA(dc_, x, cell.top + textOffset_, ETO_CLIPPED, &clip, text.c_str(), UINT(text.size()), nullptr);
}

void TreePrintJob::PrintTreeLines(const RECT& page, int first, int end) {
    treeprint::TreeLineGeometry geometry = {int(page.left), int(page.top) + headingHeight_, rowHeight_,
                                            levelIndent_, firstIndent_};
    HGDIOBJ previous = SelectObject(dc_, linePen_);
    for (const treeprint::LineSegment& line : treeprint::TreeLines(rows_, first, end, geometry)) {
        MoveToEx(dc_, line.x1, line.y1, nullptr);
        LineTo(dc_, line.x2, line.y2);
    }
    SelectObject(dc_, previous);
}

// The cell's font, or the tree's default, at the printer's size in the Swiss family.
HFONT TreePrintJob::PrinterCellFont(HFONT font) {
    if (!font) return nullptr;
    auto made = cellFonts_.find(font);
    if (made != cellFonts_.end()) return made->second;
    LOGFONTA description = {};
    if (!GetObjectA(font, sizeof description, &description)) return nullptr;
    SetPrinterSize(dc_, description);
    description.lfPitchAndFamily = BYTE((description.lfPitchAndFamily & 0x0F) | FF_SWISS);
    HFONT printerFont = CreateFontIndirectA(&description);
    if (printerFont) cellFonts_[font] = printerFont;
    return printerFont;
}

// The bitmap's pixels as a 32-bit top-down image in which the colour of the top-left pixel has
// become white, so the bitmap's background disappears on white paper.
const TreePrintJob::Dib* TreePrintJob::WhiteKeyedDib(HBITMAP bitmap) {
    auto known = dibs_.find(bitmap);
    if (known != dibs_.end()) return known->second.get();
    std::unique_ptr<Dib> dib;
    BITMAP description = {};
    if (GetObjectA(bitmap, sizeof description, &description) && description.bmWidth > 0 &&
        description.bmHeight > 0) {
        dib.reset(new Dib);
        dib->header = BITMAPINFOHEADER{};
        dib->header.biSize = sizeof dib->header;
        dib->header.biWidth = description.bmWidth;
        dib->header.biHeight = -description.bmHeight;
        dib->header.biPlanes = 1;
        dib->header.biBitCount = 32;
        dib->header.biCompression = BI_RGB;
        dib->pixels.assign(size_t(description.bmWidth) * size_t(description.bmHeight), 0);
        TClientDC screen(nullptr);
        if (GetDIBits(screen, bitmap, 0, UINT(description.bmHeight), dib->pixels.data(),
                      reinterpret_cast<BITMAPINFO*>(&dib->header), DIB_RGB_COLORS)) {
            const uint32_t key = dib->pixels[0] & 0xFFFFFF;
            for (uint32_t& pixel : dib->pixels)
                if ((pixel & 0xFFFFFF) == key) pixel = 0xFFFFFF;
        } else {
            dib.reset();
        }
    }
    const Dib* result = dib.get();
    dibs_[bitmap] = std::move(dib);
    return result;
}

void TreePrintJob::DrawBitmap(HBITMAP bitmap, int x, int y, int size) {
    if (!canStretchBitmaps_ || size <= 0) return;
    const Dib* dib = WhiteKeyedDib(bitmap);
    if (!dib) return;
    StretchDIBits(dc_, x, y, size, size, 0, 0, dib->header.biWidth, -dib->header.biHeight, dib->pixels.data(),
                  reinterpret_cast<const BITMAPINFO*>(&dib->header), DIB_RGB_COLORS, SRCCOPY);
}
