// serialio.dll loaded as the instrument library loads it, with its exports looked up by
// their undecorated names: the tests that must run against the built library use it.
#pragma once

#include "serialio/llc.h"

#include <windows.h>

namespace serialio_test {

// Owns one loaded copy of the library together with a typed pointer for each export it looks up.
// Construction does the loading and the lookups, and destruction unloads the module, so the
// pointers are usable only while the object lives. A failed load or lookup is not reported by the
// constructor; a user checks the count of missing exports before calling through a pointer.
struct LlcLibrary {
    // Stays null when loading fails; the destructor then has nothing to free.
    HMODULE module = nullptr;
    int missing = 0; // exports that were not found

    // Each pointer takes its type from the declaration in llc.h, so a changed signature carries
    // over by itself. Since decltype does not evaluate its operand, naming the functions here does
    // not require linking against them.
    decltype(&LlcInitialize) Initialize = nullptr;
    decltype(&LlcDeinitialize) Deinitialize = nullptr;
    decltype(&LlcQueryVersionNumber) QueryVersionNumber = nullptr;
    decltype(&LlcIsPortAvailable) IsPortAvailable = nullptr;
    decltype(&LlcLocateMouse) LocateMouse = nullptr;
    decltype(&LlcSetPortHardware) SetPortHardware = nullptr;
    decltype(&LlcOpenPort) OpenPort = nullptr;
    decltype(&LlcOpenPortOnFile) OpenPortOnFile = nullptr;
    decltype(&LlcClosePort) ClosePort = nullptr;
    decltype(&LlcQueryPortParams) QueryPortParams = nullptr;
    decltype(&LlcSetupPortParams) SetupPortParams = nullptr;
    decltype(&LlcSetPortIdleProc) SetPortIdleProc = nullptr;
    decltype(&LlcEnableXONXOFF) EnableXONXOFF = nullptr;
    decltype(&LlcEnableRTSCTS) EnableRTSCTS = nullptr;
    decltype(&LlcEnableDTRDSR) EnableDTRDSR = nullptr;
    decltype(&LlcGetPortLineStatus) GetPortLineStatus = nullptr;
    decltype(&LlcSendBreak) SendBreak = nullptr;
    decltype(&LlcDelayPort) DelayPort = nullptr;
    decltype(&LlcTxPortBufferFree) TxPortBufferFree = nullptr;
    decltype(&LlcTxPortBufferWait) TxPortBufferWait = nullptr;
    decltype(&LlcRxPortBufferFree) RxPortBufferFree = nullptr;
    decltype(&LlcRxPortBufferWait) RxPortBufferWait = nullptr;
    decltype(&LlcClearPortTxBuffer) ClearPortTxBuffer = nullptr;
    decltype(&LlcClearPortRxBuffer) ClearPortRxBuffer = nullptr;
    decltype(&LlcByteAvailable) ByteAvailable = nullptr;
    decltype(&LlcPeekByte) PeekByte = nullptr;
    decltype(&LlcGetByte) GetByte = nullptr;
    decltype(&LlcGetByteTimed) GetByteTimed = nullptr;
    decltype(&LlcSendByte) SendByte = nullptr;
    decltype(&LlcSendByteTimed) SendByteTimed = nullptr;
    decltype(&LlcGetLine) GetLine = nullptr;
    decltype(&LlcSendLine) SendLine = nullptr;
    decltype(&LlcGetBuffer) GetBuffer = nullptr;
    decltype(&LlcSendBuffer) SendBuffer = nullptr;
    decltype(&LlcCheckSumBuffer16) CheckSumBuffer16 = nullptr;

    LlcLibrary();
    ~LlcLibrary();
    // A copy would hold the same module handle and free it a second time, so copying is ruled out.
    LlcLibrary(const LlcLibrary&) = delete;
    LlcLibrary& operator=(const LlcLibrary&) = delete;
};

} // namespace serialio_test
