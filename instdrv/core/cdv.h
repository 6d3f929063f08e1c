// The driver registry's nodes of an outside driver library (CDV) and of each device it offers
// (CDVDevice, its children in record order). A library is loaded only while it is needed: by
// the constructor (the registry unloads it again after the scan) and around each call of a
// device entry point; every load refreshes the copies of its records and the device bitmaps,
// and every unload makes the entry point addresses in the copies unusable until the next.
//
// A library loads only by its full path, with its own imports searched in its folder and the
// system folder, never the current folder or PATH. Copies of its records are bounded: names
// are cut to 39 characters and always terminated, and a null record address is passed over.
#pragma once

#include "instdrv/hlc.h"
#include "ntree.h"

class CDV : public NTree {
public:
    // Longest path of a library, in characters.
    static const size_t kMostPath = 127;

    // Loads the library at path and builds its device nodes; loaded() tells whether it answered.
    explicit CDV(const char* path);
    ~CDV() override;

    // A different path (compared without case) unloads and takes it; then loads when not
    // loaded, takes the caps record and refreshes the devices. True when the library is loaded
    // and answered a record.
    bool LoadDriver(const char* path);
    void UnloadDriver();
    DeviceRecord* GetDeviceRecord(int index) const;

    bool loaded() const { return loaded_; }
    HMODULE module() const { return module_; }
    const char* path() const { return path_; }

    DriverCaps caps = {};

private:
    bool TakePath(const char* path);

    HMODULE module_ = nullptr;
    char* path_ = nullptr;
    bool loaded_ = false;
};

class CDVDevice : public NTree {
public:
    // Appended as the library's last child.
    explicit CDVDevice(CDV* library);
    ~CDVDevice() override;

    // Copies the record (its name cut to 39 characters) and loads its bitmap from the library.
    void SetRecord(const DeviceRecord* source);
    // Load the library, call the entry when there is one, unload; the entry's result, or 0
    // when nothing was called.
    int SendFile(HWND owner, LlcPortSettings* settings);
    int ReceiveFile(HWND owner, LlcPortSettings* settings);
    int Utilities(HWND owner, LlcPortSettings* settings);

    CDV* library() const { return static_cast<CDV*>(parent); }

    DeviceRecord record = {};
    HBITMAP bitmap = nullptr;

private:
    int Call(DeviceEntryProc DeviceRecord::*entry, HWND owner, LlcPortSettings* settings);
};
