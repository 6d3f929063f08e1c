// The classic devices' common implementation; see olddevices.h.
#include "olddevices.h"

#include "devicefileobject.h"
#include "deviceslots.h"
#include "librarystrings.h"
#include "widetext.h"

#include <vector>

namespace {

// The longest device path, in characters (a buffer of 100 with its terminating zero).
const size_t kDevicePathMax = 99;

} // namespace

OldDevices::OldDevices(const ClassicDeviceRow& row) : row_(row) {}

OldDevices::~OldDevices() = default;

ULONG OldDevices::Release() {
    // ReferenceCount() yields the counter itself, so the decrement and the assignments below
    // change the object's real count.
    LONG& count = ReferenceCount();
    if (--count != 0) return ULONG(count);
    // The count stands at 100 while the children go, so a matching AddRef and Release on this
    // device during TearDown runs 101, 100 and returns above. At 0 such a pair would reach zero
    // again and start a second teardown.
    count = 100;
    TearDown();
    count = 0;
    return 0;
}

HRESULT OldDevices::Init(HWND owner, LPCOLESTR parentPath, UINT nameId, UINT iconId, UINT fileTypesId) {
    ReferenceCount() = 0;
    TearDown();
    owner_ = owner;
    settingsWord_ = PSW_DEFAULT;
    portNumber_ = 1;
    portSettings_ = {};
    portSettings_.port = {1, 9600, 8, 3, 1};
    portSettings_.acceptedKinds = nullptr;
    reserved_ = 0;
    iconId_ = iconId;
    fileTypesId_ = fileTypesId;
    activeLink_ = nullptr;
    const std::wstring name = WideText(LibraryString(nameId));
    // A null parent counts as empty, so a device with the name "X" then gets the path "\X".
    const std::wstring path = std::wstring(parentPath ? parentPath : L"") + L"\\" + name;
    // The check covers parent, backslash and name together: 99 characters pass, 100 fail. name_
    // and path_ are assigned only once it has passed.
    if (path.size() > kDevicePathMax) {
        open_ = false;
        return E_FAIL;
    }
    name_ = name;
    path_ = path;
    open_ = true;
    reReadFlag_ = 1;
    return S_OK;
}

HRESULT OldDevices::Open(HWND owner, LPCOLESTR parentPath) {
    return Init(owner, parentPath, row_.nameId, row_.iconId, row_.fileTypesId);
}

HRESULT OldDevices::Close() {
    open_ = false;
    name_.clear();
    path_.clear();
    // The result is dropped, because the base Disconnect answers E_FAIL and a device without its
    // own Disconnect must still close with S_OK.
    Disconnect();
    return S_OK;
}

HRESULT OldDevices::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = row_.capabilities;
    return S_OK;
}

HRESULT OldDevices::GetName(BSTR* name) {
    return CopyToBstr(name_, name, open_);
}

HRESULT OldDevices::GetPath(BSTR* path) {
    return CopyToBstr(path_, path, open_);
}

HRESULT OldDevices::GetIcon(HICON* icon) {
    return DeviceIcon(iconId_, icon);
}

HRESULT OldDevices::GetAttributes(DWORD* attributes) {
    if (!attributes) return E_INVALIDARG;
    *attributes = FILE_ATTRIBUTE_HIDDEN;
    return S_OK;
}

HRESULT OldDevices::Rename(LPCOLESTR newName) {
    if (!newName) return E_INVALIDARG;
    // Only the name changes. path_ keeps the name given at opening, and ReadDirectory goes on
    // passing that path to new files.
    name_ = newName;
    return S_OK;
}

HRESULT OldDevices::MakeDirectory(LPCOLESTR, IDirectoryInfo** made) {
    if (made) *made = nullptr;
    return E_NOTIMPL;
}

HRESULT OldDevices::CopyHere(ISystemInfo* source) {
    return AddChild(source);
}

HRESULT OldDevices::Touch() {
    // Nothing is read here; the flag makes the next ReadChildrenIfDue ask the link again.
    reReadFlag_ = 1;
    return S_OK;
}

HRESULT OldDevices::GetFileTypes(BSTR* filter) {
    return DeviceFileTypes(fileTypesId_, filter);
}

HRESULT OldDevices::GetPortCapabilities(DWORD* word) {
    if (!word) return E_INVALIDARG;
    *word = row_.portCapabilities;
    return S_OK;
}

HRESULT OldDevices::GetPortSettings(DWORD* word) {
    if (!word) return E_INVALIDARG;
    *word = settingsWord_;
    return S_OK;
}

HRESULT OldDevices::SetPortSettings(DWORD word) {
    // Both forms of the settings are handed over together, the word that GetPortSettings answers
    // with and the port fields that SetPortNumber also writes.
    return ApplyPortSettingsWord(word, settingsWord_, portSettings_.port);
}

HRESULT OldDevices::GetPortNumber(DWORD* comNumber) {
    if (!comNumber) return E_INVALIDARG;
    *comNumber = portNumber_;
    return S_OK;
}

HRESULT OldDevices::SetPortNumber(DWORD comNumber) {
    // The settings keep the port in one byte: a larger number would name another port.
    if (comNumber > 255) return E_INVALIDARG;
    portNumber_ = comNumber;
    portSettings_.port.comNumber = uint8_t(comNumber);
    return S_OK;
}

HRESULT OldDevices::ReadDirectory(DeviceFileRecord* list) {
    HRESULT result = S_OK;
    std::vector<ISystemInfo*> delivered;
    while (list) {
        DeviceFileRecord* record = list;
        // The next pointer is taken before the record is deleted at the end of the pass.
        list = list->next;
        // A name may fill its whole array with no terminating zero, so the length is bounded by
        // the array's size.
        const std::wstring name =
            WideText(std::string(record->name, strnlen(record->name, sizeof record->name)));
        ISystemInfo* child = nullptr;
        // children_ is not replaced until the loop has ended, so the search runs against the
        // previous listing.
        if (SUCCEEDED(FindChild(name.c_str(), &child)) && child) {
            delivered.push_back(child); // with the reference FindChild gave
        } else {
            DevicesObject* file = new DevicesObject();
            const HRESULT made = file->InitFromRecord(record, path_.c_str(), this);
            if (FAILED(made)) {
                // The object has no reference of its own yet, so it is deleted directly. The loop
                // goes on, and the other records still become files.
                delete file;
                result = made;
            } else {
                // With this each delivered entry carries one reference, whichever branch it came
                // from.
                file->AddRef();
                delivered.push_back(file);
            }
        }
        delete record;
    }
    // A null list delivers nothing and so leaves the device without children.
    children_.Replace(delivered);
    return result;
}

HRESULT OldDevices::DeleteThroughLink(CommBase* link, ISystemInfo** children, DWORD count) {
    if (!link) return E_FAIL;
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (!children || !children[i] || FAILED(children[i]->GetName(&name)) || !name) {
            SysFreeString(name);
            continue;
        }
        char narrow[261] = {};
        // The length -1 converts the terminating zero as well. One byte less than the buffer is
        // offered, so the last byte stays zero.
        WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
        SysFreeString(name);
        if (!link->DeleteFile(narrow)) result = E_FAIL;
    }
    return result;
}

HRESULT OldDevices::ReadChildrenIfDue() {
    if (!row_.readsFileList || !reReadFlag_) return S_OK;
    // The flag is cleared before Connect, so after a failed connection the listing is not tried
    // again until Touch or Init sets it.
    reReadFlag_ = 0;
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    DeviceFileRecord* list = nullptr;
    // Without an active link the listing counts as failed and list stays null, so the children are
    // emptied below.
    const int listed = activeLink_ && activeLink_->GetFileList(nullptr, &list);
    // A listing that failed part-way still shows what it read, but is not taken for the
    // whole directory: the next listing reads again.
    ReadDirectory(list);
    if (listed) return S_OK;
    reReadFlag_ = 1;
    return E_FAIL;
}
