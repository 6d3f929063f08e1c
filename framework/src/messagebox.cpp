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

int SMessageBox(HWND window, const char* text, UINT flags) {
    return MessageBoxA(window, text ? text : "", ProductName(window).c_str(), flags);
}

int SWarningBox(HWND window, const char* text) {
    return SMessageBox(window, text, MB_OK | MB_ICONEXCLAMATION);
}

int SInfoBox(HWND window, const char* text) {
    return SMessageBox(window, text, MB_OK | MB_ICONINFORMATION);
}
