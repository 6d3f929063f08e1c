// COpenDevice: the modeless "Opening Device" notice that a device shows while it waits for its
// instrument to answer. Its Cancel sets the transfer cancel flag and leaves the window open:
// the waiting code sees the flag, stops and destroys the notice.
#pragma once

#include "framework/dialog.h"

#include <string>

class COpenDevice : public SDialog {
public:
    // The name is copied (null: empty). Made with Create, gone with the object.
    COpenDevice(TWindow* owner, const char* deviceName);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    void CmCancel() override;

    const std::string& DeviceName() const { return deviceName_; }

private:
    std::string deviceName_;
};
