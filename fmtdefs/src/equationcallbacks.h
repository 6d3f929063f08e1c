// The callbacks that the expression library calls while it checks an equation of a link:
// the error function (a stop box), the six functions (their result is a REAL) and the fields
// (their user data a {type, base type} block from the shared heap). fmtdefs.dll exports them
// by these names.
#pragma once

#include <windows.h>

#include "calcexpr/calcexpr.h"

extern "C" {
void ErrorFuncCallBack(const char* text);
long Func_1(SYM_ACTION action, double* result, double* argument);
long FieldFunc(SYM_ACTION action, double* result, unsigned long userData);
}

namespace fmtdefs {

// A field's user data: two 32-bit numbers.
struct FieldTypes {
    uint32_t type;
    uint32_t baseType;
};
// A block for a field, from the shared heap; FieldFunc frees it on release.
unsigned long NewFieldTypes(uint32_t type, uint32_t baseType);
// Blocks made and not yet released (a seam for the tests).
int LiveFieldTypeBlocks();
int FieldTypeBlocksMade();

} // namespace fmtdefs
