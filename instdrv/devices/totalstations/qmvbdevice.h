// QmvBDevice: the QMVB9/QMVK total station. It lists no files; a copy to it sends the file
// through the selected-file list and the send dialog, and Clear asks first, then has the send
// dialog clear the instrument's memory.
#pragma once

#include "olddevices.h"

class QmvBDevice : public OldDevices {
public:
    QmvBDevice();

    // Sends the source's PC file: S_OK when the send dialog ended with IDOK, else E_FAIL; the
    // selected-file list is empty afterwards.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Asks "All data will be erased.  Do you want to proceed?": No gives E_FAIL and nothing
    // else happens.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    HRESULT STDMETHODCALLTYPE Connect() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
QmvBDevice& TheQmvBDevice();
