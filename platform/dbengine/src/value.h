// A value as SQLite holds it (blank, integer, real, text or bytes), with SQLite's own order,
// so that the engine compares keys exactly as the indexes of the database file order them.
#pragma once

#include <sqlite3.h>
#include <stdint.h>

#include <string>

namespace dbengine {

struct Value {
    enum class Kind { Blank, Integer, Real, Text, Bytes };
    Kind kind = Kind::Blank;
    int64_t integer = 0;
    double real = 0;
    std::string bytes; // Text and Bytes

    static Value Blank() { return Value(); }
    static Value OfInteger(int64_t v);
    static Value OfReal(double v);
    static Value OfText(const char* text, size_t length);
    static Value OfBytes(const void* data, size_t length);
    // Column `column` of a statement that has a row.
    static Value FromColumn(sqlite3_stmt* statement, int column);

    bool IsBlank() const { return kind == Kind::Blank; }
};

// Binds the value to parameter `parameter` (from 1).
int BindValue(sqlite3_stmt* statement, int parameter, const Value& value);

// SQLite's order: blank < numbers (by value) < texts < bytes; texts by their bytes, or
// ignoring the case of ASCII letters when caseInsensitive (SQLite's NOCASE); bytes by memcmp,
// the shorter first when one begins the other.
int CompareValues(const Value& a, const Value& b, bool caseInsensitive);

// The same as SQL: what "a IS b" answers under the collation.
inline bool SameValue(const Value& a, const Value& b, bool caseInsensitive) {
    return CompareValues(a, b, caseInsensitive) == 0;
}

} // namespace dbengine
