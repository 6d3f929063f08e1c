// The point-upload send dialog of the QMVB9/QMVK total station, run modally over the owner
// with the device's port settings: it sends each file of the selected-file list, or, with the
// command 117, clears the instrument's memory. IDOK when it succeeded.
#pragma once

#include "instdrv/commbase.h"

const int kQmvbClearMemory = 117;

int RunQmvbSendDialog(HWND owner, DevicePortSettings& settings, int command);
