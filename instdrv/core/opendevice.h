// COpenDevice: the modeless "Opening Device" notice that a device shows while it waits for its
// instrument to answer. Its Cancel cancels the token of the session that waits (when one is
// given) and leaves the window open: the waiting code sees the cancel, stops and destroys the
// notice.
#pragma once

#include "framework/dialog.h"
#include "instdrv/linksession.h"

#include <string>

class COpenDevice : public SDialog {
public:
    // The name is copied (null: empty); cancels, when given, outlives the notice. Made with
    // Create, gone with the object.
    COpenDevice(TWindow* owner, const char* deviceName, CancelToken* cancels = nullptr);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    void CmCancel() override;

    const std::string& DeviceName() const { return deviceName_; }

private:
    std::string deviceName_;
    CancelToken* token_;
};
