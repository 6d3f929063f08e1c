// calcexpr.dll: the expression library. It compiles the text of an arithmetic expression over
// named values, functions of one to four arguments and fields into a tree, checks the value
// type of the tree, evaluates it to a double and dumps it into a text file.
//
// The caller names what an expression may use in a symbol table: values with a fixed number,
// functions and fields, the last two as callbacks into the caller. Names are found without
// regard to case (ASCII letters); a field's name includes its braces, "{HD}" say. A later
// symbol of the same name hides an earlier one.
//
// Language: integers ("12") and reals (".5", "0.5e3"; "12." is no real), names, braced field
// names of letters, digits, underscores and blanks that do not begin with a digit, the binary
// operators "+" "-" (lowest), "*" "/" and "^" (a power, grouping to the right), the unary "-"
// and "+" (binding tightest: -2 ^ 2 is (-2) ^ 2), parentheses and calls f(a, b, c, d) of one
// to four arguments. The parser's stack holds 600 entries; a deeper nesting is a syntax error.
//
// Errors: the library keeps one error code and one error function for the whole process.
// Every export answers an error code, 0 for none. A compile clears the code first; the first
// error of a compile sticks and is the only one handed to the error function. An evaluation
// does not clear the code: a division by zero leaves 6 until the next compile.
//
// Ownership: the library allocates from its own heap. A table lives until _exp_DeleteSymTab, a
// tree until _exp_DeleteExpr; a tree refers to the symbols of its table and is deleted first.
// Compiles must not run on two threads at once.
#pragma once

#include <stdint.h>

#ifdef CALCEXPR_BUILD
#define EXPAPI extern "C"
#else
#define EXPAPI extern "C" __declspec(dllimport)
#endif

// The action asked of a callback, its first argument.
enum SYM_ACTION : int32_t {
    SYM_RELEASE = 0,  // the table is deleted: free what the symbol holds
    SYM_EVALUATE = 1, // store the value in *result
    SYM_TYPE = 2,     // answer the value type id of the result
};

// Error codes.
enum : long {
    EXP_OK = 0,
    EXP_NO_TABLE = 1,         // no table (or no name, value or callback) given to an add
    EXP_UNKNOWN_SYMBOL = 2,   // a name or a braced field name that the table does not hold
    EXP_NO_EXPRESSION = 3,    // no expression given to _exp_EvalExpr or _exp_DumpExpr
    EXP_PARENTHESES = 4,      // parentheses do not pair
    EXP_BRACES = 5,           // braces do not pair
    EXP_DIVISION_BY_ZERO = 6, // during an evaluation
    EXP_BAD_NODE = 7,         // a tree node without an operand or with an unknown operator
    EXP_TYPE_MISMATCH = 8,    // the operand types of an operator do not go together
    EXP_SYNTAX = 9,           // syntax error or parser stack overflow
};

struct SymbolTable;
class Expr;

// Callbacks (cdecl). Value types are the object server's type ids (6 SINT32, 11 REAL, 22 DIST...).
// Function of n arguments: for SYM_EVALUATE each argument pointer points to the double value of
// that argument and the callback stores the function's value in *result; for SYM_TYPE each
// points to the 32-bit type id of that argument (at the start of an 8-byte area, as is
// result) and the callback answers the type id of the function's value; for SYM_RELEASE every
// pointer is null.
typedef long (*ExpFunc1)(SYM_ACTION action, double* result, double* arg1);
typedef long (*ExpFunc2)(SYM_ACTION action, double* result, double* arg1, double* arg2);
typedef long (*ExpFunc3)(SYM_ACTION action, double* result, double* arg1, double* arg2, double* arg3);
typedef long (*ExpFunc4)(SYM_ACTION action, double* result, double* arg1, double* arg2, double* arg3,
                         double* arg4);
// Field: userData is handed over on every call; SYM_RELEASE frees what it holds (result null).
typedef long (*ExpFieldFunc)(SYM_ACTION action, double* result, unsigned long userData);
// Error function: receives the message of the first error of a compile.
typedef void (*ExpErrorFunc)(const char* message);

// Sets the process-wide error function (null: no messages) and answers it.
EXPAPI ExpErrorFunc _exp_SetErrorFunc(ExpErrorFunc function);

// Symbol tables. The add operations answer 0, EXP_NO_TABLE, or the current error code when
// memory runs out (nothing is added then).
EXPAPI long _exp_CreateSymTab(SymbolTable** out);
// Calls every function's and field's callback once with SYM_RELEASE, then frees the table.
// A null table is ignored.
EXPAPI long _exp_DeleteSymTab(SymbolTable* table);
// A value symbol with the number *value holds at the time of the call.
EXPAPI long _exp_AddSymbol(SymbolTable* table, const char* name, double* value);
EXPAPI long _exp_AddFunc1(SymbolTable* table, const char* name, ExpFunc1 callback);
EXPAPI long _exp_AddFunc2(SymbolTable* table, const char* name, ExpFunc2 callback);
EXPAPI long _exp_AddFunc3(SymbolTable* table, const char* name, ExpFunc3 callback);
EXPAPI long _exp_AddFunc4(SymbolTable* table, const char* name, ExpFunc4 callback);
// name includes the braces: "{HD}".
EXPAPI long _exp_AddField(SymbolTable* table, const char* name, ExpFieldFunc callback,
                          unsigned long userData);

// Compiles and type-checks text. On success *out is the tree and the answer 0; otherwise *out
// is null and the answer the error code. table may be null: names are then skipped.
EXPAPI long _exp_CompileExpr(const char* text, SymbolTable* table, Expr** out);
// Stores the value of the tree in *out and answers the library's error code as the evaluation
// leaves it; EXP_NO_EXPRESSION (output left alone) for a null tree.
EXPAPI long _exp_EvalExpr(Expr* expr, double* out);
// Frees the tree; null is ignored.
EXPAPI long _exp_DeleteExpr(Expr* expr);
// Writes the dump of the tree into the text file at path (created or overwritten; nothing is
// written when it cannot be created). One line a node, depth first, children indented by 3.
EXPAPI long _exp_DumpExpr(Expr* expr, const char* path);
