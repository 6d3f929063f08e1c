// The tab strip: entries, fonts, layout, page switching, the mouse and the keyboard. Its
// painting is in tabpainter.cpp.
#include "unitsdialog/propertysheet.h"

#include <algorithm>

namespace {

// The strip's text measures over a device context holding the bold font.
class TStripMetrics : public TTabMetrics {
public:
    // The device context is held for the object's whole life, so instances should be short-lived
    // locals.
    TStripMetrics(HWND window, HFONT bold) : window_(window), dc_(GetDC(window)) {
        previous_ = SelectObject(dc_, bold);
    }
    ~TStripMetrics() {
        // The old font goes back before the release, so the bold font is not left selected in a
        // device context when it is deleted.
        SelectObject(dc_, previous_);
        ReleaseDC(window_, dc_);
    }
    int TextHeight() override {
        RECT rect = {0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only grows the rectangle. Without DT_SINGLELINE, line
        // breaks in the sample would count towards the height.
        DrawTextA(dc_, kTabHeightSample, -1, &rect, DT_CALCRECT | DT_CENTER);
        return rect.bottom - rect.top;
    }
    int LabelWidth(const std::string& label) override {
        RECT rect = {0, 0, 0, 0};
        // DT_NOPREFIX is absent, so a mnemonic's ampersand takes no room: "&Units" measures like
        // "Units".
        DrawTextA(dc_, label.c_str(), int(label.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
        return rect.right - rect.left;
    }
    int WrappedHeight(const std::string& label, int width) override {
        // The width goes in as the right edge; DT_WORDBREAK wraps within it and extends the
        // bottom.
        RECT rect = {0, 0, width, 0};
        DrawTextA(dc_, label.c_str(), int(label.size()), &rect, DT_CALCRECT | DT_WORDBREAK);
        return rect.bottom - rect.top;
    }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_;
};

// Matches the sheet's own font in height and face and differs only in weight. A null module, or
// one with no face string, gets the default face. The caller owns the font.
HFONT CreateSheetStyleFont(TModule* module, int weight) {
    LOGFONTA font = {};
    HDC screen = GetDC(nullptr);
    font.lfHeight = SheetFontHeight(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::string face = module ? module->LoadString(kSheetFontFaceString) : std::string();
    if (face.empty()) face = "MS Sans Serif";
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

} // namespace

const TResponse TPropertyTab::Responses[] = {
    On<WM_PAINT, &TPropertyTab::EvPaint>(),
    On<WM_LBUTTONDOWN, &TPropertyTab::EvLButtonDown>(),
    On<WM_LBUTTONDBLCLK, &TPropertyTab::EvLButtonDown>(),
    On<WM_RBUTTONDOWN, &TPropertyTab::EvRButtonDown>(),
    On<WM_SIZE, &TPropertyTab::EvSize>(),
    On<WM_KEYDOWN, &TPropertyTab::EvKeyDown>(),
    OnMessage<&TPropertyTab::EvSetFocus>(WM_SETFOCUS),
    OnMessage<&TPropertyTab::EvKillFocus>(WM_KILLFOCUS),
    OnMessage<&TPropertyTab::EvGetDlgCode>(WM_GETDLGCODE),
};

// Holds plain pointers and owns nothing, so a strip must leave before it is deleted. The list
// tells which strips a colour change must reach and when the shared brush can go. As a function
// static it is created at first use.
std::vector<TPropertyTab*>& TPropertyTab::LiveStrips() {
    static std::vector<TPropertyTab*> strips;
    return strips;
}

// Returned by reference so that callers can create, replace or clear the one handle for everybody.
// It is null until the first sheet with pages is set up.
HBRUSH& TPropertyTab::SharedFaceBrush() {
    static HBRUSH brush = nullptr;
    return brush;
}

TPropertyTab::TPropertyTab(SPropertyDialog* sheet, uint32_t style, TModule* module)
    : TControl(sheet, ControlId, "", 0, 0, 0, 0, module), sheet_(sheet), style_(NormalizeTabStyle(style)) {
    // The page windows are children of the strip, and WS_CLIPCHILDREN keeps the strip from
    // painting over them. The size starts at zero; the sheet's LayoutStrip sets it.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_GROUP;
    // A strip that shows no tabs is no tab stop, so the Tab key passes it by.
    if (!(style_ & psNoTabs)) Attr.Style |= WS_TABSTOP;
    CreateFonts();
}

TPropertyTab::TPropertyTab(SPropertyDialog* sheet, uint32_t style, TResId bitmap, bool masked,
                           TModule* module)
    : TPropertyTab(sheet, style | psTabImages, module) {
    // One bitmap holds the pictures of all tabs side by side; MeasureEntries divides its width
    // among the entries.
    images_ = GetModule()->LoadBitmap(bitmap);
    imagesMasked_ = masked;
}

TPropertyTab::~TPropertyTab() {
    LeaveLiveStrips();
    // The pages are child objects and go with the strip; their windows go first.
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
    if (normalFont_) DeleteObject(normalFont_);
    if (boldFont_) DeleteObject(boldFont_);
    if (images_) DeleteObject(images_);
}

bool TPropertyTab::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TControl::Find(event);
}

// With no background brush Windows erases nothing, so the strip's painting has to cover its own
// area. CS_DBLCLKS is not set either, so the second of two quick clicks arrives as a plain button
// press and scrolls or selects again.
void TPropertyTab::GetWindowClass(WNDCLASSA& windowClass) {
    TControl::GetWindowClass(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_PARENTDC;
    windowClass.hbrBackground = nullptr;
}

void TPropertyTab::CreateFonts() {
    normalFont_ = CreateSheetStyleFont(GetModule(), FW_NORMAL);
    boldFont_ = CreateSheetStyleFont(GetModule(), FW_BOLD);
}

// A strip is listed once at most, however often this is called.
void TPropertyTab::JoinLiveStrips() {
    auto& strips = LiveStrips();
    if (std::find(strips.begin(), strips.end(), this) == strips.end()) strips.push_back(this);
}

// Does nothing for a strip that is not listed, so the sheet's set-up, its closing and both
// destructors can all call it.
void TPropertyTab::LeaveLiveStrips() {
    auto& strips = LiveStrips();
    strips.erase(std::remove(strips.begin(), strips.end(), this), strips.end());
}

// Entries are only ever appended, so an index once given stays valid. The width of 0 is filled in
// by Layout, which runs at once if the strip already has a window. A page that has a window keeps
// the parent it has.
int TPropertyTab::AddEntry(const char* label, SPropertyPage* page, bool enabled) {
    entries_.push_back({label ? label : "", page, 0, enabled});
    if (page && !page->GetHandle()) page->SetParent(this);
    if (GetHandle()) Layout();
    return int(entries_.size()) - 1;
}

// Any index out of range, -1 included, gives null. EvRButtonDown relies on this when the click
// misses the tabs.
SPropertyPage* TPropertyTab::GetPage(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return entries_[size_t(index)].Page;
}

void TPropertyTab::ReadColors() {
    highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
    face_ = GetSysColor(COLOR_BTNFACE);
    shadow_ = GetSysColor(COLOR_BTNSHADOW);
    frame_ = GetSysColor(COLOR_WINDOWFRAME);
}

// Creates the page windows, lays the strip out and then makes the first selectable entry current:
// with entry 0 disabled and entry 1 enabled, that is 1. If none is selectable, no page is shown.
void TPropertyTab::SetupWindow() {
    TControl::SetupWindow();
    ReadColors();
    for (TPropertyEntry& entry : entries_) {
        SPropertyPage* page = entry.Page;
        if (!page) continue;
        if ((style_ & psKeepCreatedPages) && page->GetHandle()) continue;
        if (!page->GetHandle()) page->SetParent(this);
        // With either of these styles the pages get no window here; ShowCurrentPage creates each
        // one when it is needed.
        if (!(style_ & (psDestroyInactive | psCreateOnShow))) CreatePageWindow(page);
    }
    MeasureText();
    // The pages were created before the page area was known; Layout works it out and moves them
    // into it.
    Layout();
    for (int i = 0; i < GetCount(); ++i)
        if (IsSelectable(i)) {
            current_ = i;
            lastSelected_ = i;
            // Here the sheet and page are told before the page is shown, while SelectTab tells
            // them afterwards. With psCreateOnShow the page may therefore have no window yet in
            // PageActivated.
            sheet_->PageChanged(i);
            if (SPropertyPage* page = GetPage(i)) page->PageActivated();
            // No focus change is asked for, since the sheet's SetupWindow decides on that.
            ShowCurrentPage(false);
            break;
        }
}

// Does nothing for a page that has a window. If creation fails the page stays without one, so
// callers test GetHandle afterwards. The new window is left hidden for ShowCurrentPage to show.
void TPropertyTab::CreatePageWindow(SPropertyPage* page) {
    if (page->GetHandle()) return;
    if (!page->Create()) return;
    page->Show(SW_HIDE);
    ::SetWindowPos(page->GetHandle(), nullptr, pageArea_.left, pageArea_.top, pageArea_.Width(),
                   pageArea_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if ((style_ & psSheetFont) && sheet_->GetSheetFont())
        for (HWND child = GetWindow(page->GetHandle(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            ::SendMessageA(child, WM_SETFONT, WPARAM(sheet_->GetSheetFont()), TRUE);
}

// One flag per entry, in entry order, so hidden tabs do not shift the indexes. With psHideDisabled
// and the middle of three entries disabled, the result is true, false, true.
std::vector<bool> TPropertyTab::VisibleEntries() const {
    std::vector<bool> visible(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        visible[i] = !(style_ & psHideDisabled) || entries_[i].Enabled;
    return visible;
}

bool TPropertyTab::IsSelectable(int index) const {
    if (index < 0 || index >= GetCount()) return false;
    return entries_[size_t(index)].Enabled && VisibleEntries()[size_t(index)];
}

// Sets only the text and tab heights. The sheet's LayoutStrip needs them to place the strip before
// Layout can run.
void TPropertyTab::MeasureText() {
    // Before the strip has a window, the screen's device context measures.
    TStripMetrics metrics(GetHandle(), boldFont_);
    textHeight_ = metrics.TextHeight();
    tabHeight_ = TabHeight(textHeight_, style_);
}

std::vector<int> TPropertyTab::MeasureEntries(TTabMetrics& metrics) const {
    TTabMeasure measure;
    measure.Style = style_;
    measure.MinWidth = minTabWidth_;
    measure.LabelMargin = labelMargin_;
    measure.TextHeight = textHeight_;
    // The test for entries also guards the division. A bitmap 96 pixels wide with 6 entries gives
    // each tab a picture 16 wide.
    if (images_ && !entries_.empty()) {
        BITMAP info = {};
        GetObjectA(images_, sizeof info, &info);
        measure.ImageWidth = info.bmWidth / int(entries_.size());
    }
    std::vector<int> widths;
    // Hidden entries are measured too, so that widths and entries share the same indexes.
    for (const TPropertyEntry& entry : entries_)
        widths.push_back(MeasureTab(entry.Label, measure, metrics));
    return widths;
}

// A new number of rows stacks them anew; the current tab's row is always the front row.
void TPropertyTab::OrderRows() {
    // rowOrder_ lists row numbers from the front backwards. Three rows start as 0, 1, 2, and the
    // order is kept as long as the number of rows does not change.
    if (rowOrder_.size() != rows_.size()) {
        rowOrder_.clear();
        for (size_t i = 0; i < rows_.size(); ++i)
            rowOrder_.push_back(int(i));
    }
    if ((style_ & psMultiRow) && current_ >= 0) BringRowOfEntryToFront(current_);
}

// Recomputes everything that depends on size, labels, enabling or scrolling, in a fixed order:
// widths, rows, their order, arrows, justification, tab rectangles, page area. Each step uses the
// results before it. It does not repaint; callers invalidate what has changed.
void TPropertyTab::Layout() {
    if (!GetHandle()) return;
    TStripMetrics metrics(GetHandle(), boldFont_);
    textHeight_ = metrics.TextHeight();
    tabHeight_ = TabHeight(textHeight_, style_);
    std::vector<int> widths = MeasureEntries(metrics);
    std::vector<bool> visible = VisibleEntries();

    TRect client = GetClientRect();
    bool multiRow = (style_ & psMultiRow) != 0;
    rows_ = LayoutTabRows(widths, visible, 0, client.right, multiRow);
    OrderRows();
    if (multiRow) {
        // Several rows need no scrolling, so the arrows are cleared and the tabs get the full
        // width.
        arrows_ = TTabArrows();
        arrows_.TabRight = client.right;
    } else {
        arrows_ = LayoutTabArrows(widths, visible, firstVisible_, client.right, tabHeight_,
                                  TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)));
    }
    // Tabs in a single row are not justified while the arrows show, as they already overrun the
    // strip.
    if ((style_ & psJustify) && (multiRow || !arrows_.Shown))
        JustifyTabRows(widths, visible, rows_, client.right);
    // Stored after justification, because ScrollIntoView adds up the widths as laid out.
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].Width = widths[i];
    tabRects_ = LayoutTabRects(widths, visible, rows_, rowOrder_, tabHeight_, multiRow ? 0 : firstVisible_,
                               arrows_.TabRight);
    // A strip with no rows still reserves the height of one, so the page area does not move up
    // over the tabs.
    pageArea_ = TabPageArea(client.Size(), rows_.empty() ? 1 : int(rows_.size()), tabHeight_);
    MovePageWindows();
}

// Hidden pages are moved as well, so each one already has the right size when its turn comes.
void TPropertyTab::MovePageWindows() {
    for (const TPropertyEntry& entry : entries_)
        if (entry.Page && entry.Page->GetHandle())
            ::SetWindowPos(entry.Page->GetHandle(), nullptr, pageArea_.left, pageArea_.top, pageArea_.Width(),
                           pageArea_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// An unknown index, or a strip not yet laid out, gives an empty rectangle, which InvalidateTab
// ignores.
TRect TPropertyTab::GetTabRect(int index) const {
    if (index < 0 || index >= int(tabRects_.size())) return TRect();
    return tabRects_[size_t(index)];
}

int TPropertyTab::GetLeftArrowBitmap() const {
    return arrows_.LeftActive ? OBM_LFARROW : OBM_LFARROWI;
}

int TPropertyTab::GetRightArrowBitmap() const {
    return arrows_.RightActive ? OBM_RGARROW : OBM_RGARROWI;
}

// A tab left of the first visible one becomes the first itself. Otherwise the strip scrolls one
// entry at a time until the tab's right edge fits or the tab comes first. With tabs 80 wide,
// TabRight 200 and index 3, the edge is at 320, then 240, then 160, so entry 2 ends up first.
// Layout runs at each step because TabRight can change with the arrows.
void TPropertyTab::ScrollIntoView(int index) {
    if (style_ & psMultiRow) return;
    if (index < firstVisible_) {
        firstVisible_ = index;
        Layout();
        return;
    }
    std::vector<bool> visible = VisibleEntries();
    for (;;) {
        int end = 0;
        for (int i = firstVisible_; i <= index; ++i)
            if (visible[size_t(i)]) end += entries_[size_t(i)].Width;
        if (end <= arrows_.TabRight || firstVisible_ >= index) break;
        ++firstVisible_;
        Layout();
    }
}

// Swaps the row with the front one and leaves the rest in place: bringing row 2 forward turns 0,
// 1, 2 into 2, 1, 0. An entry that is in no row changes nothing.
void TPropertyTab::BringRowOfEntryToFront(int index) {
    int row = RowOfEntry(rows_, index);
    if (row < 0 || rowOrder_.empty() || rowOrder_[0] == row) return;
    std::iter_swap(rowOrder_.begin(), std::find(rowOrder_.begin(), rowOrder_.end(), row));
}

// Only puts the old page away; the new one is shown later by ShowCurrentPage. Without an old page
// window there is nothing to do.
void TPropertyTab::SwitchPages(SPropertyPage* previous, SPropertyPage* next) {
    if (previous == next || !previous || !previous->GetHandle()) return;
    // What was still waiting to be painted is remembered and invalidated again at the end, so that
    // switching redraw off and on does not lose it.
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(GetHandle(), before, FALSE);
    SendMessage(WM_SETREDRAW, FALSE);
    if (style_ & psDestroyInactive) {
        // The page must be applied before its window goes, since its values are read from the
        // controls. A page that is merely hidden is applied only with psApplyOnLeave.
        previous->ApplyPage();
        DestroyWindow(previous->GetHandle());
    } else {
        if (style_ & psApplyOnLeave) previous->ApplyPage();
        previous->Show(SW_HIDE);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    InvalidateRgn(GetHandle(), before, TRUE);
    DeleteObject(before);
}

// Returns false for a bad index or a refused change. Whether the tab is enabled is not tested
// here; the mouse, key and mnemonic handlers check that first.
bool TPropertyTab::SelectTab(int index) {
    if (index < 0 || index >= GetCount()) return false;
    // Choosing the current tab again only shows its page and moves the focus.
    if (index == current_) {
        ShowCurrentPage(true);
        return true;
    }
    // The sheet and then the old page may refuse, and both are asked before anything changes, so a
    // refusal leaves the strip as it was.
    if (!sheet_->CanChangePage(index)) return false;
    SPropertyPage* previous = GetPage(current_);
    if (previous && !previous->CanDeactivate()) return false;

    int firstBefore = firstVisible_;
    ScrollIntoView(index);
    SwitchPages(previous, GetPage(index));
    int oldIndex = current_;
    current_ = index;
    if (style_ & psMultiRow) BringRowOfEntryToFront(index);
    Layout();
    // After scrolling, or with several rows, any tab may have moved, so the whole strip is
    // repainted. Otherwise only the old and new tabs look different.
    if (firstBefore != firstVisible_ || (style_ & psMultiRow)) {
        Invalidate(false);
    } else {
        InvalidateTab(oldIndex);
        InvalidateTab(index);
    }
    // Comes after Layout because the page is placed in pageArea_.
    ShowCurrentPage(true);
    sheet_->PageChanged(index);
    if (SPropertyPage* page = GetPage(index)) page->PageActivated();
    // Set last, so during PageChanged and PageActivated it still holds the earlier index.
    lastSelected_ = index;
    return true;
}

void TPropertyTab::InvalidateTab(int index) {
    TRect rect = GetTabRect(index);
    if (rect.IsEmpty()) return;
    // The selected tab reaches a little beyond its place on every side.
    rect = TRect(rect.left - 2, rect.top, rect.right + 2, rect.bottom + 2);
    InvalidateRect(GetHandle(), &rect, FALSE);
}

// The page is created if the style calls for it, placed, and only then shown, so it does not
// appear at an old position.
void TPropertyTab::ShowCurrentPage(bool moveFocus) {
    SPropertyPage* page = GetPage(current_);
    if (!page) return;
    if (style_ & (psDestroyInactive | psCreateOnShow)) CreatePageWindow(page);
    if (!page->GetHandle()) return;
    ::SetWindowPos(page->GetHandle(), nullptr, pageArea_.left, pageArea_.top, pageArea_.Width(),
                   pageArea_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (moveFocus) MoveFocusToPage(page);
    page->Show(SW_SHOW);
}

void TPropertyTab::MoveFocusToPage(SPropertyPage* page) {
    HWND target = GetHandle();
    // With psFocusPage the search starts after the page's second child window. A page with fewer
    // than two children leaves the focus to the strip.
    if (style_ & psFocusPage) {
        HWND first = GetWindow(page->GetHandle(), GW_CHILD);
        HWND second = first ? GetWindow(first, GW_HWNDNEXT) : nullptr;
        if (second) {
            HWND next = GetNextDlgTabItem(page->GetHandle(), second, FALSE);
            if (next) target = next;
        }
    } else if (GetFocus() == GetHandle()) {
        return;
    }
    ::PostMessageA(sheet_->GetHandle(), WM_NEXTDLGCTL, WPARAM(target), TRUE);
}

// Goes round the ends and skips tabs that cannot be selected or refuse: from tab 0 of 4, a step
// back gives (0 - 1 + 4) % 4 = 3. Returns false once it is back at the current tab.
bool TPropertyTab::SelectNextTab(int direction) {
    int count = GetCount();
    if (count == 0 || current_ < 0) return false;
    int step = direction < 0 ? -1 : 1;
    for (int i = (current_ + step + count) % count; i != current_; i = (i + step + count) % count) {
        if (!IsSelectable(i)) continue;
        if (SelectTab(i)) {
            // Painted at once, so that the strip keeps up while a key is held down.
            UpdateWindow(GetHandle());
            return true;
        }
    }
    return false;
}

// The first selectable tab with the letter wins. The result is true even if SelectTab refuses the
// change, so the key still counts as used.
bool TPropertyTab::SelectByMnemonic(char letter) {
    // toupper is undefined for negative values, which accented letters have where char is signed.
    char wanted = char(toupper(static_cast<unsigned char>(letter)));
    for (int i = 0; i < GetCount(); ++i)
        if (IsSelectable(i) && LabelMnemonic(entries_[size_t(i)].Label) == wanted) {
            SelectTab(i);
            return true;
        }
    return false;
}

// Scrolls without changing the current tab. Entries that cannot be selected are skipped: from
// first entry 1 with entry 2 disabled, a step right makes 3 the first. At either end it returns
// false and leaves the strip alone.
bool TPropertyTab::ScrollTabs(int direction) {
    if (style_ & psMultiRow) return false;
    int last = GetCount() - 1;
    int index = firstVisible_;
    do {
        index += direction < 0 ? -1 : 1;
    } while (index >= 0 && index <= last && !IsSelectable(index));
    if (index < 0 || index > last) return false;
    firstVisible_ = index;
    Layout();
    Invalidate(false);
    return true;
}

// Needs a full layout, since with psHideDisabled the tab appears or vanishes and its neighbours
// move. The current page stays current even if its own tab is disabled.
void TPropertyTab::SetTabEnabled(int index, bool enabled) {
    if (index < 0 || index >= GetCount()) return;
    entries_[size_t(index)].Enabled = enabled;
    if (GetHandle()) {
        Layout();
        Invalidate(false);
    }
}

bool TPropertyTab::IsTabEnabled(int index) const {
    return index >= 0 && index < GetCount() && entries_[size_t(index)].Enabled;
}

std::string TPropertyTab::GetTabText(int index) const {
    if (index < 0 || index >= GetCount()) return std::string();
    return entries_[size_t(index)].Label;
}

void TPropertyTab::SetTabText(int index, const char* text) {
    if (index < 0 || index >= GetCount()) return;
    entries_[size_t(index)].Label = text ? text : "";
    // A new label can change the tab's width, and with it the rows and arrows.
    if (GetHandle()) {
        Layout();
        Invalidate(false);
    }
}

void TPropertyTab::SetSelectedColor(COLORREF color) {
    selectedColor_ = color;
    if (GetHandle()) Invalidate(false);
}

void TPropertyTab::SetMinTabWidth(int pixels) {
    // Zero brings back the minimum of 64 pixels.
    minTabWidth_ = pixels ? pixels : 64;
    if (GetHandle()) {
        Layout();
        Invalidate(false);
    }
}

void TPropertyTab::SetLabelMargin(int pixels) {
    labelMargin_ = pixels;
    if (GetHandle()) {
        Layout();
        Invalidate(false);
    }
}

// Finds disabled tabs too, as long as they show; callers that select must test IsSelectable.
// Returns -1 when the point is on no tab.
int TPropertyTab::EntryAt(const TPoint& point) const {
    std::vector<bool> visible = VisibleEntries();
    for (int i = 0; i < int(tabRects_.size()); ++i)
        if (visible[size_t(i)] && tabRects_[size_t(i)].Contains(point)) return i;
    return -1;
}

void TPropertyTab::EvLButtonDown(UINT keys, const TPoint& point) {
    // The arrows are tested before the tabs, and a click on an inactive arrow or in the gap is
    // swallowed, so it cannot select a tab lying beneath.
    if (arrows_.Shown) {
        if (arrows_.Right.Contains(point)) {
            if (arrows_.RightActive) ScrollTabs(+1);
            return;
        }
        if (arrows_.Left.Contains(point)) {
            if (arrows_.LeftActive) ScrollTabs(-1);
            return;
        }
        if (arrows_.Gap.Contains(point)) return;
    }
    int index = EntryAt(point);
    if (index >= 0 && IsSelectable(index)) SelectTab(index);
}

// The page behind the tab is told even if the tab is disabled or not current; the selection does
// not change.
void TPropertyTab::EvRButtonDown(UINT keys, const TPoint& point) {
    int index = EntryAt(point);
    if (SPropertyPage* page = GetPage(index)) page->TabRightClick(keys, point);
}

void TPropertyTab::EvSize(UINT type, const TSize& size) {
    Layout();
    Invalidate(false);
}

void TPropertyTab::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
    // A negative key state means that Ctrl is down; such keys neither switch tabs nor get default
    // processing here.
    if (GetKeyState(VK_CONTROL) < 0) return;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_PRIOR:
        SelectNextTab(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NEXT:
        SelectNextTab(+1);
        break;
    default:
        DefaultProcessing();
    }
}

// Only the current tab is repainted when the focus comes or goes, after default processing has
// run.
LRESULT TPropertyTab::EvSetFocus(WPARAM, LPARAM) {
    LRESULT result = DefaultProcessing();
    InvalidateTab(current_);
    return result;
}

LRESULT TPropertyTab::EvKillFocus(WPARAM, LPARAM) {
    LRESULT result = DefaultProcessing();
    InvalidateTab(current_);
    return result;
}

// Without DLGC_WANTARROWS the dialog's key handling would take the arrow keys to move between
// controls, and EvKeyDown would not get them.
LRESULT TPropertyTab::EvGetDlgCode(WPARAM, LPARAM) {
    return DefaultProcessing() | DLGC_WANTARROWS;
}

// Commands without a control window are passed up to the sheet, whose EvCommand offers them to the
// current page. The zero lParam keeps them recognisable as such.
LRESULT TPropertyTab::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (!control && sheet_ && sheet_->GetHandle())
        return ::SendMessageA(sheet_->GetHandle(), WM_COMMAND, MAKEWPARAM(id, notifyCode), 0);
    return TControl::EvCommand(id, control, notifyCode);
}
