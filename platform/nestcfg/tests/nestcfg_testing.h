// Helpers of the hierarchical INI library's tests: documents closed at the end of a test,
// and short ways to read names and texts back through the library.
#pragma once

#include "nestcfg/nestcfg.h"
#include "testkit.h"

#include <string>
#include <vector>

namespace nestcfg_testing {

// A document handle closed (without writing) when the test leaves it open.
class OpenDocument {
public:
    explicit OpenDocument(HINIFILE file = nullptr) : file_(file) {}
    ~OpenDocument();
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    HINIFILE get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Closes with writing; answers ini_Close's result.
    int CloseSaving();

private:
    HINIFILE file_;
};

std::string SectionName(HINISECTION section);
std::string EntryName(HINIENTRY entry);
std::string EntryText(HINIENTRY entry);
// The text of the entry name of section path, or "<missing>".
std::string TextAt(HINIFILE file, const char* path, const char* name);

// Names of the sub-sections of section, in order (of the top-level sections when section is 0
// and first is given).
std::vector<std::string> SubSectionNames(HINISECTION section);
std::vector<std::string> SiblingNames(HINISECTION first);
// "name=text" for every entry of section, in order.
std::vector<std::string> EntryLines(HINISECTION section);

// The profile functions' reading of a key, "<default>" when missing.
std::string ProfileText(const std::string& file, const char* section, const char* key);

// Files of a folder whose names match the pattern.
std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern);

} // namespace nestcfg_testing
