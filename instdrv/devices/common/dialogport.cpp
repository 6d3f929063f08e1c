// The transfer dialogs' own serial port; see dialogport.h.
#include "dialogport.h"

#include "commbasedlg.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>

#include <string>

// Copies a device's port settings into the serial library's parameter record and opens the port
// with it. Missing settings give a null port with error still 0, so callers must test the port,
// not the code.
__CDB* OpenDialogPort(const DevicePortSettings* settings, HWND dialog, int& error) {
    error = 0;
    if (!settings) return nullptr;
    LlcPortParams record = {};
    // The record counts ports from zero: COM3 becomes index 2.
    record.portIndex = int32_t(settings->port.comNumber) - 1;
    record.baud = int32_t(settings->port.baud);
    record.dataBits = settings->port.dataBits;
    record.parity = settings->port.parity;
    record.stopBits = settings->port.stopBits;
    record.receiveQueueSize = 2048;
    record.transmitQueueSize = 2048;
    record.idleProc = IdleProc;
    record.idleUserData = uint32_t(uintptr_t(dialog));
    __CDB* port = LlcOpenPort(&record);
    if (!port) error = int(record.error);
    return port;
}

std::string PortErrorText(int error) {
    char text[160];
    // The buffer bounds the message: longer text is cut at 159 characters.
    snprintf(text, sizeof text, "%s %d", LibraryString(IDS_ERROR_OPENING_PORT).c_str(), error);
    return text;
}
