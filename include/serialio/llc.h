// The serial port library's interface (serialio.dll): the Llc functions over opaque port
// handles, the parameter and settings records that cross into the instrument library, the
// line-status record, the idle procedure and the library's error codes.
//
// Every function answers 1 for success and 0 for failure (LlcGetBuffer and LlcSendBuffer also
// -1 for a COM port without its device). The code of a failure is kept per port: it is found
// in the caller's record after LlcOpenPort and LlcSetupPortParams, and in the error field of
// LlcQueryPortParams afterwards. Time-outs and waits ended by the idle procedure leave no code.
// The library starts no thread; call it from one thread only.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The port object behind a handle; callers only pass its address back.
typedef struct __CDB __CDB;

#ifdef __cplusplus
extern "C" {
#endif

// Called between the attempts of a timed wait with the port and the user data given with it;
// 0 ends the wait at once, any other value lets it go on.
typedef int (*LlcIdleProc)(__CDB* port, uint32_t userData);

#pragma pack(push, 1)

// The full parameter record of a port: 68 bytes, little-endian 32-bit fields. Zero fields take
// the defaults noted when a port is opened.
typedef struct LlcPortParams {
    int32_t portIndex;         // 0 for COM1; below 8
    int32_t baud;              // 0: 38400
    int32_t dataBits;          // 0: 8
    int32_t parity;            // 1 even, 2 odd, 3 none; 0: even; other values act as even
    int32_t stopBits;          // 1 or 2; 0: 1
    int32_t spareTimeout;      // ms; 0: 5000; no operation uses it
    int32_t sendTimeout;       // ms; 0: 3000; LlcSendByte and LlcSendLine
    int32_t receiveTimeout;    // ms; 0: 3000; every other timed operation
    int32_t reserved32;        // not interpreted; copied with the record
    int32_t receiveQueueSize;  // bytes; 0: 1050; acts when the port is opened
    int32_t transmitQueueSize; // bytes; 0: 1050; acts when the port is opened
    LlcIdleProc idleProc;      // 0: none
    uint32_t idleUserData;     // handed to the idle procedure
    int32_t error;             // 0 or a negative code (see below)
    int32_t reserved56[3];     // cleared when a port is opened
} LlcPortParams;

// The short form in which the instrument library keeps a device's port settings: 8 bytes,
// packed without alignment.
typedef struct LlcPortSettings {
    uint8_t comNumber; // 1 for COM1
    uint32_t baud;
    uint8_t dataBits;
    uint8_t parity; // 1 even, 2 odd, 3 none
    uint8_t stopBits;
} LlcPortSettings;

#pragma pack(pop)

// The modem lines as LlcGetPortLineStatus reports them.
typedef struct LlcLineStatus {
    int32_t carrierDetect; // 0x80 when on, else 0
    int32_t clearToSend;   // 0x10 when on, else 0
    int32_t dataSetReady;  // 0x20 when on, else 0
} LlcLineStatus;

// Error codes of the port layer.
enum {
    LLC_ERR_BAD_PORT = -2,          // port index 8 or higher (or negative); COM port without its device
    LLC_ERR_NOT_INITIALIZED = -90,  // LlcInitialize has not been called
    LLC_ERR_FILE_PORT = -96,        // the operation needs a serial device
    LLC_ERR_PORT_IN_USE = -97,      // port index open already, or withheld for a serial mouse
    LLC_ERR_NO_PORT_MEMORY = -98,   // no memory for the port object
    LLC_ERR_HANDLE_NOT_FOUND = -99, // parameter change on a handle that is not open
    LLC_ERR_NO_STATUS_RECORD = -100 // no record given for the line status
};

// Error codes of the device layer, handed through unchanged.
enum {
    LLC_ERR_SYSTEM = -1,         // any other system error
    LLC_ERR_ACCESS_DENIED = -3,  // the port is held by another program
    LLC_ERR_NO_MEMORY = -5,      // no memory for the device
    LLC_ERR_BAD_ARGUMENT = -7,   // line buffer too small, terminator out of range
    LLC_ERR_NO_DATA = -8,        // nothing received
    LLC_ERR_TX_FULL = -9,        // transmit queue full
    LLC_ERR_NO_SUCH_PORT = -14,  // the system has no such port
    LLC_ERR_NOT_SUPPORTED = -24, // the device does not offer the operation
    LLC_ERR_BAD_BAUD = -25,      // baud rate not supported
    LLC_ERR_BAD_PARITY = -26,    // parity letter not one of E, M, N, O, S
    LLC_ERR_BAD_STOP_BITS = -28, // stop bits neither 1 nor 2
    LLC_ERR_LINE_TOO_LONG = -31  // a received line does not fit the buffer
};

// Kinds of LlcCheckSumBuffer16.
enum {
    LLC_CHECK_CRC16 = 0,          // CRC-16/XMODEM, started at 0
    LLC_CHECK_SUM8 = 1,           // sum of the bytes modulo 256
    LLC_CHECK_CRC32 = 2,          // CRC-32 register from 0xFFFFFFFF, not complemented
    LLC_CHECK_CRC16_CONTINUE = 3, // CRC-16/XMODEM from the value's low 16 bits
    LLC_CHECK_CRC32_CONTINUE = 4, // CRC-32 register from the value
    LLC_CHECK_CRC16_AUGMENTED = 5 // augmented CRC-16 register from the value's low 16 bits
};

// Library
void LlcInitialize(void);
int LlcDeinitialize(void);
int LlcQueryVersionNumber(void);
int LlcIsPortAvailable(int portIndex);
void LlcLocateMouse(int* comNumber, int* secondValue);
int LlcSetPortHardware(int first, int second, int third);

// Opening and parameters
__CDB* LlcOpenPort(LlcPortParams* params);
__CDB* LlcOpenPortOnFile(const char* inputPath, const char* outputPath);
int LlcClosePort(__CDB* port);
int LlcQueryPortParams(__CDB* port, LlcPortParams* params);
int LlcSetupPortParams(__CDB* port, LlcPortParams* params);
uint32_t LlcSetPortIdleProc(__CDB* port, LlcIdleProc idleProc, uint32_t userData);

// Flow control and lines
int LlcEnableXONXOFF(__CDB* port, int on);
int LlcEnableRTSCTS(__CDB* port, int on);
int LlcEnableDTRDSR(__CDB* port, int on);
int LlcGetPortLineStatus(__CDB* port, LlcLineStatus* status);
int LlcSendBreak(__CDB* port, uint32_t milliseconds);
void LlcDelayPort(__CDB* port, uint32_t milliseconds);

// Queues
int LlcTxPortBufferFree(__CDB* port);
int LlcTxPortBufferWait(__CDB* port);
int LlcRxPortBufferFree(__CDB* port);
int LlcRxPortBufferWait(__CDB* port);
int LlcClearPortTxBuffer(__CDB* port);
int LlcClearPortRxBuffer(__CDB* port);

// Bytes, lines and buffers
int LlcByteAvailable(__CDB* port);
int LlcPeekByte(__CDB* port, unsigned char* byte);
int LlcGetByte(__CDB* port, unsigned char* byte);
int LlcGetByteTimed(__CDB* port, unsigned char* byte);
int LlcSendByte(__CDB* port, int byte);
int LlcSendByteTimed(__CDB* port, int byte);
int LlcGetLine(__CDB* port, char* buffer, int size);
int LlcSendLine(__CDB* port, const char* text);
int LlcGetBuffer(__CDB* port, void* buffer, int count);
int LlcSendBuffer(__CDB* port, const void* data, int count);

// Block checks over words of which only the low byte counts; count at most 65535.
int LlcCheckSumBuffer16(int kind, uint32_t* value, const uint16_t* data, uint32_t count);

#ifdef __cplusplus
}

static_assert(sizeof(LlcPortParams) == 68, "LlcPortParams is 68 bytes");
static_assert(offsetof(LlcPortParams, portIndex) == 0, "port index at 0");
static_assert(offsetof(LlcPortParams, baud) == 4, "baud at 4");
static_assert(offsetof(LlcPortParams, dataBits) == 8, "data bits at 8");
static_assert(offsetof(LlcPortParams, parity) == 12, "parity at 12");
static_assert(offsetof(LlcPortParams, stopBits) == 16, "stop bits at 16");
static_assert(offsetof(LlcPortParams, spareTimeout) == 20, "spare time-out at 20");
static_assert(offsetof(LlcPortParams, sendTimeout) == 24, "send time-out at 24");
static_assert(offsetof(LlcPortParams, receiveTimeout) == 28, "receive time-out at 28");
static_assert(offsetof(LlcPortParams, reserved32) == 32, "reserved word at 32");
static_assert(offsetof(LlcPortParams, receiveQueueSize) == 36, "receive queue at 36");
static_assert(offsetof(LlcPortParams, transmitQueueSize) == 40, "transmit queue at 40");
static_assert(offsetof(LlcPortParams, idleProc) == 44, "idle procedure at 44");
static_assert(offsetof(LlcPortParams, idleUserData) == 48, "idle user data at 48");
static_assert(offsetof(LlcPortParams, error) == 52, "error at 52");
static_assert(offsetof(LlcPortParams, reserved56) == 56, "reserved words at 56");

static_assert(sizeof(LlcPortSettings) == 8, "LlcPortSettings is 8 bytes");
static_assert(offsetof(LlcPortSettings, comNumber) == 0, "COM number at 0");
static_assert(offsetof(LlcPortSettings, baud) == 1, "baud at 1");
static_assert(offsetof(LlcPortSettings, dataBits) == 5, "data bits at 5");
static_assert(offsetof(LlcPortSettings, parity) == 6, "parity at 6");
static_assert(offsetof(LlcPortSettings, stopBits) == 7, "stop bits at 7");

static_assert(sizeof(LlcLineStatus) == 12, "LlcLineStatus is three 32-bit fields");
#endif
