// The total station and memory devices of the QMV and VORDAQMV families; see
// totalstationdevices.h.
#include "totalstationdevices.h"

#include "featurecodetransfer.h"
#include "vqx57devices.h"
#include "../../resource.h"

namespace {

// Defines four singleton devices, each built from the constant row declared just before it. The
// QMV8F and QMV7F take their upload and clear unchanged from QmvUploadDevice. The other two attach
// a pseudo-file object to the device in Connect and BeginEnum: copying that object to the PC
// receives from the instrument, and CopyHere on the device sends to it. The two differ in the
// transfer functions they call.
const ClassicDeviceRow kQmv8FDeviceRow = {4166, 4898, 117, 0x3230, 0x02a92, false};
Qmv8FDevice theQmv8FDevice;
const ClassicDeviceRow kQmv7FDeviceRow = {4167, 4897, 4169, 0x3230, 0x02a92, false};
Qmv7FDevice theQmv7FDevice;
const ClassicDeviceRow kVordaqmvDeviceRow = {3126, 4816, 3128, 0x1830, 0x03fff, false};
VordaqmvDevice theVordaqmvDevice;
const ClassicDeviceRow kQmv300DeviceRow = {4165, 4896, 3128, 0x1830, 0x03fff, false};
Qmv300Device theQmv300Device;

// Given to EnsurePseudoFile as a function, so that the shared helper can make the object without
// knowing its class.
PseudoFileObject* MakeVordaqmvObject(OldDevices& device) {
    return new VordaqmvObject(&device);
}

PseudoFileObject* MakeQmv300Object(OldDevices& device) {
    return new Qmv300Object(&device);
}

} // namespace

Qmv8FDevice::Qmv8FDevice() : QmvUploadDevice(kQmv8FDeviceRow) {}

Qmv8FDevice& TheQmv8FDevice() {
    return theQmv8FDevice;
}

Qmv7FDevice::Qmv7FDevice() : QmvUploadDevice(kQmv7FDeviceRow) {}

Qmv7FDevice& TheQmv7FDevice() {
    return theQmv7FDevice;
}

// ---------------------------------------------------------------------------------------------

VordaqmvDevice::VordaqmvDevice() : OldDevices(kVordaqmvDeviceRow) {}

VordaqmvDevice& TheVordaqmvDevice() {
    return theVordaqmvDevice;
}

HRESULT VordaqmvDevice::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    // Without a PC path the copy ends here, before a transfer is begun.
    if (FAILED(got)) return got;
    return SendOverTextLink(*this, path);
}

HRESULT VordaqmvDevice::BeginEnum() {
    // Done before the base starts the enumeration, so that the listing finds the object even when
    // Connect has not run.
    EnsurePseudoFile(*this, MakeVordaqmvObject);
    return OldDevices::BeginEnum();
}

HRESULT VordaqmvDevice::Connect() {
    reReadFlag_ = 1;
    EnsurePseudoFile(*this, MakeVordaqmvObject);
    // S_OK comes without a look at the instrument; whether one answers shows at the first copy.
    return S_OK;
}

VordaqmvObject::VordaqmvObject(OldDevices* device) : PseudoFileObject(device, IDS_VORDAQMV_FILE) {}

HRESULT VordaqmvObject::CopyTo(LPCOLESTR pcPath) {
    // The device is dereferenced in the next call, and the path is converted there, so a null in
    // either is refused first.
    if (!pcPath || !device_) return E_INVALIDARG;
    return ReceiveOverTextLink(*device_, NarrowPath(pcPath), false);
}

// ---------------------------------------------------------------------------------------------

Qmv300Device::Qmv300Device() : OldDevices(kQmv300DeviceRow) {}

Qmv300Device& TheQmv300Device() {
    return theQmv300Device;
}

HRESULT Qmv300Device::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    // The same steps as the VORDAQMV copy, but the file goes out over the feature-code link.
    return SendFeatureCodeFile(*this, path);
}

HRESULT Qmv300Device::BeginEnum() {
    // As for the VORDAQMV, the object has to be there before the base enumerates.
    EnsurePseudoFile(*this, MakeQmv300Object);
    return OldDevices::BeginEnum();
}

HRESULT Qmv300Device::Connect() {
    reReadFlag_ = 1;
    EnsurePseudoFile(*this, MakeQmv300Object);
    return S_OK;
}

Qmv300Object::Qmv300Object(OldDevices* device) : PseudoFileObject(device, IDS_QMV300_FILE) {}

HRESULT Qmv300Object::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath || !device_) return E_INVALIDARG;
    // The receive's own result is handed back unchanged, so a failed transfer reaches the caller
    // with its code.
    return ReceiveFeatureCodeFile(*device_, NarrowPath(pcPath));
}
