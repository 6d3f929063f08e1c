// DriverManager: the root of the driver registry of the older C interface. Its children are
// the outside driver libraries (CDV) found beside the client program, in the order the scan
// found them; it reads and writes the settings file "VORIDIR.INI" (a hierarchical INI file):
//   [<pick name>]            DeviceName, OwnerDevice, SubDevice (0 or 1), DriverName
//   [<driver>::<device>]     Port (COM number), Baud, DataBit, Parity (1 even, 2 odd,
//                            3 none), StopBit: the device's port settings
//   [<driver>::<device>::<configuration>]  the same five, of a named configuration
//   [<section of the caller>] "Create Archive" (decimal), "Archive Path"
// Every read and write finds its section and creates it when missing. The file is opened by
// the first OpenSettings and closed (written) by the CloseSettings that brings the count back
// to 0; the CloseSettings before that flush it.
#pragma once

#include "cdv.h"
#include "instdrv/hlc.h"
#include "nestcfg/nestcfg.h"
#include "ntree.h"

class DriverManager : public NTree {
public:
    // Longest settings path, in characters; a longer one is refused (nothing is read or written).
    static const size_t kMostPath = 127;
    // The port text of a pick whose port settings are incomplete.
    static const char kNoPortSettings[];

    explicit DriverManager(const char* settingsPath);
    ~DriverManager() override;

    void OpenSettings();
    void CloseSettings();
    void FlushSettings();
    // Registers every library "*.CDV" (its own name ending so) in folder, a full path with its
    // trailing backslash; true when one was registered.
    bool ScanDrivers(const char* folder);

    void ReadPick(HlcPick* pick);
    void WritePick(const HlcPick* pick);
    // The pick's device, and the pick's DeviceKind from it: the device named OwnerDevice in a
    // library of the pick's DriverName; only for an empty OwnerDevice the first library's
    // first device inside the pick's KindMask.
    CDVDevice* FindDevice(HlcPick* pick);
    void ReadPortSettings(HlcPick* pick);
    void WritePortSettings(HlcPick* pick);
    bool DeleteConfiguration(HlcPick* pick);
    // Libraries at level 0, their devices inside kindMask at level 1 (with their bitmaps),
    // the devices' named configurations at level 2 right below them (the section as data).
    bool FillDeviceTree(HWND tree, int32_t kindMask);

    void SetCreateArchive(int value, const char* section);
    bool GetCreateArchive(const char* section);
    void SetArchivePath(const char* path, const char* section);
    // An empty text when the stored path does not fit the buffer.
    void GetArchivePath(char* out, int size, const char* section);

    CDV* Library(int index) const { return static_cast<CDV*>(GetChild(index)); }
    const char* settingsPath() const { return settingsPath_; }

private:
    HINISECTION Section(const char* name);
    HINISECTION SubSection(HINISECTION section, const char* name);
    // The device section of the pick, or its named configuration's sub-section.
    HINISECTION PortSection(const HlcPick& pick, const CDVDevice& device);

    char settingsPath_[kMostPath + 1];
    HINIFILE file_ = nullptr;
    int openCount_ = 0;
};
