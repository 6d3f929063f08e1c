// Control gadgets.
#include "winlib/controlgadget.h"

#include "winlib/gadgetwindow.h"

TControlGadget::TControlGadget(TWindow* control, const TSize& size, TBorderStyle border)
    : TGadget(control ? control->Attr.Id : 0, border), control_(control), size_(size) {}

// The gadget owns its control: the window is destroyed first, then the object is deleted.
TControlGadget::~TControlGadget() {
    // Deleting the control object destroys its window and takes it off its parent's children.
    if (control_ && control_->GetHandle()) control_->Destroy();
    delete control_;
}

// The control's window is created late, at the first call that finds the gadget window with a
// handle; later calls just move it. Earlier calls store the bounds and leave the control alone.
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
        // A parent chosen beforehand is kept.
        if (!control_->Parent()) control_->SetParent(window);
        control_->Create();
        return;
    }
    control_->MoveWindow(inner);
}

void TControlGadget::Paint(TDC& dc) {
    PaintBorder(dc);
}
