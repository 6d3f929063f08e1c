// Loads serialio.dll from the program folder and resolves every export.
#include "llc_library.h"

#include <string>

namespace serialio_test {
namespace {

// Binds a table of function pointers to the exports of a library loaded at run time. The
// constructor loads the module and passes each pointer member through this helper, which stores
// the address found or null and counts the failures. A module that did not load takes the same
// path, so every lookup then counts as missing and nothing is thrown. The destructor releases the
// module, after which the pointers must not be called.
template <class Function>
void Resolve(HMODULE module, const char* name, Function* function, int* missing) {
    // GetProcAddress is skipped for a null module, because Windows may take a null handle as the
    // program's own module.
    FARPROC address = module ? GetProcAddress(module, name) : nullptr;
    *function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    if (!*function) ++*missing;
}

} // namespace

LlcLibrary::LlcLibrary() {
    // The full path keeps the DLL search order from picking up another serialio.dll.
    module = LoadLibraryA((std::string(TESSARUN_BIN_DIR) + "\\serialio.dll").c_str());
// One name yields both the export string and the member: GetLine becomes "LlcGetLine" and
// &GetLine, so a member must be spelled like its export without the prefix.
#define SERIALIO_RESOLVE(name) Resolve(module, "Llc" #name, &name, &missing)
    SERIALIO_RESOLVE(Initialize);
    SERIALIO_RESOLVE(Deinitialize);
    SERIALIO_RESOLVE(QueryVersionNumber);
    SERIALIO_RESOLVE(IsPortAvailable);
    SERIALIO_RESOLVE(LocateMouse);
    SERIALIO_RESOLVE(SetPortHardware);
    SERIALIO_RESOLVE(OpenPort);
    SERIALIO_RESOLVE(OpenPortOnFile);
    SERIALIO_RESOLVE(ClosePort);
    SERIALIO_RESOLVE(QueryPortParams);
    SERIALIO_RESOLVE(SetupPortParams);
    SERIALIO_RESOLVE(SetPortIdleProc);
    SERIALIO_RESOLVE(EnableXONXOFF);
    SERIALIO_RESOLVE(EnableRTSCTS);
    SERIALIO_RESOLVE(EnableDTRDSR);
    SERIALIO_RESOLVE(GetPortLineStatus);
    SERIALIO_RESOLVE(SendBreak);
    SERIALIO_RESOLVE(DelayPort);
    SERIALIO_RESOLVE(TxPortBufferFree);
    SERIALIO_RESOLVE(TxPortBufferWait);
    SERIALIO_RESOLVE(RxPortBufferFree);
    SERIALIO_RESOLVE(RxPortBufferWait);
    SERIALIO_RESOLVE(ClearPortTxBuffer);
    SERIALIO_RESOLVE(ClearPortRxBuffer);
    SERIALIO_RESOLVE(ByteAvailable);
    SERIALIO_RESOLVE(PeekByte);
    SERIALIO_RESOLVE(GetByte);
    SERIALIO_RESOLVE(GetByteTimed);
    SERIALIO_RESOLVE(SendByte);
    SERIALIO_RESOLVE(SendByteTimed);
    SERIALIO_RESOLVE(GetLine);
    SERIALIO_RESOLVE(SendLine);
    SERIALIO_RESOLVE(GetBuffer);
    SERIALIO_RESOLVE(SendBuffer);
    SERIALIO_RESOLVE(CheckSumBuffer16);
#undef SERIALIO_RESOLVE
}

LlcLibrary::~LlcLibrary() {
    if (module) FreeLibrary(module);
}

} // namespace serialio_test
