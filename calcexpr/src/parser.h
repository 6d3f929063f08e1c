// The parser generated from grammar.y.
#pragma once

#include "exprtree.h"

namespace calcexpr {

// The tree of the text, or null when the parse failed (the error code is set then). A tree
// can come back with the error code set, when an unknown name ended the input early.
Expr* Parse(const char* text, const SymbolTable* table);

} // namespace calcexpr
