// The printer object's own device: the real printer of the window class library's printer
// settings, its print setup dialog and the GDI document and page calls.
#pragma once

#include "apptools/printer.h"

class TPrinter;

class CSystemPrintDevice final : public VPrintDevice {
public:
    explicit CSystemPrintDevice(TPrinter*& settings) : settings_(settings) {}

    int RunSetup(HWND owner, uint32_t dialogFlags, int16_t orientation, HDC* dc) override;
    int StartDoc(HDC dc, const char* documentName) override;
    int StartPage(HDC dc) override { return ::StartPage(dc); }
    int EndPage(HDC dc) override { return ::EndPage(dc); }
    int EndDoc(HDC dc) override { return ::EndDoc(dc); }
    int AbortDoc(HDC dc) override { return ::AbortDoc(dc); }
    void DeleteDC(HDC dc) override { ::DeleteDC(dc); }

private:
    TPrinter*& settings_; // the printer object's current settings (replaced by Reset)
};

// Prepares the settings' dialog data as the printer object's setup wants it: the setup form of
// the dialog returning a device context, printing to a file allowed, and the orientation
// (a device mode is made for the chosen printer when there is none yet).
void PrepareSetupData(TPrinter& settings, int16_t orientation);
