// Symbol tables: adding without a table, hiding, the error function, and the release of
// every function and field when a table is deleted.
#include "symbols.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

long Constant(SYM_ACTION action, double* result, double*) {
    if (action == SYM_EVALUATE) *result = 1;
    return action == SYM_TYPE ? long(kReal) : 0;
}

TEST(SymbolTable, DeletingCallsEachReleaseExactlyOnceWithNullPointers) {
    SymbolTable* table = CreateTestTable();
    // A second field of an existing name hides the first; both are released.
    _exp_AddField(
        table, "{d}",
        [](SYM_ACTION action, double* result, unsigned long) -> long {
            if (action == SYM_RELEASE) {
                ++g_calls.functionReleases;
                if (result) ++g_calls.releasesWithArguments;
            }
            return 0;
        },
        0);
    g_calls.Reset();
    EXPECT_EQ(_exp_DeleteSymTab(table), EXP_OK);
    EXPECT_EQ(g_calls.fieldReleases, std::vector<int>(kFieldCount, 1));
    EXPECT_EQ(g_calls.functionReleases, 4 + 1); // sq, hyp, sum3, sum4 and the hiding field
    EXPECT_EQ(g_calls.releasesWithArguments, 0);
    EXPECT_EQ(_exp_DeleteSymTab(nullptr), EXP_OK);
}

TEST(SymbolTable, AddsWithoutATableOrWithoutWhatToAddAnswer1) {
    double value = 1;
    EXPECT_EQ(_exp_AddSymbol(nullptr, "a", &value), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc1(nullptr, "f", Constant), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc2(nullptr, "f", nullptr), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc3(nullptr, "f", nullptr), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc4(nullptr, "f", nullptr), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddField(nullptr, "{f}", nullptr, 0), EXP_NO_TABLE);

    SymbolTable* table = nullptr;
    ASSERT_EQ(_exp_CreateSymTab(&table), EXP_OK);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(_exp_AddSymbol(table, nullptr, &value), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddSymbol(table, "a", nullptr), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc1(table, "f", nullptr), EXP_NO_TABLE);
    EXPECT_EQ(_exp_AddFunc1(table, "f", Constant), EXP_OK);
    Expr* expr = nullptr;
    EXPECT_EQ(_exp_CompileExpr("a", table, &expr), EXP_UNKNOWN_SYMBOL); // nothing was added
    _exp_DeleteSymTab(table);
}

TEST(SymbolTable, ALaterSymbolHidesAnEarlierOneWhateverTheCase) {
    SymbolTable* table = nullptr;
    _exp_CreateSymTab(&table);
    double first = 1, second = 2;
    _exp_AddSymbol(table, "Height", &first);
    _exp_AddSymbol(table, "HEIGHT", &second);
    first = 10; // a value symbol keeps the number it had when it was added
    Expr* expr = nullptr;
    ASSERT_EQ(_exp_CompileExpr("height", table, &expr), EXP_OK);
    double value = 0;
    EXPECT_EQ(_exp_EvalExpr(expr, &value), EXP_OK);
    EXPECT_EQ(value, 2);
    _exp_DeleteExpr(expr);
    // A function of the same name hides the value: the name is now a call.
    _exp_AddFunc1(table, "height", Constant);
    EXPECT_EQ(_exp_CompileExpr("height", table, &expr), EXP_SYNTAX);
    ASSERT_EQ(_exp_CompileExpr("height(3)", table, &expr), EXP_OK);
    EXPECT_EQ(_exp_EvalExpr(expr, &value), EXP_OK);
    EXPECT_EQ(value, 1);
    _exp_DeleteExpr(expr);
    _exp_DeleteSymTab(table);
}

TEST(SymbolTable, ErrorFunctionIsOptionalAndHearsOnlyTheFirstErrorOfACompile) {
    SymbolTable* table = CreateTestTable();
    Expr* expr = nullptr;
    EXPECT_EQ(_exp_SetErrorFunc(nullptr), nullptr);
    EXPECT_EQ(_exp_CompileExpr("(1", table, &expr), EXP_PARENTHESES);
    EXPECT_EQ(_exp_SetErrorFunc(RecordMessage), RecordMessage);
    g_calls.Reset();
    // The unknown name ends the input, which then is a syntax error: only the first counts.
    EXPECT_EQ(_exp_CompileExpr("2 * abc", table, &expr), EXP_UNKNOWN_SYMBOL);
    EXPECT_EQ(_exp_CompileExpr("2 *", table, &expr), EXP_SYNTAX);
    EXPECT_EQ(g_calls.messages,
              (std::vector<std::string>{"Unknown Symbol \"abc\"", "Invalid Equation Syntax"}));
    _exp_SetErrorFunc(nullptr);
    _exp_DeleteSymTab(table);
}

} // namespace
