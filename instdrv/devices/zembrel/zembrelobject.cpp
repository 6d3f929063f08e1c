// The Zembrel receiver's data files; see zembrelobject.h.
#include "zembrelobject.h"

#include "librarystrings.h"
#include "zembreldevice.h"

#include <string.h>

namespace {

// Turns a raw directory entry into a file object with name, size and local time, and hands a copy
// request on to the device. InitFromEntry must run with a device before CopyTo can work.
const UINT kIcon = 4826;
const size_t kNameMost = 12;

uint32_t Field32(const uint8_t* at) {
    // Low byte first: 10 27 00 00 gives 10000. Widening before the shift keeps the top byte out of
    // a signed int's sign bit.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

// The entry must hold at least 68 bytes, as the last field read is the four bytes at offset 64.
HRESULT ZembrelObject::InitFromEntry(const uint8_t* entry, const wchar_t* parentPath, ZembrelDevice* device) {
    if (!entry) return E_INVALIDARG;
    device_ = device;
    // The ninth byte stays zero and ends a name that fills all eight.
    char stem[9] = {};
    memcpy(stem, entry + 4, 8);
    std::string name = std::string(stem) + "." + "GPS";
    if (name.size() > kNameMost) name.resize(kNameMost);
    const uint16_t secondWeek = uint16_t(entry[62] | entry[63] << 8);
    time_ = secondWeek != 0 ? GpsTimeToLocal(secondWeek, Field32(entry + 64))
                            : GpsTimeToLocal(uint16_t(entry[56] | entry[57] << 8), Field32(entry + 58));
    const std::wstring wide(name.begin(), name.end());
    return Init(wide.c_str(), parentPath, Field32(entry + 12), 0, 0, 0, device ? device->owner_ : nullptr);
}

HRESULT ZembrelObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = 0;
    return S_OK;
}

HRESULT ZembrelObject::GetIcon(HICON* icon) {
    if (!icon) return E_INVALIDARG;
    *icon = LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(kIcon));
    return *icon ? S_OK : E_FAIL;
}

HRESULT ZembrelObject::GetModified(SYSTEMTIME* time) {
    if (!time) return E_INVALIDARG;
    *time = time_;
    return S_FALSE;
}

HRESULT ZembrelObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath) return E_INVALIDARG;
    if (!device_) return E_FAIL;
    return device_->Download(name_, size_, pcPath);
}
