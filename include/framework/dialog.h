// SDialog: the framework's dialog base. It runs its own modal loop, which keeps idle
// processing alive (the command enablers of its controls run there) and lets the help keys
// and nested child dialogs see messages first; its help button shows the help topic of its
// resource id + 10000.
#pragma once

#include <windows.h>

#include <string>

#include "framework/help.h"
#include "winlib/dialog.h"

class SDialog : public SHelp, public TDialog {
public:
    SDialog(TWindow* parent, TResId resourceId, bool center = false, TModule* module = nullptr);
    ~SDialog() override;

    bool Find(TEventInfo& event) override;
    virtual void CmHelp();
    // The dialog's own set-up, then centring on the parent: always for a pop-up dialog, for a
    // child dialog when the centre flag asks for it.
    void SetupWindow() override;
    // Ends the modal loop with the result (a modeless dialog is destroyed).
    void EndModal(int result) override;
    // Runs the dialog modally: its owner, the parent's top-level window, is disabled meanwhile.
    // Answers the result it ended with (-1 when the dialog could not be made).
    virtual int Execute();

    // Enables the control and the following ones up to the next control with the group style.
    void EnableGroup(int id, bool enable);
    // The position of the checked button in the radio group starting at the control (-1 none).
    int GetRadioIndex(int id) const;
    // Checks the button at the position and unchecks the others (-1 unchecks all).
    void SetRadioIndex(int id, int index);
    // The control's text; empty when there is no such control.
    std::string GetItemText(int id) const;
    DWORD GetHelpContext() const { return dialogHelpContext_; }

protected:
    // Takes every waiting message; true when there was one.
    bool PumpMessages();

private:
    bool NestedDialogTakes(MSG& message);

    bool center_;
    DWORD dialogHelpContext_;
    HWND owner_ = nullptr;
    bool endFlag_ = false;
    bool modal_ = false;
    static const TResponse Responses[];
};
