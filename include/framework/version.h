// SProjectRCVersion: the string values of a module's version resource for its first
// translation (the product name above all, which titles the system's message boxes).
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

class SProjectRCVersion {
public:
    // Reads the version block of the module's file; a module without version information
    // or without a translation entry has no block, and every getter answers false.
    explicit SProjectRCVersion(HINSTANCE module);

    bool HasBlock() const { return !block_.empty(); }
    // The first translation as language in the high half and code page in the low half.
    uint32_t GetTranslation() const { return translation_; }
    // "\StringFileInfo\<language><code page>\<key>", under which a value is looked up.
    std::string ValuePath(const char* key) const;
    // The value's text stays valid as long as the reader.
    bool GetValue(const char* key, const char*& text) const;

    bool GetProductName(const char*& text) const { return GetValue("ProductName", text); }
    bool GetProductVersion(const char*& text) const { return GetValue("ProductVersion", text); }
    bool GetCopyright(const char*& text) const { return GetValue("LegalCopyright", text); }
    bool GetRights(const char*& text) const { return GetValue("Rights", text); }
    bool GetSpecialBuild(const char*& text) const { return GetValue("SpecialBuild", text); }
    bool GetCompanyName(const char*& text) const { return GetValue("CompanyName", text); }
    bool GetAlphaBeta(const char*& text) const { return GetValue("AlphaBeta", text); }
    bool GetBuildNumber(const char*& text) const { return GetValue("BuildNumber", text); }
    bool GetFileDescription(const char*& text) const { return GetValue("FileDescription", text); }
    bool GetFileVersion(const char*& text) const { return GetValue("FileVersion", text); }

private:
    std::vector<char> block_;
    uint32_t translation_ = 0;
};
