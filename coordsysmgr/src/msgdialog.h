// MsgDialog: "Standard Coordinate System Selected..." (dialog 700), the note that a standard
// system can be copied into a user-defined file, with a check box that turns the note off.
#pragma once

#include "framework/dialog.h"

class MsgDialog : public SDialog {
public:
    // showCopyMessage: the caller's flag, cleared while the check box is checked.
    MsgDialog(TWindow* parent, bool* showCopyMessage);
    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;

private:
    void EvCheckClicked();

    bool* showCopyMessage_;
    static const TResponse Responses[];
};
