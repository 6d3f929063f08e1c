// The framework's grid control: the update bracket, finds by user data, whole cell texts and
// the print scale.
#include "framework/sspread.h"

#include <memory>
#include <new>

namespace {

// On a grid window: its SSpread object.
const char kSpreadObjectProperty[] = "Tessarun.SSpreadObject";
// On a parent window: the procedure that the router replaced.
const char kRouterProperty[] = "Tessarun.SSpreadRouter";

SSpread* SpreadOf(HWND parent, HWND control) {
    if (!control || GetParent(control) != parent) return nullptr;
    return static_cast<SSpread*>(GetPropA(control, kSpreadObjectProperty));
}

bool IsOwnerMessage(UINT message) {
    return message == SSM_EDITMODEON || message == SSM_EDITMODEOFF || message == SSM_COMBOSELCHANGE;
}

LRESULT CALLBACK ParentRouter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(window, kRouterProperty));
    if (message == WM_COMMAND && lParam) {
        if (SSpread* spread = SpreadOf(window, reinterpret_cast<HWND>(lParam)))
            if (spread->NotifyAtChild(HIWORD(wParam))) return 0;
    } else if (IsOwnerMessage(message)) {
        // The grid sends them with its control id.
        LRESULT result = 0;
        if (SSpread* spread = SpreadOf(window, GetDlgItem(window, static_cast<int>(wParam))))
            if (spread->OwnerMessageAtChild(message, wParam, lParam, &result)) return result;
    }
    LRESULT result = previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                              : DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Put the replaced procedure back unless somebody has changed it since.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == ParentRouter && previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kRouterProperty);
    }
    return result;
}

} // namespace

const TResponse SSpread::Responses[] = {
    OnMessage<&SSpread::EvPaint>(WM_PAINT),
    OnMessage<&SSpread::EvLButtonDown>(WM_LBUTTONDOWN),
    OnMessage<&SSpread::EvHScroll>(WM_HSCROLL),
    OnMessage<&SSpread::EvVScroll>(WM_VSCROLL),
};

bool SSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TControl::Find(event);
}

SSpread::SSpread(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

SSpread::~SSpread() {
    Unmark();
}

void SSpread::SetupWindow() {
    TControl::SetupWindow();
    SetPropA(GetHandle(), kSpreadObjectProperty, this);
    RouteParentMessages();
}

void SSpread::CleanupWindow() {
    Unmark();
    TControl::CleanupWindow();
}

void SSpread::Unmark() {
    HWND window = GetHandle();
    if (window && IsWindow(window) && GetPropA(window, kSpreadObjectProperty) == this)
        RemovePropA(window, kSpreadObjectProperty);
}

void SSpread::RouteParentMessages() {
    HWND parent = ::GetParent(GetHandle());
    if (!parent || GetPropA(parent, kRouterProperty)) return;
    LONG_PTR previous = GetWindowLongPtrA(parent, GWLP_WNDPROC);
    if (!previous || reinterpret_cast<WNDPROC>(previous) == ParentRouter) return;
    SetPropA(parent, kRouterProperty, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentRouter));
}

bool SSpread::NotifyAtChild(UINT code) {
    TEventInfo event(TEventKind::ChildNotify, SelfNotify, code);
    if (!Find(event)) return false;
    Dispatch(event, code, 0);
    return true;
}

bool SSpread::OwnerMessageAtChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    TEventInfo event(TEventKind::Message, message);
    if (!Find(event)) return false;
    *result = Dispatch(event, wParam, lParam);
    return true;
}

void SSpread::BeginUpdate() {
    if (updateDepth_ == 0) SSSetBool(GetHandle(), SS_BOOL_REDRAW, FALSE);
    ++updateDepth_;
}

void SSpread::EndUpdate() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) SSSetBool(GetHandle(), SS_BOOL_REDRAW, TRUE);
}

SS_COORD SSpread::RowCount() const {
    HWND grid = GetHandle();
    return SSGetBool(grid, SS_BOOL_VIRTUALMODE) ? SSVGetMax(grid) : SSGetMaxRows(grid);
}

SS_COORD SSpread::FindColByUserData(long value) const {
    SS_COORD count = SSGetMaxCols(GetHandle());
    for (SS_COORD col = 1; col <= count; ++col) {
        long data = 0;
        if (SSGetColUserData(GetHandle(), col, &data) && data == value) return col;
    }
    return 0;
}

SS_COORD SSpread::FindRowByUserData(long value) const {
    SS_COORD count = RowCount();
    for (SS_COORD row = 1; row <= count; ++row) {
        long data = 0;
        if (SSGetRowUserData(GetHandle(), row, &data) && data == value) return row;
    }
    return 0;
}

std::string SSpread::GetCellText(SS_COORD col, SS_COORD row) const {
    int length = SSGetDataLen(GetHandle(), col, row);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]);
    if (!buffer) return std::string();
    buffer[0] = '\0';
    SSGetData(GetHandle(), col, row, buffer.get());
    return std::string(buffer.get());
}

HDC SSpread::CreatePrinterDC(TPrinter& printer) const {
    return printer.CreateDC();
}

bool SSpread::MeasurePrinter(TPrinter& printer, int* pageWidth, int* pixelsPerInch) const {
    HDC dc = CreatePrinterDC(printer);
    if (!dc) return false;
    *pageWidth = GetDeviceCaps(dc, HORZRES);
    *pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);
    return true;
}

int SSpread::ScreenPixelsPerInch() const {
    HDC screen = GetDC(nullptr);
    int pixels = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return pixels;
}

double SSpread::GetPrintScale(TPrinter& printer, const SS_PRINTFORMAT& format) const {
    if (format.scaleMode != SS_PRINTSCALE_FITWIDTH) return 0;
    int pageWidth = 0, printerPerInch = 0;
    if (!MeasurePrinter(printer, &pageWidth, &printerPerInch)) return 0;
    HWND grid = GetHandle();
    bool gridLines = (SSGetGridType(grid) & SS_GRIDTYPE_LINES) != 0;
    long sum = 0;
    int width = 0;
    if (format.rowHeaders && SSGetColWidthInPixels(grid, SS_HEADER, &width)) sum += width;
    if (format.border) sum += 2;
    SS_COORD first = format.firstCol < 1 ? 1 : format.firstCol;
    SS_COORD last = format.lastCol > SSGetMaxCols(grid) ? SSGetMaxCols(grid) : format.lastCol;
    for (SS_COORD col = first; col <= last; ++col) {
        if (!SSGetColWidthInPixels(grid, col, &width)) continue;
        sum += width + (gridLines ? 1 : 0);
    }
    if (sum == 0 || printerPerInch <= 0) return 0;
    return pageWidth * (static_cast<double>(ScreenPixelsPerInch()) / printerPerInch) / sum;
}
