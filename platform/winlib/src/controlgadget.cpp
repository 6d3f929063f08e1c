// Control gadgets and the gauge.
#include "winlib/controlgadget.h"

#include <commctrl.h>

#include "winlib/gadgetwindow.h"

TControlGadget::TControlGadget(TWindow* control, const TSize& size, TBorderStyle border)
    : TGadget(control ? control->Attr.Id : 0, border), control_(control), size_(size) {}

TControlGadget::~TControlGadget() {
    // Deleting the control object destroys its window and takes it off its parent's children.
    if (control_ && control_->GetHandle()) control_->Destroy();
    delete control_;
}

void TControlGadget::SetBounds(const TRect& bounds) {
    TGadget::SetBounds(bounds);
    TGadgetWindow* window = GetGadgetWindow();
    if (!control_ || !window || !window->GetHandle()) return;
    TRect inner = InnerRect();
    if (!control_->GetHandle()) {
        control_->Attr.X = inner.left;
        control_->Attr.Y = inner.top;
        control_->Attr.W = inner.Width();
        control_->Attr.H = inner.Height();
        if (!control_->Parent()) control_->SetParent(window);
        control_->Create();
        return;
    }
    control_->MoveWindow(inner);
}

void TControlGadget::Paint(TDC& dc) {
    PaintBorder(dc);
}

TGauge::TGauge(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | PBS_SMOOTH;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

const char* TGauge::GetClassName() {
    return PROGRESS_CLASSA;
}

void TGauge::SetupWindow() {
    TControl::SetupWindow();
    SendMessage(PBM_SETRANGE32, WPARAM(minimum_), LPARAM(maximum_));
    SendMessage(PBM_SETPOS, WPARAM(value_), 0);
}

void TGauge::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    if (GetHandle()) SendMessage(PBM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
}

void TGauge::SetValue(int value) {
    value_ = value;
    if (GetHandle()) SendMessage(PBM_SETPOS, WPARAM(value), 0);
}

int TGauge::GetValue() const {
    return GetHandle() ? int(SendMessage(PBM_GETPOS)) : value_;
}
