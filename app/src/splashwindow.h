// SSplashWindow: the start-up picture with the product version and the copyright line of
// the program's version resource drawn on it. It has no title, takes the picture's size,
// stands centred on the screen above the other windows and closes itself after its time-out.
#pragma once

#include <windows.h>

#include "winlib/window.h"

class TApplication;

class SSplashWindow : public TWindow {
public:
    // bitmap: a bitmap resource of the application's module; timeout in milliseconds; (x, y)
    // the right end of the version text, in pixels of the picture.
    SSplashWindow(TResId bitmap, TApplication& application, UINT timeout, int x, int y);
    ~SSplashWindow() override;

    bool Find(TEventInfo& event) override;
    // Creates the window and paints it at once.
    bool ShowSplash();
    // Draws the version and copyright texts onto the picture.
    void DrawVersionText();
    HBITMAP GetPicture() const { return picture_; }

protected:
    const char* GetClassName() override { return "TessarunSplash"; }
    void GetWindowClass(WNDCLASSA& windowClass) override;
    void SetupWindow() override;
    void EvPaint();
    void EvTimer(UINT id);

private:
    TApplication& application_;
    HBITMAP picture_ = nullptr;
    SIZE size_ = {0, 0};
    UINT timeout_;
    int textX_, textY_;
    static const TResponse Responses[];
};
