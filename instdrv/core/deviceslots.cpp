// The untemplated parts of the devices' common slots; see deviceslots.h.
#include "deviceslots.h"

#include "librarystrings.h"
#include "widetext.h"

// Looks up a device's fixed icon and its file-type filter text in the library's resources by id; a
// null out pointer is refused before anything is loaded.
HRESULT DeviceIcon(UINT iconId, HICON* icon) {
    if (!icon) return E_INVALIDARG;
    *icon = LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(iconId));
    return *icon ? S_OK : E_FAIL;
}

HRESULT DeviceFileTypes(UINT fileTypesId, BSTR* filter) {
    if (!filter) return E_INVALIDARG;
    const std::wstring text = WideText(LibraryString(fileTypesId));
    *filter = SysAllocStringLen(text.data(), UINT(text.size()));
    return S_OK;
}
