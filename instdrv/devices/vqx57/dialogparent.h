// DialogParent: the window object a device's modal dialog is made over, from the device's
// owner window (none when the device has no owner).
#pragma once

#include "winlib/window.h"

class DialogParent {
public:
    explicit DialogParent(HWND owner) : alias_(owner) {}
    TWindow* get() { return alias_.GetHandle() ? &alias_ : nullptr; }

private:
    TWindow alias_;
};
