// A picture of a window for a person to look at, kept in the build's screenshot folder.
#pragma once

#include "testkit.h"

#include <windows.h>

namespace instdrv_test {

// Has the window and its children paint now (testkit::PaintNow, bounded), so that the picture
// shows the whole window as it stands, and keeps it under the name given.
inline void Snapshot(HWND window, const char* name) {
    testkit::PaintNow(window);
    testkit::SaveScreenshot(window, name);
}

} // namespace instdrv_test
