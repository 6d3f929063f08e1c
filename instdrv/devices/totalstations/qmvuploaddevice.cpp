// The QMV total stations that list no files; see qmvuploaddevice.h.
#include "qmvuploaddevice.h"

#include "instdrv/selectedfiles.h"
#include "librarystrings.h"
#include "pseudofileobject.h"
#include "qmvbsend.h"
#include "../../resource.h"

// Turns a copy and a clear each into one modal run of the upload dialog, handing the PC path over
// through the selected-file list, which is emptied after the run so that a later one does not find
// it.
HRESULT QmvUploadDevice::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    hlc_AddFileToList(path.c_str());
    const int result = RunQmvbSendDialog(owner_, portSettings_, 0);
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

HRESULT QmvUploadDevice::DeleteAll() {
    const int answer = MessageBoxA(owner_, LibraryString(IDS_ALL_DATA_ERASED).c_str(),
                                   LibraryString(IDS_WARNING_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) return E_FAIL;
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    // The dialog asks its own question once the instrument is identified, so a clear is confirmed
    // twice.
    return RunQmvbSendDialog(owner_, portSettings_, kQmvbClearMemory) == IDOK ? S_OK : E_FAIL;
}
