// The exports that compile, evaluate, dump and delete expression trees, and the error function.
#include "errors.h"
#include "exprtree.h"
#include "parser.h"

#include <memory>
#include <new>

namespace calcexpr {
namespace {

// Counts opening characters up and closing ones down from the start of the text, stopping
// as soon as a closing one comes before its opening one; true when the count ends at 0.
bool Pairs(const char* text, char opening, char closing) {
    int count = 0;
    for (const char* p = text; *p && count >= 0; ++p) {
        if (*p == opening) ++count;
        if (*p == closing) --count;
    }
    return count == 0;
}

long Compile(const char* text, SymbolTable* table, Expr** out) {
    if (!Pairs(text, '(', ')')) {
        RaiseReported(EXP_PARENTHESES, kMsgMismatchedParenthesis);
        return ErrorCode();
    }
    if (!Pairs(text, '{', '}')) {
        RaiseReported(EXP_BRACES, kMsgMismatchedBrackets);
        return ErrorCode();
    }
    std::unique_ptr<Expr> root(Parse(text, table));
    if (ErrorCode() != EXP_OK) return ErrorCode();
    root->CheckType();
    if (ErrorCode() != EXP_OK) {
        ReportKeptMessage();
        return ErrorCode();
    }
    if (out) *out = root.release();
    return EXP_OK;
}

} // namespace
} // namespace calcexpr

using namespace calcexpr;

EXPAPI ExpErrorFunc _exp_SetErrorFunc(ExpErrorFunc function) {
    return SetErrorFunction(function);
}

EXPAPI long _exp_CompileExpr(const char* text, SymbolTable* table, Expr** out) {
    if (out) *out = nullptr;
    ClearError();
    try {
        return Compile(text ? text : "", table, out);
    } catch (const std::bad_alloc&) {
        // Texts of nodes and messages: the compile fails as a node without its operand.
        RaiseError(EXP_BAD_NODE);
        return ErrorCode();
    }
}

EXPAPI long _exp_EvalExpr(Expr* expr, double* out) {
    if (!expr) return EXP_NO_EXPRESSION;
    double value = expr->Evaluate();
    if (out) *out = value;
    return ErrorCode();
}

EXPAPI long _exp_DeleteExpr(Expr* expr) {
    delete expr;
    return EXP_OK;
}

EXPAPI long _exp_DumpExpr(Expr* expr, const char* path) {
    if (!expr) return EXP_NO_EXPRESSION;
    std::unique_ptr<FILE, int (*)(FILE*)> file(path ? fopen(path, "w") : nullptr, fclose);
    if (!file) return EXP_OK;
    try {
        expr->Dump(file.get(), 0);
    } catch (const std::bad_alloc&) {
        // The dump stops where memory ran out.
    }
    return EXP_OK;
}
