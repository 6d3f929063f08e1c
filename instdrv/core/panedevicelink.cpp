// The transfer pane and the device at its current level: opening and closing a level
// (connecting a device level while the pane is connected), the Connect and Disconnect of the
// window's button, the refresh under the "Loading Directory" window, and each device's port
// number and settings kept in a section of the settings file named by the device.
#include "transferpane.h"

#include "../resource.h"
#include "librarystrings.h"
#include "nodefaces.h"
#include "overwritedlg.h"
#include "serialio/llc.h"
#include "widetext.h"

namespace {

// The narrowed display name (at most limit characters); false when it cannot be read.
bool NarrowName(ISystemInfo* object, size_t limit, std::string& name) {
    BSTR text = nullptr;
    if (FAILED(object->GetName(&text))) return false;
    name = NarrowText(text).substr(0, limit);
    // GetName hands the string to its caller, who frees it.
    SysFreeString(text);
    return true;
}

// One group of the settings word: its keys' texts and bits, the order in which a missing or
// unknown value falls back to what the device supports.
struct SettingChoice {
    const char* text;
    DWORD bit;
};
struct SettingGroup {
    const char* key;
    std::vector<SettingChoice> choices; // as written
    std::vector<DWORD> fallbackOrder;   // bits, the first supported one is taken
};

// The fallback does not simply take the fastest rate: 38400 comes first, then the faster ones,
// then the slower ones downwards. A device that supports 9600 and 19200 gets 19200, and one that
// supports 38400 and 115200 gets 38400.
const SettingGroup kBaud = {"Baud",
                            {{"300", PSW_BAUD_300},
                             {"1200", PSW_BAUD_1200},
                             {"2400", PSW_BAUD_2400},
                             {"4800", PSW_BAUD_4800},
                             {"9600", PSW_BAUD_9600},
                             {"19200", PSW_BAUD_19200},
                             {"38400", PSW_BAUD_38400},
                             {"57600", PSW_BAUD_57600},
                             {"115200", PSW_BAUD_115200}},
                            {PSW_BAUD_38400, PSW_BAUD_57600, PSW_BAUD_115200, PSW_BAUD_19200, PSW_BAUD_9600,
                             PSW_BAUD_4800, PSW_BAUD_2400, PSW_BAUD_1200, PSW_BAUD_300}};
// In this group and the next two the fallback order is that of the choices, so a device that
// supports them all and has no saved values gets 8 data bits, no parity and 1 stop bit.
const SettingGroup kDataBits = {
    "DataBit", {{"8", PSW_DATA_EIGHT}, {"7", PSW_DATA_SEVEN}}, {PSW_DATA_EIGHT, PSW_DATA_SEVEN}};
const SettingGroup kParity = {"Parity",
                              {{"NONE", PSW_PARITY_NONE}, {"EVEN", PSW_PARITY_EVEN}, {"ODD", PSW_PARITY_ODD}},
                              {PSW_PARITY_NONE, PSW_PARITY_EVEN, PSW_PARITY_ODD}};
const SettingGroup kStopBits = {
    "StopBit", {{"1", PSW_STOP_ONE}, {"2", PSW_STOP_TWO}}, {PSW_STOP_ONE, PSW_STOP_TWO}};

// The text of the group's bit in the word; empty when the word has none of its bits.
const char* WrittenText(const SettingGroup& group, DWORD word) {
    for (const SettingChoice& choice : group.choices)
        if (word & choice.bit) return choice.text;
    // The empty text is saved as it is. When read back it matches no choice, so ReadBit falls back
    // as for a missing key.
    return "";
}

// supported decides only the fallback; a text that names a choice is taken without looking at it.
// The comparison is exact, so "none" is not "NONE".
DWORD ReadBit(const SettingGroup& group, const std::string& value, DWORD supported) {
    for (const SettingChoice& choice : group.choices)
        if (value == choice.text) return choice.bit;
    for (DWORD bit : group.fallbackOrder)
        if (supported & bit) return bit;
    // When the device supports none of the group's bits, the group adds nothing to the word.
    return 0;
}

void WriteKey(HINISECTION section, const char* key, const std::string& value) {
    HINIENTRY entry = ini_CreateEntryString(section, key, value.c_str());
    // The value is set on the returned entry as well, so the outcome does not depend on whether
    // creating an entry changes one that already exists.
    if (entry) ini_SetEntryString(entry, value.c_str());
}

std::string ReadKey(HINISECTION section, const char* key) {
    // The buffer starts empty, so a missing key reads as an empty text, which callers take as no
    // value.
    char text[256] = "";
    if (HINIENTRY entry = ini_FindEntry(section, key)) ini_GetEntryString(entry, text, sizeof text);
    return text;
}

// The text of the first available COM port ("1" for COM1); empty when none is.
std::string FirstAvailablePort() {
    // Indexes count from 0 and COM ports from 1: if index 2 is the first one available, the text
    // is "3". Sixteen ports are asked, COM1 to COM16.
    for (int index = 0; index < 16; ++index)
        if (LlcIsPortAvailable(index)) return std::to_string(index + 1);
    return std::string();
}

DWORD LeadingNumber(const std::string& text) {
    DWORD number = 0;
    for (char c : text) {
        // Reading stops at the first character that is no digit: "12x" gives 12, while "COM1" and
        // an empty text give 0.
        if (c < '0' || c > '9') break;
        number = number * 10 + DWORD(c - '0');
    }
    return number;
}

} // namespace

std::string InstrumentSettingsPath() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(InstrumentLibraryModule(), path, sizeof path);
    char* slash = strrchr(path, '\\');
    // The cut comes after the backslash, so "C:\Apps\lib.dll" becomes "C:\Apps\" and the file name
    // can be appended directly.
    if (slash) slash[1] = '\0';
    return std::string(path) + "INSTDRV.INI";
}

bool ImportExporterInsert::HoldsDevice() const {
    IDeviceInfo* device = DeviceFace(CurrentLevel());
    if (device) device->Release();
    // The pointer is only compared with null here; its reference has already been given back.
    return device != nullptr;
}

HRESULT ImportExporterInsert::OpenLevel() {
    EnablerForImportExporterInsert guard(owner_);
    HRESULT result = S_OK;
    if (IDeviceInfo* device = DeviceFace(CurrentLevel())) {
        // A device is connected only while the pane is connected; otherwise its level is opened
        // and shown without trying the link.
        if (connected_ && FAILED(device->Connect())) {
            std::string name;
            if (!NarrowName(device, 260, name)) name = LibraryString(IDS_UNKNOWN_DEVICE);
            const std::string text = FillLabelTemplate(LibraryString(IDS_CANNOT_FIND), 100, name.c_str());
            // Cancel gives up the level: the device is disconnected and the failure skips the
            // selection and the filling below. OK goes on with the level shown as not connected.
            if (::MessageBoxA(GetHandle(), text.c_str(), name.c_str(), MB_OKCANCEL) == IDCANCEL) {
                device->Disconnect();
                result = E_FAIL;
            } else {
                connected_ = false;
            }
        }
        device->Release();
    } else {
        // A level that is no device has nothing to connect and counts as connected, which commands
        // such as CmMakeDirectory require.
        connected_ = true;
    }
    // A pane with a settings file reports itself as the device pane, one without as the PC pane.
    if (SUCCEEDED(result) && selector_ && CurrentLevel())
        selector_->OnSelect(CurrentLevel(), settings_ ? kDevicePane : kPcPane);
    if (SUCCEEDED(result) && GetHandle()) {
        EnableGadgets();
        result = FillList();
        // The Look-in box is filled even when the list failed, and its own failure then takes the
        // place of the list's.
        const HRESULT lookIn = FillLookIn();
        if (FAILED(lookIn)) result = lookIn;
        ::InvalidateRect(list_.GetHandle(), nullptr, TRUE);
    }
    return result;
}

void ImportExporterInsert::CloseLevel() {
    EnablerForImportExporterInsert guard(owner_);
    if (IDeviceInfo* device = DeviceFace(CurrentLevel())) {
        // connected_ stays as it is, unlike in Disconnect, so OpenLevel on the next level knows
        // whether to connect the device there.
        device->Disconnect();
        device->Release();
    }
}

HRESULT ImportExporterInsert::Connect() {
    EnablerForImportExporterInsert guard(owner_);
    connected_ = true;
    const HRESULT refreshed = Refresh();
    // Code that runs during the refresh may itself clear connected_, so success alone does not set
    // it again.
    connected_ = SUCCEEDED(refreshed) && connected_;
    return refreshed;
}

HRESULT ImportExporterInsert::Disconnect() {
    EnablerForImportExporterInsert guard(owner_);
    // Having nothing to disconnect is a success, and callers such as CmParentDirectory go on.
    if (!connected_) return S_OK;
    IDeviceInfo* device = DeviceFace(CurrentLevel());
    if (!device) return S_OK;
    device->Disconnect();
    device->Release();
    // The flag is cleared before the refresh, so the window is refilled as that of a pane without
    // a connection.
    connected_ = false;
    if (owner_) owner_->Disconnect();
    const HRESULT refreshed = Refresh();
    connected_ = FAILED(refreshed);
    return refreshed;
}

HRESULT ImportExporterInsert::Refresh() {
    EnablerForImportExporterInsert guard(owner_);
    SDialog loading(this, IDD_LOADING_DIRECTORY, true);
    // The notice is created only when the pane has a window; the handle checks below cover the
    // other case.
    if (GetHandle()) loading.Create();
    ISystemInfo* level = CurrentLevel();
    std::string path;
    HRESULT result = S_OK;
    if (level) {
        BSTR text = nullptr;
        result = level->GetPath(&text);
        path = NarrowText(text).substr(0, 260);
        SysFreeString(text);
    }
    if (loading.GetHandle()) {
        const std::string label =
            FillLabelTemplate(loading.GetItemText(IDC_LOADING_LABEL), 100, path.c_str());
        ::SetDlgItemTextA(loading.GetHandle(), IDC_LOADING_LABEL, label.c_str());
    }
    if (SUCCEEDED(result) && level) {
        IDirectoryInfo* folder = nullptr;
        if (SUCCEEDED(level->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&folder)))) {
            // Touch marks the folder's contents as due, so FillList reads them anew instead of
            // walking what was read before. A failure here skips the filling.
            result = folder->Touch();
            folder->Release();
        }
    }
    if (SUCCEEDED(result)) {
        result = FillList();
        if (GetHandle()) ::InvalidateRect(GetHandle(), nullptr, TRUE);
    }
    // The steps above do not return early, so the notice also goes away after a failure.
    if (loading.GetHandle()) loading.Destroy();
    return result;
}

void ImportExporterInsert::SaveDeviceSettings() {
    IDeviceInfo* device = DeviceFace(CurrentLevel());
    if (!device) return;
    std::string name;
    // Without a settings file or a readable device name nothing is written, since the name is the
    // section's key.
    if (settings_ && NarrowName(device, 255, name)) {
        if (HINISECTION section = ini_CreateSection(settings_, name.c_str())) {
            DWORD port = 0, word = 0;
            // A failed query is saved as 0: the port is written as "0", and a word of 0 gives four
            // empty texts that fall back when loaded.
            if (FAILED(device->GetPortNumber(&port))) port = 0;
            if (FAILED(device->GetPortSettings(&word))) word = 0;
            WriteKey(section, "Port", std::to_string(port));
            WriteKey(section, kBaud.key, WrittenText(kBaud, word));
            WriteKey(section, kDataBits.key, WrittenText(kDataBits, word));
            WriteKey(section, kParity.key, WrittenText(kParity, word));
            WriteKey(section, kStopBits.key, WrittenText(kStopBits, word));
        }
    }
    device->Release();
}

void ImportExporterInsert::LoadDeviceSettings() {
    IDeviceInfo* device = DeviceFace(CurrentLevel());
    if (!device) return;
    std::string name;
    if (settings_ && NarrowName(device, 255, name)) {
        if (HINISECTION section = ini_CreateSection(settings_, name.c_str())) {
            DWORD supported = 0;
            // With no capabilities known there is no fallback either, so a missing value leaves
            // its group out of the word.
            if (FAILED(device->GetPortCapabilities(&supported))) supported = 0;
            std::string port = ReadKey(section, "Port");
            // If no port is available the text stays empty and LeadingNumber below makes it 0.
            if (port.empty()) port = FirstAvailablePort();
            // The four groups use separate bits, so their answers are combined with OR into one
            // word.
            DWORD word = ReadBit(kBaud, ReadKey(section, kBaud.key), supported);
            word |= ReadBit(kParity, ReadKey(section, kParity.key), supported);
            word |= ReadBit(kDataBits, ReadKey(section, kDataBits.key), supported);
            word |= ReadBit(kStopBits, ReadKey(section, kStopBits.key), supported);
            // The results are not examined. OldDevices refuses a saved number such as 300 and
            // keeps the port it had.
            device->SetPortNumber(LeadingNumber(port));
            device->SetPortSettings(word);
        }
    }
    device->Release();
}
