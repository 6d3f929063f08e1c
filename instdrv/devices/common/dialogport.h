// The serial port that a transfer dialog opens for itself (the text link's and the card
// readers' dialogs): the device's port settings with the time-outs left 0 (the serial
// library's defaults, 3000 ms a byte), 2048-byte receive and send queues and IdleProc with the
// dialog's window as its data. On failure error holds the library's code.
#pragma once

#include "instdrv/commbase.h"

#include <windows.h>

#include <string>

__CDB* OpenDialogPort(const DevicePortSettings* settings, HWND dialog, int& error);
// "Error opening port." and the code, as the dialogs show it.
std::string PortErrorText(int error);
