// The file system side: full paths, reading a whole file, and replacing a file only once its
// new text is complete on disk.
#pragma once

#include <string>

namespace nestcfg {

// The full path for a caller's name (see nestcfg.h); empty when there is none.
std::string ResolvePath(const char* path);

enum class ReadResult { Ok, Missing, Failed };
// The last error stays as the failing call left it.
ReadResult ReadWholeFile(const std::string& path, std::string* bytes);

// Writes a temporary file in the same folder, flushes it, and moves it over path; on any
// failure the temporary file is removed and the file at path is untouched.
bool ReplaceFileSafely(const std::string& path, const std::string& bytes);
// Removes the temporary files that interrupted replacements of path left beside it.
void RemoveStaleTemporaries(const std::string& path);

bool IsExistingFile(const std::string& path);
bool IsExistingName(const std::string& path);
// Fails when a file of the new name exists.
bool RenameFile(const std::string& from, const std::string& to);

} // namespace nestcfg
