// How the kit's calls reach a grid: the object attached to a window of the kit's class.
#pragma once

#include "gridwindow.h"

namespace spreadkit {

// The grid of a window; null for a window that is not a grid of this kit.
GridWindow* Attached(HWND window);

} // namespace spreadkit
