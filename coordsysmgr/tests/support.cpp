// Helpers of the coordinate system manager's window tests.
#include "support.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace cstest {

void RegisterLibraries() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\coordsysmgr_" + std::to_string(GetCurrentProcessId()) + ".lst";
    const std::string bin = TESSARUN_BIN_DIR;
    testkit::WriteFileBytes(list, bin + "\\geoxform.dll\r\n" + bin + "\\coordsysmgr.dll\r\n");
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

FormatterSet::FormatterSet()
    : set_(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr))) {
    if (set_ != nullptr) set_->ResetDefaults();
}

namespace {

const char kPreviousProc[] = "cstest.previous";
const char kIdleOwner[] = "cstest.owner";

LRESULT CALLBACK PassingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProc));
    if (message == WM_ENTERIDLE) {
        if (HWND owner = static_cast<HWND>(GetPropA(window, kIdleOwner)))
            SendMessageA(owner, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kPreviousProc);
        RemovePropA(window, kIdleOwner);
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

} // namespace

void PassIdlesTo(HWND dialog, HWND owner) {
    if (!IsWindow(dialog) || GetPropA(dialog, kPreviousProc) != nullptr) return;
    SetPropA(dialog, kIdleOwner, owner);
    SetPropA(dialog, kPreviousProc, reinterpret_cast<HANDLE>(GetWindowLongPtrA(dialog, GWLP_WNDPROC)));
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassingProc));
}

Step For(testkit::DialogScriptOwner& owner, const std::string& caption, Step action) {
    auto idles = std::make_shared<int>(0);
    return [&owner, caption, action, idles](HWND dialog) {
        PassIdlesTo(dialog, owner.GetHandle());
        if (testkit::WindowText(dialog) != caption) {
            if (++*idles < 5000) {
                --owner.next;
                return;
            }
            ADD_FAILURE() << "no dialog \"" << caption << "\" came; at \"" << testkit::WindowText(dialog)
                          << "\"";
            testkit::PostCommand(dialog, IDCANCEL);
            return;
        }
        action(dialog);
    };
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(size_t(SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(&text[0]));
        items.push_back(text.c_str());
    }
    return items;
}

} // namespace cstest
