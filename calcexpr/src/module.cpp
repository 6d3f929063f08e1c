// Entry point of calcexpr.dll: records the module handle for loading its strings.
#include "module.h"

namespace calcexpr {
namespace {
HINSTANCE g_module = nullptr;
}
HINSTANCE ModuleHandle() {
    return g_module;
}
} // namespace calcexpr

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        calcexpr::g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
