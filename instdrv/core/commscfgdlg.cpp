// The port settings dialog; see commscfgdlg.h.
#include "commscfgdlg.h"

#include "instdrv/baudconversions.h"
#include "serialio/llc.h"
#include "winlib/controls.h"
#include "../resource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// The entries of these tables stand in the order of the button arrays built in the constructor:
// FillButtons and ChosenBit pair them by index, so both must change together.
const DWORD kParityBits[3] = {PSW_PARITY_NONE, PSW_PARITY_EVEN, PSW_PARITY_ODD};
const DWORD kDataBits[2] = {PSW_DATA_SEVEN, PSW_DATA_EIGHT};
const DWORD kStopBits[2] = {PSW_STOP_ONE, PSW_STOP_TWO};
const DWORD kGroups[3] = {PSW_PARITY_GROUP, PSW_DATA_GROUP, PSW_STOP_GROUP};
// COM ports offered besides the device's own: indexes 0 to 15.
const int kPortsListed = 16;

// A port opens when the system gives a handle for it without asking for any access.
bool PortOpens(int comNumber) {
    char name[16];
    snprintf(name, sizeof name, "COM%d", comNumber);
    HANDLE file =
        CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string Narrow(BSTR text) {
    // A null text gives an empty string. The last byte is kept out of the conversion and set to 0,
    // so the result is terminated even when the text does not fit.
    char buffer[256] = {};
    if (text) WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

} // namespace

CommsCfgDlg::CommsCfgDlg(TWindow* parent, IDeviceInfo* device)
    : SDialog(parent, IDD_COMMSCFG, true), device_(device) {
    // The dialog holds its own reference on the device until the destructor.
    if (device_) device_->AddRef();
    name_ = new TStatic(this, IDC_COMMSCFG_NAME);
    port_ = new TComboBox(this, IDC_COMMSCFG_PORT);
    baud_ = new TComboBox(this, IDC_COMMSCFG_BAUD);
    const int parityIds[3] = {IDC_COMMSCFG_PARITY_NONE, IDC_COMMSCFG_PARITY_EVEN, IDC_COMMSCFG_PARITY_ODD};
    for (int i = 0; i < 3; ++i)
        parity_[i] = new TRadioButton(this, parityIds[i]);
    dataBits_[0] = new TRadioButton(this, IDC_COMMSCFG_DATA_7);
    dataBits_[1] = new TRadioButton(this, IDC_COMMSCFG_DATA_8);
    stopBits_[0] = new TRadioButton(this, IDC_COMMSCFG_STOP_1);
    stopBits_[1] = new TRadioButton(this, IDC_COMMSCFG_STOP_2);
}

CommsCfgDlg::~CommsCfgDlg() {
    if (device_) device_->Release();
}

void CommsCfgDlg::SetupWindow() {
    SDialog::SetupWindow();
    // The base set-up comes first because Fill works on the window handles of the controls.
    Fill();
}

void CommsCfgDlg::Fill() {
    if (!device_) return;
    BSTR name = nullptr;
    if (SUCCEEDED(device_->GetName(&name)))
        SetDlgItemTextA(GetHandle(), IDC_COMMSCFG_NAME, Narrow(name).c_str());
    SysFreeString(name);
    DWORD capabilities = 0, settings = 0;
    if (FAILED(device_->GetPortCapabilities(&capabilities))) return;
    // With 0 no button matches its group's bits, so the choices are enabled by the capabilities
    // but none is checked.
    if (FAILED(device_->GetPortSettings(&settings))) settings = 0;
    FillBaudCombo(baud_->GetHandle(), capabilities, settings);
    FillPorts();
    FillButtons(capabilities, settings);
}

void CommsCfgDlg::FillPorts() {
    port_->ClearList();
    DWORD own = 0;
    const bool known = SUCCEEDED(device_->GetPortNumber(&own));
    char text[16];
    bool ownListed = false;
    for (int index = 0; index < kPortsListed; ++index) {
        const int comNumber = index + 1;
        const bool isOwn = known && DWORD(comNumber) == own;
        // The device's own port skips both tests, so it stays on offer even while it is in use.
        // The serial library takes the index and the system the COM number: index 2 is COM3.
        if (!isOwn && !(LlcIsPortAvailable(index) && PortOpens(comNumber))) continue;
        snprintf(text, sizeof text, "%s%d", "COM", comNumber);
        port_->AddString(text);
        ownListed = ownListed || isOwn;
    }
    // The device's own port is always offered, also beyond the ports looked at.
    if (known && !ownListed) {
        // An own port of 20, for example, is not reached by the loop, which ends at COM16, and is
        // added here.
        snprintf(text, sizeof text, "%s%lu", "COM", static_cast<unsigned long>(own));
        port_->AddString(text);
    }
    if (known) {
        snprintf(text, sizeof text, "%s%lu", "COM", static_cast<unsigned long>(own));
        // CB_SELECTSTRING matches beginnings, so COM1 would also fit COM10. The search starts at
        // the top of the list, where COM1 stands before COM10.
        port_->SendMessage(CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
    }
}

void CommsCfgDlg::FillButtons(DWORD capabilities, DWORD settings) {
    TRadioButton* const* groups[3] = {parity_, dataBits_, stopBits_};
    const DWORD* bits[3] = {kParityBits, kDataBits, kStopBits};
    const int counts[3] = {3, 2, 2};
    for (int group = 0; group < 3; ++group) {
        for (int i = 0; i < counts[group]; ++i) {
            const DWORD bit = bits[group][i];
            const bool enabled = (capabilities & bit) != 0;
            TRadioButton* button = groups[group][i];
            ::EnableWindow(button->GetHandle(), enabled);
            // The whole group is compared with the one bit. If the device reports a setting that
            // its capabilities lack, no button of that group is checked, and CmOk does nothing
            // until the user picks one.
            const bool on = enabled && (settings & kGroups[group]) == bit;
            button->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

// Accepts COM followed by a number from 1 to 255 and nothing else: COM12 gives 12, while COM,
// COM0, COM12x and COM300 are refused and leave port as it was.
bool CommsCfgDlg::ReadPort(DWORD& port) const {
    char text[256] = {};
    GetDlgItemTextA(GetHandle(), IDC_COMMSCFG_PORT, text, sizeof text);
    if (strncmp(text, "COM", 3) != 0) return false;
    const char* digits = text + 3;
    // strtoul itself would skip blanks and take a sign, so the first character must be a digit.
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    const unsigned long number = strtoul(digits, &end, 10);
    // The settings keep the port in one byte: 0 or a larger number would name another port.
    if (*end != '\0' || number == 0 || number > 255) return false;
    port = DWORD(number);
    return true;
}

// Gives the bit of the one checked button, or 0 when none or several are checked; this works
// because every bit in the tables is nonzero.
DWORD CommsCfgDlg::ChosenBit(const TRadioButton* const* buttons, const DWORD* bits, int count) const {
    DWORD chosen = 0;
    int on = 0;
    for (int i = 0; i < count; ++i) {
        if (buttons[i]->SendMessage(BM_GETCHECK) == BST_CHECKED) {
            chosen = bits[i];
            ++on;
        }
    }
    return on == 1 ? chosen : 0;
}

// Reads on after a failed part, so choice is complete only when the result is true.
bool CommsCfgDlg::ReadChoice(DWORD capabilities, Choice& choice) const {
    bool whole = ReadPort(choice.port);
    char baudText[100] = {};
    GetDlgItemTextA(GetHandle(), IDC_COMMSCFG_BAUD, baudText, sizeof baudText);
    // Cleared before the baud bits go in, because the bits of the three groups are then added with
    // or.
    choice.word = 0;
    if (!BaudTextToBits(choice.word, capabilities, baudText)) whole = false;
    const DWORD data = ChosenBit(dataBits_, kDataBits, 2);
    const DWORD parity = ChosenBit(parity_, kParityBits, 3);
    const DWORD stop = ChosenBit(stopBits_, kStopBits, 2);
    if (!data || !parity || !stop) whole = false;
    choice.word |= data | parity | stop;
    return whole;
}

void CommsCfgDlg::CmOk() {
    if (!device_) return;
    DWORD capabilities = 0;
    if (FAILED(device_->GetPortCapabilities(&capabilities))) return;
    Choice choice = {};
    // An incomplete choice leaves the dialog open with the user's entries and the device
    // untouched.
    if (!ReadChoice(capabilities, choice)) return;
    DWORD currentWord = 0, currentPort = 0;
    const bool haveWord = SUCCEEDED(device_->GetPortSettings(&currentWord));
    const bool havePort = SUCCEEDED(device_->GetPortNumber(&currentPort));
    // Unchanged values end the dialog like a cancel, without writing to the device. If either
    // current value could not be read, nothing can be compared and the choice is written.
    if (haveWord && havePort && currentWord == choice.word && currentPort == choice.port) {
        CloseWindow(IDCANCEL);
        return;
    }
    device_->SetPortSettings(choice.word);
    device_->SetPortNumber(choice.port);
    CloseWindow(IDOK);
}
