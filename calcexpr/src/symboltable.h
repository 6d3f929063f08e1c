// The symbol table: 13 buckets of singly linked symbols, hashed by the case-folded name. A
// symbol is added at the head of its bucket, so a later symbol hides an earlier one of the
// same name; deleting the table releases every function and field, hidden ones included.
#pragma once

#include "calcexpr/calcexpr.h"

#include <string>
#include <string_view>

namespace calcexpr {

enum SymbolKind : int32_t {
    kValueSymbol = 1,
    kFunction1 = 2, // kFunction1 + n - 1: a function of n arguments
    kFunction2 = 3,
    kFunction3 = 4,
    kFunction4 = 5,
    kFieldSymbol = 6,
};

// Any callback; cast back to its own type by the kind.
using AnyCallback = void (*)();

struct Symbol {
    Symbol* next = nullptr; // next symbol of the same bucket
    std::string name;       // as the scanner sees it; a field's name includes its braces
    SymbolKind kind = kValueSymbol;
    double value = 0;               // kValueSymbol
    AnyCallback callback = nullptr; // functions and fields
    unsigned long userData = 0;     // kFieldSymbol: handed to every call of the callback

    bool IsFunctionOf(int argumentCount) const { return kind == kFunction1 + argumentCount - 1; }
    bool IsFunction() const { return kind >= kFunction1 && kind <= kFunction4; }
};

constexpr int kBucketCount = 13;

// The most recently added symbol of that name (ASCII letters without regard to case), or null.
Symbol* FindSymbol(const SymbolTable* table, std::string_view name);

} // namespace calcexpr

struct SymbolTable {
    calcexpr::Symbol* buckets[calcexpr::kBucketCount] = {};
};
