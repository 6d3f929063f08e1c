// Values and their order.
#include "value.h"

#include <string.h>

namespace dbengine {

// Carries values between SQLite and the engine and puts them in order. FromColumn turns a result
// column into a Value by its storage class, and BindValue hands a Value back to a statement by its
// kind. CompareValues first ranks the two kinds, then compares within a rank as numbers or as byte
// strings.
Value Value::OfInteger(int64_t v) {
    Value value;
    value.kind = Kind::Integer;
    value.integer = v;
    return value;
}

Value Value::OfReal(double v) {
    Value value;
    value.kind = Kind::Real;
    value.real = v;
    return value;
}

Value Value::OfText(const char* text, size_t length) {
    Value value;
    value.kind = Kind::Text;
    value.bytes.assign(text, length);
    return value;
}

Value Value::OfBytes(const void* data, size_t length) {
    Value value;
    value.kind = Kind::Bytes;
    value.bytes.assign(static_cast<const char*>(data), length);
    return value;
}

Value Value::FromColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return OfInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return OfReal(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length because this call may convert the column to UTF-8,
        // and sqlite3_column_bytes then counts the converted bytes.
        const unsigned char* text = sqlite3_column_text(statement, column);
        if (!text) return OfText("", 0);
        return OfText(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        // SQLite gives a null pointer for a zero-length BLOB; it becomes empty Bytes, not Blank.
        return OfBytes(data, data ? sqlite3_column_bytes(statement, column) : 0);
    }
    default:
        return Blank();
    }
}

int BindValue(sqlite3_stmt* statement, int parameter, const Value& value) {
    switch (value.kind) {
    case Value::Kind::Integer:
        return sqlite3_bind_int64(statement, parameter, value.integer);
    case Value::Kind::Real:
        return sqlite3_bind_double(statement, parameter, value.real);
    case Value::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the Value may be changed or
        // destroyed before the statement is stepped.
        return sqlite3_bind_text(statement, parameter, value.bytes.data(),
                                 static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
    case Value::Kind::Bytes:
        return sqlite3_bind_blob(statement, parameter, value.bytes.data(),
                                 static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
    default:
        return sqlite3_bind_null(statement, parameter);
    }
}

namespace {

int KindRank(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Blank:
        return 0;
    // Integer and Real share a rank, so 2 and 2.5 are ordered by value and not by kind.
    case Value::Kind::Integer:
    case Value::Kind::Real:
        return 1;
    case Value::Kind::Text:
        return 2;
    default:
        return 3;
    }
}

int CompareNumbers(const Value& a, const Value& b) {
    // Integer pairs stay in 64 bits: as doubles, 9007199254740993 and 9007199254740992 would come
    // out equal.
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    double x = a.kind == Value::Kind::Integer ? static_cast<double>(a.integer) : a.real;
    double y = b.kind == Value::Kind::Integer ? static_cast<double>(b.integer) : b.real;
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareBytes(const std::string& a, const std::string& b, bool caseInsensitive) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    int order = caseInsensitive ? sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(common))
                                : memcmp(a.data(), b.data(), common);
    // Length counts only when the common part is equal: "ab" and "abc" agree over 2 bytes, so the
    // shorter gives -1, while "b" against "abc" is settled by the first byte and gives 1.
    if (order != 0) return order < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

int CompareValues(const Value& a, const Value& b, bool caseInsensitive) {
    int rankA = KindRank(a.kind), rankB = KindRank(b.kind);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    switch (rankA) {
    case 0:
        return 0;
    case 1:
        return CompareNumbers(a, b);
    case 2:
        return CompareBytes(a.bytes, b.bytes, caseInsensitive);
    default:
        // The caller's caseInsensitive is ignored here, since a collation applies to text only.
        return CompareBytes(a.bytes, b.bytes, false);
    }
}

} // namespace dbengine
