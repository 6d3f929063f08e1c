// The framework's grid control: the update bracket, finds by user data, whole cell texts and
// the print scale.
#include "framework/sspread.h"

#include <memory>
#include <new>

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
