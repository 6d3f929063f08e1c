// The feature-code block link's transfers as the single-file devices run them (the VQX57/55
// feature-code device and the QMV Series 300): each sets the device's accepted kinds to the
// collector's eight kinds, makes an FComms link on the device's port settings for the one
// transfer and destroys it afterwards (which closes the port). Both answer S_OK when the
// transfer dialog ended with 1, else E_FAIL.
#pragma once

#include "olddevices.h"

#include <string>

// Sends the PC file through the selected-file list and the send dialog.
HRESULT SendFeatureCodeFile(OldDevices& device, const std::string& pcPath);
// Lists the collector's files for the user to pick one (E_FAIL when the picker is cancelled
// or nothing was picked), then receives that file into pcPath.
HRESULT ReceiveFeatureCodeFile(OldDevices& device, const std::string& pcPath);
