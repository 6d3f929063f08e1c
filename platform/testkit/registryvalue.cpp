// A registry text value set for a test's span; see registryvalue.h.
#include "registryvalue.h"

#include <string.h>

#include <vector>

namespace testkit {

ScopedRegistryText::ScopedRegistryText(HKEY root, const char* key, const char* name, const char* text)
    : root_(root), key_(key), name_(name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root_, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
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
    Write(root_, key_.c_str(), name_.c_str(), hadValue_ ? old_.c_str() : nullptr);
}

bool ScopedRegistryText::Write(HKEY root, const char* key, const char* name, const char* text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    if (text)
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
    else
        RegDeleteValueA(handle, name);
    RegCloseKey(handle);
    return true;
}

} // namespace testkit
