// The geometry of the property sheet's tab strip as plain functions: style rules, fonts,
// tab sizes, rows, justification, scroll arrows, the page area and the strip's place in its
// dialog. Text is measured through TTabMetrics, so a layout can be computed (and checked)
// without a device context; the strip window hands in one over its own fonts.
//
// All measures are pixels in the strip's client coordinates unless said otherwise.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "winlib/geometry.h"

// Sheet style bits, one word given to the sheet and copied into its strip.
enum TPropertyStyle : uint32_t {
    psTwoLineLabels = 1,
    psFixedWidth = 2,
    psHighlightSelected = 4,
    psHideDisabled = 8,
    psJustify = 16,
    psMultiRow = 32,
    psKeepCreatedPages = 64,
    psDestroyInactive = 128,
    psPadLabels = 256,
    psResizeWithDialog = 512,
    psButtonsRight = 1024,
    psSheetFont = 2048,
    psApplyOnLeave = 4096,
    psNoClose = 8192,
    psNoTabs = 0x4000,
    psTabImages = 0x8000,
    psCreateOnShow = 0x20000,
    psFocusPage = 0x40000,
};

// Multi-row implies justified rows and shows disabled tabs; no tabs rules out rows, justify
// and two-line labels. Applied once, when a sheet or strip takes its style.
uint32_t NormalizeTabStyle(uint32_t style);

// The character height of the sheet's 9-point font for a screen of that many pixels per
// logical inch (negative: a character height, not a cell height).
int SheetFontHeight(int pixelsPerInch);

// The text a strip measures its text height with.
extern const char kTabHeightSample[]; // "(|&y#"

// Text measures in the strip's bold font.
class TTabMetrics {
public:
    // Height of kTabHeightSample (DT_CALCRECT | DT_CENTER).
    virtual int TextHeight() = 0;
    // Width of a label on one line (mnemonic ampersands not counted).
    virtual int LabelWidth(const std::string& label) = 0;
    // Height of a label word-wrapped to the width.
    virtual int WrappedHeight(const std::string& label, int width) = 0;

protected:
    ~TTabMetrics() = default;
};

// Text height + 11, or twice the text height + 9 for two-line labels.
int TabHeight(int textHeight, uint32_t style);

struct TTabMeasure {
    uint32_t Style = 0;
    int MinWidth = 64;   // minimum tab width
    int LabelMargin = 6; // counted twice with psPadLabels
    int ImageWidth = 0;  // with psTabImages
    int TextHeight = 0;  // from TTabMetrics::TextHeight
};

// The width of one tab: the label's width + 9 (+ margins, + image + 12), never below the
// minimum; the minimum itself with psFixedWidth. A two-line label that can wrap (it holds a
// blank or a carriage return) is as wide as the narrowest multiple-of-8 step from the minimum
// at which it wraps into fewer than three lines.
int MeasureTab(const std::string& label, const TTabMeasure& measure, TTabMetrics& metrics);

// The character that selects a label's tab with Alt: the upper-case letter after the first
// single ampersand ("&&" stands for itself); 0 for none.
char LabelMnemonic(const std::string& label);

// One row of tabs: the first and last entry it holds (entries between them may be hidden).
struct TTabRow {
    int First;
    int Last;
    bool operator==(const TTabRow& other) const { return First == other.First && Last == other.Last; }
};

// Rows of the visible entries between left and right. Without multiRow, one row holds every
// entry. With it, a visible tab joins the current row while the running width from left stays
// below right; the first tab that reaches the edge starts the next row. No entries: no rows.
std::vector<TTabRow> LayoutTabRows(const std::vector<int>& widths, const std::vector<bool>& visible, int left,
                                   int right, bool multiRow);

// Widens the visible tabs of each row to fill rowWidth: the space left over is shared out in
// turn, each tab getting what is left divided by the tabs still to serve. A row already too
// wide stops the sharing for itself and every row after it.
void JustifyTabRows(std::vector<int>& widths, const std::vector<bool>& visible,
                    const std::vector<TTabRow>& rows, int rowWidth);

// The scroll arrows of a single row.
struct TTabArrows {
    bool Shown = false;       // either arrow is needed: both are drawn
    bool LeftActive = false;  // tabs are hidden on the left (first visible index above 0)
    bool RightActive = false; // the last tab does not fit
    int TabRight = 0;         // the right edge available to tabs
    TRect Left;               // the arrows, side by side at the right end of the tab row
    TRect Right;
    TRect Gap; // the 8 pixels between the tabs' space and the arrows
};

// Whether a single row from firstVisible needs arrows in a strip of that width, and where
// they go: each arrowSize wide and high, their bottom on the bottom of the tab row; tabs may
// then use the space up to 8 pixels left of them.
TTabArrows LayoutTabArrows(const std::vector<int>& widths, const std::vector<bool>& visible, int firstVisible,
                           int stripWidth, int tabHeight, const TSize& arrowSize);

// The pages' rectangle inside a strip of that size under rowCount rows of tabs.
TRect TabPageArea(const TSize& strip, int rowCount, int tabHeight);

// The rectangle of each entry's tab (empty for a tab that is not shown). rowOrder lists the
// rows from the front row (next to the pages) backwards; a single row starts at firstVisible
// and stops before the first tab that would start at or beyond tabRight.
std::vector<TRect> LayoutTabRects(const std::vector<int>& widths, const std::vector<bool>& visible,
                                  const std::vector<TTabRow>& rows, const std::vector<int>& rowOrder,
                                  int tabHeight, int firstVisible, int tabRight);

// The row that holds the entry, -1 for none.
int RowOfEntry(const std::vector<TTabRow>& rows, int entry);

// The strip's rectangle in a dialog's client area before the sheet adjusts it to its buttons:
// 8 pixels inside the client area, or with psNoTabs 2 pixels beyond it left, right and below
// with the tab row above it.
TRect StripRectInClient(const TRect& client, uint32_t style, int tabHeight);
// The page area's edge at the OK button: 6 pixels above it, or with psButtonsRight 8 pixels
// left of it.
TRect FitStripToButton(const TRect& strip, uint32_t style, const TRect& okButton);
