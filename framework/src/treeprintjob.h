// One printing of a tree grid into a device context: what SSftTree::Print measures once, the
// page loop with its horizontal sub-pages, and the drawing of headings, cells, bitmaps and
// tree lines. The fonts, pens and converted bitmaps it makes live for the one printing.
//
// Sizes on paper follow the screen: a row is the screen row height scaled by 3/2 of the
// printer's text height over the screen's, a column its screen width scaled by 3/2 of the
// printer's average character width over the screen's. Indents are counted in the printer's
// average character widths: 2 per level, 1 before the tree lines and 1 between the lines and
// the text; a cell's text keeps a quarter character from its edges.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "treeprintlayout.h"

class SSftTree;

class TreePrintJob {
public:
    TreePrintJob(SSftTree& tree, HDC dc, unsigned flags);
    ~TreePrintJob();
    TreePrintJob(const TreePrintJob&) = delete;
    TreePrintJob& operator=(const TreePrintJob&) = delete;

    bool Run(RECT& rect);

private:
    struct Dib {
        BITMAPINFOHEADER header;
        std::vector<uint32_t> pixels;
    };

    void MakePrintingFont();
    void Measure();
    int ScreenRowHeight() const;
    bool AnyCellBitmap() const;
    void CollectRows();

    bool AskToPrintSubPages() const;
    void ReportPageTooShort() const;
    void PrintSubPage(const RECT& page, int first, int end, size_t subPage);
    void PrintHeadings(const RECT& page, const std::vector<int>& lefts, int firstColumn, int endColumn);
    void PrintCell(const treeprint::PrintRow& row, int column, const RECT& cell);
    void PrintTreeLines(const RECT& page, int first, int end);
    // Text at the alignment (TKA_*) between the left edge given and the cell's right edge.
    void PrintAlignedText(const std::string& text, int alignment, int left, const RECT& cell);
    void DrawBitmap(HBITMAP bitmap, int x, int y, int size);
    HFONT PrinterCellFont(HFONT font);
    const Dib* WhiteKeyedDib(HBITMAP bitmap);
    HWND BoxOwner() const;

    SSftTree& tree_;
    HDC dc_;
    unsigned flags_;

    HFONT printingFont_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    HPEN linePen_ = nullptr;
    std::map<HFONT, HFONT> cellFonts_;
    std::map<HBITMAP, std::unique_ptr<Dib>> dibs_;

    // Measured once, in printer device units.
    int columnCount_ = 0;
    std::vector<int> widths_;
    std::vector<int> cellAlignments_;
    std::vector<int> headingAlignments_;
    int rowHeight_ = 0;
    int headingHeight_ = 0;
    int textHeight_ = 0;
    int textOffset_ = 0;
    int itemBitmapSize_ = 0;
    int cellBitmapSize_ = 0;
    int levelIndent_ = 0;
    int firstIndent_ = 0;
    int lineOffset_ = 0;
    int margin_ = 0;
    bool canStretchBitmaps_ = false;

    std::vector<treeprint::PrintRow> rows_;
    std::vector<int> subPageFirsts_;
};
