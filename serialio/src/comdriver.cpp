// The COM driver's operations over the Win32 serial communication functions.
//
// Every query of the device first asks the system for its communication errors and queue
// state (ClearCommError, which also clears the device's error condition) and keeps the error
// bits. When the system refuses that query the device is gone or broken (a USB adapter pulled
// out, a driver that failed): the query's operation fails with the mapped system error, kept
// in the status, so that the port layer records it and a wait ends with it instead of taking
// the silence for an instrument that does not answer. A write never hands the system more than
// the free room of the transmit queue; a read never asks for more than has arrived.
#include "comdriver.h"

#include "timedops.h"
#include "serialio/llc.h"

#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <new>

namespace serialio {
namespace {

// How long a closing port lets writes still in the system's hands finish.
const DWORD kCloseGraceMilliseconds = 500;

ComDevice* Device(DriverPort* port) {
    return port->device;
}

int Fail(DriverPort* port, int code) {
    port->status = code;
    return code;
}

int FailWithSystemError(DriverPort* port) {
    return Fail(port, MapSystemError(GetLastError()));
}

// The error bits and queue state: 0, or the mapped system error of a refused query (also in
// the status), with the state then counting as empty queues.
int QueryState(DriverPort* port, COMSTAT* state) {
    memset(state, 0, sizeof *state);
    DWORD errors = 0;
    if (!ClearCommError(Device(port)->handle, &errors, state)) {
        memset(state, 0, sizeof *state);
        return FailWithSystemError(port);
    }
    Device(port)->errors |= errors;
    return 0;
}

int ClampToInt(DWORD value) {
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

// The bytes waiting to go out (the system's queue and the writes still in its hands), or the
// code of a refused query.
int BytesQueuedForOutput(DriverPort* port) {
    COMSTAT state;
    const int refused = QueryState(port, &state);
    if (refused) return refused;
    return ClampToInt(state.cbOutQue + Device(port)->output.PendingBytes());
}

// The bytes received and not yet taken, or the code of a refused query.
int BytesReceived(DriverPort* port) {
    COMSTAT state;
    const int refused = QueryState(port, &state);
    if (refused) return refused;
    return ClampToInt(state.cbInQue + Device(port)->input.Held());
}

// The free room of a queue of the size that holds used bytes.
DWORD FreeRoom(DWORD size, DWORD used) {
    return used < size ? size - used : 0;
}

// Applies a changed control block; a refused one leaves the device and the kept block as they were.
int ApplyControl(DriverPort* port, const DCB& changed) {
    ComDevice* device = Device(port);
    DCB applied = changed;
    if (!SetCommState(device->handle, &applied)) return FailWithSystemError(port);
    device->control = changed;
    return 0;
}

int ComReadBlock(DriverPort* port, void* buffer, int length) {
    ComDevice* device = Device(port);
    port->count = 0;
    COMSTAT state;
    const int refused = QueryState(port, &state);
    if (refused) return refused;
    if (length <= 0) return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    DWORD moved = device->input.Take(bytes, static_cast<DWORD>(length));
    if (moved < static_cast<DWORD>(length) && state.cbInQue > 0) {
        // A read that failed leaves an error condition for the query to clear.
        if (!device->input.Fill(device->handle, state.cbInQue) && QueryState(port, &state) && moved == 0)
            return port->status;
        moved += device->input.Take(bytes + moved, static_cast<DWORD>(length) - moved);
    }
    port->count = static_cast<int32_t>(moved);
    return moved > 0 ? 0 : LLC_ERR_NO_DATA;
}

int ComWriteBlock(DriverPort* port, const void* data, int length) {
    ComDevice* device = Device(port);
    port->count = 0;
    if (length <= 0) return 0;
    const int queued = BytesQueuedForOutput(port);
    if (queued < 0) return queued;
    DWORD room = FreeRoom(device->transmitQueueSize, static_cast<DWORD>(queued));
    DWORD amount = std::min(static_cast<DWORD>(length), room);
    if (amount > 0 && !device->output.Full()) {
        DWORD written = 0;
        COMSTAT state;
        if (!device->output.Start(device->handle, data, amount, &written) && QueryState(port, &state) &&
            written == 0)
            return port->status;
        port->count = static_cast<int32_t>(written);
    }
    if (port->count >= length) return 0;
    return Fail(port, LLC_ERR_TX_FULL);
}

int ComGetByte(DriverPort* port) {
    unsigned char byte;
    int result = ComReadBlock(port, &byte, 1);
    if (result < 0) return result;
    return port->count == 1 ? static_cast<int>(byte) : static_cast<int>(LLC_ERR_NO_DATA);
}

int ComPeekByte(DriverPort* port) {
    ComDevice* device = Device(port);
    if (device->input.Held() == 0) {
        COMSTAT state;
        const int refused = QueryState(port, &state);
        if (refused) return refused;
        if (state.cbInQue > 0 && !device->input.Fill(device->handle, state.cbInQue) &&
            QueryState(port, &state))
            return port->status;
    }
    int byte = device->input.Front();
    return byte >= 0 ? byte : LLC_ERR_NO_DATA;
}

int ComPutByte(DriverPort* port, int byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    return ComWriteBlock(port, &value, 1);
}

int ComClose(DriverPort* port) {
    ComDevice* device = Device(port);
    int result = 0;
    if (device) {
        EscapeCommFunction(device->handle, CLRDTR);
        EscapeCommFunction(device->handle, CLRRTS);
        device->output.Finish(device->handle, kCloseGraceMilliseconds);
        device->input.Finish(device->handle);
        if (!CloseHandle(device->handle)) result = MapSystemError(GetLastError());
        delete device;
        port->device = nullptr;
    }
    UnlinkDriverPort(port);
    delete port;
    return result;
}

int ComSetLine(DriverPort* port, long baud, char parity, int dataBits, int stopBits) {
    DCB changed = Device(port)->control;
    int result = ComposeLineSettings(&changed, baud, parity, dataBits, stopBits);
    if (result == 0) result = ApplyControl(port, changed);
    port->status = result;
    return result;
}

int ComXonXoffFlow(DriverPort* port, int on) {
    DCB changed = Device(port)->control;
    changed.fOutX = on ? TRUE : FALSE;
    changed.fInX = on ? TRUE : FALSE;
    return ApplyControl(port, changed);
}

int ComRtsCtsFlow(DriverPort* port, int on) {
    DCB changed = Device(port)->control;
    changed.fOutxCtsFlow = on ? TRUE : FALSE;
    changed.fRtsControl = on ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    return ApplyControl(port, changed);
}

int ComDtrDsrFlow(DriverPort* port, int on) {
    DCB changed = Device(port)->control;
    changed.fOutxDsrFlow = on ? TRUE : FALSE;
    changed.fDtrControl = on ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
    return ApplyControl(port, changed);
}

int ComSetDtr(DriverPort* port, int on) {
    DCB changed = Device(port)->control;
    changed.fDtrControl = on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    ApplyControl(port, changed);
    return 0;
}

int ComSetRts(DriverPort* port, int on) {
    DCB changed = Device(port)->control;
    changed.fRtsControl = on ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    ApplyControl(port, changed);
    return 0;
}

int ComTxUsed(DriverPort* port) {
    return BytesQueuedForOutput(port);
}

int ComTxFree(DriverPort* port) {
    const int queued = BytesQueuedForOutput(port);
    if (queued < 0) return queued;
    return ClampToInt(FreeRoom(Device(port)->transmitQueueSize, static_cast<DWORD>(queued)));
}

int ComRxUsed(DriverPort* port) {
    return BytesReceived(port);
}

int ComRxFree(DriverPort* port) {
    const int received = BytesReceived(port);
    if (received < 0) return received;
    return ClampToInt(FreeRoom(Device(port)->receiveQueueSize, static_cast<DWORD>(received)));
}

int ComPurgeTx(DriverPort* port) {
    if (!PurgeComm(Device(port)->handle, PURGE_TXABORT | PURGE_TXCLEAR)) return FailWithSystemError(port);
    return 0;
}

int ComBreak(DriverPort* port, uint32_t milliseconds) {
    HANDLE handle = Device(port)->handle;
    SetCommBreak(handle);
    int result = IdleDelay(port, milliseconds);
    if (result == kDriverPortGone) return result;
    ClearCommBreak(handle);
    return result < 0 ? result : 0;
}

int ComModemStatus(DriverPort* port) {
    DWORD bits = 0;
    if (!GetCommModemStatus(Device(port)->handle, &bits)) return FailWithSystemError(port);
    return static_cast<int>(bits & (MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON));
}

int ComLineErrors(DriverPort* port) {
    ComDevice* device = Device(port);
    COMSTAT state;
    QueryState(port, &state);
    return static_cast<int>(device->errors & (CE_BREAK | CE_FRAME | CE_OVERRUN | CE_RXPARITY));
}

int ComClearLineErrors(DriverPort* port) {
    Device(port)->errors = 0;
    return 0;
}

void PrintLine(LineOutput output, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintLine(LineOutput output, const char* format, ...) {
    char line[160];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    output(line);
}

int Bit(DWORD bits, DWORD mask) {
    return (bits & mask) ? 1 : 0;
}

int ComReport(DriverPort* port, LineOutput output) {
    if (!output) return 0;
    ComDevice* device = Device(port);
    COMSTAT state;
    QueryState(port, &state);
    DWORD modem = 0;
    GetCommModemStatus(device->handle, &modem);
    const DCB& c = device->control;
    const DWORD e = device->errors;
    const int rxCount = static_cast<int>(state.cbInQue + device->input.Held());
    const int txCount = static_cast<int>(state.cbOutQue + device->output.PendingBytes());
    output("");
    PrintLine(output, "Port type:  MS Windows  DCB BaudRate: %-6d  ByteSize: %1d  Parity: %1d",
              static_cast<int>(c.BaudRate), c.ByteSize, c.Parity);
    PrintLine(output, "StopBits: %1d fBinary: %1d  fRtsControl: %1d", c.StopBits, c.fBinary, c.fRtsControl);
    PrintLine(output, "Parity: %1d  OutCtsFlow: %1d  OutDsrFlow: %1d  DtrControl: %1d  OutX: %1d  InX: %1d",
              c.fParity, c.fOutxCtsFlow, c.fOutxDsrFlow, c.fDtrControl, c.fOutX, c.fInX);
    PrintLine(output, "Null: %1d  DtrControl: %1d  RtsControl: %1d  XonChar: %02x  XoffChar: %02x", c.fNull,
              c.fDtrControl, c.fRtsControl, static_cast<unsigned char>(c.XonChar),
              static_cast<unsigned char>(c.XoffChar));
    PrintLine(output, "XonLim: %-5u XoffLim: %-5u EofChr: %02x  EvtChr: %02x", c.XonLim, c.XoffLim,
              static_cast<unsigned char>(c.EofChar), static_cast<unsigned char>(c.EvtChar));
    PrintLine(output, "RX count/free: %5d/%-5d  TX count/free: %5d/%-5d  BREAK/FE/OE/PE: %d%d%d%d", rxCount,
              static_cast<int>(device->receiveQueueSize) - rxCount, txCount,
              static_cast<int>(device->transmitQueueSize) - txCount, Bit(e, CE_BREAK), Bit(e, CE_FRAME),
              Bit(e, CE_OVERRUN), Bit(e, CE_RXPARITY));
    PrintLine(output, "CE_BREAK:%d  CE_FRAME:%d  CE_MODE:%d CE_OVERRUN:%d", Bit(e, CE_BREAK),
              Bit(e, CE_FRAME), Bit(e, CE_MODE), Bit(e, CE_OVERRUN));
    PrintLine(output, "CE_RXOVER:%d CE_RXPARITY:%d CE_TXFULL:%d  CTS/DSR/RI/CD: %d%d%d%d", Bit(e, CE_RXOVER),
              Bit(e, CE_RXPARITY), Bit(e, CE_TXFULL), Bit(modem, MS_CTS_ON), Bit(modem, MS_DSR_ON),
              Bit(modem, MS_RING_ON), Bit(modem, MS_RLSD_ON));
    PrintLine(output, "8250:%04x", device->spare);
    return 0;
}

void ComClearStatus(DriverPort* port) {
    port->status = 0;
}

// The COM driver's operations, put into the table over the generic defaults.
void PutComOperations(DriverOps* ops) {
    ops->getByte = ComGetByte;
    ops->peekByte = ComPeekByte;
    ops->putByte = ComPutByte;
    ops->close = ComClose;
    ops->setLine = ComSetLine;
    ops->xonXoffFlow = ComXonXoffFlow;
    ops->rtsCtsFlow = ComRtsCtsFlow;
    ops->dtrDsrFlow = ComDtrDsrFlow;
    ops->setDtr = ComSetDtr;
    ops->setRts = ComSetRts;
    ops->txFree = ComTxFree;
    ops->txUsed = ComTxUsed;
    ops->rxFree = ComRxFree;
    ops->rxUsed = ComRxUsed;
    ops->purgeTx = ComPurgeTx;
    ops->writeBlock = ComWriteBlock;
    ops->readBlock = ComReadBlock;
    ops->report = ComReport;
    ops->breakLine = ComBreak;
    ops->modemStatus = ComModemStatus;
    ops->lineErrors = ComLineErrors;
    ops->clearLineErrors = ComClearLineErrors;
    ops->clearStatus = ComClearStatus;
}

// The 32-bit layer of 16-bit Windows reports the high bit of its version with major version 3.
bool IsSixteenBitWindowsLayer() {
    DWORD version = GetVersion();
    return (version & 0x80000000u) && LOBYTE(LOWORD(version)) == 3;
}

// Opens the device and prepares its control block and time-outs: 0 or the mapped error.
int OpenDevice(ComDevice* device, int portIndex) {
    device->receiveQueueSize = NextReceiveQueueSize();
    device->transmitQueueSize = NextTransmitQueueSize();
    device->errors = 0;
    char name[32];
    snprintf(name, sizeof name, "\\\\.\\COM%d", portIndex + 1);
    device->handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, nullptr);
    if (device->handle == INVALID_HANDLE_VALUE) return MapSystemError(GetLastError());

    SetupComm(device->handle, device->receiveQueueSize, device->transmitQueueSize);
    DWORD mask = 0;
    GetCommMask(device->handle, &mask);
    device->savedEventMask = mask;
    SetCommMask(device->handle, 0);

    DCB& c = device->control;
    memset(&c, 0, sizeof c);
    c.DCBlength = sizeof c;
    COMMTIMEOUTS immediate = {MAXDWORD, 0, 0, 0, 0};
    memset(&device->savedTimeouts, 0, sizeof device->savedTimeouts);
    if (!GetCommState(device->handle, &c) || !GetCommTimeouts(device->handle, &device->savedTimeouts) ||
        !SetCommTimeouts(device->handle, &immediate)) {
        // Without its state or immediate time-outs the device could block a read: refuse it.
        int code = MapSystemError(GetLastError());
        CloseHandle(device->handle);
        device->handle = INVALID_HANDLE_VALUE;
        return code;
    }
    // Binary bytes in both directions; XON/XOFF flags and the rest stay as the device had them.
    c.fBinary = TRUE;
    c.fParity = FALSE;
    c.fNull = FALSE;
    c.XonChar = 0x11;
    c.XoffChar = 0x13;
    c.XonLim = static_cast<WORD>(device->receiveQueueSize / 4);
    c.XoffLim = static_cast<WORD>(device->receiveQueueSize / 4);
    c.EofChar = 0;
    c.EvtChar = 0;
    c.fOutxCtsFlow = FALSE;
    c.fOutxDsrFlow = FALSE;
    c.fDtrControl = DTR_CONTROL_ENABLE;
    c.fRtsControl = RTS_CONTROL_ENABLE;
    return 0;
}

} // namespace

int MapSystemError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return LLC_ERR_NO_SUCH_PORT;
    case ERROR_ACCESS_DENIED:
        return LLC_ERR_ACCESS_DENIED;
    default:
        return LLC_ERR_SYSTEM;
    }
}

int ComposeLineSettings(DCB* control, long baud, char parity, int dataBits, int stopBits) {
    bool baudSupported = (baud > 0 && baud <= 57600) || baud == 115200 || baud == 128000 || baud == 256000;
    if (!baudSupported) return LLC_ERR_BAD_BAUD;
    const struct {
        char letter;
        BYTE code;
    } kParities[] = {
        {'E', EVENPARITY}, {'M', MARKPARITY}, {'N', NOPARITY}, {'O', ODDPARITY}, {'S', SPACEPARITY}};
    const char letter = static_cast<char>(toupper(static_cast<unsigned char>(parity)));
    int parityCode = -1;
    for (const auto& known : kParities) {
        if (known.letter == letter) parityCode = known.code;
    }
    if (parityCode < 0) return LLC_ERR_BAD_PARITY;
    BYTE stopCode;
    if (stopBits == 1) {
        stopCode = ONESTOPBIT;
    } else if (stopBits == 2) {
        stopCode = TWOSTOPBITS;
    } else {
        return LLC_ERR_BAD_STOP_BITS;
    }
    control->BaudRate = static_cast<DWORD>(baud);
    control->ByteSize = static_cast<BYTE>(dataBits);
    control->Parity = static_cast<BYTE>(parityCode);
    control->StopBits = stopCode;
    return 0;
}

DriverPort* CreateComDriverPort(int portIndex, long baud, char parity, int dataBits, int stopBits) {
    DriverPort* port = NewDriverPort();
    if (!port) return nullptr;
    if (IsSixteenBitWindowsLayer()) {
        port->status = LLC_ERR_NOT_SUPPORTED;
        return port;
    }
    ComDevice* device = new (std::nothrow) ComDevice;
    if (!device) {
        port->status = LLC_ERR_NO_MEMORY;
        return port;
    }
    port->kind = kComDriverKind;
    port->portIndex = portIndex;
    int opened = OpenDevice(device, portIndex);
    if (opened != 0) {
        // The default table stays; its close only unlinks and frees the driver port.
        delete device;
        port->status = opened;
        return port;
    }
    port->device = device;
    PutComOperations(&port->ops);
    ComSetLine(port, baud, parity, dataBits, stopBits);
    return port;
}

DriverPort* CreateComDriverPortOnHandle(HANDLE handle) {
    DriverPort* port = NewDriverPort();
    if (!port) return nullptr;
    ComDevice* device = new (std::nothrow) ComDevice;
    if (!device) {
        port->status = LLC_ERR_NO_MEMORY;
        return port;
    }
    device->receiveQueueSize = NextReceiveQueueSize();
    device->transmitQueueSize = NextTransmitQueueSize();
    memset(&device->control, 0, sizeof device->control);
    device->control.DCBlength = sizeof device->control;
    device->errors = 0;
    device->savedEventMask = 0;
    device->spare = 0;
    device->handle = handle;
    memset(&device->savedTimeouts, 0, sizeof device->savedTimeouts);
    port->kind = kComDriverKind;
    port->device = device;
    PutComOperations(&port->ops);
    return port;
}

} // namespace serialio
