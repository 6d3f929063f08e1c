// QmvUploadDevice: what the QMV total stations that list no files share (QMVB9/QMVK, QMV7F/7W,
// QMV8F). A copy to the device uploads the PC file through the selected-file list and the
// upload dialog; Clear asks "All data will be erased.  Do you want to proceed?" first, then
// has the dialog clear the instrument's memory. No link is kept between operations.
#pragma once

#include "olddevices.h"

class QmvUploadDevice : public OldDevices {
public:
    explicit QmvUploadDevice(const ClassicDeviceRow& row) : OldDevices(row) {}

    // S_OK when the upload dialog ended with 1, else E_FAIL; the selected-file list is empty
    // afterwards.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // No to the question gives E_FAIL and nothing else happens.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    HRESULT STDMETHODCALLTYPE Connect() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
