// TGlyphButton: a push button that shows a bitmap of its module in place of a caption: one
// bitmap while the button is enabled, another while it is disabled. It stands for a button of
// the parent dialog's template, found by control id.
//
// Templates may declare such buttons under the window class "OWL_GlyphBtn": a push button
// class that every dialog of the library registers for its module before it makes its
// template's windows. A button of that class without an object is a plain push button.
#pragma once

#include <windows.h>

#include "winlib/controls.h"

class TGlyphButton : public TButton {
public:
    static const char kClassName[]; // "OWL_GlyphBtn"

    // The template's button of that id, showing the bitmap while enabled and the disabled
    // bitmap while disabled (the first when the second does not load); both are bitmap
    // resources of the module (none: the parent's).
    TGlyphButton(TWindow* parent, int resourceId, TResId bitmap, TResId disabledBitmap,
                 TModule* module = nullptr);
    ~TGlyphButton() override;

    bool Find(TEventInfo& event) override;
    // The bitmap shown in the button's present state.
    HBITMAP GetShownBitmap() const;

    // Registers the window class for templates of the module; true when it is there.
    static bool RegisterWindowClass(HINSTANCE instance);

protected:
    // Draws the whole button into the device context: face, bevel, bitmap and focus.
    virtual void DrawButton(HDC dc);

private:
    void Redraw();
    void EvPaint();
    LRESULT EvPrintClient(WPARAM dc, LPARAM);
    LRESULT EvSetState(WPARAM, LPARAM);
    LRESULT EvStateShown(WPARAM, LPARAM);

    HBITMAP bitmap_ = nullptr;
    HBITMAP disabledBitmap_ = nullptr;
    static const TResponse Responses[];
};
