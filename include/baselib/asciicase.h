// Letter case of ASCII texts: A-Z and a-z are folded, every other byte (digits, punctuation,
// the characters of a code page above 127) stays as it is. Names, keys and codes of the system
// are compared this way, whatever the user's locale; texts shown to the user that follow the
// locale use the system's comparison (CompareStringA) instead.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

namespace baselib {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds a zero-terminated text in place; a null text is left alone.
inline void AsciiMakeUpper(char* text) {
    for (char* c = text; c && *c; ++c)
        *c = AsciiUpper(*c);
}

inline void AsciiMakeLower(char* text) {
    for (char* c = text; c && *c; ++c)
        *c = AsciiLower(*c);
}

inline std::string AsciiUppered(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = AsciiUpper(c);
    return folded;
}

inline std::string AsciiLowered(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = AsciiLower(c);
    return folded;
}

// Negative, zero or positive as a sorts before, with or after b once both are folded to lower
// case; bytes compare as unsigned, a shorter text before a longer one it begins.
inline int AsciiCompareNoCase(std::string_view a, std::string_view b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(AsciiLower(a[i]));
        unsigned char y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

inline bool AsciiEndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && AsciiEqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace baselib
