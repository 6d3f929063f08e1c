// The kit's entry points: the window class "va32Spread25", registered while the kit is loaded,
// and the window procedure that attaches a GridWindow to each grid.
#include "gridaccess.h"

#include <new>

namespace {

HINSTANCE kitModule = nullptr;
ATOM gridClass = 0;

LRESULT CALLBACK GridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    spreadkit::GridWindow* grid = spreadkit::Attached(window);
    if (!grid) {
        if (message != WM_NCCREATE) return DefWindowProcA(window, message, wParam, lParam);
        grid = new (std::nothrow) spreadkit::GridWindow(window);
        if (!grid) return FALSE;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(grid));
    }
    grid->Enter();
    LRESULT result = grid->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        grid->MarkDestroyed();
    }
    if (grid->LeaveAndCheckDestroyed()) delete grid;
    return result;
}

bool RegisterGridClass() {
    WNDCLASSA grid = {};
    grid.style = CS_DBLCLKS | CS_GLOBALCLASS;
    grid.lpfnWndProc = GridWindowProc;
    grid.cbWndExtra = sizeof(spreadkit::GridWindow*);
    grid.hInstance = kitModule;
    grid.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    grid.lpszClassName = SPREADKIT_CLASS_NAME;
    gridClass = RegisterClassA(&grid);
    return gridClass != 0;
}

} // namespace

namespace spreadkit {

GridWindow* Attached(HWND window) {
    if (!window || !gridClass || GetClassLongA(window, GCW_ATOM) != gridClass) return nullptr;
    return reinterpret_cast<GridWindow*>(GetWindowLongPtrA(window, 0));
}

} // namespace spreadkit

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        kitModule = instance;
        DisableThreadLibraryCalls(instance);
        return RegisterGridClass() ? TRUE : FALSE;
    }
    // At process exit (reserved set) the system takes the class away itself.
    if (reason == DLL_PROCESS_DETACH && !reserved) UnregisterClassA(SPREADKIT_CLASS_NAME, kitModule);
    return TRUE;
}
