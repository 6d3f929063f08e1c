// The kit's entry points: the window class "SoftelTreeControl32", registered while the kit is
// loaded; the window procedure that attaches a TreeWindow to each control; and the client
// registrations, counted per instance.
#include "treewindow.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

HINSTANCE kitModule = nullptr;
// Registered client instances with their counts; one user-interface thread uses them.
std::vector<std::pair<HINSTANCE, int>> clients;

bool RegisterControlClass() {
    WNDCLASSA control = {};
    control.style = CS_DBLCLKS | CS_GLOBALCLASS;
    control.lpfnWndProc = SftTree_WndProc;
    control.cbWndExtra = sizeof(treekit::TreeWindow*);
    control.hInstance = kitModule;
    control.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    control.lpszClassName = TREEKIT_CLASS_NAME;
    return RegisterClassA(&control) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

treekit::TreeWindow* Attached(HWND window) {
    return reinterpret_cast<treekit::TreeWindow*>(GetWindowLongPtrA(window, 0));
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        kitModule = instance;
        DisableThreadLibraryCalls(instance);
        return RegisterControlClass() ? TRUE : FALSE;
    }
    // At process exit (reserved set) the system takes the class away itself.
    if (reason == DLL_PROCESS_DETACH && !reserved) UnregisterClassA(TREEKIT_CLASS_NAME, kitModule);
    return TRUE;
}

extern "C" LRESULT CALLBACK SftTree_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window without room for the object (not of the kit's class) gets default handling.
    if (GetClassLongA(window, GCL_CBWNDEXTRA) < static_cast<LONG>(sizeof(treekit::TreeWindow*)))
        return DefWindowProcA(window, message, wParam, lParam);
    treekit::TreeWindow* tree = Attached(window);
    if (!tree) {
        if (message != WM_NCCREATE) return DefWindowProcA(window, message, wParam, lParam);
        tree = new (std::nothrow) treekit::TreeWindow(window);
        if (!tree) return FALSE;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(tree));
    }
    tree->Enter();
    LRESULT result = tree->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        tree->MarkDestroyed();
    }
    if (tree->LeaveAndCheckDestroyed()) delete tree;
    return result;
}

extern "C" BOOL SftTree_RegisterApp2(HINSTANCE instance) {
    if (!instance || !RegisterControlClass()) return FALSE;
    auto client =
        std::find_if(clients.begin(), clients.end(), [&](const auto& c) { return c.first == instance; });
    if (client == clients.end())
        clients.emplace_back(instance, 1);
    else
        ++client->second;
    return TRUE;
}

extern "C" BOOL SftTree_UnregisterApp2(HINSTANCE instance) {
    auto client =
        std::find_if(clients.begin(), clients.end(), [&](const auto& c) { return c.first == instance; });
    if (client == clients.end()) return FALSE;
    if (--client->second == 0) clients.erase(client);
    return TRUE;
}
