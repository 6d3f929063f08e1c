// The scanner: cuts an expression text into tokens and looks names up in the symbol table.
// At each position the longest match wins, and between matches of equal length the first
// of: integer, real, braced name, name, blank or tab (skipped), any other single character.
//
// Only 7-bit ASCII letters and digits count as such; any other byte is a single character.
#pragma once

#include "errors.h"
#include "symboltable.h"

namespace calcexpr {

enum TokenKind : int {
    kEndOfInput = 0,
    kTokenReal = 257,
    kTokenInteger = 258,
    kTokenFunction = 259, // a symbol of a function kind
    kTokenSymbol = 260,   // a value symbol
    kTokenField = 261,    // a field symbol
    // Any other kind is a single character, by its code; a line feed is 10.
};

struct Token {
    int kind = kEndOfInput;
    double real = 0;
    long integer = 0;
    const Symbol* symbol = nullptr;
};

class Scanner {
public:
    // text and table (which may be null: names are then skipped) outlive the scanner.
    Scanner(const char* text, const SymbolTable* table);

    // The next token. A name that the table does not hold sets the error code with its
    // message and ends the input.
    Token Next();

private:
    bool ScanNumber(Token& token);
    // Length of the braced name or name at the position, 0 when there is none.
    size_t BracedNameLength() const;
    size_t NameLength() const;
    // Takes the name of that length; false when it gives no token (skipped or unknown).
    bool TakeName(size_t length, MessageId unknown, Token& token);

    const char* position_;
    const SymbolTable* table_;
    bool ended_ = false;
};

} // namespace calcexpr
