// A class server for the program's tests, listed in the class-server list of a test copy of
// the program folder. It registers no class; it reports to the log file named by the
// environment variable TESSARUN_PROBE_LOG when the object server registers it and, as the
// process ends, how many class servers the object server still holds (none once the
// program has left the object server). Its hidden window "TessarunProbe" faults with an
// access violation when it receives kFaultMessage, as a damaged plug-in would inside the
// program's message loop.
#include <windows.h>
#include <stdio.h>

#include "objserver/objserver.h"

namespace {

const UINT kFaultMessage = WM_APP + 17;

void Log(const char* text) {
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("TESSARUN_PROBE_LOG", path, sizeof path)) return;
    FILE* file = fopen(path, "ab");
    if (!file) return;
    fprintf(file, "%s\n", text);
    fclose(file);
}

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kFaultMessage) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE module = nullptr;

void CreateProbeWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProbeProcedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = "TessarunProbe";
    RegisterClassA(&windowClass);
    CreateWindowExA(0, "TessarunProbe", "Probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, module, nullptr);
}

int ClassServerCount() {
    int count = 0;
    for (VClassServer* server = SvrFirstClassServer(); server; server = server->GetNext())
        ++count;
    return count;
}

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    // The object server asks once as it loads the library and once as it registers it.
    static bool first = true;
    if (first) {
        first = false;
        Log("registered");
        CreateProbeWindow();
    }
    return SvrFillClassServerInfo(info, 0, SvrRegistrationLists());
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) module = instance;
    // A process that ends keeps its libraries: the object server is still there to ask.
    if (reason == DLL_PROCESS_DETACH && reserved) {
        char text[64];
        snprintf(text, sizeof text, "servers at exit=%d", ClassServerCount());
        Log(text);
    }
    return TRUE;
}
