// XebGetResolvedPath: the absolute form of a path, as the directory object resolves it.
#include "baselib/file.h"

#include "baselib/readable.h"
#include "lowercase.h"

#include <windows.h>

#include <ctype.h>
#include <string.h>
#include <string>

namespace {

bool Deliver(const std::string& result, char* out, uint32_t size) {
    if (result.size() + 1 > size) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, result.c_str(), result.size() + 1);
    return true;
}

// The full path of the current folder of a drive ("d:" gives "D:\work" or "D:\").
bool DriveCurrentFolder(char drive, std::string* folder) {
    char name[3] = {drive, ':', '\0'};
    char full[MAX_PATH + 1];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return false;
    *folder = full;
    while (folder->size() > 3 && folder->back() == '\\')
        folder->pop_back();
    return true;
}

// "d:name": the lower-case drive, ":\", that drive's current folder below its root, then the
// lower-case name.
bool ResolveOnDrive(const char* path, std::string* result) {
    std::string folder;
    if (!DriveCurrentFolder(path[0], &folder)) return false;
    *result = std::string(1, static_cast<char>(tolower(static_cast<unsigned char>(path[0])))) + ":\\";
    if (folder.size() > 3) result->append(folder, 3, std::string::npos); // after "D:\"
    std::string rest = XebLowerCase(path + 2);
    if (!rest.empty()) {
        if (result->back() != '\\') result->push_back('\\');
        result->append(rest);
    }
    return true;
}

bool ResolveAgainstCurrentFolder(const char* path, std::string* result) {
    char full[MAX_PATH + 1];
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return false;
    *result = full;
    return true;
}

} // namespace

XEBAPI bool XebGetResolvedPath(const char* path, char* out, uint32_t size) {
    if (size == 0 || !XebWritable(out, size)) return false;
    if (!XebReadable(path, 1) || !*path) {
        out[0] = '\0';
        return false;
    }
    std::string lowered = XebLowerCase(path);
    if (lowered.find(":\\") != std::string::npos || lowered.find(":.\\") != std::string::npos)
        return Deliver(path, out, size);

    std::string result;
    bool hasDrive = isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    bool ok = hasDrive ? ResolveOnDrive(path, &result) : ResolveAgainstCurrentFolder(path, &result);
    if (!ok) {
        out[0] = '\0';
        return false;
    }
    return Deliver(result, out, size);
}
