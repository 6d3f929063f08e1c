// The profile settings of the value formatters: one section of a profile (INI) file, with
// the value forms every formatter shares, and the regional defaults of the Windows profile's
// "intl" section.
//
// A key that is missing (read as the marker "@#$") leaves the setting as it was. Yes/no
// values are written "Y" or "N" and read as yes exactly when they begin with 'Y'; numbers are
// written in decimal and read only as a whole decimal number inside the setting's range;
// characters are written as a one-character text and read as the first character; lists are
// written joined with "|" and read from at most 500 characters, each non-empty piece
// replacing the entry at its place.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace objsvr {
namespace fmt {

// Longest values read, in characters.
constexpr size_t kShortValue = 49;
constexpr size_t kLongValue = 149;
constexpr size_t kListValue = 500;

class ProfileSection {
public:
    ProfileSection(const char* file, const char* section) : file_(file), section_(section) {}

    // False when the key is missing.
    bool Read(const char* key, size_t maxChars, std::string* value) const;
    void ReadYesNo(const char* key, bool* value, size_t maxChars = kShortValue) const;
    // Sets value when the key holds a whole decimal number from low to high.
    void ReadNumber(const char* key, long low, long high, long* value) const;
    void ReadChar(const char* key, char* value) const;
    // The pieces of a list value, empty ones included (they leave their entry unchanged);
    // none when the key is missing.
    std::vector<std::string> ReadList(const char* key) const;

    void Write(const char* key, const std::string& value) const;
    void WriteYesNo(const char* key, bool value) const;
    void WriteNumber(const char* key, long value) const;
    void WriteChar(const char* key, char value) const;
    void WriteList(const char* key, const std::vector<std::string>& entries) const;

private:
    const char* file_;
    const char* section_;
};

// A value of the Windows profile's "intl" section; false when it is missing.
bool ReadRegionalText(const char* key, size_t maxChars, std::string* value);
// The first character of an "intl" value, or fallback when it is missing or empty.
char RegionalChar(const char* key, char fallback);

} // namespace fmt
} // namespace objsvr
