// CommsCfgDlg: the "Communications Device Settings" dialog, in which the user sets the COM
// port and the port settings of a device: its name, the COM ports to choose from (the free
// ones that open, and always the device's own), its baud rates and the parity, data-bit and
// stop-bit buttons that its capability word allows. OK with a new choice calls the device's
// SetPortSettings with a word of exactly the four chosen bits, then SetPortNumber, and ends
// with IDOK; OK with nothing changed ends as cancelled and calls neither; a choice that is not
// whole (a port text that is not "COM" and a number from 1 to 255, a group without one button
// on) keeps the dialog open without a message.
#pragma once

#include "framework/dialog.h"
#include "instdrv/deviceinterfaces.h"

class TComboBox;
class TRadioButton;
class TStatic;

class CommsCfgDlg : public SDialog {
public:
    // Keeps a reference to the device until it is destroyed.
    CommsCfgDlg(TWindow* parent, IDeviceInfo* device);
    ~CommsCfgDlg() override;

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    struct Choice {
        DWORD word;
        DWORD port;
    };
    void Fill();
    void FillPorts();
    void FillButtons(DWORD capabilities, DWORD settings);
    // The settings chosen in the controls; false when they are not whole.
    bool ReadChoice(DWORD capabilities, Choice& choice) const;
    bool ReadPort(DWORD& port) const;
    // The bit of the one button on in a group; 0 when not exactly one is on.
    DWORD ChosenBit(const TRadioButton* const* buttons, const DWORD* bits, int count) const;

    IDeviceInfo* device_;
    TStatic* name_;
    TComboBox* port_;
    TComboBox* baud_;
    TRadioButton* parity_[3];   // none, even, odd
    TRadioButton* dataBits_[2]; // 7, 8
    TRadioButton* stopBits_[2]; // 1, 2
};
