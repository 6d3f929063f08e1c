// Finding a field book's transformation sequence in the transformation folder.
#include "documents/transformfolder.h"

#include "recschema/fieldbook.h"

#include <windows.h>

#include <vector>

std::string TransformationFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    std::vector<char> value(MAX_PATH + 1, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(value.size() - 1);
    LONG read =
        RegQueryValueExA(key, kXFMDirValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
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
    VXFormStream* stream = static_cast<VXFormStream*>(SvrCreateObject(GeoClassId::XFormStream, &record));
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
