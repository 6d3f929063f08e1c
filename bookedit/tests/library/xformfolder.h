// The transformation folder of the tests: the registry value "XFMDir" set for the life of a
// ScopedXformFolder and put back as it was afterwards.
#pragma once

#include <windows.h>

#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "recschema/fieldbook.h"

// Sets the registry value "XFMDir" (or deletes it for none) and puts the old state back.
class ScopedXformFolder {
public:
    explicit ScopedXformFolder(const char* folder) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        char old[1024] = {};
        DWORD size = sizeof old - 1;
        hadValue_ = RegQueryValueExA(key, kXFMDirValue, nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                                     &size) == ERROR_SUCCESS;
        old_ = old;
        Set(key, folder);
        RegCloseKey(key);
    }
    ~ScopedXformFolder() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
        Set(key, hadValue_ ? old_.c_str() : nullptr);
        RegCloseKey(key);
    }
    static void Set(const char* folder) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
        Set(key, folder);
        RegCloseKey(key);
    }

private:
    static void Set(HKEY key, const char* folder) {
        if (folder)
            RegSetValueExA(key, kXFMDirValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                           DWORD(strlen(folder) + 1));
        else
            RegDeleteValueA(key, kXFMDirValue);
    }
    bool hadValue_ = false;
    std::string old_;
};
