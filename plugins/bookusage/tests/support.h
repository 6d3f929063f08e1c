// Helpers of the field book usage tests: the check state a row shows, read from the picture
// the tree control draws in front of its text and compared with the library's own pictures.
#pragma once

#include <windows.h>

#include <string>

namespace butest {

// The usage library, loaded for its pictures.
HINSTANCE UsageLibrary();

// 0 unchecked, 1 checked, 2 third state as the row's picture shows it; -1 for a row without
// one of the three pictures.
int ShownState(HWND tree, int row);

// The row's text.
std::string RowText(HWND tree, int row);

// Clicks the picture in front of the row's text the way the mouse does (press and release).
void ClickPicture(HWND tree, int row);

// Takes every waiting message of the thread.
void Pump();

} // namespace butest
