// The communications object of the instrument library (instdrv.dll): a reference-counted
// object, not an object-server object, that remembers the last PC folder and device path
// (kept in the library's "INSTDRV.INI") and runs the transfer window modally. It is made by
// the library's exported factory and freed by its last Release.
#pragma once

#include <windows.h>

#include <oleauto.h>

// Slot order is part of the interface; every operation takes the object first.
class XEBCommunications {
public:
    virtual ULONG __stdcall AddRef() = 0;
    // At the last reference the object writes both paths to its settings and goes.
    virtual ULONG __stdcall Release() = 0;
    // Store a copy of the path (null allowed); 0.
    virtual HRESULT __stdcall SetDevicePath(BSTR path) = 0;
    virtual HRESULT __stdcall SetPCDirectory(BSTR path) = 0;
    // A new copy the caller frees (null when there is none); 0x80004005 for a null out.
    virtual HRESULT __stdcall GetDevicePath(BSTR* path) = 0;
    virtual HRESULT __stdcall GetPCDirectory(BSTR* path) = 0;
    // Runs the transfer window over the parent; 0 when it was closed normally.
    virtual HRESULT __stdcall RunImportExport(HWND parent, void* extraDevice) = 0;
    virtual ~XEBCommunications() = default;

    // 0 and a new object with one reference; 0x80070057 for a null out, 0x8007000E when out
    // of memory.
    static HRESULT __stdcall Create(XEBCommunications** out);
};

// The factory as the library exports it, for callers that look it up at run time.
using XEBCommunicationsFactory = HRESULT(__stdcall*)(XEBCommunications** out);
constexpr char kCommunicationsLibrary[] = "instdrv.dll";
constexpr char kCommunicationsFactory[] = "_ZN17XEBCommunications6CreateEPPS_";
