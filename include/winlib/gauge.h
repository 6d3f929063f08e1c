// TGauge: a horizontal gauge over the common progress bar control, a value within a range
// drawn as a solid bar. A gauge made with a label format also shows, centred over the bar,
// the label made from that format (one int: the value in percent of the range, "%d%%" for
// the transfer dialogs), drawn in the bar's text colour over the filled part and in the
// window text colour beside it. The status bar's gauge has no label.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/controls.h"

class TGauge : public TControl {
public:
    // A gauge without label.
    TGauge(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    // A gauge with a label; a null or empty format gives none.
    TGauge(TWindow* parent, const char* labelFormat, int id, int x, int y, int w, int h,
           TModule* module = nullptr);

    bool Find(TEventInfo& event) override;
    // An empty or reversed range is refused and the old one kept. 0 .. 100 at first.
    void SetRange(int minimum, int maximum);
    // The value, held within the range.
    void SetValue(int value);
    int GetValue() const;
    // The value in percent of the range, rounded down: 0 .. 100.
    int GetPercent() const;
    // The label as it is drawn; empty for a gauge without label.
    std::string GetLabel() const;

protected:
    const char* GetClassName() override;
    void SetupWindow() override;

private:
    void EvPaint();
    LRESULT EvPrintClient(WPARAM dc, LPARAM);
    // The bar as the control draws it, then the label over it.
    void Paint(HDC dc);
    void DrawLabel(HDC dc);

    std::string labelFormat_;
    int minimum_ = 0, maximum_ = 100, value_ = 0;
    static const TResponse Responses[];
};
