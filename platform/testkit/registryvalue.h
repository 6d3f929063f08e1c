// A text value of the registry, or a key of a profile file, set (or deleted) for the life of a
// test and put back as it was afterwards: the tests share one Wine prefix, so a value one test
// changes must not outlive it.
#pragma once

#include <windows.h>

#include <string>

namespace testkit {

class ScopedRegistryText {
public:
    // Sets name under root\key to text, or deletes it for null; the key is made when missing.
    ScopedRegistryText(HKEY root, const char* key, const char* name, const char* text);
    ~ScopedRegistryText();
    ScopedRegistryText(const ScopedRegistryText&) = delete;
    ScopedRegistryText& operator=(const ScopedRegistryText&) = delete;

    // Writes name under root\key now (deletes it for null); false when the key cannot be made.
    static bool Write(HKEY root, const char* key, const char* name, const char* text);

private:
    HKEY root_;
    std::string key_, name_, old_;
    bool hadValue_ = false;
};

// A key of a profile section set to a text (deleted for null) for the object's life.
class ScopedProfileText {
public:
    ScopedProfileText(const std::string& file, const char* section, const char* key, const char* text);
    ~ScopedProfileText();
    ScopedProfileText(const ScopedProfileText&) = delete;
    ScopedProfileText& operator=(const ScopedProfileText&) = delete;

    // The running program's own profile: its path with ".INI" in place of its extension.
    static std::string ProgramProfile();

private:
    std::string file_, section_, key_, old_;
    bool hadValue_ = false;
};

} // namespace testkit
