// The "Opening Device" notice; see opendevice.h.
#include "opendevice.h"

#include "framework/winhelpers.h"
#include "overwritedlg.h"
#include "../resource.h"

// Fills the device's name into the label once the window exists, centres the notice over its
// parent, and turns Cancel into a signal on the caller's token.
COpenDevice::COpenDevice(TWindow* owner, const char* deviceName, CancelToken* cancels)
    : SDialog(owner, IDD_OPENING_DEVICE, true), deviceName_(deviceName ? deviceName : ""), token_(cancels) {}

bool COpenDevice::Find(TEventInfo& event) {
    return SDialog::Find(event);
}

void COpenDevice::SetupWindow() {
    SDialog::SetupWindow();
    // The limit of 50 cuts only the template text; the device's name goes in whole.
    const std::string label =
        FillLabelTemplate(GetItemText(IDC_OPENING_DEVICE_LABEL), 50, deviceName_.c_str());
    SetDlgItemTextA(GetHandle(), IDC_OPENING_DEVICE_LABEL, label.c_str());
    CenterWindow(GetHandle(), Parent() ? Parent()->GetHandle() : nullptr);
}

void COpenDevice::CmCancel() {
    if (token_) token_->Cancel();
}
