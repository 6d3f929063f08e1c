// The editor's settings dialog.
#include "settingsdialog.h"

#include <memory>

#include "resource.h"
#include "winlib/module.h"

// Runs a modal dialog from a template in the current module, parented to the caller's window.
SettingsDialog::SettingsDialog(TWindow* owner)
    : SDialog(owner, MAKEINTRESOURCEA(IDD_FBSETTINGS), false, &GetCurrentModule()) {}

void RunSettingsDialog(HWND owner) {
    // A null owner gives no parent; declared before the dialog, the wrapper outlives it.
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    SettingsDialog dialog(parent.get());
    dialog.Execute();
}
