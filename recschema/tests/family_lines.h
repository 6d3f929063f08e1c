// Building the expected fixed-width lines of the record tests field by field.
#pragma once

#include <stdint.h>
#include <string>
#include <string.h>

namespace rstest {

// The text left-aligned in width columns, blank-padded (a longer text whole).
inline std::string Left(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
// The text right-aligned in width columns.
inline std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
inline std::string Blanks(size_t width) {
    return std::string(width, ' ');
}

// The bytes of a stored form, built value by value as the object stream lays them out.
struct StoredForm {
    std::string bytes;
    StoredForm& U32(uint32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    StoredForm& Real(double value) {
        bytes.append(reinterpret_cast<const char*>(&value), 8);
        return *this;
    }
    // A string: its length, then its characters; none is length 0.
    StoredForm& Text(const char* text) {
        uint32_t length = text ? static_cast<uint32_t>(strlen(text)) : 0;
        U32(length);
        if (text) bytes.append(text, length);
        return *this;
    }
};

} // namespace rstest
