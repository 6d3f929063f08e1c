// The instrument devices' file objects; see devicefileobject.h.
#include "devicefileobject.h"

#include "librarystrings.h"
#include "olddevices.h"
#include "progress.h"

#include <string.h>

#include <memory>

namespace {

const size_t kFilePathMax = 259;
const DWORD kIconBase = 4800;

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), &narrow[0], length, nullptr, nullptr);
    return narrow;
}

void CopyField(char* field, size_t size, const std::string& text) {
    memset(field, 0, size);
    strncpy(field, text.c_str(), size - 1);
}

} // namespace

HRESULT DeviceFileObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISystemInfo) || IsEqualIID(iid, IID_IFileInfo)) {
        *object = static_cast<IFileInfo*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG DeviceFileObject::Release() {
    if (--references_ != 0) return ULONG(references_);
    delete this;
    return 0;
}

HRESULT DeviceFileObject::Init(const wchar_t* name, const wchar_t* parentPath, DWORD size, uint8_t type,
                               DWORD iconKind, uint32_t deviceValue, HWND owner) {
    references_ = 0;
    const std::wstring path = std::wstring(parentPath ? parentPath : L"") + L"\\" + (name ? name : L"");
    if (path.size() > kFilePathMax) return E_FAIL;
    iconKind_ = iconKind;
    name_ = name ? name : L"";
    path_ = path;
    size_ = size;
    type_ = type;
    deviceValue_ = deviceValue;
    owner_ = owner;
    return S_OK;
}

HRESULT DeviceFileObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = 0;
    return S_OK;
}

HRESULT DeviceFileObject::GetName(BSTR* name) {
    if (!name) return E_INVALIDARG;
    *name = name_.empty() ? nullptr : SysAllocStringLen(name_.data(), UINT(name_.size()));
    return *name ? S_OK : E_FAIL;
}

HRESULT DeviceFileObject::GetPath(BSTR* path) {
    if (!path) return E_INVALIDARG;
    *path = path_.empty() ? nullptr : SysAllocStringLen(path_.data(), UINT(path_.size()));
    return *path ? S_OK : E_FAIL;
}

HRESULT DeviceFileObject::GetIcon(HICON* icon) {
    if (!icon) return E_INVALIDARG;
    *icon = LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(kIconBase + (iconKind_ & 0xFFFF)));
    return *icon ? S_OK : E_FAIL;
}

HRESULT DeviceFileObject::GetSize(DWORD* bytes) {
    if (!bytes) return E_INVALIDARG;
    *bytes = size_;
    return S_OK;
}

HRESULT DevicesObject::InitFromRecord(const DeviceFileRecord* record, const wchar_t* parentPath,
                                      OldDevices* device) {
    if (!record) return E_FAIL;
    device_ = device;
    progress_ = nullptr;
    wchar_t name[261] = {};
    MultiByteToWideChar(CP_ACP, 0, record->name, int(strnlen(record->name, sizeof record->name)), name, 260);
    fileId = record->fileId;
    fileNumber = record->fileNumber;
    return Init(name, parentPath, record->size, record->type, record->kind, record->deviceValue,
                device ? device->Owner() : nullptr);
}

DevicesObject::~DevicesObject() {
    delete progress_;
}

void WINAPI DevicesObject::OnProgress(int percent, uint32_t file) {
    DevicesObject* self = reinterpret_cast<DevicesObject*>(uintptr_t(file));
    if (self && self->progress_) self->progress_->SetPosition(percent);
}

HRESULT DevicesObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath) return E_INVALIDARG;
    CommBase* link = device_ ? device_->activeLink_ : nullptr;
    // Nothing to receive over: no window, no call.
    if (!link) return E_FAIL;
    // The window object of the owner outlives the progress window made over it.
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    // The window's Cancel cancels this copy on the link's session; the cancel ends with it. A
    // new transfer: the cancel of a transfer before it does not stop this one.
    CancelToken& cancel = link->Session().Token();
    cancel.Reset();
    progress_ = new Progress(owner.get(), &cancel);
    progress_->Create();
    progress_->Show(SW_SHOW);
    progress_->SetText(Narrow(name_).c_str(), 100);
    link->progressProc = OnProgress;
    link->progressUserData = uint32_t(uintptr_t(this));
    DeviceFileRecord record = {};
    record.kind = iconKind_;
    CopyField(record.pcPath, sizeof record.pcPath, Narrow(pcPath));
    CopyField(record.name, sizeof record.name, Narrow(name_));
    record.size = size_;
    record.type = type_;
    record.deviceValue = deviceValue_;
    record.fileId = fileId;
    record.fileNumber = fileNumber;
    const bool received = link->ReceiveFile(&record) != 0;
    cancel.Reset();
    delete progress_;
    progress_ = nullptr;
    if (link->progressProc == OnProgress) {
        link->progressProc = nullptr;
        link->progressUserData = 0;
    }
    return received ? S_OK : E_FAIL;
}
