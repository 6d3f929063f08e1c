// XformWrapper: a transformation file and one of its sequences, opened to check them.
#include "xformwrapper.h"

#include <windows.h>

#include "baselib/asciicase.h"
#include "geoxform/xformprops.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"

namespace {

constexpr uint16_t kNoIndex = 0xFFFF;
constexpr DWORD kFolderBytes = 128;
constexpr char kExtension[] = ".xfm";

} // namespace

XformWrapper::XformWrapper(const char* folder, const char* fileName, const char* sequenceName) {
    name_ = SvrCreateStringW(sequenceName ? sequenceName : "", 0, -1);
    VXFormStream::Ctor record = {{0}, folder ? folder : ""};
    stream_ = static_cast<VXFormStream*>(SvrCreateObject(ClassId::VXFormStream, &record));
    if (!stream_) {
        status_ = kNoStream;
        return;
    }
    stream_->Open(fileName ? fileName : "", true, false);
    uint16_t index = stream_->FindSequence(name_ ? name_->GetText() : "");
    if (index == kNoIndex) {
        status_ = kNoSequence;
        return;
    }
    status_ = kFound;
    VTransformSequence* sequence = stream_->GetSequence(index);
    uint32_t system = 0;
    if (!sequence ||
        !SvrGetPropValue(sequence, ClassId::VTransformSequence, SequenceProp::OutputSystem, &system))
        output_ = kGeographic;
    else
        output_ = system == 1 ? kGeographic : system == 2 ? kPlane : kUnknown;
}

XformWrapper::~XformWrapper() {
    if (name_) name_->Release();
    SvrDeleteObject(stream_);
}

XformFolder ReadXformFolder() {
    XformFolder folder;
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_QUERY_VALUE, &key);
    if (opened != ERROR_SUCCESS) {
        folder.openError = opened;
        return folder;
    }
    char value[kFolderBytes + 1] = {};
    DWORD size = kFolderBytes;
    DWORD type = 0;
    LONG read = RegQueryValueExA(key, kXFMDirValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (read == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) read = ERROR_INVALID_DATA;
    if (read != ERROR_SUCCESS) {
        folder.queryError = read;
        return folder;
    }
    value[size < kFolderBytes ? size : kFolderBytes] = '\0';
    folder.path = value;
    // The stream puts a backslash between its folder and a file name.
    while (!folder.path.empty() && (folder.path.back() == '\\' || folder.path.back() == '/'))
        folder.path.pop_back();
    return folder;
}

std::string XformFileName(const std::string& folder, const char* name) {
    std::string file = name ? name : "";
    if (file.empty() || file == "." || file == ".." || file.find_first_of("\\/:") != std::string::npos)
        return {};
    if (!baselib::AsciiEndsWithNoCase(file, kExtension)) file += kExtension;
    if (folder.size() + 1 + file.size() >= MAX_PATH) return {};
    return file;
}
