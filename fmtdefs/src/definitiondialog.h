// DefinitionDialog: the base of the definitions dialogs. A dialog of this library runs from
// another one's command, so its modal loop's idle notice (WM_ENTERIDLE) is passed on to the
// parent's own parent as well: the window that started the manager hears of every dialog of
// the chain becoming idle, while the message boxes of a dialog stay its own affair.
#pragma once

#include "framework/dialog.h"

class DefinitionDialog : public SDialog {
public:
    DefinitionDialog(TWindow* parent, int resourceId, bool center = false)
        : SDialog(parent, resourceId, center) {}
    bool Find(TEventInfo& event) override;

private:
    void EvEnterIdle(UINT source, HWND dialog);
    static const TResponse Responses[];
};
