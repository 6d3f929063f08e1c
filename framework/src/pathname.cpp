// File-name helpers.
#include "pathname.h"

// Replaces or appends a file name's extension: "a.b\c" with ".HLP" becomes "a.b\c.HLP", as that
// dot precedes the backslash.
std::string ReplaceExtension(const std::string& path, const char* extension) {
    size_t slash = path.find_last_of('\\');
    size_t dot = path.find_last_of('.');
    bool inName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (inName ? path.substr(0, dot) : path) + (extension ? extension : "");
}
