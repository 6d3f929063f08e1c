// The transformation folder and the transformation file of a name, for every module.
#include "framework/transformfolder.h"

#include <windows.h>

#include <vector>

#include "baselib/asciicase.h"
#include "pathname.h"

namespace {

const char kManagerSection[] = "COORDSYS";
const char kManagerKey[] = "Directory";
const char kExtension[] = ".xfm";

void DropTrailingSeparators(std::string& folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
}

std::string ProgramPath() {
    char path[MAX_PATH + 1] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

// The coordinate system manager's folder for the running program.
std::string ManagerFolder() {
    const std::string program = ProgramPath();
    if (program.empty()) return {};
    char chosen[MAX_PATH + 1] = "";
    GetPrivateProfileStringA(kManagerSection, kManagerKey, "", chosen, sizeof chosen,
                             ReplaceExtension(program, ".INI").c_str());
    const size_t slash = program.rfind('\\');
    std::string folder =
        chosen[0] ? std::string(chosen)
                  : (slash == std::string::npos ? std::string() : program.substr(0, slash)) + "\\XFM";
    DropTrailingSeparators(folder);
    return folder;
}

// The value's text: terminated after the bytes that came, and refused when it fills the whole
// buffer without a terminator (it would be cut to a folder that is not the one named).
LONG ReadFolderValue(HKEY key, std::string& folder) {
    std::vector<char> value(kXFMDirBytes + 1, '\0');
    DWORD type = 0;
    DWORD size = kXFMDirBytes;
    LONG read =
        RegQueryValueExA(key, kXFMDirValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    if (read != ERROR_SUCCESS) return read;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
    if (size >= kXFMDirBytes && value[kXFMDirBytes - 1] != '\0') return ERROR_MORE_DATA;
    folder = value.data();
    if (type == REG_EXPAND_SZ) {
        std::vector<char> expanded(kXFMDirBytes + 1, '\0');
        DWORD length = ExpandEnvironmentStringsA(folder.c_str(), expanded.data(), kXFMDirBytes);
        if (length == 0 || length > kXFMDirBytes) return ERROR_MORE_DATA;
        folder = expanded.data();
    }
    return ERROR_SUCCESS;
}

bool IsFullPath(const std::string& name) {
    const bool drive = name.size() > 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/') &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    const bool network = name.size() > 2 && name[0] == '\\' && name[1] == '\\';
    return drive || network;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

} // namespace

TransformationFolder FindTransformationFolder() {
    TransformationFolder found;
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_QUERY_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) {
        found.path = ManagerFolder();
        return found;
    }
    if (opened != ERROR_SUCCESS) {
        found.openError = opened;
        return found;
    }
    std::string folder;
    LONG read = ReadFolderValue(key, folder);
    RegCloseKey(key);
    if (read == ERROR_FILE_NOT_FOUND) {
        found.path = ManagerFolder();
    } else if (read != ERROR_SUCCESS) {
        found.queryError = read;
    } else {
        DropTrailingSeparators(folder);
        found.path = folder;
    }
    return found;
}

TransformationFile LocateTransformationFile(const std::string& folder, const char* name) {
    TransformationFile file;
    std::string given = name ? name : "";
    if (IsFullPath(given)) {
        const size_t slash = given.find_last_of("\\/");
        std::string base = given.substr(slash + 1);
        if (!IsPlainFileName(base) || given.size() >= MAX_PATH) return file;
        file.folder = given.substr(0, slash);
        // A drive's root keeps its separator out: the path puts one back.
        file.name = base;
        return file;
    }
    if (folder.empty() || !IsPlainFileName(given)) return file;
    if (!baselib::AsciiEndsWithNoCase(given, kExtension)) given += kExtension;
    if (folder.size() + 1 + given.size() >= MAX_PATH) return file;
    file.folder = folder;
    file.name = given;
    return file;
}

TransformationFile LocateTransformationFile(const char* name) {
    return LocateTransformationFile(FindTransformationFolder().path, name);
}
