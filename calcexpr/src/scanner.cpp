// The expression scanner.
#include "scanner.h"

#include <limits.h>
#include <stdlib.h>

#include <string>

namespace calcexpr {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameStart(char c) {
    return IsLetter(c) || c == '_';
}
bool IsNamePart(char c) {
    return IsNameStart(c) || IsDigit(c);
}
// Braced names may also hold blanks, and begin with one.
bool IsBracedStart(char c) {
    return IsNameStart(c) || c == ' ';
}
bool IsBracedPart(char c) {
    return IsNamePart(c) || c == ' ';
}

const char* SkipDigits(const char* p) {
    while (IsDigit(*p))
        ++p;
    return p;
}

} // namespace

Scanner::Scanner(const char* text, const SymbolTable* table) : position_(text ? text : ""), table_(table) {}

Token Scanner::Next() {
    Token token;
    while (!ended_ && *position_) {
        char c = *position_;
        if (c == ' ' || c == '\t') {
            ++position_;
            continue;
        }
        if (ScanNumber(token)) return token;
        if (size_t length = BracedNameLength()) {
            if (TakeName(length, kMsgUnknownField, token)) return token;
            continue;
        }
        if (size_t length = NameLength()) {
            if (TakeName(length, kMsgUnknownSymbol, token)) return token;
            continue;
        }
        token.kind = static_cast<unsigned char>(c);
        ++position_;
        return token;
    }
    token.kind = kEndOfInput;
    return token;
}

// An integer is a run of digits. A real has digits (possibly none), a point, at least one
// digit and an optional exponent: "12." is the integer 12 before a point, "1e5" the integer 1
// before the name e5, "1.5e" the real 1.5 before the name e.
bool Scanner::ScanNumber(Token& token) {
    const char* start = position_;
    const char* end = SkipDigits(start);
    bool real = *end == '.' && IsDigit(end[1]);
    if (!real && end == start) return false;
    if (real) {
        end = SkipDigits(end + 1);
        if (*end == 'e' || *end == 'E') {
            const char* exponent = end + 1;
            if (*exponent == '+' || *exponent == '-') ++exponent;
            if (IsDigit(*exponent)) end = SkipDigits(exponent);
        }
    }
    std::string digits(start, end);
    position_ = end;
    if (!real) {
        // A decimal long integer; one beyond its range keeps its value as a real.
        unsigned long long value = 0;
        for (char c : digits) {
            value = value * 10 + (c - '0');
            if (value > LONG_MAX) break;
        }
        if (value <= LONG_MAX) {
            token.kind = kTokenInteger;
            token.integer = static_cast<long>(value);
            return true;
        }
    }
    token.kind = kTokenReal;
    token.real = strtod(digits.c_str(), nullptr);
    return true;
}

size_t Scanner::BracedNameLength() const {
    const char* p = position_;
    if (p[0] != '{' || !IsBracedStart(p[1])) return 0;
    p += 2;
    while (IsBracedPart(*p))
        ++p;
    return *p == '}' ? size_t(p + 1 - position_) : 0;
}

size_t Scanner::NameLength() const {
    const char* p = position_;
    if (!IsNameStart(*p)) return 0;
    while (IsNamePart(*p))
        ++p;
    return size_t(p - position_);
}

bool Scanner::TakeName(size_t length, MessageId unknown, Token& token) {
    std::string name(position_, length);
    position_ += length;
    if (!table_) return false;
    const Symbol* symbol = FindSymbol(table_, name);
    if (!symbol) {
        RaiseReported(EXP_UNKNOWN_SYMBOL, unknown, name.c_str());
        ended_ = true;
        return false;
    }
    token.symbol = symbol;
    if (symbol->kind == kValueSymbol)
        token.kind = kTokenSymbol;
    else if (symbol->kind == kFieldSymbol)
        token.kind = kTokenField;
    else
        token.kind = kTokenFunction;
    return true;
}

} // namespace calcexpr
