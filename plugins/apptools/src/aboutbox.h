// The about box of a module (dialog 22000) with its class list (22100) and licence text
// (22200), as the about box object runs them.
#pragma once

#include <windows.h>
#include <stdint.h>

// Runs the about box modally over the owner window (none: a top-level box) for the module's
// version resource and icon; a null or empty product name takes the resource's "ProductName".
void RunAboutBox(HWND owner, HINSTANCE module, uint16_t iconId, const char* productName);
