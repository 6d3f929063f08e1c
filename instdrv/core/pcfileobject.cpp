// The PC files: shell items that are not files of the file system, and files of the file
// system with their attributes, size, type, time, rename and copy.
#include "pcobjects.h"

#include <shellapi.h>

namespace {

// Consulted only by FileObject::GetTypeName; SystemFileObject always asks the shell.
PcShellTypeName typeNameSeam = nullptr;

// SHGFI_PIDL makes SHGetFileInfo read its first argument as an identifier list from the desktop,
// hence the joined copy, freed here. The failed flag separates a refused query from an empty type
// name; pass null when that difference doesn't matter.
std::wstring ShellTypeName(IShellFolder* parent, LPCITEMIDLIST itemId, bool* failed) {
    LPITEMIDLIST whole = AbsoluteItemId(parent, itemId);
    SHFILEINFOW info = {};
    const DWORD_PTR answered =
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(whole), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_TYPENAME);
    ILFree(whole);
    if (failed) *failed = answered == 0;
    return answered ? std::wstring(info.szTypeName) : std::wstring();
}

// The directory entry of the file, when it can be read.
bool ReadEntry(const std::wstring& path, WIN32_FIND_DATAW& entry) {
    // Reads the directory entry without opening the file itself, so a file locked by another
    // program can still be described. The entry is not to be used after a false result.
    HANDLE found = FindFirstFileW(path.c_str(), &entry);
    if (found == INVALID_HANDLE_VALUE) return false;
    FindClose(found);
    return true;
}

} // namespace

void SetPcShellTypeName(PcShellTypeName typeName) {
    typeNameSeam = typeName;
}

HRESULT BaseFileObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFileInfo))
        *object = static_cast<IFileInfo*>(this);
    else if (IsEqualIID(iid, IID_ISystemInfo))
        *object = static_cast<BaseObject*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG BaseFileObject::Release() {
    // The count starts at 0, so a creator must call AddRef before any Release. The last return is
    // a literal 0 because the members are gone after the delete.
    if (--references_ != 0) return ULONG(references_);
    delete this;
    return 0;
}

HRESULT SystemFileObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = 0;
    return S_OK;
}

HRESULT SystemFileObject::GetSize(DWORD* bytes) {
    // A null pointer is reported ahead of the missing support, as in the methods that do return a
    // value.
    return bytes ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT SystemFileObject::GetTypeName(BSTR* typeName) {
    if (!typeName) return E_INVALIDARG;
    *typeName = nullptr;
    bool failed = false;
    const std::wstring text = ShellTypeName(parent_, itemId_, &failed);
    // Only a refused query fails; an empty type name is returned as an empty string with S_OK.
    if (failed) return E_FAIL;
    *typeName = SysAllocString(text.c_str());
    return S_OK;
}

HRESULT SystemFileObject::GetModified(SYSTEMTIME* time) {
    return time ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT FileObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = CAP_RENAME;
    return S_OK;
}

HRESULT FileObject::GetAttributes(DWORD* attributes) {
    if (!attributes) return E_INVALIDARG;
    const DWORD read = GetFileAttributesW(PathText().c_str());
    if (read == INVALID_FILE_ATTRIBUTES) return E_FAIL;
    *attributes = read;
    return S_OK;
}

HRESULT FileObject::GetSize(DWORD* bytes) {
    if (!bytes) return E_INVALIDARG;
    WIN32_FIND_DATAW entry;
    // A 5 GB file (5,368,709,120 bytes) has high part 1 and low part 1,073,741,824; the low part
    // alone would read as 1 GB, so the maximum value is given instead. A file of exactly
    // 4,294,967,295 bytes gives that value too.
    if (!ReadEntry(PathText(), entry)) return E_FAIL;
    *bytes = entry.nFileSizeHigh != 0 ? 0xFFFFFFFF : entry.nFileSizeLow;
    return S_OK;
}

HRESULT FileObject::GetTypeName(BSTR* typeName) {
    if (!typeName) return E_INVALIDARG;
    *typeName = nullptr;
    // No failed flag is needed, since a refused query also gives the empty text that leads to the
    // fallback.
    std::wstring text = typeNameSeam ? typeNameSeam(PathText()) : ShellTypeName(parent_, itemId_, nullptr);
    if (text.empty()) {
        const std::wstring name = NameText();
        // "archive.tar.gz" gives "gz", "readme" gives E_FAIL, and a name ending in a dot gives an
        // empty string with S_OK. This is the display name, which may lack its extension when the
        // shell is set to hide it.
        const size_t dot = name.rfind(L'.');
        if (dot == std::wstring::npos) return E_FAIL;
        text = name.substr(dot + 1);
    }
    *typeName = SysAllocString(text.c_str());
    return S_OK;
}

HRESULT FileObject::GetModified(SYSTEMTIME* time) {
    if (!time) return E_INVALIDARG;
    WIN32_FIND_DATAW entry;
    if (!ReadEntry(PathText(), entry)) return E_FAIL;
    return FileTimeToSystemTime(&entry.ftLastWriteTime, time) ? S_OK : E_FAIL;
}

HRESULT FileObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath) return E_INVALIDARG;
    // FALSE lets CopyFile replace an existing file without asking, so any question to the user has
    // to come before this call.
    return CopyFileW(PathText().c_str(), pcPath, FALSE) ? S_OK : E_FAIL;
}

HRESULT FileObject::Rename(LPCOLESTR newName) {
    if (!newName) return E_INVALIDARG;
    const std::wstring part = LastPathPart(newName);
    // An aborted rename counts as a failure here, so Reparse isn't reached and the object keeps
    // its old identifier.
    const HRESULT renamed = ShellRename(PathText(), part, true);
    // PathText and NameText are derived from the identifier; without the new one, later calls
    // would go on using the old name.
    return FAILED(renamed) ? renamed : Reparse(part);
}
