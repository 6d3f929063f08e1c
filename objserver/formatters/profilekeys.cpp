/*
 * Reads and writes formatter settings as text through the Windows profile calls. The readers of
 * single values fetch their text through Read and leave the caller's value alone when the key is
 * missing, so it must hold the current setting before the call. The typed writers turn their value
 * into text and hand it to Write.
 */
#include "profilekeys.h"

#include <windows.h>

#include <stdlib.h>

namespace objsvr {
namespace fmt {

namespace {

const char kMissing[] = "@#$";

bool Missing(const std::string& value) {
    return value == kMissing;
}

} // namespace

bool ProfileSection::Read(const char* key, size_t maxChars, std::string* value) const {
    // The profile call counts the terminator in the buffer size and returns the length without it,
    // so a longer value is cut to maxChars characters. maxChars must be at least 3, or the marker
    // itself is cut and a missing key passes for a value.
    std::string buffer(maxChars + 1, '\0');
    DWORD n = GetPrivateProfileStringA(section_, key, kMissing, &buffer[0], static_cast<DWORD>(buffer.size()),
                                       file_);
    buffer.resize(n);
    if (Missing(buffer)) return false;
    *value = buffer;
    return true;
}

void ProfileSection::ReadYesNo(const char* key, bool* value, size_t maxChars) const {
    std::string text;
    // A key that is present but empty sets false, and so does a lower-case 'y'.
    if (Read(key, maxChars, &text)) *value = !text.empty() && text[0] == 'Y';
}

void ProfileSection::ReadNumber(const char* key, long low, long high, long* value) const {
    std::string text;
    if (!Read(key, kShortValue, &text) || text.empty()) return;
    char* end = nullptr;
    long number = strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the 'x' and is
    // refused whole.
    if (end == text.c_str() || *end != 0 || number < low || number > high) return;
    *value = number;
}

void ProfileSection::ReadChar(const char* key, char* value) const {
    std::string text;
    if (Read(key, kShortValue, &text)) *value = text.empty() ? 0 : text[0];
}

std::vector<std::string> ProfileSection::ReadList(const char* key) const {
    std::vector<std::string> pieces;
    std::string text;
    if (!Read(key, kListValue, &text)) return pieces;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        // An empty piece keeps its place: "a||c" gives "a", "" and "c", so later pieces stay at
        // their index.
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return pieces;
}

void ProfileSection::Write(const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section_, key, value.c_str(), file_);
}

void ProfileSection::WriteYesNo(const char* key, bool value) const {
    Write(key, value ? "Y" : "N");
}

void ProfileSection::WriteNumber(const char* key, long value) const {
    Write(key, std::to_string(value));
}

void ProfileSection::WriteChar(const char* key, char value) const {
    // Zero is written as an empty text, which ReadChar turns back into zero.
    Write(key, value ? std::string(1, value) : std::string());
}

void ProfileSection::WriteList(const char* key, const std::vector<std::string>& entries) const {
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) joined += '|';
        joined += entries[i];
    }
    Write(key, joined);
}

bool ReadRegionalText(const char* key, size_t maxChars, std::string* value) {
    std::string buffer(maxChars + 1, '\0');
    DWORD n = GetProfileStringA("intl", key, kMissing, &buffer[0], static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    if (Missing(buffer)) return false;
    *value = buffer;
    return true;
}

char RegionalChar(const char* key, char fallback) {
    std::string text;
    if (!ReadRegionalText(key, kShortValue, &text) || text.empty()) return fallback;
    return text[0];
}

} // namespace fmt
} // namespace objsvr
