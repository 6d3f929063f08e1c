// The Llc exports: every function first finds its port in the list of open ports and does
// nothing (answering 0) for a handle that is not open or while the library is not
// initialised. Functions that need a serial device refuse a file port with -96.
#include "serialio/llc.h"

#include "commport.h"
#include "fileport.h"
#include "portlist.h"

#include <string.h>

using namespace serialio;

namespace {

// Forwards the C interface to the port objects behind the handles. Most calls start with Begin,
// which looks the handle up afresh and clears the status, so a code found there afterwards belongs
// to the latest call. Byte, line and buffer calls then use the virtual methods of PortBase and
// work on both kinds of port, while BeginSerial and OnSerial guard the operations that only
// CommPort has. Calls that take a parameter record report failures in its error field, because
// there may be no port to hold a status.
const int kVersionNumber = 2;

// The port of an open handle with its status cleared for the call, or null.
PortBase* Begin(__CDB* handle) {
    PortBase* port = FindPort(handle);
    if (port) port->status = 0;
    return port;
}

// The COM port of an open handle, or null; a file port gets -96.
CommPort* BeginSerial(__CDB* handle) {
    PortBase* port = Begin(handle);
    if (!port) return nullptr;
    if (port->IsFilePort()) {
        // Recorded after Begin has cleared the status, so the code is still there when the call
        // returns.
        port->Record(LLC_ERR_FILE_PORT);
        return nullptr;
    }
    // The cast relies on every port that is not a file port being a CommPort; a third kind of port
    // would need its own test before this line.
    return static_cast<CommPort*>(port);
}

// Runs the operation on the COM port of an open handle; 0 for any other handle.
template <class Operation>
auto OnSerial(__CDB* handle, Operation operation) -> decltype(operation(static_cast<CommPort*>(nullptr))) {
    // The call on a null pointer in the result type is never run; it only supplies the type, so
    // one helper serves operations with different result types.
    CommPort* port = BeginSerial(handle);
    return port ? operation(port) : 0;
}

// The checks every parameter record passes first: false to stop, the reason (if any) in it.
bool ValidRecord(LlcPortParams* record) {
    // A missing record leaves nowhere to put a reason, so the caller gets only the failure.
    if (!record) return false;
    if (!IsInitialized()) {
        record->error = LLC_ERR_NOT_INITIALIZED;
        return false;
    }
    // Indexes run from 0 to kPortLimit - 1. This test comes after the initialisation test, so a
    // bad index is reported only once the library is initialised.
    if (record->portIndex < 0 || record->portIndex >= kPortLimit) {
        record->error = LLC_ERR_BAD_PORT;
        return false;
    }
    return true;
}

} // namespace

extern "C" {

void LlcInitialize(void) {
    InitializeLibrary();
}

int LlcDeinitialize(void) {
    DeinitializeLibrary();
    return 1;
}

int LlcQueryVersionNumber(void) {
    return kVersionNumber;
}

int LlcIsPortAvailable(int portIndex) {
    if (!IsInitialized() || portIndex < 0 || portIndex > kPortLimit) return 0;
    return SlotValue(portIndex);
}

// Either pointer may be null on its own; each one given receives 0.
void LlcLocateMouse(int* comNumber, int* secondValue) {
    if (comNumber) *comNumber = 0;
    if (secondValue) *secondValue = 0;
}

int LlcSetPortHardware(int, int, int) {
    return 0;
}

__CDB* LlcOpenPort(LlcPortParams* params) {
    if (!ValidRecord(params)) return nullptr;
    return OpenCommPort(params);
}

// With no parameter record to fill, the caller learns from the null only that opening failed, not
// why.
__CDB* LlcOpenPortOnFile(const char* inputPath, const char* outputPath) {
    return OpenFilePort(inputPath, outputPath);
}

int LlcClosePort(__CDB* handle) {
    PortBase* port = Begin(handle);
    if (!port) return 0;
    // Close must come before the destruction: a file port closes its two descriptors only there
    // and has no destructor to do it.
    port->Close();
    DestroyPort(port);
    return 1;
}

int LlcQueryPortParams(__CDB* handle, LlcPortParams* params) {
    PortBase* port = Begin(handle);
    if (!port || !params) return 0;
    // The whole record is overwritten, its error field included, with what the port holds.
    memcpy(params, &port->parameters, sizeof *params);
    return 1;
}

int LlcSetupPortParams(__CDB* handle, LlcPortParams* params) {
    // The record is checked before the handle, so with the library initialised an index of -1
    // gives LLC_ERR_BAD_PORT even when the handle is not open either.
    if (!ValidRecord(params)) return 0;
    PortBase* port = Begin(handle);
    if (!port) {
        params->error = LLC_ERR_HANDLE_NOT_FOUND;
        return 0;
    }
    // The handle is already known to be open, so null here can only mean a file port.
    CommPort* comm = BeginSerial(handle);
    if (!comm) {
        params->error = LLC_ERR_FILE_PORT;
        return 0;
    }
    // Clears a code left by an earlier call, so that a successful change leaves 0 in the record.
    params->error = 0;
    if (!comm->ChangeParameters(*params)) {
        params->error = comm->status;
        return 0;
    }
    return 1;
}

uint32_t LlcSetPortIdleProc(__CDB* handle, LlcIdleProc idleProc, uint32_t userData) {
    return OnSerial(handle, [&](CommPort* port) { return port->SetIdleProc(idleProc, userData); });
}

int LlcEnableXONXOFF(__CDB* handle, int on) {
    return OnSerial(handle, [&](CommPort* port) { return port->EnableXonXoff(on); });
}

int LlcEnableRTSCTS(__CDB* handle, int on) {
    return OnSerial(handle, [&](CommPort* port) { return port->EnableRtsCts(on); });
}

int LlcEnableDTRDSR(__CDB* handle, int on) {
    return OnSerial(handle, [&](CommPort* port) { return port->EnableDtrDsr(on); });
}

int LlcGetPortLineStatus(__CDB* handle, LlcLineStatus* status) {
    PortBase* port = Begin(handle);
    if (!port) return 0;
    // Tested before the kind of port, so a file port given a null record gets
    // LLC_ERR_NO_STATUS_RECORD rather than the file port code.
    if (!status) {
        port->Record(LLC_ERR_NO_STATUS_RECORD);
        return 0;
    }
    CommPort* comm = BeginSerial(handle);
    return comm ? comm->LineStatus(status) : 0;
}

// Not limited to serial ports: a file port accepts the break, does nothing and answers 1.
int LlcSendBreak(__CDB* handle, uint32_t milliseconds) {
    PortBase* port = Begin(handle);
    return port ? port->SendBreak(milliseconds) : 0;
}

// There is no result to show a refusal; on a file port the call returns without waiting and leaves
// the code in the status.
void LlcDelayPort(__CDB* handle, uint32_t milliseconds) {
    CommPort* port = BeginSerial(handle);
    if (port) port->Delay(milliseconds);
}

int LlcTxPortBufferFree(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->TransmitFree(); });
}

int LlcTxPortBufferWait(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->TransmitWaiting(); });
}

int LlcRxPortBufferFree(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->ReceiveFree(); });
}

int LlcRxPortBufferWait(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->ReceiveWaiting(); });
}

int LlcClearPortTxBuffer(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->ClearTransmit(); });
}

int LlcClearPortRxBuffer(__CDB* handle) {
    return OnSerial(handle, [&](CommPort* port) { return port->ClearReceive(); });
}

int LlcByteAvailable(__CDB* handle) {
    PortBase* port = Begin(handle);
    return port ? port->ByteAvailable() : 0;
}

int LlcPeekByte(__CDB* handle, unsigned char* byte) {
    PortBase* port = Begin(handle);
    // A null pointer answers 0 just as a port without a byte does, and the status stays cleared.
    return port && byte ? port->PeekByte(byte) : 0;
}

int LlcGetByte(__CDB* handle, unsigned char* byte) {
    PortBase* port = Begin(handle);
    return port && byte ? port->GetByte(byte) : 0;
}

int LlcGetByteTimed(__CDB* handle, unsigned char* byte) {
    PortBase* port = Begin(handle);
    if (!port || !byte) return 0;
    // A file either has its next byte or has ended, so waiting would gain nothing and the plain
    // read serves. This test also has to precede the cast below.
    if (port->IsFilePort()) return port->GetByte(byte);
    return static_cast<CommPort*>(port)->GetByteTimed(byte);
}

int LlcSendByte(__CDB* handle, int byte) {
    PortBase* port = Begin(handle);
    return port ? port->SendByte(byte) : 0;
}

int LlcSendByteTimed(__CDB* handle, int byte) {
    PortBase* port = Begin(handle);
    if (!port) return 0;
    // A file write has no timed form, so the plain send is used, and only a CommPort reaches the
    // cast.
    if (port->IsFilePort()) return port->SendByte(byte);
    return static_cast<CommPort*>(port)->SendByteTimed(byte);
}

int LlcGetLine(__CDB* handle, char* buffer, int size) {
    PortBase* port = Begin(handle);
    // The size includes the terminating zero, so a size of 5 lets a file port store at most 4
    // characters. An empty line read from a file also answers 0, the same as a refused call.
    if (!port || !buffer || size <= 0) return 0;
    return port->GetLine(buffer, size);
}

int LlcSendLine(__CDB* handle, const char* text) {
    PortBase* port = Begin(handle);
    if (!port || !text) return 0;
    return port->SendLine(text);
}

int LlcGetBuffer(__CDB* handle, void* buffer, int count) {
    // Nothing to read counts as success before the buffer or handle is looked at, so a count of 0
    // answers 1 even for a closed handle and leaves the port's status untouched.
    if (count == 0) return 1;
    if (!buffer || count < 0) return 0;
    PortBase* port = Begin(handle);
    return port ? port->GetBuffer(static_cast<unsigned char*>(buffer), count) : 0;
}

int LlcSendBuffer(__CDB* handle, const void* data, int count) {
    if (count == 0) return 1;
    // Refused before Begin, so the status keeps the code of the previous call. A negative count
    // must stop here, because a file port converts the count to unsigned for the write.
    if (!data || count < 0) return 0;
    PortBase* port = Begin(handle);
    return port ? port->SendBuffer(static_cast<const unsigned char*>(data), count) : 0;
}

} // extern "C"
