// Progress: the modeless "Copying" window that shows while a device file is received: a text
// (control 4901) and a bar (control 4902). Its Cancel sets the transfer cancel flag, and cancels
// the receive's link session when it was given one, and leaves the window open; the receive
// that made it destroys it when it ends.
#pragma once

#include "framework/dialog.h"
#include "instdrv/linksession.h"

class Progress : public SDialog {
public:
    // Over the owner (null: none), which outlives it; made with Create and shown by the caller.
    explicit Progress(TWindow* owner);
    ~Progress() override;

    bool Find(TEventInfo& event) override;
    void CmCancel() override;
    // The text, and the bar's range 0 .. maximum.
    void SetText(const char* text, int maximum);
    // The bar at the value, held within the range.
    void SetPosition(int value);
    int Position() const { return position_; }
    // The cancel token of the session the receive runs on (null: none); it outlives the window.
    void SetCancelToken(CancelToken* token) { token_ = token; }

private:
    CancelToken* token_ = nullptr;
    int maximum_ = 100;
    int position_ = 0;
};
