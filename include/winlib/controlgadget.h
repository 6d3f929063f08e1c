// TControlGadget: a gadget that hosts a child control (the gauge of gauge.h, say) in its
// gadget window, kept at the gadget's bounds, as the status bar does while a long operation
// runs.
#pragma once

#include <windows.h>

#include <memory>

#include "winlib/controls.h"
#include "winlib/gauge.h"
#include "winlib/gadgets.h"

class TControlGadget : public TGadget {
public:
    // Takes the control object over (made without a parent); its window is made as a child of
    // the gadget window once the gadget is placed there. The gadget keeps the size it is
    // given rather than shrinking to the control's.
    TControlGadget(TWindow* control, const TSize& size, TBorderStyle border = None);
    ~TControlGadget() override;

    TWindow* GetControl() const { return control_; }
    TSize GetDesiredSize() override { return size_; }
    void SetBounds(const TRect& bounds) override;
    void Paint(TDC& dc) override;

private:
    TWindow* control_;
    TSize size_;
};
