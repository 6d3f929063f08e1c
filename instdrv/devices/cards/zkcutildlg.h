// The card readers' utilities on the transfer progress template: format, status, write
// protect and write enable, each run once on the first tick over the dialog's open port.
// Formatting asks in ZKCCardFormat, when the device accepts DOS card files (kind 16), whether
// to lay the card out as a DOS card or in the reader's own file format; a DOS format reports
// through the exported callbacks DOSFormatStat and DOSFormatProgress.
#pragma once

#include "zkcdialogs.h"

extern "C" {
// The DOS format's status callback: control 111 of the utility dialog (user data: its window)
// reads "Formatting Card...". Exported, stdcall.
void WINAPI DOSFormatStat(const char* text, long value, uint32_t dialog);
// The DOS format's progress callback: the utility dialog's gauge. Exported, stdcall.
void WINAPI DOSFormatProgress(int percent, uint32_t dialog);
}

class ZKCUtilDlg : public ZKCBaseDlg {
public:
    enum : int { kFormat = 115, kStatus = 116, kWriteProtect = 118, kWriteEnable = 119 };
    ZKCUtilDlg(TWindow* parent, DevicePortSettings* settings) : ZKCBaseDlg(parent, settings) {}
    int32_t operation = 0;

    void SetGauge(int percent) { SetProgress(percent); }

protected:
    void Step() override;

private:
    void Begin(UINT caption, UINT working);
    void FormatCard();
    void ShowStatus();
    void SetProtection(bool on);
};

class ZKCCardFormat : public SDialog {
public:
    explicit ZKCCardFormat(TWindow* parent);
    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    int32_t choice = 1; // 0 DOS card, 1 the reader's own format

private:
    void CmDos() { choice = 0; }
    void CmOwn() { choice = 1; }
    static const TResponse Responses[];
};
