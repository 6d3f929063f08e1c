// Gadget windows: a row of gadgets in one window, drawn and laid out by it; the control bar
// and the status bar. Their button gadgets are enabled through the parent frame's command
// enablers during idle processing, and their commands go to the parent.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "winlib/gadgets.h"
#include "winlib/window.h"

enum : int {
    IDW_CONTROLBAR = 32040,
    IDW_STATUSBAR = 32041,
};

class TGadgetWindow : public TWindow {
public:
    // The window owns the font (the gadget window font when none is given) and its gadgets.
    TGadgetWindow(TWindow* parent, TFont* font = nullptr, TModule* module = nullptr);
    ~TGadgetWindow() override;

    bool Find(TEventInfo& event) override;
    void Insert(TGadget* gadget);
    // Puts the gadget right after another of this window (at the end when that one is not here).
    void Insert(TGadget* gadget, TGadget* after);
    // Takes the gadget out; the caller owns it then.
    TGadget* Remove(TGadget* gadget);
    const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
    TGadget* GadgetWithId(int id) const;
    TFont& GetFont() const { return *font_; }
    // The height of a row: the font's height plus the margins.
    int RowHeight();
    virtual TSize GetDesiredSize();
    // Places the gadgets from the left; a gadget may stretch to fill what is left.
    virtual void LayoutSession();

    bool IdleAction(long idleCount) override;
    // A gadget's command goes to the parent window.
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;

protected:
    const char* GetClassName() override { return "TessarunGadgetWindow"; }
    void GetWindowClass(WNDCLASSA& windowClass) override;
    void SetupWindow() override;
    // The gadget that takes the space left over (none by default).
    virtual TGadget* StretchedGadget() const { return nullptr; }
    TGadget* GadgetAt(const TPoint& point) const;
    void EvPaint();
    void EvSize(UINT sizeType, const TSize& size);
    void EvLButtonDown(UINT keys, const TPoint& point);
    void EvLButtonUp(UINT keys, const TPoint& point);

    int margin_ = 2;

private:
    std::unique_ptr<TFont> font_;
    std::vector<TGadget*> gadgets_;
    TGadget* captured_ = nullptr;
    static const TResponse Responses[];
};

// A control bar may show hints for its gadgets: a tooltip control made with the bar, one tool
// per registered gadget over the gadget's rectangle.
class TControlBar : public TGadgetWindow {
public:
    explicit TControlBar(TWindow* parent, TFont* font = nullptr, TModule* module = nullptr);
    ~TControlBar() override;
    // Registers the hint of the gadget with that id; false when there is no such gadget or
    // the bar has no window yet.
    bool AddTool(int id, const char* text);
    HWND GetTooltip() const { return tooltip_; }

protected:
    void SetupWindow() override;

private:
    HWND tooltip_ = nullptr;
};

class TStatusBar : public TGadgetWindow {
public:
    enum TModeIndicator { CapsLock = 1, Overtype = 2, SizeGrip = 4 };

    // The first gadget is the text pane; the mode indicators stand at the right.
    TStatusBar(TWindow* parent, TGadget::TBorderStyle border = TGadget::Recessed, unsigned modeIndicators = 0,
               TFont* font = nullptr, TModule* module = nullptr);

    // The text pane's own text.
    void SetText(const char* text);
    // A hint shown in the text pane in place of its text; none brings the text back.
    void SetHintText(const char* hint);
    std::string GetPaneText() const;
    void SetModeIndicator(TModeIndicator indicator, bool on);
    bool GetModeIndicator(TModeIndicator indicator) const;
    // The number and the set (TModeIndicator bits) of the mode indicators the bar keeps up to
    // date. Whoever takes their gadgets out for a while sets both to 0 and back afterwards.
    int GetNumModeIndicators() const { return numModeIndicators_; }
    void SetNumModeIndicators(int count) { numModeIndicators_ = count; }
    unsigned GetModeIndicators() const { return modeIndicators_; }
    void SetModeIndicators(unsigned set) { modeIndicators_ = set; }
    bool IdleAction(long idleCount) override;

protected:
    TGadget* StretchedGadget() const override { return pane_; }

private:
    TTextGadget* pane_;
    std::string text_;
    bool hinting_ = false;
    TTextGadget* capsLock_ = nullptr;
    TTextGadget* overtype_ = nullptr;
    bool overtypeOn_ = false;
    int numModeIndicators_ = 0;
    unsigned modeIndicators_ = 0;
};
