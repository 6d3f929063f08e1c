// Message boxes and the product name that captions them.
#include "framework/messagebox.h"

#include <string>

#include "framework/version.h"

namespace {

// Empty until the first successful read; a failed read is tried again on the next box.
std::string productName;

const std::string& ProductName(HWND window) {
    if (!productName.empty()) return productName;
    HWND topMost = window;
    for (HWND parent = window ? GetParent(window) : nullptr; parent; parent = GetParent(parent))
        topMost = parent;
    HINSTANCE module =
        topMost ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(topMost, GWLP_HINSTANCE)) : nullptr;
    const char* name = nullptr;
    SProjectRCVersion version(module);
    if (version.GetProductName(name) && name) productName = name;
    return productName;
}

} // namespace

HWND SBoxOwner(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root) return window;
    if (IsWindowEnabled(root)) return root;
    // A modal window runs over it: the box belongs to that window, or ending the box would
    // enable the window under it in the middle of the modal window's loop.
    HWND popup = GetLastActivePopup(root);
    return popup && popup != root && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : root;
}

int SMessageBox(HWND window, const char* text, UINT flags) {
    return MessageBoxA(SBoxOwner(window), text ? text : "", ProductName(window).c_str(), flags);
}

int SWarningBox(HWND window, const char* text) {
    return SMessageBox(window, text, MB_OK | MB_ICONEXCLAMATION);
}

int SInfoBox(HWND window, const char* text) {
    return SMessageBox(window, text, MB_OK | MB_ICONINFORMATION);
}
