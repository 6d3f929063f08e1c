// The definitions folder as the manager and its dialogs see it: the "*.TDF" files in the
// order of the directory search, base names, paths built in the folder, and the removals
// the dialogs make (the scratch definition "dummy.tdf", never-written empty definitions).
// Every path handed on is a full path in the folder.
#pragma once

#include <string>
#include <vector>

namespace fmtdefs {

// The file-name characters of a definition: letters, digits and _-@!#$%^& (filter notation).
inline constexpr char kFileNameFilter[] = "A-Za-z0-9_\\-@!#$%^&";
// Whether the name is 1 or more of those characters.
bool IsDefinitionName(const std::string& name);

// The folder path with one "\" after it.
std::string FolderPrefix(const std::string& folder);
// The names of the "*.TDF" files of the folder, in the order of the directory search.
std::vector<std::string> DefinitionFiles(const std::string& folder);
// The text before the first point of a file name.
std::string BaseName(const std::string& fileName);
// Makes the folder the current directory, creating it first when it cannot be entered.
bool EnterFolder(const std::string& folder);
// The scratch definition of the New dialog's "&Properties".
std::string DummyPath(const std::string& folder);
void DeleteDummy(const std::string& folder);
// Deletes every "*.TDF" file of the folder whose size is 0.
void DeleteEmptyDefinitions(const std::string& folder);
// The folder part (up to and including the last "\") and the base name (between the last
// "\" and the last point) of a path.
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
bool FileExists(const std::string& path);

} // namespace fmtdefs
