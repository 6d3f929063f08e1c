// Command enablers of dialog controls and menu items.
#include "winlib/enabler.h"

// Carries the answer of a command's enable handler to what the user sees: a control window, or one
// menu item addressed by its position. TFrameWindow::EvCommandEnable passes such an object along
// its command handlers and stops at the first one that leaves it handled, so SetText and SetCheck
// mark it themselves.
TControlEnabler::TControlEnabler(HWND control) : TCommandEnabler(UINT(GetDlgCtrlID(control)), control) {}

void TControlEnabler::Enable(bool enable) {
    TCommandEnabler::Enable(enable);
    // Only a change is sent, so that idle processing does not repaint controls for nothing.
    if ((IsWindowEnabled(GetReceiver()) != 0) != enable) EnableWindow(GetReceiver(), enable);
}

void TControlEnabler::SetText(const char* text) {
    MarkHandled();
    SetWindowTextA(GetReceiver(), text ? text : "");
}

void TControlEnabler::SetCheck(int state) {
    MarkHandled();
    if (SendMessageA(GetReceiver(), BM_GETCHECK, 0, 0) != state)
        SendMessageA(GetReceiver(), BM_SETCHECK, WPARAM(state), 0);
}

TMenuItemEnabler::TMenuItemEnabler(HMENU menu, UINT id, UINT position, HWND receiver)
    : TCommandEnabler(id, receiver), menu_(menu), position_(position) {}

void TMenuItemEnabler::Enable(bool enable) {
    TCommandEnabler::Enable(enable);
    EnableMenuItem(menu_, position_, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void TMenuItemEnabler::SetText(const char* text) {
    MarkHandled();
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    // The cast only meets the structure's non-const type; setting an item does not write to the
    // text.
    info.dwTypeData = const_cast<char*>(text ? text : "");
    SetMenuItemInfoA(menu_, position_, TRUE, &info);
}

void TMenuItemEnabler::SetCheck(int state) {
    MarkHandled();
    // A menu item shows two check states, so Indeterminate appears as unchecked.
    CheckMenuItem(menu_, position_, MF_BYPOSITION | (state == Checked ? MF_CHECKED : MF_UNCHECKED));
}
