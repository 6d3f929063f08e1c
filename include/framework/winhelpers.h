// Window helpers of the framework: centring, the captioned ancestor of a window, and 16-colour
// bitmaps drawn in the current system colours.
#pragma once

#include <windows.h>

// Centres the window on the reference window (the desktop when none), keeping its size and
// keeping it on the screen: moved back to end at the right or bottom edge, and never to a
// negative left or top.
void CenterWindow(HWND window, HWND reference = nullptr);

// The first window from this one up that has a caption or no parent.
HWND GetTopLevelWindow(HWND window);

// A 16-colour bitmap resource with its standard colours (black text, grey face, dark grey
// shadow, white highlight and the others) replaced by the current system colours, as a
// device-dependent bitmap; none for a missing or other bitmap.
HBITMAP LoadSysColorBitmap(HINSTANCE instance, const char* name);
