// Copying into a PC folder: a whole folder (asked once when it exists, then child by child)
// or a file (the Overwrite question when it exists, another name through the save dialog).
// The name of what arrives is made safe for the PC first, so an instrument's name always
// lands inside the folder. An existing file is never lost to a failed copy: it is moved aside
// in the same folder while the new one is written, and put back when the copy fails.
#include "pcobjects.h"

#include "../resource.h"
#include "framework/commondialogs.h"
#include "instdrv/safename.h"
#include "librarystrings.h"
#include "overwritedlg.h"

namespace {

std::wstring NameOf(ISystemInfo* source) {
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(source->GetName(&name)) && name) text = name;
    SysFreeString(name);
    return text;
}

bool FileExists(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// True when a new file of that path can be made (it is made and removed again); the path
// holds no file when this is asked.
bool Creatable(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    DeleteFileA(path.c_str());
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The existing file at target moved to a free name beside it; empty when it could not be.
std::string MoveAside(const std::string& target) {
    char aside[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(target).c_str(), "~tr", 0, aside)) return std::string();
    if (!MoveFileExA(target.c_str(), aside, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(aside);
        return std::string();
    }
    return aside;
}

void ShowCannotCreate(const std::string& target) {
    const std::string text = FillLabelTemplate(LibraryString(IDS_CANNOT_CREATE), 255, target.c_str());
    MessageBoxA(PcOwnerWindow(), text.c_str(), nullptr, MB_OK);
}

} // namespace

HRESULT DirectoryObject::CopyHere(ISystemInfo* source) {
    if (!source) return E_INVALIDARG;
    HRESULT result = E_NOTIMPL;
    IDirectoryInfo* folder = nullptr;
    IFileInfo* file = nullptr;
    if (SUCCEEDED(source->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&folder)))) {
        result = CopyDirectoryIn(folder);
        folder->Release();
    } else if (SUCCEEDED(source->QueryInterface(IID_IFileInfo, reinterpret_cast<void**>(&file)))) {
        result = CopyFileIn(file);
        file->Release();
    }
    Touch();
    return FAILED(result) ? result : S_OK;
}

HRESULT DirectoryObject::CopyDirectoryIn(IDirectoryInfo* source) {
    const std::wstring name = WideText(SafePcName(NarrowText(NameOf(source).c_str()).c_str()));
    IDirectoryInfo* target = nullptr;
    ISystemInfo* existing = nullptr;
    if (SUCCEEDED(FindChild(name.c_str(), &existing))) {
        const std::string question =
            FillLabelTemplate(LibraryString(IDS_OVERWRITE_FOLDER), 255, NarrowText(name.c_str()).c_str());
        const std::string caption = LibraryString(IDS_CONFIRM_REPLACE);
        const int answer = MessageBoxA(PcOwnerWindow(), question.c_str(), caption.c_str(), MB_OKCANCEL);
        HRESULT faced = E_FAIL;
        if (answer == IDOK)
            faced = existing->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&target));
        existing->Release();
        if (FAILED(faced)) return E_FAIL;
    } else {
        const HRESULT made = MakeDirectory(name.c_str(), &target);
        if (FAILED(made)) return made;
    }
    HRESULT result = S_OK;
    source->BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(source->Next(&child))) {
        const HRESULT copied = target->CopyHere(child);
        child->Release();
        if (FAILED(copied)) {
            result = copied;
            break;
        }
    }
    source->EndEnum();
    target->Release();
    return result;
}

HRESULT DirectoryObject::CopyFileIn(IFileInfo* source) {
    std::string folder, target;
    if (!NarrowTextExactly(PathText().c_str(), folder) ||
        !SafePcPath(folder, NarrowText(NameOf(source).c_str()).c_str(), target))
        return E_FAIL;
    if (FileExists(target)) {
        TWindow owner(PcOwnerWindow());
        Overwrite question(&owner, target.c_str());
        const int answer = question.Execute();
        if (answer == IDC_OVERWRITE_RENAME) {
            if (!AskSaveAs(target)) return E_FAIL;
        } else if (answer != IDOK) {
            return E_FAIL;
        }
    }
    std::string aside;
    if (FileExists(target)) {
        aside = MoveAside(target);
        if (aside.empty()) {
            ShowCannotCreate(target);
            return E_FAIL;
        }
    }
    if (!Creatable(target)) {
        ShowCannotCreate(target);
        if (!aside.empty()) MoveFileExA(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        return E_FAIL;
    }
    const HRESULT copied = source->CopyTo(WideText(target).c_str());
    if (FAILED(copied)) {
        DeleteFileA(target.c_str());
        if (!aside.empty()) MoveFileExA(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        return copied;
    }
    if (!aside.empty()) DeleteFileA(aside.c_str());
    return S_OK;
}

bool DirectoryObject::AskSaveAs(std::string& target) {
    const std::string filter = LibraryString(IDS_ALL_FILES_FILTER);
    const std::string folder = FolderOf(target);
    TOpenSaveDialog::TData data(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                filter.c_str(), folder.c_str(), nullptr, MAX_PATH);
    strncpy(data.FileName.data(), target.c_str(), data.FileName.size() - 1);
    TWindow owner(PcOwnerWindow());
    SFileSaveDialog dialog(&owner, data);
    if (dialog.Execute() != IDOK) return false;
    target = data.FileName.data();
    return !target.empty();
}
