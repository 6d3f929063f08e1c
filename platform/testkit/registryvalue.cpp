// A registry text value set for a test's span; see registryvalue.h.
#include "registryvalue.h"

#include <string.h>

#include <vector>

namespace testkit {

// The old text is read before Write replaces it, since the destructor has just old_ and hadValue_
// to restore from; a missing key or value leaves hadValue_ false.
ScopedRegistryText::ScopedRegistryText(HKEY root, const char* key, const char* name, const char* text)
    : root_(root), key_(key), name_(name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root_, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            // The first query gives the size alone; the extra zero byte ends the text even when
            // the stored data has no terminator of its own.
            std::vector<char> bytes(size + 1, '\0');
            hadValue_ = RegQueryValueExA(handle, name, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(bytes.data()), &size) == ERROR_SUCCESS;
            old_ = bytes.data();
        }
        RegCloseKey(handle);
    }
    Write(root_, key, name, text);
}

ScopedRegistryText::~ScopedRegistryText() {
    // Null makes Write delete the value, so one that did not exist before the test is removed
    // rather than left as an empty text.
    Write(root_, key_.c_str(), name_.c_str(), hadValue_ ? old_.c_str() : nullptr);
}

bool ScopedRegistryText::Write(HKEY root, const char* key, const char* name, const char* text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size of REG_SZ data includes the terminating zero, so a text of 3 characters is written
    // as 4 bytes.
    if (text)
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
    else
        RegDeleteValueA(handle, name);
    RegCloseKey(handle);
    return true;
}

ScopedProfileText::ScopedProfileText(const std::string& file, const char* section, const char* key,
                                     const char* text)
    : file_(file), section_(section), key_(key) {
    char kept[1024] = "";
    // A default that no stored text equals tells a missing key from an empty one.
    const char kMissing[] = "\x01missing";
    GetPrivateProfileStringA(section, key, kMissing, kept, sizeof kept, file.c_str());
    hadValue_ = strcmp(kept, kMissing) != 0;
    old_ = hadValue_ ? kept : "";
    // Null text deletes the key here too; the read above has to come first or the old text would
    // be lost.
    WritePrivateProfileStringA(section, key, text, file.c_str());
}

ScopedProfileText::~ScopedProfileText() {
    WritePrivateProfileStringA(section_.c_str(), key_.c_str(), hadValue_ ? old_.c_str() : nullptr,
                               file_.c_str());
}

std::string ScopedProfileText::ProgramProfile() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program = path;
    const size_t slash = program.rfind('\\');
    // A dot starts an extension only after the last backslash: C:\bin\tests.exe gives
    // C:\bin\tests.INI, but C:\my.dir\tests keeps its whole path and gives C:\my.dir\tests.INI.
    const size_t dot = program.rfind('.');
    return (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? program.substr(0, dot)
                                                                                    : program) +
           ".INI";
}

} // namespace testkit
