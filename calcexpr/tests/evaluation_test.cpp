// Evaluation beyond the values of the expression table: the order in which operands call
// back, division by zero and how long its code lasts, the type check of a four-argument
// function, dumps that cannot be written, and compiles without a symbol table.
#include "symbols.h"

#include "exprtree.h"

#include "testkit.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

// Checks evaluation, type checking and dumping through the exported functions. Each test gets a
// new symbol table and a cleared call record, compiles texts against that table or none, and
// compares result codes, output places and what the callbacks recorded. The fixture owns one tree
// at a time, and further trees belong to the test that made them. Trees are deleted before the
// table, because their nodes point at its symbols.
class Evaluation : public testing::Test {
protected:
    void SetUp() override {
        table_ = CreateTestTable();
        g_calls.Reset();
    }
    void TearDown() override {
        _exp_DeleteExpr(expr_);
        _exp_DeleteSymTab(table_);
    }
    void Compile(const char* text, SymbolTable* table) {
        _exp_DeleteExpr(expr_);
        // Clearing the pointer keeps TearDown from deleting the old tree a second time if the
        // compile below fails.
        expr_ = nullptr;
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(_exp_CompileExpr(text, table, &expr_), EXP_OK) << text;
    }
    void Compile(const char* text) { Compile(text, table_); }
    SymbolTable* table_ = nullptr;
    Expr* expr_ = nullptr;
};

struct OrderCase {
    const char* text;
    std::vector<std::string> order; // fields in the order they are evaluated
};

TEST_F(Evaluation, ArgumentsLastFirstDivisorFirstOtherOperandsLeftFirst) {
    const OrderCase cases[] = {
        {"{I32} + {R} - {U32} * {U16}", {"{I32}", "{R}", "{U32}", "{U16}"}},
        {"{R} / {I32}", {"{I32}", "{R}"}},
        {"{R} ^ {I32}", {"{R}", "{I32}"}},
        {"hyp({D}, {HD})", {"{HD}", "{D}"}},
        {"sum4({D}, {HD}, {VD}, {SD})", {"{SD}", "{VD}", "{HD}", "{D}"}},
    };
    for (const OrderCase& c : cases) {
        Compile(c.text);
        // Evaluations pile up in the global record, so those of the previous case must go before
        // this one is compared.
        g_calls.Reset();
        double value;
        EXPECT_EQ(_exp_EvalExpr(expr_, &value), EXP_OK);
        EXPECT_EQ(g_calls.evaluations, c.order) << c.text;
    }
}

TEST_F(Evaluation, DivisionByZeroGivesCode6AndTheCodeLastsUntilTheNextCompile) {
    Compile("7 / 0");
    double value = -1;
    EXPECT_EQ(_exp_EvalExpr(expr_, &value), EXP_DIVISION_BY_ZERO);
    EXPECT_EQ(value, 0);

    // Evaluation does not clear the code: a sound tree evaluated next still answers 6.
    Expr* sound = nullptr;
    Expr* zero = expr_;
    // Compile deletes whatever expr_ holds, so the first tree is moved to a local pointer to
    // survive for the later evaluations.
    expr_ = nullptr;
    // x is 2 here, the later of its two definitions, so the divisor is 0.
    Compile("{R} / (x - 2)");
    EXPECT_EQ(_exp_EvalExpr(expr_, &value), EXP_DIVISION_BY_ZERO);
    EXPECT_EQ(value, 0);
    // This compile clears the code left by the division above, so the next evaluation answers
    // EXP_OK with 16 / 4 = 4.
    ASSERT_EQ(_exp_CompileExpr("{R} / 4", table_, &sound), EXP_OK);
    EXPECT_EQ(_exp_EvalExpr(sound, &value), EXP_OK);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(_exp_EvalExpr(zero, &value), EXP_DIVISION_BY_ZERO);
    // The code is shared between trees: the sound one reports the other's division by zero, yet
    // its own value is still 4.
    EXPECT_EQ(_exp_EvalExpr(sound, &value), EXP_DIVISION_BY_ZERO);
    EXPECT_EQ(value, 4);
    _exp_DeleteExpr(sound);
    _exp_DeleteExpr(zero);
}

TEST_F(Evaluation, NullExpressionAnswers3AndLeavesTheOutputAlone) {
    double value = 42;
    EXPECT_EQ(_exp_EvalExpr(nullptr, &value), EXP_NO_EXPRESSION);
    // 42 is a marker that would change if the output were written.
    EXPECT_EQ(value, 42);
    EXPECT_EQ(_exp_DeleteExpr(nullptr), EXP_OK);
}

TEST_F(Evaluation, FourArgumentFunctionGetsItsArgumentTypesInOrder) {
    Compile("sum4({I8}, {D} + {HD}, 2, 2.5)");
    // No evaluation or CheckType call has been made yet, so these types were recorded by the
    // compile itself. {D} + {HD} arrives as one DIST argument.
    EXPECT_EQ(g_calls.sum4Types, (std::vector<long>{kSInt8, kDist, kSInt32, kReal}));
    double value;
    EXPECT_EQ(_exp_EvalExpr(expr_, &value), EXP_OK);
    EXPECT_DOUBLE_EQ(value, -8 + 14 + 2 + 2.5);
}

TEST_F(Evaluation, DumpIntoAFileThatCannotBeCreatedWritesNothing) {
    testkit::TempFolder folder("cxe");
    Compile("1 + 2");
    std::string path = folder.File("missing\\dump.txt");
    // The folder "missing" does not exist, so the file cannot be opened, and the export still
    // answers EXP_OK. Only a null expression gives an error code.
    EXPECT_EQ(_exp_DumpExpr(expr_, path.c_str()), EXP_OK);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(_exp_DumpExpr(nullptr, folder.File("none.txt").c_str()), EXP_NO_EXPRESSION);
}

TEST_F(Evaluation, DumpOverwritesAnEarlierFile) {
    testkit::TempFolder folder("cxo");
    std::string path = folder.File("dump.txt");
    // The old content is longer than the new dump, so a file that was not truncated would show a
    // leftover tail.
    ASSERT_TRUE(testkit::WriteFileBytes(path, "an older and much longer file\r\n"));
    Compile("x");
    EXPECT_EQ(_exp_DumpExpr(expr_, path.c_str()), EXP_OK);
    EXPECT_EQ(testkit::ReadFileBytes(path), " x\r\n");
}

TEST_F(Evaluation, WithoutASymbolTableNamesAreSkipped) {
    Compile("x + 1", nullptr);
    // With x skipped, "+ 1" remains and is read as a unary plus.
    EXPECT_STREQ(expr_->GetText(), "+1");
    double value;
    EXPECT_EQ(_exp_EvalExpr(expr_, &value), EXP_OK);
    EXPECT_EQ(value, 1);
    Expr* none = nullptr;
    EXPECT_EQ(_exp_CompileExpr("{D} * 2", nullptr, &none), EXP_SYNTAX); // "* 2" is left
    EXPECT_EQ(none, nullptr);
}

} // namespace
