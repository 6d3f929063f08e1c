// TControlGadget: a gadget that hosts a child control (a gauge, say) in its gadget window,
// kept at the gadget's bounds; and TGauge, the horizontal gauge control it hosts in the status
// bar while a long operation runs.
#pragma once

#include <windows.h>

#include <memory>

#include "winlib/controls.h"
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

// A horizontal gauge over the common progress bar control: a value within a range, drawn as
// a solid bar.
class TGauge : public TControl {
public:
    TGauge(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);

    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    int GetValue() const;

protected:
    const char* GetClassName() override;
    void SetupWindow() override;

private:
    int minimum_ = 0, maximum_ = 100, value_ = 0;
};
