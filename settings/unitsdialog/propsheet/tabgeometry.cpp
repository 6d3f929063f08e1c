// The tab strip's geometry: plain functions over measured widths and injected text metrics.
#include "unitsdialog/tabgeometry.h"

#include <ctype.h>

const char kTabHeightSample[] = "(|&y#";

namespace {

const int kLabelExtra = 9;      // the label's room inside a tab's edges
const int kImageExtra = 12;     // after an image
const int kWrapStep = 8;        // two-line labels widen in these steps
const int kMaxWrapWidth = 4096; // a label that never wraps into two lines stops here
const int kArrowGap = 8;        // between the last tab's room and the arrows

// Without a space or carriage return a label has no place to break, so widening it step by step is
// pointless and MeasureTab takes its single-line width.
bool CanWrap(const std::string& label) {
    return label.find(' ') != std::string::npos || label.find('\r') != std::string::npos;
}

} // namespace

// The order of the two tests matters. Multi-row together with no-tabs first gains psJustify and
// loses psHideDisabled, then loses psMultiRow and psJustify again; psHideDisabled stays cleared,
// which it would not with the tests swapped.
uint32_t NormalizeTabStyle(uint32_t style) {
    if (style & psMultiRow) style = (style | psJustify) & ~uint32_t(psHideDisabled);
    if (style & psNoTabs) style &= ~uint32_t(psMultiRow | psJustify | psTwoLineLabels);
    return style;
}

// A negative height asks GDI for a character height instead of a cell height. Nine points at 96
// pixels per inch give 9 * 96 / 72 = 12, so the result is -12.
int SheetFontHeight(int pixelsPerInch) {
    return -MulDiv(9, pixelsPerInch, 72);
}

// With a text height of 13 a tab is 24 pixels high, or 35 with two-line labels.
int TabHeight(int textHeight, uint32_t style) {
    return (style & psTwoLineLabels) ? 2 * textHeight + 9 : textHeight + 11;
}

// A fixed-width tab ignores its label, its margins and its image altogether. Otherwise the extras
// are added to the label's width and MinWidth is the floor of the sum.
int MeasureTab(const std::string& label, const TTabMeasure& measure, TTabMetrics& metrics) {
    if (measure.Style & psFixedWidth) return measure.MinWidth;
    int width;
    if ((measure.Style & psTwoLineLabels) && CanWrap(label)) {
        width = measure.MinWidth;
        // The label widens until it needs fewer than three lines. With MinWidth 40 and TextHeight
        // 13 the limit is 39: if width 40 wraps to 39 and width 48 to 26, the loop stops at 48.
        // The cap ends it for labels whose own line breaks keep them at three lines or more.
        while (width < kMaxWrapWidth && metrics.WrappedHeight(label, width) >= 3 * measure.TextHeight)
            width += kWrapStep;
    } else {
        width = metrics.LabelWidth(label);
    }
    width += kLabelExtra;
    if (measure.Style & psPadLabels) width += 2 * measure.LabelMargin;
    if (measure.Style & psTabImages) width += measure.ImageWidth + kImageExtra;
    return width < measure.MinWidth ? measure.MinWidth : width;
}

char LabelMnemonic(const std::string& label) {
    // The first single ampersand decides, so "A && &B" skips the pair and yields 'B'. An ampersand
    // at the very end marks nothing, and writing the bound as i + 1 keeps an empty label from
    // underflowing.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i; // a doubled ampersand is the character itself
            continue;
        }
        return char(toupper(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

std::vector<TTabRow> LayoutTabRows(const std::vector<int>& widths, const std::vector<bool>& visible, int left,
                                   int right, bool multiRow) {
    std::vector<TTabRow> rows;
    int count = int(widths.size());
    if (count == 0) return rows;
    if (!multiRow) {
        // A single row takes all entries whether they fit or not; LayoutTabArrows deals with the
        // overflow by scrolling.
        rows.push_back({0, count - 1});
        return rows;
    }
    int running = left;
    // Keeps a first tab that is wider than the strip from leaving an empty row in front of it.
    bool rowHasTab = false;
    rows.push_back({0, 0});
    for (int i = 0; i < count; ++i) {
        if (!visible[i]) {
            // Hidden entries join the current row, so the rows cover all entries without gaps and
            // RowOfEntry finds hidden ones too.
            rows.back().Last = i;
            continue;
        }
        // A tab that would exactly reach right also wraps. With left 0, right 120 and widths 50,
        // 60 and 40, the first two end at 110 and the third would end at 150, giving rows 0-1 and
        // 2-2.
        if (rowHasTab && running + widths[i] >= right) {
            rows.push_back({i, i});
            running = left;
        }
        running += widths[i];
        rowHasTab = true;
        rows.back().Last = i;
    }
    return rows;
}

void JustifyTabRows(std::vector<int>& widths, const std::vector<bool>& visible,
                    const std::vector<TTabRow>& rows, int rowWidth) {
    for (const TTabRow& row : rows) {
        int used = 0, tabs = 0;
        for (int i = row.First; i <= row.Last; ++i)
            if (visible[i]) {
                used += widths[i];
                ++tabs;
            }
        int spare = rowWidth - used;
        if (spare < 0) return;
        for (int i = row.First; i <= row.Last && tabs > 0; ++i) {
            if (!visible[i]) continue;
            // Dividing what is left by the tabs still to come spreads the remainder without losing
            // a pixel: 10 spare pixels over three tabs become 3, 3 and 4.
            int share = spare / tabs;
            widths[i] += share;
            spare -= share;
            --tabs;
        }
    }
}

TTabArrows LayoutTabArrows(const std::vector<int>& widths, const std::vector<bool>& visible, int firstVisible,
                           int stripWidth, int tabHeight, const TSize& arrowSize) {
    TTabArrows arrows;
    int total = 0;
    for (size_t i = size_t(firstVisible < 0 ? 0 : firstVisible); i < widths.size(); ++i)
        if (visible[i]) total += widths[i];
    arrows.TabRight = stripWidth;
    // Once the strip is scrolled the arrows stay, even if the remaining tabs fit, since the left
    // arrow is the way back.
    if (firstVisible <= 0 && total <= stripWidth) return arrows;
    arrows.Shown = true;
    // A strip 200 wide with arrows 16 wide puts them at 168 and ends the tabs' room at 160. The
    // right arrow is active when the tabs from firstVisible on need more than that.
    int arrowsLeft = stripWidth - 2 * arrowSize.cx;
    arrows.TabRight = arrowsLeft - kArrowGap;
    arrows.LeftActive = firstVisible > 0;
    arrows.RightActive = total > arrows.TabRight;
    int top = tabHeight - arrowSize.cy;
    arrows.Left = TRect(arrowsLeft, top, arrowsLeft + arrowSize.cx, tabHeight);
    arrows.Right = TRect(arrowsLeft + arrowSize.cx, top, stripWidth, tabHeight);
    arrows.Gap = TRect(arrows.TabRight, 0, arrowsLeft, tabHeight);
    return arrows;
}

TRect TabPageArea(const TSize& strip, int rowCount, int tabHeight) {
    // The insets leave room for the lines of PaintPageFrame, one at the left and top and two at
    // the right and bottom. A 300 by 200 strip with two rows of 24 gives 1, 49, 298, 198.
    return TRect(1, rowCount * tabHeight + 1, strip.cx - 2, strip.cy - 2);
}

std::vector<TRect> LayoutTabRects(const std::vector<int>& widths, const std::vector<bool>& visible,
                                  const std::vector<TTabRow>& rows, const std::vector<int>& rowOrder,
                                  int tabHeight, int firstVisible, int tabRight) {
    std::vector<TRect> rects(widths.size());
    int rowCount = int(rows.size());
    for (int position = 0; position < int(rowOrder.size()); ++position) {
        const TTabRow& row = rows[size_t(rowOrder[size_t(position)])];
        // The first row in rowOrder is the front one and lies lowest, next to the page. With two
        // rows of 24 it starts at 24 and the other at 0.
        int top = (rowCount - 1 - position) * tabHeight;
        bool single = rowCount == 1;
        int x = 0;
        for (int i = single ? (firstVisible < 0 ? 0 : firstVisible) : row.First; i <= row.Last; ++i) {
            if (!visible[size_t(i)]) continue;
            // Only a single row scrolls and is cut off. Entries hidden, scrolled away or starting
            // at tabRight or beyond keep their default-constructed rectangle.
            if (single && x >= tabRight) break;
            rects[size_t(i)] = TRect(x, top, x + widths[size_t(i)], top + tabHeight);
            x += widths[size_t(i)];
        }
    }
    return rects;
}

int RowOfEntry(const std::vector<TTabRow>& rows, int entry) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (entry >= rows[i].First && entry <= rows[i].Last) return int(i);
    return -1;
}

TRect StripRectInClient(const TRect& client, uint32_t style, int tabHeight) {
    // Without tabs the strip is shifted up by a tab's height, so the unused tab row lies above the
    // client area. The 2 pixels on the other sides push the frame's edges out in the same way.
    if (style & psNoTabs)
        return TRect(client.left - 2, client.top - tabHeight, client.right + 2, client.bottom + 2);
    return TRect(client.left + 8, client.top + 8, client.right - 8, client.bottom - 8);
}

// Only the edge facing the buttons moves. Both rectangles must be in the same coordinates; an OK
// button at top 270 gives a bottom of 264.
TRect FitStripToButton(const TRect& strip, uint32_t style, const TRect& okButton) {
    TRect fitted = strip;
    if (style & psButtonsRight)
        fitted.right = okButton.left - 8;
    else
        fitted.bottom = okButton.top - 6;
    return fitted;
}
