// Reading a module's version block.
#include "framework/version.h"

#include <stdio.h>
#include <string.h>

SProjectRCVersion::SProjectRCVersion(HINSTANCE module) {
    // The path as the loader gives it: the version functions take the same ANSI form, so a
    // folder name with accented letters still finds the file.
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) return;
    void* value = nullptr;
    UINT valueSize = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &valueSize) || valueSize < 4)
        return;
    // Stored as the language word, then the code page word; read as one number the halves
    // are swapped so that it prints as language then code page.
    uint32_t stored;
    memcpy(&stored, value, sizeof stored);
    translation_ = (stored << 16) | (stored >> 16);
    block_.swap(block);
}

std::string SProjectRCVersion::ValuePath(const char* key) const {
    char path[64];
    snprintf(path, sizeof path, "\\StringFileInfo\\%08lx\\", static_cast<unsigned long>(translation_));
    return std::string(path) + (key ? key : "");
}

bool SProjectRCVersion::GetValue(const char* key, const char*& text) const {
    if (block_.empty() || !key) return false;
    void* value = nullptr;
    UINT valueSize = 0;
    std::string path = ValuePath(key);
    // The query reads the block only; the cast drops const for the Windows signature.
    if (!VerQueryValueA(const_cast<char*>(block_.data()), path.c_str(), &value, &valueSize) || !value)
        return false;
    text = static_cast<const char*>(value);
    return true;
}
