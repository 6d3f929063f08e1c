// Identifier checks and quoting.
#include "names.h"

#include "baselib/asciicase.h"
#include "dbengine/dbengine.h"

#include <string.h>

namespace dbengine {

namespace {

// Accepts or refuses identifiers by length, characters and reserved prefix, quotes them for SQL,
// and compares them in folded form.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsValidName(const char* name, NameKind kind) {
    if (!name) return false;
    // The scan stops at DBI_NAME_SIZE, so a buffer without a NUL is not read past its end;
    // reaching that length means the name is refused.
    size_t length = strnlen(name, DBI_NAME_SIZE);
    if (length == 0 || length >= DBI_NAME_SIZE) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        bool allowed = IsAsciiLetterOrDigit(c) || c == '_' || (kind == NameKind::Table && c == '-' && i == 0);
        if (!allowed) return false;
    }
    return FoldName(std::string(name, length).substr(0, 7)) != "sqlite_";
}

std::string Quote(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // A quote inside the name is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FoldName(const std::string& name) {
    return baselib::AsciiLowered(name);
}

bool SameName(const std::string& a, const std::string& b) {
    return FoldName(a) == FoldName(b);
}

} // namespace dbengine
