// The feature-code transfers of the single-file devices; see featurecodetransfer.h.
#include "featurecodetransfer.h"

#include "dialogparent.h"
#include "fcommdialogs.h"
#include "instdrv/selectedfiles.h"
#include "pseudofileobject.h"

#include <string.h>

#include <memory>

// Runs one file transfer in either direction between a PC path and the collector, with dialogs
// driving an FComms link that lives for that one call. A send hands its path over through the
// shared selected-file list and empties the list afterwards. A receive first lets the user pick
// from the collector's listing, then gives the same link and the picked record to the receive
// dialog.
HRESULT SendFeatureCodeFile(OldDevices& device, const std::string& pcPath) {
    hlc_AddFileToList(pcPath.c_str());
    device.portSettings_.acceptedKinds = kVqxFilterIds;
    int result = IDCANCEL;
    {
        std::unique_ptr<FComms> link(new FComms(&device.portSettings_));
        DialogParent parent(device.Owner());
        FCommSendingDlg dialog(parent.get(), link.get());
        result = dialog.Execute();
    }
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

HRESULT ReceiveFeatureCodeFile(OldDevices& device, const std::string& pcPath) {
    device.portSettings_.acceptedKinds = kVqxFilterIds;
    std::unique_ptr<FComms> link(new FComms(&device.portSettings_));
    DialogParent parent(device.Owner());
    DeviceFileRecord picked = {};
    bool chosen = false;
    {
        FCommRecvPickFile pick(parent.get(), link.get());
        if (pick.Execute() == IDOK) {
            for (DeviceFileRecord* entry = pick.Entries(); entry && !chosen; entry = entry->next) {
                if (!entry->dialogValue) continue;
                picked = *entry;
                chosen = true;
            }
        }
    }
    // A path as long as the field is refused too, because the terminating zero needs the last
    // byte.
    if (!chosen || pcPath.empty() || pcPath.size() >= sizeof picked.pcPath) {
        link->Disconnect();
        return E_FAIL;
    }
    // The copy leaves the picker's list here and becomes a list of one.
    picked.next = nullptr;
    picked.dialogValue = 1;
    memset(picked.pcPath, 0, sizeof picked.pcPath);
    memcpy(picked.pcPath, pcPath.data(), pcPath.size());
    FCommRecvDlg dialog(parent.get(), link.get(), &picked);
    return dialog.Execute() == IDOK ? S_OK : E_FAIL;
}
