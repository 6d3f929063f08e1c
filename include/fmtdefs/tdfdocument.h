// The definition document: opening a definition file with the reason of a refusal, the
// contents of a new definition, and the helpers over sections, passes and entries that the
// editor's dialogs and the import and export engines share.
//
// Paths: callers hand full paths (the library takes a bare file name beside nestcfg.dll).
// Entries: text entries are read into 2048 characters (at most 2047 used); a missing text
// entry reads as the empty text; a missing flag or choice leaves the caller's value (callers
// start from 0).
//
// The editor keeps one definition open at a time: CurrentDefinition() is that handle (0 when
// none), set by the manager and the New dialog and closed by the editor. Each module that
// links this library has its own.
#pragma once

#include <string>
#include <vector>

#include "nestcfg/nestcfg.h"

namespace tdf {

inline constexpr int kEntryBufferSize = 2048;

// Why a definition file could not be opened.
enum class OpenFailure {
    None,
    Damaged,      // the library cannot read it (a cut line, a wrong length, noise)
    OtherVersion, // written by another version of the library
    Unreadable,   // missing, locked or otherwise not to be opened
};

// Opens (ini_OpenOrCreateFile) or, with mustExist, only opens an existing file (ini_OpenFile).
HINIFILE OpenDefinition(const std::string& path, bool mustExist, OpenFailure* failure);

// Writes the contents of a new, empty definition into the document, then "File Type".
bool WriteNewDefinition(HINIFILE document, int fileType);

// The one open definition of the editor.
HINIFILE& CurrentDefinition();

// The document's full path; empty when it has none.
std::string FileName(HINIFILE document);

// Top-level sections of the current definition (or of the given document): 0 when missing.
HINISECTION TdfFindSection(const char* name);
HINISECTION TdfCreateSection(const char* name);
HINISECTION TdfFindSection(HINIFILE document, const char* name);
HINISECTION TdfCreateSection(HINIFILE document, const char* name);

// Pass subsections of "Import" or "Export" (section names kImportSection, kExportSection) of
// the current definition, by number (written in decimal) or by name; and a record (import) or
// class (export) subsection under a pass.
HINISECTION TdfFindPass(const char* top, int number);
HINISECTION TdfCreatePass(const char* top, int number);
HINISECTION TdfFindPass(const char* top, const std::string& name);
HINISECTION TdfCreatePass(const char* top, const std::string& name);
HINISECTION TdfFindPassItem(const char* top, int number, const std::string& item);
HINISECTION TdfCreatePassItem(const char* top, int number, const std::string& item);

// The name of a section (its own, not its path); empty on failure.
std::string SectionName(HINISECTION section);
// The names of a section's subsections in file order.
std::vector<std::string> SubSectionNames(HINISECTION section);

// Text entries.
void IniReadEntry(HINISECTION section, const char* name, std::string& value);
std::string IniReadEntry(HINISECTION section, const char* name);
// buffer holds kEntryBufferSize characters.
void IniReadEntryText(HINISECTION section, const char* name, char* buffer);
bool IniWriteEntry(HINISECTION section, const char* name, const std::string& value);
bool IniCreateEntry(HINISECTION section, const char* name, const char* text);

// Flag and choice entries (see the file's entry kinds).
int ReadFlag(HINISECTION section, const char* name, int fallback = 0);
bool WriteFlag(HINISECTION section, const char* name, int value);
int ReadChoice(HINISECTION section, const char* name, const char* const* names, int fallback = 0);
bool WriteChoice(HINISECTION section, const char* name, int index, const char* const* names);

} // namespace tdf
