// Symbol tables and the exports that build and delete them.
#include "symboltable.h"
#include "baselib/asciicase.h"
#include "errors.h"

#include <memory>
#include <new>

namespace calcexpr {
namespace {

// Stores named values, functions and fields, and owns them until their table is deleted. The
// exports for the different kinds all end in one insertion routine, which copies the name and
// links a new symbol into the bucket its hash picks. Lookup hashes the same way and searches that
// bucket alone. Callbacks share one erased pointer type, so the kind stored beside them must match
// the signature they were added with. Deletion tells each function and field callback to release
// before its symbol is freed.
bool SameName(std::string_view a, std::string_view b) {
    return baselib::AsciiEqualNoCase(a, b);
}

// Folding case before hashing keeps this in step with SameName: names that compare equal must
// share a bucket or lookup would miss them. "x" and "X" both give 120 % 13 = 3. Overflow in a long
// name just wraps, as the hash is unsigned.
unsigned Bucket(std::string_view name) {
    unsigned hash = 0;
    for (char c : name)
        hash = hash * 31 + static_cast<unsigned char>(baselib::AsciiLower(c));
    return hash % kBucketCount;
}

long AddSymbol(SymbolTable* table, const char* name, SymbolKind kind, double value, AnyCallback callback,
               unsigned long userData) {
    if (!table || !name) return EXP_NO_TABLE;
    try {
        // The smart pointer frees the symbol if copying the name runs out of memory. The table is
        // not touched until everything that can throw is done.
        std::unique_ptr<Symbol> symbol(new Symbol);
        symbol->name = name;
        symbol->kind = kind;
        symbol->value = value;
        symbol->callback = callback;
        symbol->userData = userData;
        // A reference to the bucket's head, so the assignment below changes the table itself.
        Symbol*& head = table->buckets[Bucket(symbol->name)];
        symbol->next = head;
        head = symbol.release();
        return EXP_OK;
    } catch (const std::bad_alloc&) {
        // The failure leaves as a code, so this exception does not cross the exported interface.
        return ErrorCode();
    }
}

long AddCallback(SymbolTable* table, const char* name, SymbolKind kind, AnyCallback callback,
                 unsigned long userData = 0) {
    // Refusing null here lets the release and evaluation code call a function's or field's
    // callback without testing it.
    if (!callback) return EXP_NO_TABLE;
    return AddSymbol(table, name, kind, 0, callback, userData);
}

// The result and argument pointers are null for this action, so a callback must check the action
// before it reads or writes through them.
void Release(const Symbol& symbol) {
    switch (symbol.kind) {
    case kFunction1:
        reinterpret_cast<ExpFunc1>(symbol.callback)(SYM_RELEASE, nullptr, nullptr);
        break;
    case kFunction2:
        reinterpret_cast<ExpFunc2>(symbol.callback)(SYM_RELEASE, nullptr, nullptr, nullptr);
        break;
    case kFunction3:
        reinterpret_cast<ExpFunc3>(symbol.callback)(SYM_RELEASE, nullptr, nullptr, nullptr, nullptr);
        break;
    case kFunction4:
        reinterpret_cast<ExpFunc4>(symbol.callback)(SYM_RELEASE, nullptr, nullptr, nullptr, nullptr, nullptr);
        break;
    case kFieldSymbol:
        reinterpret_cast<ExpFieldFunc>(symbol.callback)(SYM_RELEASE, nullptr, symbol.userData);
        break;
    case kValueSymbol:
        break;
    }
}

template <class Callback>
AnyCallback Any(Callback callback) {
    return reinterpret_cast<AnyCallback>(callback);
}

} // namespace

Symbol* FindSymbol(const SymbolTable* table, std::string_view name) {
    if (!table) return nullptr;
    // The search starts at the newest symbol, so with x added as 1 and then as 2 it finds 2.
    for (Symbol* symbol = table->buckets[Bucket(name)]; symbol; symbol = symbol->next)
        if (SameName(symbol->name, name)) return symbol;
    return nullptr;
}

} // namespace calcexpr

using namespace calcexpr;

EXPAPI long _exp_CreateSymTab(SymbolTable** out) {
    if (!out) return EXP_NO_TABLE;
    *out = new (std::nothrow) SymbolTable;
    return *out ? EXP_OK : EXP_NO_TABLE;
}

EXPAPI long _exp_DeleteSymTab(SymbolTable* table) {
    if (!table) return EXP_OK;
    for (Symbol*& head : table->buckets) {
        while (head) {
            Symbol* symbol = head;
            // The next pointer has to be read before the symbol is deleted. Moving the head on
            // first also unlinks the symbol before its callback runs.
            head = symbol->next;
            Release(*symbol);
            delete symbol;
        }
    }
    delete table;
    return EXP_OK;
}

EXPAPI long _exp_AddSymbol(SymbolTable* table, const char* name, double* value) {
    // The number is copied, so the caller's variable need not outlive the call.
    if (!value) return EXP_NO_TABLE;
    return AddSymbol(table, name, kValueSymbol, *value, nullptr, 0);
}

EXPAPI long _exp_AddFunc1(SymbolTable* table, const char* name, ExpFunc1 callback) {
    return AddCallback(table, name, kFunction1, Any(callback));
}

EXPAPI long _exp_AddFunc2(SymbolTable* table, const char* name, ExpFunc2 callback) {
    return AddCallback(table, name, kFunction2, Any(callback));
}

EXPAPI long _exp_AddFunc3(SymbolTable* table, const char* name, ExpFunc3 callback) {
    return AddCallback(table, name, kFunction3, Any(callback));
}

EXPAPI long _exp_AddFunc4(SymbolTable* table, const char* name, ExpFunc4 callback) {
    return AddCallback(table, name, kFunction4, Any(callback));
}

// One callback may serve many fields, told apart by the user data. It is released once for each
// field added, not once in all.
EXPAPI long _exp_AddField(SymbolTable* table, const char* name, ExpFieldFunc callback,
                          unsigned long userData) {
    return AddCallback(table, name, kFieldSymbol, Any(callback), userData);
}
