// The fake nodes of the directory and dialog tests; see fake_nodes.h.
#include "fake_nodes.h"

namespace instdrv_test {

// The length is passed on, so embedded nulls survive and an empty text gives an allocated empty
// string, not null. The caller frees it.
BSTR NewBstr(const std::wstring& text) {
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

// A null node, a failed call and a null name all give L"". The string from GetName belongs to the
// caller and is freed after copying.
std::wstring NameOf(ISystemInfo* node) {
    BSTR name = nullptr;
    if (!node || FAILED(node->GetName(&name)) || !name) return L"";
    std::wstring text(name);
    SysFreeString(name);
    return text;
}

HRESULT FakeFile::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISystemInfo) || IsEqualIID(iid, IID_IFileInfo)) {
        *object = static_cast<IFileInfo*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

// The count starts at 0, so a new file needs an AddRef before its first Release. After the delete
// no member may be read, hence the literal 0.
ULONG FakeFile::Release() {
    if (--references_ != 0) return ULONG(references_);
    delete this;
    return 0;
}

HRESULT FakeFile::GetCapabilities(DWORD* capabilities) {
    *capabilities = 0;
    return S_OK;
}

HRESULT FakeFile::GetName(BSTR* name) {
    *name = NewBstr(name_);
    return S_OK;
}

FakeFile::~FakeFile() {
    if (!tally_) return;
    ++tally_->filesDestroyed;
    tally_->destroyedNames.push_back(name_);
}

// Answers ISystemInfo with its own address and passes the rest to the file, so both faces give the
// same IUnknown.
HRESULT FakeFile::SecondFace::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_ISystemInfo)) {
        *object = static_cast<ISystemInfo*>(this);
        AddRef();
        return S_OK;
    }
    return file->QueryInterface(iid, object);
}

HRESULT FakeDirectory::GetCapabilities(DWORD* capabilities) {
    *capabilities = CAP_RENAME;
    return S_OK;
}

HRESULT FakeDirectory::GetName(BSTR* name) {
    *name = NewBstr(L"Devices");
    return S_OK;
}

HRESULT FakeDirectory::DeleteChildren(ISystemInfo** children, DWORD count) {
    if (!children) return E_INVALIDARG;
    for (DWORD i = 0; i < count; ++i) {
        // The name is taken first, because RemoveChild may drop the node's last reference.
        deleted.push_back(NameOf(children[i]));
        RemoveChild(children[i]);
    }
    return S_OK;
}

HRESULT FakeDirectory::ReadChildrenIfDue() {
    if (!due_) return S_OK;
    due_ = false;
    std::vector<ISystemInfo*> delivered;
    for (const std::wstring& name : source) {
        // Looks among the old children, not those already delivered: a new name listed twice gives
        // two nodes.
        ISystemInfo* kept = children_.FindByName(name.c_str());
        ISystemInfo* node = kept ? kept : new FakeFile(name, tally_);
        node->AddRef();
        delivered.push_back(node);
    }
    children_.Replace(delivered);
    return S_OK;
}

FakeDirectory::~FakeDirectory() {
    if (tally_) ++tally_->directoriesDestroyed;
}

} // namespace instdrv_test
