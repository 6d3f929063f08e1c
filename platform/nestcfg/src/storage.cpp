// File access through Win32 (8-bit paths).
#include "storage.h"

#include "baselib/modulestring.h"

#include <windows.h>

#include <string.h>
#include <vector>

namespace nestcfg {

namespace {

std::string LibraryFolder() {
    HMODULE module = baselib::ThisModule();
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

// A new text is written beside the file under "<file name>.~nst<8 hex digits>.tmp" and then
// moved over it. The name ties a temporary file to the file it was for, so one left by a
// process killed in between is known as that file's and can be removed at its next opening.
const char kTemporaryMark[] = ".~nst";
const char kTemporaryEnd[] = ".tmp";
const size_t kTemporaryDigits = 8;

bool IsTemporaryNameOf(const std::string& fileName, const std::string& candidate) {
    const size_t markLength = sizeof kTemporaryMark - 1, endLength = sizeof kTemporaryEnd - 1;
    if (candidate.size() != fileName.size() + markLength + kTemporaryDigits + endLength) return false;
    if (lstrcmpiA(candidate.substr(0, fileName.size()).c_str(), fileName.c_str()) != 0) return false;
    size_t at = fileName.size();
    if (candidate.compare(at, markLength, kTemporaryMark) != 0) return false;
    at += markLength;
    for (size_t i = 0; i < kTemporaryDigits; ++i)
        if (!strchr("0123456789ABCDEF", candidate[at + i])) return false;
    return lstrcmpiA(candidate.c_str() + at + kTemporaryDigits, kTemporaryEnd) == 0;
}

// Creates a new, empty temporary file for path and answers its name (empty when none could be
// made). The unique part counts on from the process id and the tick count.
std::string CreateTemporaryFor(const std::string& path) {
    DWORD unique = GetCurrentProcessId() * 7919u + GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt, ++unique) {
        char digits[kTemporaryDigits + 1];
        wsprintfA(digits, "%08lX", static_cast<unsigned long>(unique));
        std::string name = path + kTemporaryMark + digits + kTemporaryEnd;
        HANDLE file =
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return name;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return std::string();
}

bool ReplaceFileSafely(const std::string& path, const std::string& bytes) {
    std::string temporary = CreateTemporaryFor(path);
    if (temporary.empty()) return false;
    bool ok =
        WriteNewFile(temporary, bytes) &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DWORD error = GetLastError();
        DeleteFileA(temporary.c_str());
        SetLastError(error);
    }
    return ok;
}

// Only files of this library's own pattern for this file, in its folder, are touched; one
// that another process is still writing cannot be deleted and stays.
void RemoveStaleTemporaries(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = FolderOf(path);
    if (slash == std::string::npos) folder.clear();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + kTemporaryMark + "*" + kTemporaryEnd).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (IsTemporaryNameOf(fileName, found.cFileName)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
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
