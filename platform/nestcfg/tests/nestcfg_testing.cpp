// Helpers of the hierarchical INI library's tests.
#include "nestcfg_testing.h"

#include <windows.h>

namespace nestcfg_testing {

// Closes without saving, so changes that a test didn't flush are dropped, also when an ASSERT
// leaves the test early.
OpenDocument::~OpenDocument() {
    if (file_) ini_Close(file_, 0);
}

int OpenDocument::CloseSaving() {
    HINIFILE file = file_;
    // Cleared before closing, so the destructor doesn't close the handle a second time, whether or
    // not the save succeeds.
    file_ = nullptr;
    return ini_Close(file, 1);
}

std::string SectionName(HINISECTION section) {
    // The "?" remains visible if a call reports success but writes nothing.
    char name[256] = "?";
    return ini_GetSectionName(section, name, sizeof name) ? name : "<none>";
}

std::string EntryName(HINIENTRY entry) {
    char name[256] = "?";
    return ini_GetEntryName(entry, name, sizeof name) ? name : "<none>";
}

std::string EntryText(HINIENTRY entry) {
    static char text[4096];
    // The text is copied into the returned string, so the next call may reuse the shared buffer.
    return ini_GetEntryString(entry, text, sizeof text) ? text : "<none>";
}

std::string TextAt(HINIFILE file, const char* path, const char* name) {
    HINIENTRY entry = ini_FindEntry(ini_FindSection(file, path), name);
    return entry ? EntryText(entry) : "<missing>";
}

std::vector<std::string> SubSectionNames(HINISECTION section) {
    return SiblingNames(ini_GetSubSection(section));
}

std::vector<std::string> SiblingNames(HINISECTION first) {
    std::vector<std::string> names;
    // Walks forward from the given section on one level only; sections before it and subsections
    // are left out.
    for (HINISECTION s = first; s; s = ini_GetNextSection(s))
        names.push_back(SectionName(s));
    return names;
}

std::vector<std::string> EntryLines(HINISECTION section) {
    std::vector<std::string> lines;
    for (HINIENTRY e = ini_GetFirstEntry(section); e; e = ini_GetNextEntry(e))
        lines.push_back(EntryName(e) + "=" + EntryText(e));
    return lines;
}

// The profile functions keep a cache of the files they read; emptying it first makes them
// read the file as it is on disk, as another program would.
std::string ProfileText(const std::string& file, const char* section, const char* key) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    char text[1024];
    // "<default>" comes back when the section or key is missing, which keeps that apart from an
    // empty value.
    GetPrivateProfileStringA(section, key, "<default>", text, sizeof text, file.c_str());
    return text;
}

std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    // No match gives an empty list, and there is no search handle to close.
    if (search == INVALID_HANDLE_VALUE) return names;
    // The first match is already in found, so it is stored before the next is requested.
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

} // namespace nestcfg_testing
