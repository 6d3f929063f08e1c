// The about box of a module.
#include "aboutbox.h"

void RunAboutBox(HWND, HINSTANCE, uint16_t, const char*) {}
