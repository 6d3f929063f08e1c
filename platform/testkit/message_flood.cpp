// The message flood of the wait tests; see message_flood.h.
#include "message_flood.h"

namespace serialio_test {
namespace {
// Keeps one WM_APP message going round: the constructor posts the first, and Procedure counts each
// one dispatched, runs the callback if there is one, and posts the next.
const char kFloodClass[] = "SerialTestFlood";
} // namespace

MessageFlood::MessageFlood() {
    WNDCLASSA type = {};
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = kFloodClass;
    RegisterClassA(&type);
    window_ = CreateWindowA(kFloodClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, LONG_PTR(this));
    // Posted, not sent: Procedure runs only once the thread dispatches messages, when the user
    // data it dereferences and the callback of the other constructor are in place.
    PostMessageA(window_, WM_APP, 0, 0);
}

MessageFlood::MessageFlood(std::function<void()> each) : MessageFlood() {
    each_ = std::move(each);
}

MessageFlood::~MessageFlood() {
    DestroyWindow(window_);
    // The null window filter takes WM_APP messages of the thread's other windows too.
    MSG left;
    while (PeekMessageA(&left, nullptr, WM_APP, WM_APP, PM_REMOVE)) {
    }
    UnregisterClassA(kFloodClass, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK MessageFlood::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
    MessageFlood& flood = *reinterpret_cast<MessageFlood*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    ++flood.handled_;
    if (flood.each_) flood.each_();
    PostMessageA(window, WM_APP, 0, 0);
    return 0;
}

} // namespace serialio_test
