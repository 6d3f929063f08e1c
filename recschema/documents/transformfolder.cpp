// Finding a field book's transformation sequence in the transformation folder.
#include "documents/transformfolder.h"

#include "coordsysmgr/coordsys.h"
#include "recschema/fieldbook.h"

#include <windows.h>

#include <vector>

namespace {

// The coordinate system manager's folder for the running program (its profile is the
// program's path with ".INI").
std::string ManagerFolder() {
    char program[MAX_PATH + 1] = "";
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string path(program, length);
    const size_t slash = path.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const size_t dot = path.rfind('.');
    const std::string profile =
        (dot != std::string::npos && dot > slash + 1 ? path.substr(0, dot) : path) + ".INI";
    return ManagerTransformationFolder(profile.c_str(), folder);
}

} // namespace

std::string TransformationFolder() {
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_QUERY_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return ManagerFolder();
    if (opened != ERROR_SUCCESS) return {};
    std::vector<char> value(MAX_PATH + 1, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(value.size() - 1);
    LONG read =
        RegQueryValueExA(key, kXFMDirValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
    if (read == ERROR_FILE_NOT_FOUND) return ManagerFolder();
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    std::string folder(value.data());
    if (type == REG_EXPAND_SZ) {
        std::vector<char> expanded(MAX_PATH + 1, '\0');
        DWORD length = ExpandEnvironmentStringsA(folder.c_str(), expanded.data(), MAX_PATH);
        folder = length > 0 && length <= MAX_PATH ? expanded.data() : "";
    }
    // The stream puts a backslash between its folder and a file name.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

VTransformSequence* LoadSequence(const std::string& folder, const char* fileName, const char* sequenceName) {
    if (folder.empty()) return nullptr;
    VXFormStream::Ctor record = {{0}, folder.c_str()};
    VXFormStream* stream = static_cast<VXFormStream*>(SvrCreateObject(ClassId::VXFormStream, &record));
    if (!stream) return nullptr;
    VTransformSequence* sequence = nullptr;
    if (stream->Open(fileName, true, false) > 0) {
        uint16_t index = stream->FindSequence(sequenceName);
        sequence = index != kNoSequence ? stream->GetSequence(index) : nullptr;
        // Out of the stream's list, the sequence outlives the stream.
        if (sequence) stream->RemoveSequence(index);
    }
    SvrDeleteObject(stream);
    return sequence;
}
