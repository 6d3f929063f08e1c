// Message boxes of the system: captioned with the product name of the version resource of
// the module of the window's top-most ancestor (read once per module, then kept).
#pragma once

#include <windows.h>

// The window that owns a box raised over the window: its top-level window, or, while a modal
// window (a dialog, a file dialog, another box) runs over that one, the modal window that the
// user last worked in. Null for no window.
HWND SBoxOwner(HWND window);
// A Windows message box owned by SBoxOwner(window) with the flags given; answers the button
// pressed.
int SMessageBox(HWND window, const char* text, UINT flags);
// With the exclamation icon and an OK button.
int SWarningBox(HWND window, const char* text);
// With the information icon and an OK button.
int SInfoBox(HWND window, const char* text);
