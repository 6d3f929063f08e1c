// recschema.dll as a class server: its entry point and GetClassServerInfo.
//
// The library is demand loaded (flags 12): the object server may unload it once no object of
// its classes is left and load it again when one is created; the lists are rebuilt from the
// library's static data at every load.
#include "server/registration.h"

namespace {

// Not resident: the object server may unload the library and load it again on demand.
const uint32_t kSchemaServerFlags = 12;

HINSTANCE gModule = nullptr;

// Links both tables when the library loads, in table order.
SvrClassServerTable gServer(kSchemaServerFlags, gSchemaEnumNodes, gSchemaClassNodes);

} // namespace

HINSTANCE SchemaModule() {
    return gModule;
}

ClassServerInfo* FillSchemaClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return FillSchemaClassServerInfo(info);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) gModule = instance;
    return TRUE;
}
