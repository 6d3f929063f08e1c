// Progress: the modeless "Copying" window that shows while a device file is received: a text
// (control 4901) and a bar (control 4902). Its Cancel cancels the token of the session that
// carries the copy (when one is given) and leaves the window open; the copy that made it
// destroys it when it ends.
#pragma once

#include "framework/dialog.h"
#include "instdrv/linksession.h"

class Progress : public SDialog {
public:
    // Over the owner (null: none); cancels is the token of the session the copy runs on (null:
    // none). Both outlive the window. Made with Create and shown by the caller.
    explicit Progress(TWindow* owner, CancelToken* cancels = nullptr);
    ~Progress() override;

    bool Find(TEventInfo& event) override;
    void CmCancel() override;
    // The text, and the bar's range 0 .. maximum.
    void SetText(const char* text, int maximum);
    // The bar at the value, held within the range.
    void SetPosition(int value);
    int Position() const { return position_; }

private:
    int maximum_ = 100;
    int position_ = 0;
    CancelToken* token_;
};
