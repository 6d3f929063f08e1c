// A text value of the registry set (or deleted) for the life of a test and put back as it
// was afterwards: the tests share one Wine prefix, so a value one test changes must not
// outlive it.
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

} // namespace testkit
