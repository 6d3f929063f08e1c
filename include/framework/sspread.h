// SSpread: the framework's control object over a grid of the spreadsheet control kit
// (SS32D25.dll, window class "va32Spread25").
//
// A dialog declares the grid in its template as a control of that class and attaches an
// SSpread to it by control id. The kit's window procedure draws, scrolls and edits the cells;
// painting, left-button presses and scrolling go straight to it, past every handler of the
// base classes. Everything else a caller does with the grid goes through the kit's calls
// (spreadkit/spreadkit.h) with the grid's window handle.
//
// What the grid sends its parent reaches the grid object first: its WM_COMMAND notifications
// (SSN_*) through entries made with OnSpreadNotify, and the owner messages SSM_EDITMODEON,
// SSM_EDITMODEOFF and SSM_COMBOSELCHANGE through OnMessage entries for those numbers, both
// in the grid object's own response table (an object derived from SSpread). What the grid
// object does not take goes on to the parent as sent. For that the grid routes its parent
// window's messages through a procedure of its own while the parent window lives (one router
// per parent, whatever the number of grids in it).
#pragma once

#include <windows.h>

#include <string>

#include "spreadkit/spreadkit.h"
#include "winlib/controls.h"
#include "winlib/printer.h"

class SSpread : public TControl {
public:
    SSpread(TWindow* parent, int resourceId, TModule* module = nullptr);

    // An update bracket: redraw (option SS_BOOL_REDRAW) goes off at the first BeginUpdate and
    // on again at the EndUpdate that closes the outermost bracket. EndUpdate outside any bracket
    // does nothing.
    void BeginUpdate();
    void EndUpdate();
    int GetUpdateDepth() const { return updateDepth_; }

    // The first column (row) from 1 whose user data equals the value; 0 when none does. A
    // column or row without user data carries no value, not even 0.
    SS_COORD FindColByUserData(long value) const;
    SS_COORD FindRowByUserData(long value) const;
    // A cell's whole text; "" for an empty cell, or when no buffer can be had.
    std::string GetCellText(SS_COORD col, SS_COORD row) const;

    // The factor that makes the printed columns of the format fill the printer's page width:
    // page width x (screen pixels per inch / printer pixels per inch) / the screen width of
    // the printed columns (the header column when row headers are printed, 2 pixels for a
    // border, each column from the first to the last, 1 pixel more each with grid lines).
    // 0 for any scale mode but SS_PRINTSCALE_FITWIDTH, without a printer device context, or
    // when the columns have no width.
    double GetPrintScale(TPrinter& printer, const SS_PRINTFORMAT& format) const;

    bool Find(TEventInfo& event) override;

    // The key that OnSpreadNotify entries carry in place of a control id: the grid itself.
    static constexpr UINT SelfNotify = 0xFFFFFFFEu;
    // Offers a notification, or an owner message, of the grid to this object's response table;
    // true when an entry took it (the parent then does not see it).
    bool NotifyAtChild(UINT code);
    bool OwnerMessageAtChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    void SetupWindow() override;
    ~SSpread() override;

protected:
    const char* GetClassName() override { return SPREADKIT_CLASS_NAME; }
    void CleanupWindow() override;
    // The printer's page width in device pixels and its horizontal pixels per inch, read from
    // a device context (CreatePrinterDC) that is deleted after; false without one.
    virtual bool MeasurePrinter(TPrinter& printer, int* pageWidth, int* pixelsPerInch) const;
    // The printer's device context for its driver, device, port and mode; the caller deletes
    // it. Seams: there is no printer under test.
    virtual HDC CreatePrinterDC(TPrinter& printer) const;
    virtual int ScreenPixelsPerInch() const;

private:
    void RouteParentMessages();
    void Unmark();
    SS_COORD RowCount() const;
    LRESULT EvPaint(WPARAM wParam, LPARAM lParam) { return DefWindowProc(WM_PAINT, wParam, lParam); }
    LRESULT EvLButtonDown(WPARAM wParam, LPARAM lParam) {
        return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
    }
    LRESULT EvHScroll(WPARAM wParam, LPARAM lParam) { return DefWindowProc(WM_HSCROLL, wParam, lParam); }
    LRESULT EvVScroll(WPARAM wParam, LPARAM lParam) { return DefWindowProc(WM_VSCROLL, wParam, lParam); }
    static const TResponse Responses[];

    int updateDepth_ = 0; // open update brackets, never below 0
};

// void Method(): the grid's own notification with that code (SSN_*).
template <auto Method>
constexpr TResponse OnSpreadNotify(UINT code) {
    return {TEventKind::ChildNotify, SSpread::SelfNotify, code, &winlib_detail::CommandThunk<Method>};
}
