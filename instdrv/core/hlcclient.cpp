// The older C interface's registration, picks, transfers and archive settings over the driver
// registry; see hlc.h. One registry while clients are registered; not locked (every client
// calls on its user-interface thread).
#include "instdrv/hlc.h"

#include "hlcclient.h"

#include "commsdialog.h"
#include "drivermanager.h"
#include "librarystrings.h"
#include "treekit/treekit.h"
#include "winlib/application.h"
#include "winlib/window.h"
#include "../resource.h"

#include <stdio.h>
#include <string.h>

namespace {

// Carries a client's calls to the one driver registry. hlc_RegisterClient must come first, since
// it creates the registry and scans the client's folder; before that the calls that need it do
// nothing or answer 0. hlc_InitPick loads a pick from the settings, hlc_PickDevice or hlc_SetPick
// changes it, and the transfer and utility calls find the pick's device anew each time. Calls that
// touch the settings hold an OpenRegistry, whose destructor closes them on every return path.
const size_t kMostClientFolder = 254;

int clients = 0;
DriverManager* registry = nullptr;
HINSTANCE libraryInstance = nullptr;

// The registry with its settings open for one call.
class OpenRegistry {
public:
    OpenRegistry() {
        if (registry) registry->OpenSettings();
    }
    ~OpenRegistry() {
        if (registry) registry->CloseSettings();
    }
    explicit operator bool() const { return registry != nullptr; }
    DriverManager* operator->() const { return registry; }
};

// The folder of the module (with its backslash); false when its path cannot be read whole.
bool ClientFolder(HINSTANCE module, char (&folder)[kMostClientFolder + 1]) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, and its folder could then be a wrong one.
    if (length == 0 || length >= MAX_PATH) return false;
    char* slash = strrchr(path, '\\');
    if (!slash) return false;
    // Cuts behind the last backslash and so keeps it, as ScanDrivers requires: "C:\App\client.exe"
    // becomes "C:\App\".
    slash[1] = '\0';
    if (strlen(path) > kMostClientFolder) return false;
    strcpy(folder, path);
    return true;
}

void CopyField(char (&field)[40], const char* text) {
    snprintf(field, sizeof field, "%.39s", text ? text : "");
}

// The maker's own devices by kind; kinds not listed take the first name.
const char* MakerDeviceName(int kind) {
    // Compares whole values, not bits, so a combined kind such as 6 takes the default name. The
    // texts must equal the registered device names exactly, because FindDevice compares them with
    // case.
    switch (kind) {
    case 2:
        return "QMVBII/QMVE Total Station";
    case 4:
        return "ZKC3 Card Reader";
    case 8:
        return "ZKC4 Card Reader";
    case 0x10:
        return "VQX57/55 (Z-Bin format)";
    case 0x20:
        return "Wexlon";
    case 0x40:
        return "VORDAQMV Memory";
    case 0x80:
        return "HXW3A";
    case 0x2000:
        return "QMV Series 300";
    case 0x4000:
        return "QMV8F";
    default:
        return "VQX57/55 (VQX format)";
    }
}

char ParityLetter(int parity) {
    return parity == 1 ? 'E' : parity == 2 ? 'O' : 'N';
}

void ShowMissingEntry(HWND owner, UINT text) {
    MessageBoxA(owner, LibraryString(text).c_str(), LibraryString(IDS_PICKER_CAPTION).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

} // namespace

DriverManager* HlcRegistry() {
    return registry;
}

void WINAPI hlc_RegisterClient(HINSTANCE module) {
    if (TApplication* application = GetApplicationObject())
        if (!application->Ctl3dEnabled()) application->EnableCtl3d(true);
    libraryInstance = InstrumentLibraryModule();
    char folder[kMostClientFolder + 1] = "";
    const bool known = ClientFolder(module, folder);
    // One character longer than the registry accepts, so that a cut path is still seen as too
    // long. A folder of 116 characters plus the 11 of the file name makes 127 and fits; one of 120
    // is cut to 128 and refused.
    char settingsPath[DriverManager::kMostPath + 2] = "";
    if (known) snprintf(settingsPath, sizeof settingsPath, "%s%s", folder, "VORIDIR.INI");
    // A settings path that does not fit is refused by the registry, never cut.
    if (clients == 0) registry = new DriverManager(settingsPath);
    registry->OpenSettings();
    // The count is raised only further down, so it is still 0 for the first client. Later clients
    // share the libraries found in the first one's folder.
    if (clients == 0 && known) registry->ScanDrivers(folder);
    registry->CloseSettings();
    LlcInitialize();
    ++clients;
    SftTree_RegisterApp2(libraryInstance);
}

void WINAPI hlc_UnregisterClient(int) {
    // The first test keeps a surplus call from taking the count below 0 and deleting the registry
    // again.
    if (clients > 0 && --clients == 0) {
        delete registry;
        registry = nullptr;
        hlc_ClearSelectedFiles();
        LlcDeinitialize();
    }
    SftTree_UnregisterApp2(libraryInstance);
}

void WINAPI hlc_InitPick(LPCSTR name, HlcPick* pick, int kindMask, DWORD flags) {
    if (!pick) return;
    memset(pick, 0, sizeof *pick);
    pick->flags = flags;
    // A mask of 0 asks for any kind, so it becomes -1 with every bit set.
    pick->kindMask = kindMask == 0 ? -1 : kindMask;
    CopyField(pick->name, name);
    OpenRegistry settings;
    if (!settings) return;
    // Must precede ReadPortSettings, which finds the device by the owner and driver names read
    // here.
    settings->ReadPick(pick);
    settings->ReadPortSettings(pick);
}

void WINAPI hlc_PickDevice(HWND owner, HlcPick* pick) {
    OpenRegistry settings;
    if (!settings || !pick) return;
    TWindow parent(owner);
    {
        // The settings stay open while the dialog runs; an OpenRegistry made meanwhile only raises
        // the count, and its end flushes the file without closing it.
        CommsDialog dialog(&parent, registry, pick);
        dialog.Execute();
    }
    settings->FlushSettings();
}

void WINAPI hlc_SetPick(HlcPick* pick, int kind, int comNumber, DWORD baud, int dataBits, int parity,
                        int stopBits) {
    if (!pick) return;
    CopyField(pick->deviceName, MakerDeviceName(kind));
    // Owner and device get the same name and SubDevice becomes 0, so the port settings go to the
    // device's own section. The pick's name is not set here; WritePick uses it as the section, so
    // it must be there already.
    CopyField(pick->ownerDevice, MakerDeviceName(kind));
    CopyField(pick->driverName, "Olvaris");
    char text[64];
    snprintf(text, sizeof text, "COM%d, %u, %c, %d, %d", comNumber, unsigned(baud), ParityLetter(parity),
             dataBits, stopBits);
    CopyField(pick->portText, text);
    pick->subDevice = 0;
    pick->reserved = 0;
    // The order follows the members of LlcPortSettings, with data bits before parity, while the
    // text above shows parity first.
    pick->portSettings = {uint8_t(comNumber), uint32_t(baud), uint8_t(dataBits), uint8_t(parity),
                          uint8_t(stopBits)};
    OpenRegistry settings;
    if (!settings) return;
    // Writes only when the device is registered; WritePick stores the names either way.
    settings->WritePortSettings(pick);
    settings->WritePick(pick);
}

int WINAPI hlc_ConfigureDevice(HWND, int, int) {
    OpenRegistry settings;
    return 0;
}

int WINAPI hlc_SendFile(HWND owner, HlcPick* pick) {
    OpenRegistry settings;
    if (!settings || !pick) return 0;
    CDVDevice* device = settings->FindDevice(pick);
    if (!device) return 0;
    const int result = device->SendFile(owner, &pick->portSettings);
    // The selection is cleared whatever the sending answered, but the early returns above leave it
    // as it was.
    hlc_ClearSelectedFiles();
    return result;
}

int WINAPI hlc_ReceiveFile(HWND owner, HlcPick* pick) {
    OpenRegistry settings;
    if (!settings || !pick) return 0;
    CDVDevice* device = settings->FindDevice(pick);
    if (!device) return 0;
    // Cleared before the receive and not after it, so files that the receive selects are still
    // there when the call returns.
    hlc_ClearSelectedFiles();
    if (!device->record.receive) {
        ShowMissingEntry(owner, IDS_HLC_NO_RECEIVE);
        return 0;
    }
    return device->ReceiveFile(owner, &pick->portSettings);
}

BOOL WINAPI hlc_HasUtilities(int kindMask) {
    if (!registry) return FALSE;
    HlcPick pick;
    memset(&pick, 0, sizeof pick);
    pick.kindMask = kindMask;
    // With no owner name in the pick, FindDevice takes the first library's first device inside the
    // mask, so the answer speaks for that one device only.
    CDVDevice* device = registry->FindDevice(&pick);
    return device && device->record.utilities ? TRUE : FALSE;
}

int WINAPI hlc_Utilities(HWND owner, HlcPick* pick) {
    // Works on the registry directly, since finding the device needs only the registered libraries
    // and not the settings file.
    if (!registry || !pick) return 0;
    CDVDevice* device = registry->FindDevice(pick);
    if (!device) return 0;
    if (!device->record.utilities) {
        ShowMissingEntry(owner, IDS_HLC_NO_UTILITIES);
        return 0;
    }
    // What the utilities answered, not success whatever happened.
    return device->Utilities(owner, &pick->portSettings);
}

void WINAPI hlc_SetCreateArchive(int value, LPCSTR section) {
    OpenRegistry settings;
    if (settings) settings->SetCreateArchive(value, section);
}

BOOL WINAPI hlc_GetCreateArchive(LPCSTR section) {
    OpenRegistry settings;
    // Without a registry the answer is FALSE, whereas an empty entry counts as on.
    return settings && settings->GetCreateArchive(section) ? TRUE : FALSE;
}

void WINAPI hlc_SetArchivePath(LPCSTR path, LPCSTR section) {
    OpenRegistry settings;
    if (settings) settings->SetArchivePath(path ? path : "", section);
}

void WINAPI hlc_GetArchivePath(LPSTR buffer, int size, LPCSTR section) {
    // Emptied first, so that the caller gets a terminated text even when there is no registry to
    // ask.
    if (buffer && size > 0) buffer[0] = '\0';
    OpenRegistry settings;
    if (settings) settings->GetArchivePath(buffer, size, section);
}
