// The QMVB9/QMVK total station device; see qmvbdevice.h.
#include "qmvbdevice.h"

#include "instdrv/selectedfiles.h"
#include "librarystrings.h"
#include "qmvbsend.h"
#include "../../resource.h"

namespace {

const ClassicDeviceRow kQmvBDeviceRow = {115, 4899, 117, 0x3230, 0x02a86, false};
QmvBDevice theQmvBDevice;

} // namespace

QmvBDevice::QmvBDevice() : OldDevices(kQmvBDeviceRow) {}

QmvBDevice& TheQmvBDevice() {
    return theQmvBDevice;
}

HRESULT QmvBDevice::CopyHere(ISystemInfo* source) {
    if (!source) return E_INVALIDARG;
    BSTR path = nullptr;
    char narrow[261] = {};
    if (SUCCEEDED(source->GetPath(&path)) && path)
        WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    SysFreeString(path);
    hlc_AddFileToList(narrow);
    const int result = RunQmvbSendDialog(owner_, portSettings_, 0);
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

HRESULT QmvBDevice::DeleteAll() {
    const int answer = MessageBoxA(owner_, LibraryString(IDS_ALL_DATA_ERASED).c_str(),
                                   LibraryString(IDS_WARNING_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) return E_FAIL;
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    return RunQmvbSendDialog(owner_, portSettings_, kQmvbClearMemory) == IDOK ? S_OK : E_FAIL;
}
