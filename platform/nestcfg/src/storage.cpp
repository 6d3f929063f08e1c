// File access through Win32 (8-bit paths).
#include "storage.h"

#include <windows.h>

#include <string.h>
#include <vector>

namespace nestcfg {

namespace {

std::string LibraryFolder() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&LibraryFolder), &module))
        return std::string();
    std::vector<char> name(32768);
    DWORD length = GetModuleFileNameA(module, name.data(), DWORD(name.size()));
    if (length == 0 || length >= name.size()) return std::string();
    std::string path(name.data(), length);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = DWORD(bytes.size() - done > (1u << 20) ? (1u << 20) : bytes.size() - done);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return FlushFileBuffers(file) != 0;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, bytes);
    DWORD error = GetLastError();
    if (!CloseHandle(file)) return false;
    SetLastError(error);
    return ok;
}

} // namespace

// A bare file name lives beside the library (the program folder), so every module that opens
// "INSTDRV.INI" by that name finds the same file whatever the current folder is.
std::string ResolvePath(const char* path) {
    if (!path || !*path) return std::string();
    std::string name = path;
    if (strpbrk(path, "\\/:") == nullptr) {
        std::string folder = LibraryFolder();
        if (folder.empty()) return std::string();
        name = folder + "\\" + name;
    }
    std::vector<char> full(32768);
    DWORD length = GetFullPathNameA(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return std::string();
    return std::string(full.data(), length);
}

ReadResult ReadWholeFile(const std::string& path, std::string* bytes) {
    bytes->clear();
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? ReadResult::Missing
                                                                                : ReadResult::Failed;
    }
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0)
        bytes->append(buffer, got);
    DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return ok ? ReadResult::Ok : ReadResult::Failed;
}

bool ReplaceFileSafely(const std::string& path, const std::string& bytes) {
    char temporary[MAX_PATH + 1];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "nst", 0, temporary)) return false;
    bool ok = WriteNewFile(temporary, bytes) &&
              MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DWORD error = GetLastError();
        DeleteFileA(temporary);
        SetLastError(error);
    }
    return ok;
}

bool IsExistingFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingName(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

} // namespace nestcfg
