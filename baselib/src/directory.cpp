// CDirectory: a folder path and the operations on the entries inside it. Folders are copied
// and deleted entry by entry through the enumeration, depth first.
#include "baselib/directory.h"

#include "baselib/readable.h"
#include "baselib/regexpr.h"
#include "dosfile.h"
#include "lowercase.h"

#include <windows.h>

#include <new>
#include <string.h>
#include <string>

namespace {

const uint32_t kResolvedPathSize = 264;
const uint32_t kCopyChunk = 64 * 1024;
const uint32_t kSettableAttributes = XEB_ATTR_READONLY | XEB_ATTR_HIDDEN | XEB_ATTR_SYSTEM | XEB_ATTR_ARCHIVE;

bool IsName(const char* name) {
    return XebReadable(name, 1) && *name;
}

// An entry name names something inside the folder: not empty, not "." or "..", and without
// a path separator or drive mark that would reach another folder.
bool IsEntryName(const char* name) {
    if (!IsName(name) || !strcmp(name, ".") || !strcmp(name, "..")) return false;
    return strpbrk(name, "\\/:") == nullptr;
}

// A new name given to Copy or Move: none means the entry keeps its name.
bool IsNewName(const char* newName) {
    return newName == nullptr || IsEntryName(newName);
}

// The normalised full form of a path ("." and ".." folded, trailing dots dropped), lowered,
// for telling whether two paths name the same entry.
std::string ComparablePath(const std::string& path) {
    char full[MAX_PATH + 1];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = (length == 0 || length >= sizeof full) ? path : std::string(full);
    while (result.size() > 3 && result.back() == '\\')
        result.pop_back();
    return XebLowerCase(result.c_str());
}

// Whether inner is outer or lies below it.
bool IsSameOrBelow(const std::string& inner, const std::string& outer) {
    if (inner.compare(0, outer.size(), outer) != 0) return false;
    return inner.size() == outer.size() || inner[outer.size()] == '\\' || outer.back() == '\\';
}

class CDirectory final : public VDirectory {
public:
    explicit CDirectory(const char* path) : path_(path) {}

    void Destroy() override { delete this; }
    bool Copy(const char* name, VDirectory* target, const char* newName) override;
    bool Delete(const char* name) override;
    bool Enumerate(VEnumFiles* callback, const char* pattern, bool withFolders) override;
    const char* GetPath() override { return path_.c_str(); }
    int32_t GetAttributes(const char* name) override;
    uint32_t Reserved6(void*) override { return 0; }
    uint32_t GetFileType(const char* name) override {
        return IsEntryName(name) ? XebGetFileType(EntryPath(name).c_str()) : XEB_TYPE_NONE;
    }
    bool Move(const char* name, VDirectory* target, const char* newName) override;
    const char* GetName() override { return XebNameOfPath(path_.c_str()); }
    VBufferedFile* OpenBufFile(const char* name, uint32_t flags) override {
        return IsEntryName(name) ? XebOpenBufFile(EntryPath(name).c_str(), flags) : nullptr;
    }
    VDirectory* OpenDirectory(const char* name, uint32_t flags) override {
        return IsEntryName(name) ? XebOpenDirectory(EntryPath(name).c_str(), flags) : nullptr;
    }
    VFile* OpenFile(const char* name, uint32_t flags) override {
        return IsEntryName(name) ? XebOpenFile(EntryPath(name).c_str(), flags) : nullptr;
    }
    VTextFile* OpenTextFile(const char* name, uint32_t flags) override {
        return IsEntryName(name) ? XebOpenTextFile(EntryPath(name).c_str(), flags) : nullptr;
    }
    bool Rename(const char* oldName, const char* newName) override;
    bool SetAttributes(const char* name, uint32_t bits) override;
    uint32_t Reserved16(void*, void*) override { return 0; }

private:
    std::string EntryPath(const char* name) const {
        std::string path = path_;
        if (path.empty() || path.back() != '\\') path.push_back('\\');
        return path + name;
    }

    bool CopyFileInto(const char* name, VDirectory* target, const char* newName);
    bool CopyFolderInto(const char* name, VDirectory* target, const char* newName);

    std::string path_;
};

std::string EntryPathIn(VDirectory* folder, const char* name) {
    std::string path = folder->GetPath();
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    return path + name;
}

// Deletes every entry reported; stops at the first that cannot be deleted.
class DeleteDirEnum final : public VEnumFiles {
public:
    bool OnFile(VDirectory* folder, const char* name, bool) override { return !folder->Delete(name); }
};

// Copies every entry reported into the target under the same name; stops at the first
// that cannot be copied.
class CopyDirEnum final : public VEnumFiles {
public:
    explicit CopyDirEnum(VDirectory* target) : target_(target) {}
    bool OnFile(VDirectory* folder, const char* name, bool) override {
        return !folder->Copy(name, target_, nullptr);
    }

private:
    VDirectory* target_;
};

struct DirectoryCloser {
    VDirectory* folder;
    ~DirectoryCloser() {
        if (folder) folder->Destroy();
    }
};

struct FileCloser {
    VFile* file;
    ~FileCloser() {
        if (file) file->Destroy();
    }
};

bool CDirectory::Enumerate(VEnumFiles* callback, const char* pattern, bool withFolders) {
    if (!XebReadable(callback, sizeof(void*))) return false;
    if (!XebReadable(pattern, 1) || !*pattern) pattern = "*.*";
    VRegExpr* wildcard = XebCreateRegExprDosWildcard(pattern);
    if (!wildcard) return false;

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(EntryPath("*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty listing is a walk over nothing; a folder that cannot be listed is a failure.
        bool empty =
            GetLastError() == ERROR_FILE_NOT_FOUND && XebGetFileType(path_.c_str()) == XEB_TYPE_DIRECTORY;
        wildcard->Destroy();
        return empty;
    }
    bool stopped = false;
    do {
        DWORD attributes = found.dwFileAttributes;
        if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && (!withFolders || !strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")))
            continue;
        // A name without extension matches "*.*" like the operating system's own search.
        std::string name = found.cFileName;
        if (name.find('.') == std::string::npos) name.push_back('.');
        if (wildcard->Match(XebLowerCase(name.c_str()).c_str()))
            stopped = callback->OnFile(this, name.c_str(), isFolder);
    } while (!stopped && FindNextFileA(search, &found));
    FindClose(search);
    wildcard->Destroy();
    return !stopped;
}

bool CDirectory::Delete(const char* name) {
    if (!IsEntryName(name)) return false;
    std::string path = EntryPath(name);
    switch (XebGetFileType(path.c_str())) {
    case XEB_TYPE_FILE:
        return DeleteFileA(path.c_str()) != 0;
    case XEB_TYPE_DIRECTORY: {
        DirectoryCloser folder{OpenDirectory(name, 0)};
        if (!folder.folder) return false;
        DeleteDirEnum deleter;
        folder.folder->Enumerate(&deleter, "*.*", true);
        // Whatever could not be emptied (a hidden entry, a file in use) keeps the folder.
        RemoveDirectoryA(path.c_str());
        return XebGetFileType(path.c_str()) == XEB_TYPE_NONE;
    }
    default:
        return false;
    }
}

bool CDirectory::Copy(const char* name, VDirectory* target, const char* newName) {
    if (!IsEntryName(name) || !IsNewName(newName) || !XebReadable(target, sizeof(void*))) return false;
    if (!newName) newName = name;
    std::string source = ComparablePath(EntryPath(name));
    std::string destination = ComparablePath(EntryPathIn(target, newName));
    // Copying onto itself would empty the source before reading it, copying a folder into
    // itself would never end, and replacing a folder that holds the source deletes it.
    if (IsSameOrBelow(destination, source) || IsSameOrBelow(source, destination)) return false;

    switch (GetFileType(name)) {
    case XEB_TYPE_FILE:
        return CopyFileInto(name, target, newName);
    case XEB_TYPE_DIRECTORY:
        return CopyFolderInto(name, target, newName);
    default:
        return false;
    }
}

// The source is opened first, so a source that cannot be read leaves the target untouched.
// Times and attributes are not copied.
bool CDirectory::CopyFileInto(const char* name, VDirectory* target, const char* newName) {
    FileCloser from{OpenFile(name, XEB_SHARE_READ)};
    if (!from.file) return false;
    FileCloser to{target->OpenFile(newName, XEB_OPEN_READWRITE | XEB_OPEN_CREATE | XEB_OPEN_TRUNCATE)};
    if (!to.file) return false;
    char* chunk = new (std::nothrow) char[kCopyChunk];
    if (!chunk) return false;
    bool ok = true;
    for (;;) {
        uint32_t got = from.file->Read(chunk, kCopyChunk);
        if (got == 0) break;
        if (got == XEB_READ_ERROR || !to.file->Write(chunk, got)) {
            ok = false;
            break;
        }
    }
    delete[] chunk;
    return ok;
}

// An entry of the same name in the target is replaced by the copy.
bool CDirectory::CopyFolderInto(const char* name, VDirectory* target, const char* newName) {
    if (target->GetFileType(newName) != XEB_TYPE_NONE && !target->Delete(newName)) return false;
    DirectoryCloser into{target->OpenDirectory(newName, XEB_OPEN_CREATE)};
    if (!into.folder) return false;
    DirectoryCloser from{OpenDirectory(name, 0)};
    if (!from.folder) return false;
    CopyDirEnum copier(into.folder);
    return from.folder->Enumerate(&copier, "*.*", true);
}

bool CDirectory::Move(const char* name, VDirectory* target, const char* newName) {
    if (!IsEntryName(name) || !IsNewName(newName) || !XebReadable(target, sizeof(void*))) return false;
    if (!newName) newName = name;
    if (target->GetFileType(newName) != XEB_TYPE_NONE) return false;
    uint32_t type = GetFileType(name);
    if (type == XEB_TYPE_NONE) return false;

    const char* targetPath = target->GetPath();
    bool sameDrive = toupper(static_cast<unsigned char>(targetPath[0])) ==
                     toupper(static_cast<unsigned char>(path_.c_str()[0]));
    if (type == XEB_TYPE_FILE || sameDrive)
        return MoveFileA(EntryPath(name).c_str(), EntryPathIn(target, newName).c_str()) != 0;

    // A folder cannot be renamed onto another drive: copy it, then delete the original.
    if (Copy(name, target, newName)) return Delete(name);
    target->Delete(newName);
    return false;
}

bool CDirectory::Rename(const char* oldName, const char* newName) {
    if (!IsEntryName(oldName) || !IsEntryName(newName)) return false;
    return MoveFileA(EntryPath(oldName).c_str(), EntryPath(newName).c_str()) != 0;
}

int32_t CDirectory::GetAttributes(const char* name) {
    if (!IsEntryName(name)) return -1;
    DWORD attributes = GetFileAttributesA(EntryPath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
    return static_cast<int32_t>(attributes & kSettableAttributes);
}

bool CDirectory::SetAttributes(const char* name, uint32_t bits) {
    if (!IsEntryName(name)) return false;
    std::string path = EntryPath(name);
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    attributes = (attributes & ~(kSettableAttributes | FILE_ATTRIBUTE_NORMAL)) | (bits & kSettableAttributes);
    // "Normal" stands for no attribute at all and is valid only alone.
    if ((attributes & ~FILE_ATTRIBUTE_DIRECTORY) == 0) attributes |= FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesA(path.c_str(), attributes) != 0;
}

} // namespace

XEBAPI VDirectory* XebOpenDirectory(const char* path, uint32_t flags) {
    if (!IsName(path)) return nullptr;
    char resolved[kResolvedPathSize];
    if (!XebGetResolvedPath(path, resolved, sizeof resolved)) return nullptr;
    if (XebGetFileType(resolved) == XEB_TYPE_NONE && (flags & XEB_OPEN_CREATE) &&
        !CreateDirectoryA(resolved, nullptr))
        return nullptr;
    return new (std::nothrow) CDirectory(path);
}
