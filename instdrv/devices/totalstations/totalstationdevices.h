// The total station and memory devices of the QMV and VORDAQMV families: classic devices of the
// instrument library, each one singleton with its row (name, icon, file types, capability
// words). The QMV7F/7W and QMV8F list no files and upload and clear through the upload dialog;
// the VORDAQMV memory and the QMV Series 300 each show one pseudo-file, received and sent
// through the VQX text link and the feature-code block link.
#pragma once

#include "olddevices.h"
#include "pseudofileobject.h"
#include "qmvuploaddevice.h"

class Qmv8FDevice : public QmvUploadDevice {
public:
    Qmv8FDevice();
};
Qmv8FDevice& TheQmv8FDevice();

class Qmv7FDevice : public QmvUploadDevice {
public:
    Qmv7FDevice();
};
Qmv7FDevice& TheQmv7FDevice();

class VordaqmvDevice : public OldDevices {
public:
    VordaqmvDevice();
    // The text link's send after the "Prepare the VQX" message.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
VordaqmvDevice& TheVordaqmvDevice();

// "Vordaqmv File.VQX": the first job goes to the PC path, every other job beside it.
class VordaqmvObject : public PseudoFileObject {
public:
    explicit VordaqmvObject(OldDevices* device);
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};

class Qmv300Device : public OldDevices {
public:
    Qmv300Device();
    // The feature-code block link's send.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
Qmv300Device& TheQmv300Device();

// "Qmv300 File.VQX": received through the instrument's listing and the user's pick.
class Qmv300Object : public PseudoFileObject {
public:
    explicit Qmv300Object(OldDevices* device);
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};
