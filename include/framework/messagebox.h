// Message boxes of the system: captioned with the product name of the version resource of
// the module of the window's top-most ancestor (read once per module, then kept).
#pragma once

#include <windows.h>

// A Windows message box over the window with the flags given; answers the button pressed.
int SMessageBox(HWND window, const char* text, UINT flags);
// With the exclamation icon and an OK button.
int SWarningBox(HWND window, const char* text);
// With the information icon and an OK button.
int SInfoBox(HWND window, const char* text);
