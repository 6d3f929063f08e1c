// The driver registry's root and its settings; see drivermanager.h.
#include "drivermanager.h"

#include "instdrv/baudconversions.h"
#include "instdrv/deviceinterfaces.h"
#include "instdrv/inientries.h"
#include "treekit/treekit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

// Keeps the registered driver libraries as a tree and ties a pick to one of their devices and to
// its stored settings. ScanDrivers fills the tree; FindDevice then resolves a pick by driver and
// owner name, and the port methods use the device found to choose both the settings section and
// the defaults. The settings file is shared by nested opens through a count, so sections can be
// reached only between OpenSettings and its matching CloseSettings. ReadPick has to run before
// ReadPortSettings, because it supplies the names that FindDevice compares.
const char DriverManager::kNoPortSettings[] = "Port settings not available";

namespace {

// Port indexes run from 0 to 15, which stand for COM1 to COM16.
const int kMostComPorts = 16;

// A value read into a 40-character field of the pick: cut to 39 characters and terminated.
void CopyField(char (&field)[40], const char* text) {
    snprintf(field, sizeof field, "%.39s", text);
}

bool Inside(int32_t kindMask, uint32_t kind) {
    // Every bit of the kind must be in the mask: mask 6 takes kind 2 but not kind 10, whose bit 8
    // is missing. A mask of -1 takes every kind, and kind 0 is inside any mask.
    return (uint32_t(kindMask) & kind) == kind;
}

bool EndsWithCdv(const char* name) {
    const size_t length = strlen(name);
    // The length test comes first so that the pointer to the last four characters stays inside the
    // name; it also refuses a bare ".CDV". The comparison ignores case.
    return length > 4 && lstrcmpiA(name + length - 4, ".CDV") == 0;
}

bool IsFullFolder(const char* folder) {
    const size_t length = strlen(folder);
    if (length == 0 || folder[length - 1] != '\\') return false;
    // Takes a drive root form such as "C:\" or a double-backslash start; "drivers\" is refused as
    // relative. For the one-character text "\" the second character read is the terminator, so it
    // is refused too.
    return (length >= 3 && folder[1] == ':' && folder[2] == '\\') || (folder[0] == '\\' && folder[1] == '\\');
}

// The text of a key, or the default when it is empty.
std::string ValueOrDefault(HINISECTION section, const char* key, const char* fallback) {
    char text[256];
    IniReadString(section, key, text);
    return text[0] ? std::string(text) : std::string(fallback);
}

std::string DefaultPort() {
    for (int index = 0; index < kMostComPorts; ++index) {
        // The first available port wins, turned from index to COM number: index 2 gives "3". With
        // no port available the empty text becomes 0 in ReadPortSettings, which marks the settings
        // incomplete.
        if (LlcIsPortAvailable(index)) return std::to_string(index + 1);
    }
    return std::string();
}

std::string DefaultBaud(DWORD capabilities) {
    char text[16] = "";
    BaudBitsToText(capabilities & PSW_BAUD_GROUP, text, sizeof text);
    return text;
}

const char* DefaultParity(DWORD capabilities) {
    // A device that allows several parities gets none, then even, then odd. None is "3" and not
    // "0", because ReadPortSettings takes a zero in any of the five values as missing.
    if (capabilities & PSW_PARITY_NONE) return "3";
    if (capabilities & PSW_PARITY_EVEN) return "1";
    if (capabilities & PSW_PARITY_ODD) return "2";
    return "";
}

const char* DefaultDataBits(DWORD capabilities) {
    if (capabilities & PSW_DATA_EIGHT) return "8";
    if (capabilities & PSW_DATA_SEVEN) return "7";
    return "";
}

const char* DefaultStopBits(DWORD capabilities) {
    if (capabilities & PSW_STOP_ONE) return "1";
    if (capabilities & PSW_STOP_TWO) return "2";
    return "";
}

char ParityLetter(const std::string& parity) {
    if (!parity.empty() && parity[0] == '1') return 'E';
    if (!parity.empty() && parity[0] == '2') return 'O';
    return 'N';
}

// A row of the picker's tree: appended, or put before the row given.
int AddTreeRow(HWND tree, int before, const char* text, int level, LPARAM data, HBITMAP bitmap) {
    // Level, data and bitmap can be set only afterwards, since they are addressed by the row
    // number that this message returns.
    const LRESULT row = before < 0 ? SendMessageA(tree, TKM_ADDROW, 0, LPARAM(text))
                                   : SendMessageA(tree, TKM_INSERTROW, WPARAM(before), LPARAM(text));
    SendMessageA(tree, TKM_SETLEVEL, WPARAM(row), level);
    SendMessageA(tree, TKM_SETROWDATA, WPARAM(row), data);
    if (bitmap) SendMessageA(tree, TKM_SETROWBITMAP, WPARAM(row), LPARAM(bitmap));
    return int(row);
}

void WriteNumber(HINISECTION section, const char* key, long value) {
    IniCreateEntry(section, key, std::to_string(value).c_str());
}

} // namespace

DriverManager::DriverManager(const char* settingsPath) {
    settingsPath_[0] = '\0';
    // A path of 127 characters still fits with its terminator; one of 128 leaves the text empty,
    // and OpenSettings then opens no file.
    if (settingsPath && strlen(settingsPath) <= kMostPath) strcpy(settingsPath_, settingsPath);
}

DriverManager::~DriverManager() {
    DeleteChildren();
    // Closes a file that is still open because the open count never came back to 0.
    if (file_) ini_Close(file_, 1);
}

void DriverManager::OpenSettings() {
    // The count rises even when no file could be opened, so that each CloseSettings still has its
    // partner. A failed open is not tried again until the count has returned to 0.
    if (openCount_ == 0 && settingsPath_[0]) file_ = ini_OpenOrCreateFile(settingsPath_);
    ++openCount_;
}

void DriverManager::CloseSettings() {
    // A close without an open is ignored; a negative count would keep the next OpenSettings from
    // opening the file.
    if (openCount_ <= 0) return;
    --openCount_;
    if (openCount_ > 0) {
        FlushSettings();
    } else if (file_) {
        ini_Close(file_, 1);
        file_ = nullptr;
    }
}

void DriverManager::FlushSettings() {
    if (file_) ini_Flush(file_);
}

bool DriverManager::ScanDrivers(const char* folder) {
    if (!folder || !IsFullFolder(folder)) return false;
    const std::string pattern = std::string(folder) + "*.CDV";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool registered = false;
    do {
        // Each continue in this loop jumps to the FindNextFileA in the loop condition, so a
        // skipped file still moves the search on.
        if (found.dwFileAttributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN))
            continue;
        // The pattern also matches short names ("X~1.CDV" of "x.CDVold"): the own name decides.
        if (!EndsWithCdv(found.cFileName)) continue;
        const std::string path = std::string(folder) + found.cFileName;
        if (path.size() > CDV::kMostPath) continue;
        CDV* library = new CDV(path.c_str());
        if (!library->loaded()) {
            delete library;
            continue;
        }
        InsertChild(library, -1);
        // The library is needed in memory only to register it. Its CDV object stays in the tree,
        // and FindDevice and FillDeviceTree go on reading its caps and device records.
        library->UnloadDriver();
        registered = true;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return registered;
}

HINISECTION DriverManager::Section(const char* name) {
    if (!file_ || !name || !name[0]) return nullptr;
    HINISECTION section = ini_FindSection(file_, name);
    // A missing section is created even for a read, so looking up a pick can leave an empty
    // section in the file. Null comes back when no file is open or the name is empty.
    return section ? section : ini_CreateSection(file_, name);
}

HINISECTION DriverManager::SubSection(HINISECTION section, const char* name) {
    if (!section || !name || !name[0]) return nullptr;
    HINISECTION sub = ini_FindSubSection(section, name);
    return sub ? sub : ini_CreateSubSection(section, name);
}

HINISECTION DriverManager::PortSection(const HlcPick& pick, const CDVDevice& device) {
    const std::string name = std::string(pick.driverName) + "::" + device.record.name;
    HINISECTION section = Section(name.c_str());
    // A pick with SubDevice set uses the section named by its DeviceName below the device's own
    // section; otherwise the device's own section serves, and DeviceName plays no part.
    return pick.subDevice ? SubSection(section, pick.deviceName) : section;
}

void DriverManager::ReadPick(HlcPick* pick) {
    HINISECTION section = Section(pick->name);
    char text[256];
    IniReadString(section, "DeviceName", text);
    CopyField(pick->deviceName, text);
    IniReadString(section, "OwnerDevice", text);
    CopyField(pick->ownerDevice, text);
    IniReadString(section, "SubDevice", text);
    pick->subDevice = atoi(text);
    IniReadString(section, "DriverName", text);
    CopyField(pick->driverName, text);
    // The names must be in the pick by now, since FindDevice matches on them; the caller must have
    // set KindMask for the case of an empty OwnerDevice.
    CDVDevice* device = FindDevice(pick);
    // Only DeviceName and DriverName are filled in. An OwnerDevice that was empty stays so, and
    // the next FindDevice chooses by KindMask again.
    if (!pick->deviceName[0] && device) {
        CopyField(pick->deviceName, device->record.name);
        CopyField(pick->driverName, device->library()->caps.driverName);
    }
}

void DriverManager::WritePick(const HlcPick* pick) {
    HINISECTION section = Section(pick->name);
    if (!section) return;
    IniCreateEntry(section, "DeviceName", pick->deviceName);
    IniCreateEntry(section, "OwnerDevice", pick->ownerDevice);
    WriteNumber(section, "SubDevice", pick->subDevice);
    IniCreateEntry(section, "DriverName", pick->driverName);
}

CDVDevice* DriverManager::FindDevice(HlcPick* pick) {
    CDVDevice* found = nullptr;
    for (NTree* node = firstChild; node && !found; node = node->next) {
        CDV* library = static_cast<CDV*>(node);
        // The search does not stop at the first library of this name: if that one lacks the
        // device, a later library with the same driver name is tried.
        if (strcmp(library->caps.driverName, pick->driverName) != 0) continue;
        for (NTree* child = library->firstChild; child && !found; child = child->next) {
            CDVDevice* device = static_cast<CDVDevice*>(child);
            if (strcmp(device->record.name, pick->ownerDevice) == 0) found = device;
        }
    }
    // A named owner that is not registered gives null instead of some other device, so a transfer
    // cannot run on a device the pick did not ask for.
    if (!found && !pick->ownerDevice[0] && firstChild) {
        for (NTree* child = firstChild->firstChild; child && !found; child = child->next) {
            CDVDevice* device = static_cast<CDVDevice*>(child);
            if (Inside(pick->kindMask, device->record.kind)) found = device;
        }
    }
    // When nothing is found the pick keeps the kind it had.
    if (found) pick->deviceKind = found->record.kind;
    return found;
}

void DriverManager::ReadPortSettings(HlcPick* pick) {
    CDVDevice* device = FindDevice(pick);
    if (!device) return;
    HINISECTION section = PortSection(*pick, *device);
    const DWORD capabilities = device->record.capabilities;
    LlcPortSettings& port = pick->portSettings;

    // The default is worked out before the lookup, so the COM ports are probed even when a port is
    // stored.
    const std::string com = ValueOrDefault(section, "Port", DefaultPort().c_str());
    port.comNumber = uint8_t(atoi(com.c_str()));
    const std::string baud = ValueOrDefault(section, "Baud", DefaultBaud(capabilities).c_str());
    port.baud = uint32_t(strtoul(baud.c_str(), nullptr, 10));
    const std::string parity = ValueOrDefault(section, "Parity", DefaultParity(capabilities));
    port.parity = uint8_t(atoi(parity.c_str()));
    const std::string dataBits = ValueOrDefault(section, "DataBit", DefaultDataBits(capabilities));
    port.dataBits = uint8_t(atoi(dataBits.c_str()));
    const std::string stopBits = ValueOrDefault(section, "StopBit", DefaultStopBits(capabilities));
    port.stopBits = uint8_t(atoi(stopBits.c_str()));

    // One zero is enough to call the settings incomplete. Only the text says so: the values
    // already read stay in the pick's port settings.
    if (!port.comNumber || !port.baud || !port.parity || !port.dataBits || !port.stopBits) {
        CopyField(pick->portText, kNoPortSettings);
        return;
    }
    char text[256];
    // Built from the texts, not from the converted numbers: "1", "9600", "3", "8" and "1" give
    // "COM1, 9600, N, 8, 1".
    snprintf(text, sizeof text, "COM%s, %s, %c, %s, %s", com.c_str(), baud.c_str(), ParityLetter(parity),
             dataBits.c_str(), stopBits.c_str());
    CopyField(pick->portText, text);
}

void DriverManager::WritePortSettings(HlcPick* pick) {
    CDVDevice* device = FindDevice(pick);
    if (!device) return;
    HINISECTION section = PortSection(*pick, *device);
    if (!section) return;
    const LlcPortSettings& port = pick->portSettings;
    WriteNumber(section, "Port", port.comNumber);
    WriteNumber(section, "Baud", long(port.baud));
    WriteNumber(section, "DataBit", port.dataBits);
    WriteNumber(section, "Parity", port.parity);
    WriteNumber(section, "StopBit", port.stopBits);
}

bool DriverManager::DeleteConfiguration(HlcPick* pick) {
    CDVDevice* device = FindDevice(pick);
    // Only a named configuration can be deleted; the device's own section is left alone.
    if (!device || !pick->subDevice) return false;
    const std::string name = std::string(pick->driverName) + "::" + device->record.name;
    // Looks up with the find calls instead of Section and SubSection, which would create the very
    // entry that is to go. When nothing is stored the answer is still true.
    HINISECTION section = file_ ? ini_FindSection(file_, name.c_str()) : nullptr;
    HINISECTION configuration = section ? ini_FindSubSection(section, pick->deviceName) : nullptr;
    if (configuration) ini_DeleteSection(configuration);
    return true;
}

bool DriverManager::FillDeviceTree(HWND tree, int32_t kindMask) {
    SendMessageA(tree, TKM_DELETEALL, 0, 0);
    for (NTree* node = firstChild; node; node = node->next) {
        CDV* library = static_cast<CDV*>(node);
        // A library gets its row even when none of its devices is inside the mask.
        AddTreeRow(tree, -1, library->caps.driverName, 0, LPARAM(library), nullptr);
        for (NTree* child = library->firstChild; child; child = child->next) {
            CDVDevice* device = static_cast<CDVDevice*>(child);
            if (!Inside(kindMask, device->record.kind)) continue;
            const int row = AddTreeRow(tree, -1, device->record.name, 1, LPARAM(device), device->bitmap);
            HINISECTION section = SubSection(Section(library->caps.driverName), device->record.name);
            // The device's row was just appended as the last one, so its configurations follow it
            // directly and keep their file order: a device at row 5 gets them at rows 6, 7 and so
            // on.
            int below = row + 1;
            for (HINISECTION sub = section ? ini_GetSubSection(section) : nullptr; sub;
                 sub = ini_GetNextSection(sub)) {
                char name[256];
                ini_GetSectionName(sub, name, sizeof name);
                AddTreeRow(tree, below++, name, 2, LPARAM(sub), nullptr);
            }
        }
    }
    return true;
}

void DriverManager::SetCreateArchive(int value, const char* section) {
    WriteNumber(Section(section), "Create Archive", value);
}

bool DriverManager::GetCreateArchive(const char* section) {
    char text[256];
    IniReadString(Section(section), "Create Archive", text);
    text[7] = '\0';
    // Only the first character decides, so an empty text counts as on. SetCreateArchive writes
    // plain decimals, of which 0 alone begins with '0'.
    return text[0] != '0';
}

void DriverManager::SetArchivePath(const char* path, const char* section) {
    IniCreateEntry(Section(section), "Archive Path", path);
}

void DriverManager::GetArchivePath(char* out, int size, const char* section) {
    if (!out || size <= 0) return;
    char text[256];
    // The terminator needs a place too: a buffer of 10 takes a path of at most 9 characters.
    IniReadString(Section(section), "Archive Path", text);
    // A path cut short would name another folder.
    if (strlen(text) >= size_t(size))
        out[0] = '\0';
    else
        strcpy(out, text);
}
