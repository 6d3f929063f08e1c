// Nodes that name a symbol of the table: values, fields and function calls. Fields and
// functions call back into the caller; a result place is always an initialised 8-byte double,
// so a callback that stores nothing gives 0.
#include "exprtree.h"
#include "errors.h"

#include "objserver/valuetypes.h"

#include <string.h>

using calcexpr::kFieldSymbol;
using calcexpr::kValueSymbol;

// Tree nodes answer requests for value, type, text and dump from the symbol they point at, so that
// symbol must stay alive as long as they are used. A plain symbol node reads the stored number.
// Field and function nodes cast the symbol's type-erased callback back to its own signature, which
// the symbol's kind tells them, and call it with an action code. A function node first works out
// its arguments, then passes pointers to 8-byte places that carry values during evaluation and
// type ids during a type check.
double SymbolExpr::Evaluate() {
    return symbol_->kind == kValueSymbol ? symbol_->value : 0;
}

void SymbolExpr::Dump(FILE* file, int indent) {
    WriteDumpLine(file, indent, symbol_->name);
}

long SymbolExpr::CheckType() {
    return vtReal;
}

void SymbolExpr::AppendText(std::string& out) {
    out += symbol_->name;
}

double FieldExpr::Evaluate() {
    // A value symbol has a null callback and a function has another signature, so other kinds are
    // answered before the cast.
    if (symbol_->kind != kFieldSymbol) return 0;
    double result = 0;
    // The value comes back through the result place; the callback's return value is ignored.
    reinterpret_cast<ExpFieldFunc>(symbol_->callback)(SYM_EVALUATE, &result, symbol_->userData);
    return result;
}

long FieldExpr::CheckType() {
    if (symbol_->kind != kFieldSymbol) return 0;
    double result = 0;
    // For this action the return value is the answer, and the place is only scratch space.
    return reinterpret_cast<ExpFieldFunc>(symbol_->callback)(SYM_TYPE, &result, symbol_->userData);
}

Func1Expr::Func1Expr(const calcexpr::Symbol* symbol, std::initializer_list<Expr*> arguments)
    : SymbolExpr(symbol) {
    for (Expr* argument : arguments) {
        if (!argument) calcexpr::RaiseError(EXP_BAD_NODE);
        arguments_[argumentCount_++] = argument;
    }
    // Places beyond the count are passed as well, so they have to be null.
    SetDepthAbove({arguments_[0], arguments_[1], arguments_[2], arguments_[3]});
}

// The node owns its arguments. Unused places are null, and deleting null does nothing.
Func1Expr::~Func1Expr() {
    for (Expr* argument : arguments_)
        delete argument;
}

namespace {

// Calls a function callback with pointers to the argument places, in argument order.
long CallFunction(const calcexpr::Symbol& symbol, SYM_ACTION action, double* result, double* places) {
    switch (symbol.kind) {
    case calcexpr::kFunction1:
        return reinterpret_cast<ExpFunc1>(symbol.callback)(action, result, &places[0]);
    case calcexpr::kFunction2:
        return reinterpret_cast<ExpFunc2>(symbol.callback)(action, result, &places[0], &places[1]);
    case calcexpr::kFunction3:
        return reinterpret_cast<ExpFunc3>(symbol.callback)(action, result, &places[0], &places[1],
                                                           &places[2]);
    case calcexpr::kFunction4:
        return reinterpret_cast<ExpFunc4>(symbol.callback)(action, result, &places[0], &places[1], &places[2],
                                                           &places[3]);
    default:
        return 0;
    }
}

} // namespace

double Func1Expr::Evaluate() {
    // For sq(1, 2) two arguments ask for kind 2 + 2 - 1 = 3, but sq has kind 2, so the call yields
    // 0 and the callback never sees a wrong argument list.
    if (!symbol_->IsFunctionOf(argumentCount_)) return 0;
    double values[kMaxArguments] = {};
    // Field callbacks can observe this order: hyp({D}, {HD}) evaluates {HD} first. Storing by
    // index still hands the values over in written order.
    for (int i = argumentCount_ - 1; i >= 0; --i)
        values[i] = arguments_[i] ? arguments_[i]->Evaluate() : 0;
    double result = 0;
    CallFunction(*symbol_, SYM_EVALUATE, &result, values);
    return result;
}

long Func1Expr::CheckType() {
    if (!symbol_->IsFunctionOf(argumentCount_)) return 0;
    // Each type id sits at the start of a zeroed 8-byte place.
    double places[kMaxArguments] = {};
    for (int i = 0; i < argumentCount_; ++i) {
        int32_t type = arguments_[i] ? arguments_[i]->CheckType() : 0;
        // The callback must read a 32-bit integer here, not a double.
        memcpy(&places[i], &type, sizeof type);
    }
    double result = 0;
    return CallFunction(*symbol_, SYM_TYPE, &result, places);
}

void Func1Expr::Dump(FILE* file, int indent) {
    SymbolExpr::Dump(file, indent);
    for (int i = 0; i < argumentCount_; ++i)
        if (arguments_[i]) arguments_[i]->Dump(file, indent + 3);
}

// The name is spelled as in the table and commas get no blank, so "SQ(3)" becomes "sq(3)" and
// "hyp(3, 4)" becomes "hyp(3,4)".
void Func1Expr::AppendText(std::string& out) {
    out += symbol_->name;
    out += '(';
    for (int i = 0; i < argumentCount_; ++i) {
        if (i > 0) out += ',';
        if (arguments_[i]) arguments_[i]->AppendText(out);
    }
    out += ')';
}
