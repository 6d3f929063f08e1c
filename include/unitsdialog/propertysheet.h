// The property sheet: a modal dialog (SPropertyDialog) that holds a tab strip (TPropertyTab,
// window class "tbProperty", control 29000) and pages (SPropertyPage), modeless child dialogs
// that live inside the strip. The strip draws its own three-dimensional tabs (one or several
// rows, scroll arrows, optional images, a bold label on the selected tab) and takes the mouse
// and the keyboard; the sheet routes OK and Cancel, keyboard navigation across pages,
// commands and control colours between itself and its pages.
//
// Ownership: pages are added before the sheet's window is set up and belong to the sheet from
// then on, which deletes every page (and the strip) when it is deleted, whether their windows
// exist or not. A page that is constructed with the sheet as its owner but never added is
// deleted with the sheet too.
//
// The geometry (tabgeometry.h) is computed by plain functions; the strip keeps the result of
// the last layout, which its accessors show.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "unitsdialog/tabgeometry.h"
#include "winlib/controls.h"

class SPropertyDialog;
class SPropertyPage;

// The face name of the sheet font in the module's string table ("MS Sans Serif").
const unsigned kSheetFontFaceString = 10030;

// One tab of a strip.
struct TPropertyEntry {
    std::string Label; // may hold "&" mnemonics
    SPropertyPage* Page;
    int Width; // computed by the layout
    bool Enabled;
};

class TPropertyTab : public TControl {
public:
    enum { ControlId = 29000 };

    TPropertyTab(SPropertyDialog* sheet, uint32_t style, TModule* module = nullptr);
    // With a strip of tab images, one per tab, cut from the bitmap; a masked bitmap holds the
    // masks in its lower half.
    TPropertyTab(SPropertyDialog* sheet, uint32_t style, TResId bitmap, bool masked,
                 TModule* module = nullptr);
    ~TPropertyTab() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;

    // Entries.
    int AddEntry(const char* label, SPropertyPage* page, bool enabled);
    int GetCount() const { return int(entries_.size()); }
    const TPropertyEntry& GetEntry(int index) const { return entries_[size_t(index)]; }
    SPropertyPage* GetPage(int index) const;
    int GetCurrent() const { return current_; }
    int GetLastSelected() const { return lastSelected_; }
    uint32_t GetStyleBits() const { return style_; }

    // Selection.
    bool SelectTab(int index);
    bool SelectNextTab(int direction);
    bool SelectByMnemonic(char letter);
    // Scrolls a single row by one tab (+1 right, -1 left); false when it cannot.
    bool ScrollTabs(int direction);
    void SetTabEnabled(int index, bool enabled);
    bool IsTabEnabled(int index) const;
    std::string GetTabText(int index) const;
    void SetTabText(int index, const char* text);
    void SetSelectedColor(COLORREF color);
    void SetMinTabWidth(int pixels);
    void SetLabelMargin(int pixels);

    // The last layout.
    int GetTextHeight() const { return textHeight_; }
    int GetTabHeight() const { return tabHeight_; }
    int GetFirstVisible() const { return firstVisible_; }
    int GetRowCount() const { return int(rows_.size()); }
    const std::vector<TTabRow>& GetRows() const { return rows_; }
    const std::vector<int>& GetRowOrder() const { return rowOrder_; }
    const TTabArrows& GetArrows() const { return arrows_; }
    TRect GetTabRect(int index) const;
    TRect GetPageArea() const { return pageArea_; }
    // The bitmaps the arrows show now (the system's active or inactive arrows).
    int GetLeftArrowBitmap() const;
    int GetRightArrowBitmap() const;

    // Measures the fonts (before the strip has a size) and lays everything out again.
    void MeasureText();
    void Layout();
    // Shows the current page in the page area, moving the focus when asked.
    void ShowCurrentPage(bool moveFocus);
    void ReadColors();
    HFONT GetNormalFont() const { return normalFont_; }
    HFONT GetBoldFont() const { return boldFont_; }
    SPropertyDialog* GetSheet() const { return sheet_; }

    // Every strip whose sheet is set up with pages, and the brush of the button face they share.
    static std::vector<TPropertyTab*>& LiveStrips();
    static HBRUSH& SharedFaceBrush();
    void JoinLiveStrips();
    void LeaveLiveStrips();

protected:
    const char* GetClassName() override { return "tbProperty"; }
    void GetWindowClass(WNDCLASSA& windowClass) override;

private:
    void CreateFonts();
    std::vector<bool> VisibleEntries() const;
    std::vector<int> MeasureEntries(TTabMetrics& metrics) const;
    void OrderRows();
    bool IsSelectable(int index) const;
    void ScrollIntoView(int index);
    void SwitchPages(SPropertyPage* previous, SPropertyPage* next);
    void BringRowOfEntryToFront(int index);
    void CreatePageWindow(SPropertyPage* page);
    void MovePageWindows();
    void MoveFocusToPage(SPropertyPage* page);
    int EntryAt(const TPoint& point) const;

    void EvPaint();
    void EvLButtonDown(UINT keys, const TPoint& point);
    void EvRButtonDown(UINT keys, const TPoint& point);
    void EvSize(UINT type, const TSize& size);
    void EvKeyDown(UINT key, UINT repeatCount, UINT flags);
    LRESULT EvSetFocus(WPARAM, LPARAM);
    LRESULT EvKillFocus(WPARAM, LPARAM);
    LRESULT EvGetDlgCode(WPARAM, LPARAM);
    void InvalidateTab(int index);
    friend class TPropertyTabPainter;

    SPropertyDialog* sheet_;
    std::vector<TPropertyEntry> entries_;
    uint32_t style_;
    HFONT normalFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    int current_ = -1;     // -1 until set-up finds a selectable entry
    int firstVisible_ = 0; // single row: the first tab drawn
    int lastSelected_ = -1;
    int tabHeight_ = 0;
    int textHeight_ = 0;
    int minTabWidth_ = 64;
    int labelMargin_ = 6;
    COLORREF selectedColor_ = RGB(255, 255, 255);
    std::vector<TTabRow> rows_;
    std::vector<int> rowOrder_; // rows from the front row (next to the pages) backwards
    std::vector<TRect> tabRects_;
    TTabArrows arrows_;
    TRect pageArea_;
    COLORREF highlight_ = 0, face_ = 0, shadow_ = 0, frame_ = 0;
    HBITMAP images_ = nullptr;
    bool imagesMasked_ = false;
    static const TResponse Responses[];
};

class SPropertyDialog : public SDialog {
public:
    SPropertyDialog(TWindow* parent, TResId resourceId, uint32_t style, TModule* module = nullptr);
    SPropertyDialog(TWindow* parent, TResId resourceId, uint32_t style, TResId bitmap, bool masked,
                    TModule* module = nullptr);
    ~SPropertyDialog() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    // Ends the modal loop; every page's window goes first and the strip leaves the live list.
    void EndModal(int result) override;

    // Creates the window, shows it and runs the window library's own loop until it ends.
    virtual int DoExecute();
    bool EvInitDialog(HWND focus) override;
    // The strip's rectangle in client coordinates, fitted to the OK button; a derived sheet
    // may move its edges further.
    virtual void GetPageRect(TRect& rect);
    bool PreProcessMsg(MSG& message) override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
    // Appends a page with its tab; pages must be added before the window is set up.
    virtual int AddPage(const char* label, SPropertyPage* page, bool enabled = true);
    void CmOk() override;
    void CmCancel() override;
    // 1 closes as the window library's OK does, 2 as its Cancel, anything else by CloseWindow.
    virtual void CloseDialog(int result);
    virtual bool SelectPage(int index);
    virtual bool SelectNextPage();
    virtual bool SelectPreviousPage();
    virtual void PageChanged(int index) {}
    virtual bool CanChangePage(int index) { return true; }

    // -1: the current page.
    SPropertyPage* GetPage(int index = -1) const;
    int GetPageCount() const;
    SPropertyPage* FirstThat(const std::function<bool(SPropertyPage*, void*)>& test, void* argument) const;
    void ForEach(const std::function<void(SPropertyPage*, void*)>& action, void* argument) const;
    LRESULT SendToPages(UINT message, WPARAM wParam, LPARAM lParam) const;
    void SetSelectedColor(COLORREF color);
    void SetMinTabWidth(int pixels);
    void SetLabelMargin(int pixels);
    static void SysColorChange();

    TPropertyTab* GetTabStrip() const { return tab_; }
    uint32_t GetSheetStyle() const { return style_; }
    HFONT GetSheetFont() const { return sheetFont_; }

    // Alt+letter that the focused window's dialog does not resolve: a tab with that mnemonic,
    // else a control of the other side (the page's when the focus is on the sheet, the
    // sheet's when it is in the page). True when something took it.
    bool HandleMnemonic(char letter);
    // The colours of buttons, statics, scroll bars and the dialog itself while the shared
    // brush exists; 0 for the default.
    LRESULT CtlColor(UINT message, HDC dc, HWND control);
    // Lays the strip out in the client area again.
    void LayoutStrip();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateSheetFont();
    void SetFontOnChildren(HWND window);
    void DestroyPages();
    SPropertyPage* PageContaining(HWND window) const;
    bool MoveFocusByTab(bool backwards);
    void EvSize(UINT type, const TSize& size);

    TPropertyTab* tab_;
    uint32_t style_;
    HFONT sheetFont_ = nullptr;
    static const TResponse Responses[];
};

class SPropertyPage : public SDialog {
public:
    explicit SPropertyPage(TResId resourceId, TModule* module = nullptr);
    SPropertyPage(TWindow* owner, TResId resourceId, TModule* module = nullptr);
    ~SPropertyPage() override;

    bool Find(TEventInfo& event) override;
    // OK and Cancel of the page go to its sheet.
    void CmOk() override;
    void CmCancel() override;
    bool EvInitDialog(HWND focus) override { return false; }
    bool PreProcessMsg(MSG& message) override;
    virtual bool SelectPage(int index = -1);
    virtual bool SelectNextPage();
    virtual bool SelectPreviousPage();
    virtual void PageActivated() {}
    virtual bool CanDeactivate() { return true; }
    virtual bool ValidatePage() { return true; }
    // Makes this page the current one.
    virtual void ShowInvalidPage();
    virtual void TabRightClick(UINT keys, const TPoint& point) {}
    // Transfers the page's controls into their bound values.
    virtual bool ApplyPage();

    // -1: this page's own tab.
    void SetTabEnabled(int index, bool enabled);
    bool IsTabEnabled(int index) const;
    std::string GetTabText(int index) const;
    void SetTabText(int index, const char* text);
    int MessageBox(const char* text, const char* caption, UINT flags);

    SPropertyDialog* GetSheet() const { return sheet_; }
    int GetPageIndex() const { return index_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class SPropertyDialog;
    TPropertyTab* Strip() const;
    int OwnIndex(int index) const { return index < 0 ? index_ : index; }

    int index_ = -1;
    SPropertyDialog* sheet_ = nullptr;
};
