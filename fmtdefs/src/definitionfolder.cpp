// The definitions folder; see definitionfolder.h.
#include "definitionfolder.h"

#include <windows.h>

#include "winlib/validator.h"

namespace fmtdefs {

// Tests definition names, splits and builds their paths, and lists or deletes the files through
// Win32 calls. Nothing is kept between calls, but EnterFolder changes the current directory of the
// whole process. Only "\" counts as a separator. FolderOf leaves that character at the end and
// FolderPrefix accepts it there, so the result of the one can be passed to the functions that
// build on the other.
bool IsDefinitionName(const std::string& name) {
    static const TCharSet allowed(kFileNameFilter);
    if (name.empty()) return false;
    for (char c : name)
        if (!allowed.Has(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string FolderPrefix(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + "\\";
}

std::vector<std::string> DefinitionFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((FolderPrefix(folder) + "*.TDF").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Cuts at the first point, where BaseNameOf cuts at the last: "a.b.TDF" gives "a" here and "a.b"
// there.
std::string BaseName(const std::string& fileName) {
    return fileName.substr(0, fileName.find('.'));
}

bool EnterFolder(const std::string& folder) {
    if (SetCurrentDirectoryA(folder.c_str())) return true;
    // Makes the last level only, so the parent folder must exist. The result is not needed, as the
    // second attempt to enter decides.
    CreateDirectoryA(folder.c_str(), nullptr);
    return SetCurrentDirectoryA(folder.c_str()) != 0;
}

std::string DummyPath(const std::string& folder) {
    return FolderPrefix(folder) + "dummy.tdf";
}

void DeleteDummy(const std::string& folder) {
    DeleteFileA(DummyPath(folder).c_str());
}

void DeleteEmptyDefinitions(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((FolderPrefix(folder) + "*.TDF").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // The paths are gathered first and deleted after the search is closed, so the folder does not
    // change under the search.
    std::vector<std::string> empty;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.nFileSizeLow == 0 &&
            found.nFileSizeHigh == 0)
            empty.push_back(FolderPrefix(folder) + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& path : empty)
        DeleteFileA(path.c_str());
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t point = path.rfind('.');
    // A point before the name belongs to a folder: in "C:\a.b\site" the point is at 4 and the name
    // starts at 7, so the whole "site" is returned.
    if (point == std::string::npos || point < start) point = path.size();
    return path.substr(start, point - start);
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace fmtdefs
