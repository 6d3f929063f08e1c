// The real printer behind the printer object.
#include "printdevice.h"

#include <string.h>

#include "winlib/printer.h"
#include "winlib/window.h"

void PrepareSetupData(TPrinter& settings, int16_t orientation) {
    TPrintDialog::TData& data = settings.GetSetup();
    data.Flags |= PD_PRINTSETUP | PD_RETURNDC;
    data.Flags &= ~DWORD(PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE);
    if (!data.DevMode && !settings.GetDevice().empty()) {
        data.DevMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
        if (auto* mode = static_cast<DEVMODEA*>(data.DevMode ? GlobalLock(data.DevMode) : nullptr)) {
            mode->dmSize = sizeof(DEVMODEA);
            mode->dmSpecVersion = DM_SPECVERSION;
            strncpy(reinterpret_cast<char*>(mode->dmDeviceName), settings.GetDevice().c_str(),
                    sizeof mode->dmDeviceName - 1);
            GlobalUnlock(data.DevMode);
        }
    }
    if (DEVMODEA* mode = data.LockDevMode()) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = orientation;
        data.UnlockDevMode();
    }
}

int CSystemPrintDevice::RunSetup(HWND owner, uint32_t, int16_t, HDC* dc) {
    *dc = nullptr;
    TPrinter* settings = settings_;
    // Without any printer the dialog could only complain; the printer object warns instead.
    if (!settings || settings->GetDevice().empty()) return -1;
    TWindow parent(owner);
    TWindow* parentOrNone = owner ? &parent : nullptr;
    TPrintDialog dialog(parentOrNone, settings->GetSetup());
    if (dialog.Execute() != IDOK) return settings->GetSetup().Error ? -1 : 0;
    *dc = settings->GetSetup().TakeDC();
    if (!*dc) *dc = settings->CreateDC();
    return *dc ? 1 : -1;
}

int CSystemPrintDevice::StartDoc(HDC dc, const char* documentName) {
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    return ::StartDocA(dc, &info);
}
