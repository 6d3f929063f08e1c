// PC names for instrument files; see safename.h.
#include "instdrv/safename.h"

#include <windows.h>
#include <string.h>

namespace {

// Turns instrument file names into names and full paths that Windows accepts, and compares and
// numbers such paths. SafePcName replaces separators and other refused characters, so the result
// stays one name inside the folder; SafePcPath joins the two and enforces the length limit.
// NumberedPcPath keeps the same limit, and SamePcPath compares in UTF-16 without regard to case.
bool IsRefused(unsigned char c) {
    // The test for control characters comes first because strchr would also match the terminating
    // 0.
    return c < 32 || c == 127 || strchr("<>:\"/\\|?*", c) != nullptr;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The name in UTF-16, from the program's code page.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

bool IsPortNumber(wchar_t c) {
    // Windows also takes the superscript digits 1, 2 and 3 as port numbers.
    return (c >= L'0' && c <= L'9') || c == 0x00B9 || c == 0x00B2 || c == 0x00B3;
}

// The device names Windows keeps whatever the extension: the part before the first full stop,
// less trailing blanks, compared without case.
bool IsReservedDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = Upper(c);
    static const char* const kFixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* fixed : kFixed)
        if (base == fixed) return true;
    if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
    const std::wstring wide = Wide(base);
    // The length is counted in UTF-16 because a superscript digit may take several bytes in the
    // code page. "COM1" is reserved, "COM10" is not.
    return wide.size() == 4 && IsPortNumber(wide[3]);
}

} // namespace

std::string SafePcName(const char* instrumentName) {
    std::string name = instrumentName ? instrumentName : "";
    for (char& c : name)
        if (IsRefused(static_cast<unsigned char>(c))) c = '_';
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    // Tested after trimming, as that can expose a reserved or empty name: "NUL." becomes "NUL" and
    // then "_NUL", and "..." becomes "_".
    if (name.empty() || IsReservedDeviceName(name)) name.insert(0, "_");
    return name;
}

bool SafePcPath(const std::string& folder, const char* instrumentName, std::string& path) {
    path.clear();
    if (folder.empty()) return false;
    std::string joined = folder;
    if (joined.back() != '\\' && joined.back() != '/') joined += '\\';
    joined += SafePcName(instrumentName);
    // A path that is too long fails and leaves path empty; cutting it could make two names equal.
    if (joined.size() > kSafePcPathMax) return false;
    path = joined;
    return true;
}

bool SamePcPath(const std::string& first, const std::string& second) {
    std::wstring a = Wide(first), b = Wide(second);
    if (a.size() != b.size()) return false;
    if (!a.empty()) CharUpperBuffW(&a[0], DWORD(a.size()));
    if (!b.empty()) CharUpperBuffW(&b[0], DWORD(b.size()));
    return a == b;
}

bool NumberedPcPath(const std::string& original, int number, std::string& path) {
    const size_t slash = original.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = original.rfind('.');
    // A full stop that opens the name starts no extension.
    if (dot == std::string::npos || dot <= nameStart) dot = original.size();
    // "C:\D\A.TXT" with 2 gives "C:\D\A(2).TXT"; ".cfg" gives ".cfg(2)".
    const std::string numbered =
        original.substr(0, dot) + "(" + std::to_string(number) + ")" + original.substr(dot);
    path.clear();
    if (numbered.size() > kSafePcPathMax) return false;
    path = numbered;
    return true;
}
