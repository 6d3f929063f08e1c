// The gauge over the progress bar control, with its label; see gauge.h.
#include "winlib/gauge.h"

#include <commctrl.h>
#include <stdio.h>

#include "winlib/gdi.h"

// Shows progress in the Windows progress bar control and can draw a percentage label over it.
// Range and value are also kept in members, so they may be set before the window exists;
// SetupWindow then passes them on. Both WM_PAINT and WM_PRINTCLIENT end in Paint, which lets the
// control draw its bar first and puts the label on top.
const TResponse TGauge::Responses[] = {
    On<WM_PAINT, &TGauge::EvPaint>(),
    OnMessage<&TGauge::EvPrintClient>(WM_PRINTCLIENT),
};

TGauge::TGauge(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TGauge(parent, nullptr, id, x, y, w, h, module) {}

TGauge::TGauge(TWindow* parent, const char* labelFormat, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), labelFormat_(labelFormat ? labelFormat : "") {
    Attr.Style = WS_CHILD | WS_VISIBLE | PBS_SMOOTH;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

bool TGauge::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TControl::Find(event);
}

const char* TGauge::GetClassName() {
    return PROGRESS_CLASSA;
}

void TGauge::SetupWindow() {
    TControl::SetupWindow();
    // The range goes first, because the control limits a position to the range it has at that
    // time.
    SendMessage(PBM_SETRANGE32, WPARAM(minimum_), LPARAM(maximum_));
    SendMessage(PBM_SETPOS, WPARAM(value_), 0);
}

// An empty or reversed range is ignored, which keeps the divisor in GetPercent and DrawLabel above
// zero. The value is set again to bring it inside the new limits.
void TGauge::SetRange(int minimum, int maximum) {
    if (maximum <= minimum) return;
    minimum_ = minimum;
    maximum_ = maximum;
    if (GetHandle()) SendMessage(PBM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
    SetValue(value_);
}

void TGauge::SetValue(int value) {
    if (value < minimum_) value = minimum_;
    if (value > maximum_) value = maximum_;
    value_ = value;
    if (!GetHandle()) return;
    SendMessage(PBM_SETPOS, WPARAM(value), 0);
    // The control repaints only the bar's change; the label is centred over the whole.
    if (!labelFormat_.empty()) Invalidate(false);
}

int TGauge::GetValue() const {
    return GetHandle() ? int(SendMessage(PBM_GETPOS)) : value_;
}

// A value of 35 in a range of 10 to 60 gives 25 / 50, or 50 percent. Fractions are cut off.
int TGauge::GetPercent() const {
    // In floating point: the range may be as wide as an int.
    const double share = (double(GetValue()) - minimum_) / (double(maximum_) - minimum_);
    return int(share * 100.0);
}

// The format receives one int, the percentage: "%d%%" at 50 gives "50%". Text beyond 63 characters
// is cut.
std::string TGauge::GetLabel() const {
    if (labelFormat_.empty()) return std::string();
    char text[64];
    snprintf(text, sizeof text, labelFormat_.c_str(), GetPercent());
    return text;
}

void TGauge::Paint(HDC dc) {
    // Goes straight to the default procedure; sending the message instead would lead through
    // EvPrintClient back to here.
    DefWindowProc(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    if (!labelFormat_.empty()) DrawLabel(dc);
}

void TGauge::DrawLabel(HDC dc) {
    const TRect client = GetClientRect();
    const double share = (double(GetValue()) - minimum_) / (double(maximum_) - minimum_);
    // The label changes colour where the bar ends: at 25 percent of a client 200 wide, the split
    // is at 50.
    const int split = client.left + int(share * client.Width());
    TDC target(dc);
    HGDIOBJ oldFont = target.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    target.SetBkMode(TRANSPARENT);
    const std::string label = GetLabel();
    const struct {
        TRect part;
        int color;
    } parts[2] = {{TRect(client.left, client.top, split, client.bottom), COLOR_HIGHLIGHTTEXT},
                  {TRect(split, client.top, client.right, client.bottom), COLOR_WINDOWTEXT}};
    for (const auto& part : parts) {
        if (part.part.IsEmpty()) continue;
        // Clipping can only shrink the region, so it is restored before the second part. Both
        // passes centre the text in the full client, so the halves join exactly.
        SaveDC(dc);
        IntersectClipRect(dc, part.part.left, part.part.top, part.part.right, part.part.bottom);
        target.SetTextColor(GetSysColor(part.color));
        TRect box = client;
        target.DrawText(label, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RestoreDC(dc, -1);
    }
    target.SelectObject(oldFont);
}

void TGauge::EvPaint() {
    TPaintDC dc(GetHandle());
    Paint(dc);
}

LRESULT TGauge::EvPrintClient(WPARAM dc, LPARAM) {
    Paint(reinterpret_cast<HDC>(dc));
    return 0;
}
