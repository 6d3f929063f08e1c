// PC names for instrument files; see safename.h.
#include "instdrv/safename.h"

#include <string.h>

namespace {

bool IsRefused(unsigned char c) {
    return c < 32 || c == 127 || strchr("<>:\"/\\|?*", c) != nullptr;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The device names Windows keeps whatever the extension: the part before the first full stop,
// less trailing blanks, compared without case.
bool IsReservedDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = Upper(c);
    static const char* const kFixed[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* fixed : kFixed)
        if (base == fixed) return true;
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0))
        return base[3] >= '1' && base[3] <= '9';
    return false;
}

} // namespace

std::string SafePcName(const char* instrumentName) {
    std::string name = instrumentName ? instrumentName : "";
    for (char& c : name)
        if (IsRefused(static_cast<unsigned char>(c))) c = '_';
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    if (name.empty() || IsReservedDeviceName(name)) name.insert(0, "_");
    return name;
}

bool SafePcPath(const std::string& folder, const char* instrumentName, std::string& path) {
    path.clear();
    if (folder.empty()) return false;
    std::string joined = folder;
    if (joined.back() != '\\' && joined.back() != '/') joined += '\\';
    joined += SafePcName(instrumentName);
    if (joined.size() > kSafePcPathMax) return false;
    path = joined;
    return true;
}
