// File-name helpers shared by the framework's classes.
#pragma once

#include <string>

// The path with its extension replaced: everything from the last '.' of the file name (a '.'
// after the last '\') on becomes the new extension, which is appended when the name has
// none. A dotted folder name is therefore kept whole.
std::string ReplaceExtension(const std::string& path, const char* extension);
