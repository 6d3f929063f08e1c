// A picture of a window for a person to look at, kept in the build's screenshot folder.
#pragma once

#include "testkit.h"

#include <windows.h>

namespace instdrv_test {

// Paints the window and its children now and dispatches whatever paints that leaves queued for
// the calling thread (bounded: a window that never validates gives up after a second), so the
// picture shows the whole window as it stands.
inline void Snapshot(HWND window, const char* name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::PumpUntil([] { return (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) == 0; }, 1000);
    testkit::SaveScreenshot(window, name);
}

} // namespace instdrv_test
