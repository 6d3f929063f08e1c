// COpenDevice: the modeless "Opening Device" notice that a device shows while it waits for its
// instrument to answer. Its Cancel sets the transfer cancel flag, and cancels the waiting
// link's session when it was given one, and leaves the window open: the waiting code sees the
// cancel, stops and destroys the notice.
#pragma once

#include "framework/dialog.h"
#include "instdrv/linksession.h"

#include <string>

class COpenDevice : public SDialog {
public:
    // The name is copied (null: empty). Made with Create, gone with the object.
    COpenDevice(TWindow* owner, const char* deviceName);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    void CmCancel() override;

    const std::string& DeviceName() const { return deviceName_; }
    // The cancel token of the session that waits (null: none); it outlives the notice.
    void SetCancelToken(CancelToken* token) { token_ = token; }

private:
    std::string deviceName_;
    CancelToken* token_ = nullptr;
};
