// The device and file object interfaces of the instrument library: every node of the transfer
// window's two trees (the PC's shell namespace and the "Devices" root with its instruments
// and their files) is a reference-counted object reached through these interfaces over
// IUnknown. All operations are stdcall, take OLE wide strings and answer Windows result codes:
// S_OK; E_NOTIMPL (not offered); E_NOINTERFACE; E_FAIL (failed, nothing to return, end of an
// enumeration); E_INVALIDARG (a required pointer or string is missing).
//
// Conventions: an out string is a new BSTR that the caller frees; an in string is only read.
// An object returned through an out argument carries one reference for the caller; an object
// passed in is borrowed. A new object starts at count 0. Identity is the IUnknown pointer.
// Names compare equal with A-Z and a-z folded and nothing else (WStrCompareNoCase).
//
// The interfaces declare no destructor: an implementing class puts its own after the last
// operation of the interface it implements (a device: Open, Close, then the destructor).
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <oleauto.h>

// {2DF62C00-2765-11D4-A597-0060B0FCE1AD} to {2DF62C03-...}.
const IID IID_ISystemInfo = {0x2DF62C00, 0x2765, 0x11D4, {0xA5, 0x97, 0x00, 0x60, 0xB0, 0xFC, 0xE1, 0xAD}};
const IID IID_IFileInfo = {0x2DF62C01, 0x2765, 0x11D4, {0xA5, 0x97, 0x00, 0x60, 0xB0, 0xFC, 0xE1, 0xAD}};
const IID IID_IDirectoryInfo = {0x2DF62C02, 0x2765, 0x11D4, {0xA5, 0x97, 0x00, 0x60, 0xB0, 0xFC, 0xE1, 0xAD}};
const IID IID_IDeviceInfo = {0x2DF62C03, 0x2765, 0x11D4, {0xA5, 0x97, 0x00, 0x60, 0xB0, 0xFC, 0xE1, 0xAD}};

// Capability bits (ISystemInfo::GetCapabilities). Bit 0x0001 and the bits above 0x2000 are
// not used.
enum : DWORD {
    CAP_RENAME = 0x0002,       // the name may be changed (Rename)
    CAP_MAKEDIR = 0x0004,      // a directory may be made in it
    CAP_DELETE = 0x0008,       // its children may be deleted
    CAP_REFRESH = 0x0010,      // the Refresh button
    CAP_SETTINGS = 0x0020,     // the Settings button (port settings dialog)
    CAP_STATUS = 0x0040,       // the Status button while connected
    CAP_WRITEPROTECT = 0x0100, // Write Protect and Write Enable
    CAP_FORMAT = 0x0200,       // Clear/Format (DeleteAll on the device)
    CAP_DEFRAGMENT = 0x0400,   // Defragment
    CAP_COPYFROM = 0x0800,     // copy source
    CAP_COPYTO = 0x1000,       // copy destination
    CAP_NOLISTING = 0x2000     // no file listing: "No directory available"
};

// The port-settings word (GetPortCapabilities, GetPortSettings, SetPortSettings): a settings
// word has exactly one bit in each of the four groups, a capability word every bit the
// device supports. PSW_OTHER is carried in the words and not decoded.
enum : DWORD {
    PSW_BAUD_300 = 0x00001,
    PSW_BAUD_1200 = 0x00002,
    PSW_BAUD_2400 = 0x00004,
    PSW_BAUD_4800 = 0x00008,
    PSW_BAUD_9600 = 0x00010,
    PSW_BAUD_19200 = 0x00020,
    PSW_BAUD_38400 = 0x00040,
    PSW_BAUD_57600 = 0x10000,
    PSW_BAUD_115200 = 0x20000,
    PSW_PARITY_EVEN = 0x0080,
    PSW_PARITY_ODD = 0x0100,
    PSW_PARITY_NONE = 0x0200,
    PSW_STOP_TWO = 0x0400,
    PSW_STOP_ONE = 0x0800,
    PSW_DATA_SEVEN = 0x1000,
    PSW_DATA_EIGHT = 0x2000,
    PSW_OTHER = 0x4000,

    PSW_BAUD_GROUP = 0x3007F,
    PSW_PARITY_GROUP = 0x0380,
    PSW_STOP_GROUP = 0x0C00,
    PSW_DATA_GROUP = 0x3000,
    // 9600 baud, no parity, one stop bit, eight data bits, and the further option.
    PSW_DEFAULT = 0x6A10
};

struct IDirectoryInfo;

// Any node. Operations 1 to 3 are IUnknown's.
struct ISystemInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) = 0; // 4
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;                  // 5
    virtual HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) = 0;                  // 6
    virtual HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) = 0;             // 7: for display, not destroyed
    virtual HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) = 0; // 8: FILE_ATTRIBUTE_* bits
    virtual HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) = 0;        // 9
};

// A file.
struct IFileInfo : public ISystemInfo {
    virtual HRESULT STDMETHODCALLTYPE GetSize(DWORD* bytes) = 0;         // 10
    virtual HRESULT STDMETHODCALLTYPE GetTypeName(BSTR* typeName) = 0;   // 11
    virtual HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) = 0; // 12: as stored, not local
    virtual HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) = 0;      // 13: replaces the PC file
};

// A directory: its children are listed by BeginEnum, Next until it fails, EndEnum. Open
// enumerations nest (a stack of cursors per directory).
struct IDirectoryInfo : public ISystemInfo {
    virtual HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR name, IDirectoryInfo** made) = 0; // 10
    virtual HRESULT STDMETHODCALLTYPE FindChild(LPCOLESTR name, ISystemInfo** child) = 0;       // 11
    virtual HRESULT STDMETHODCALLTYPE AddChild(ISystemInfo* child) = 0;                         // 12
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(ISystemInfo* child) = 0;                      // 13
    virtual HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) = 0;                        // 14
    virtual HRESULT STDMETHODCALLTYPE BeginEnum() = 0;                                          // 15
    virtual HRESULT STDMETHODCALLTYPE Next(ISystemInfo** child) = 0;                            // 16
    virtual HRESULT STDMETHODCALLTYPE EndEnum() = 0;                                            // 17
    virtual HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) = 0;  // 18
    virtual HRESULT STDMETHODCALLTYPE DeleteAll() = 0;                                          // 19
    virtual HRESULT STDMETHODCALLTYPE Touch() = 0;                                              // 20
};

// An instrument device: a directory with a serial port and memory commands.
struct IDeviceInfo : public IDirectoryInfo {
    virtual HRESULT STDMETHODCALLTYPE GetFileTypes(BSTR* filter) = 0;       // 21: "text|pattern|" pairs
    virtual HRESULT STDMETHODCALLTYPE GetPortCapabilities(DWORD* word) = 0; // 22
    virtual HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) = 0;     // 23
    virtual HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) = 0;      // 24
    virtual HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* comNumber) = 0;  // 25: 1 = COM1
    virtual HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD comNumber) = 0;   // 26
    virtual HRESULT STDMETHODCALLTYPE WriteProtect() = 0;                   // 27
    virtual HRESULT STDMETHODCALLTYPE WriteEnable() = 0;                    // 28
    virtual HRESULT STDMETHODCALLTYPE Connect() = 0;                        // 29
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;                     // 30
    virtual HRESULT STDMETHODCALLTYPE ShowStatus() = 0;                     // 31
    virtual HRESULT STDMETHODCALLTYPE Defragment() = 0;                     // 32
};
