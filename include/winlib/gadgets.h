// Gadgets: the window-less parts of gadget windows (control bars and status bars): buttons
// with a glyph that send a command, separators, and text panes.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/gdi.h"
#include "winlib/geometry.h"
#include "winlib/module.h"

class TGadgetWindow;

class TGadget {
public:
    enum TBorderStyle { None, Plain, Raised, Recessed };

    explicit TGadget(int id = 0, TBorderStyle border = None);
    virtual ~TGadget() = default;
    TGadget(const TGadget&) = delete;
    TGadget& operator=(const TGadget&) = delete;

    int GetId() const { return id_; }
    const TRect& GetBounds() const { return bounds_; }
    // Virtual so that a gadget hosting a window can move it along.
    virtual void SetBounds(const TRect& bounds) { bounds_ = bounds; }
    bool GetEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    TGadgetWindow* GetGadgetWindow() const { return window_; }

    // The size the gadget wants in its window's font; a zero height takes the window's.
    virtual TSize GetDesiredSize();
    virtual void Paint(TDC& dc);
    // Asks the command enablers about the gadget's command (idle processing).
    virtual void CommandEnable() {}
    virtual void LButtonDown(const TPoint& point) {}
    virtual void LButtonUp(const TPoint& point) {}
    void Invalidate();

protected:
    void PaintBorder(TDC& dc);
    TRect InnerRect() const;

private:
    friend class TGadgetWindow;
    TGadgetWindow* window_ = nullptr;
    int id_;
    TBorderStyle border_;
    TRect bounds_;
    bool enabled_ = true;
};

class TSeparatorGadget : public TGadget {
public:
    explicit TSeparatorGadget(int width = 6) : width_(width) {}
    TSize GetDesiredSize() override { return TSize(width_, 0); }
    void Paint(TDC&) override {}

private:
    int width_;
};

// A button with a bitmap glyph from the window's module; a command button sends its id as a
// command to the gadget window when it is clicked while enabled.
class TButtonGadget : public TGadget {
public:
    enum TType { Command, Exclusive, NonExclusive };
    enum TState { Up, Down, Indeterminate };

    TButtonGadget(TResId glyph, int id, TType type = Command, bool enabled = false, TState state = Up);
    ~TButtonGadget() override;

    TType GetButtonType() const { return type_; }
    TState GetButtonState() const { return state_; }
    void SetButtonState(TState state);
    TSize GetDesiredSize() override;
    void Paint(TDC& dc) override;
    void CommandEnable() override;
    void LButtonDown(const TPoint& point) override;
    void LButtonUp(const TPoint& point) override;

private:
    HBITMAP Glyph();

    TResId glyphId_;
    TType type_;
    TState state_;
    bool pressed_ = false;
    HBITMAP glyph_ = nullptr;
};

// A pane of text; numChars sets its width in average characters (0: as wide as the text).
class TTextGadget : public TGadget {
public:
    enum TAlign { Left, Center, Right };

    TTextGadget(int id = 0, TBorderStyle border = Recessed, TAlign align = Left, unsigned numChars = 10,
                const char* text = nullptr);
    const std::string& GetText() const { return text_; }
    void SetText(const char* text);
    TSize GetDesiredSize() override;
    void Paint(TDC& dc) override;

protected:
    std::string text_;
    TAlign align_;
    unsigned numChars_;
};
