// SettingsDialog: the editor's "Field Book Settings" dialog (resource 200), a plain modal
// dialog that fills and reads none of its controls: the field book's reduction settings are
// edited in the field book settings of the main program.
#pragma once

#include <windows.h>

#include "framework/dialog.h"

class SettingsDialog : public SDialog {
public:
    explicit SettingsDialog(TWindow* owner);
};

// Runs the dialog modally over the owner window.
void RunSettingsDialog(HWND owner);
