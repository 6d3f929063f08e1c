// ZembrelObject: a data file of the Zembrel receiver, made from a directory entry (name of up
// to 8 bytes, length, two GPS week and seconds pairs): its name is the receiver name and
// ".GPS", its time the second pair's (the first's when the second week is 0) in local time.
// CopyTo downloads it through its device.
#pragma once

#include "devicefileobject.h"

class ZembrelDevice;

class ZembrelObject : public DeviceFileObject {
public:
    // entry: the payload of a directory reply; E_INVALIDARG without one.
    HRESULT InitFromEntry(const uint8_t* entry, const wchar_t* parentPath, ZembrelDevice* device);
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) override;
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;

    const SYSTEMTIME& Time() const { return time_; }

private:
    ZembrelDevice* device_ = nullptr;
    SYSTEMTIME time_ = {};
};
