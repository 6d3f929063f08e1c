// One table of expression texts compiled against the test symbols: for each text the error
// code and the one message handed to the error function (or none), and for a compiled tree
// its text, dump, value type and value.
#include "symbols.h"

#include "exprtree.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace calctest;

namespace {

struct ExpressionCase {
    std::string text;
    long code;
    const char* message; // nullptr: no message
    const char* getText; // the rest: a compiled tree only
    const char* dump;    // nullptr: not shown for this text
    long type;
    double value;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 60) << '"';
}

ExpressionCase Ok(std::string text, const char* getText, long type, double value,
                  const char* dump = nullptr) {
    return {std::move(text), EXP_OK, nullptr, getText, dump, type, value};
}

ExpressionCase Fails(std::string text, long code, const char* message) {
    return {std::move(text), code, message, nullptr, nullptr, 0, 0};
}

const char* const kSyntax = "Invalid Equation Syntax";
const char* const kParenthesis = "Mismatched Parenthesis";
const char* const kBrackets = "Mismatched Brackets";

std::string Nested(int depth) {
    return std::string(depth, '(') + "1" + std::string(depth, ')');
}

std::string LongSum(int terms, const char* separator) {
    std::string text = "1";
    for (int i = 1; i < terms; ++i)
        text += std::string(separator) + "1";
    return text;
}

// 1 + 1 + ... never takes more than a few stack entries, but its tree is as deep as it has
// terms; a tree may be 2000 deep.
const std::string kLongSumText = LongSum(2000, " + ");
const std::string kMinusChain = std::string(598, '-') + "1";

const ExpressionCase kCases[] = {
    // Precedence and associativity; parentheses leave no node.
    Ok("1 + 2 * 3", "1 + 2 * 3", kSInt32, 7, " +\n    1\n    *\n       2\n       3\n"),
    Ok("(1 + 2) * 3", "1 + 2 * 3", kSInt32, 9, " *\n    +\n       1\n       2\n    3\n"),
    Ok("1 - 2 - 3", "1 - 2 - 3", kSInt32, -4, " -\n    -\n       1\n       2\n    3\n"),
    Ok("1 - (2 - 3)", "1 - 2 - 3", kSInt32, 2, " -\n    1\n    -\n       2\n       3\n"),
    Ok("8 / 4 / 2", "8 / 4 / 2", kSInt32, 1, " /\n    /\n       8\n       4\n    2\n"),
    Ok("2 ^ 3 ^ 2", "2 ^ 3 ^ 2", kSInt32, 512, " ^\n    2\n    ^\n       3\n       2\n"),
    Ok("2 * 3 ^ 2", "2 * 3 ^ 2", kSInt32, 18, " *\n    2\n    ^\n       3\n       2\n"),
    Ok("2*3+4", "2 * 3 + 4", kSInt32, 10, " +\n    *\n       2\n       3\n    4\n"),
    // Unary minus binds tightest.
    Ok("-1 ^ 2", "-1 ^ 2", kSInt32, 1, " ^\n    -\n       1\n    2\n"),
    Ok("-2 ^ 2", "-2 ^ 2", kSInt32, 4, " ^\n    -\n       2\n    2\n"),
    Ok("2 ^ -2", "2 ^ -2", kSInt32, 0.25, " ^\n    2\n    -\n       2\n"),
    Ok("1 + -x", "1 + -x", kReal, -1, " +\n    1\n    -\n       x\n"),
    Ok("- -2", "--2", kSInt32, 2, " -\n    -\n       2\n"),
    Ok("+3 * -2", "+3 * -2", kSInt32, -6, " *\n    +\n       3\n    -\n       2\n"),
    // Numbers.
    Ok(".5", "0.500000", kReal, 0.5, " 0.500000\n"),
    Fails("12.", EXP_SYNTAX, kSyntax),
    Ok("0.5e3", "500.000000", kReal, 500, " 500.000000\n"),
    Ok("2.5E-1", "0.250000", kReal, 0.25),
    Ok("1.5e+2", "150.000000", kReal, 150),
    Fails("1.5e", EXP_UNKNOWN_SYMBOL, "Unknown Symbol \"e\""),
    Fails("1e5", EXP_UNKNOWN_SYMBOL, "Unknown Symbol \"e5\""),
    Ok("007", "7", kSInt32, 7, " 7\n"),
    Ok("2147483647", "2147483647", kSInt32, 2147483647),
    Ok("4294967296", "4294967296.000000", kReal, 4294967296.0), // beyond a long: kept as a real
    // Names: case-insensitive, the later of two equal names, unknown names.
    Ok("pi * 2", "PI * 2", kReal, 6.28318, " *\n    PI\n    2\n"),
    Ok("X", "x", kReal, 2, " x\n"),
    Fails("xyz", EXP_UNKNOWN_SYMBOL, "Unknown Symbol \"xyz\""),
    Fails("1 + xyz * 2", EXP_UNKNOWN_SYMBOL, "Unknown Symbol \"xyz\""),
    Fails("1 xyz", EXP_UNKNOWN_SYMBOL, "Unknown Symbol \"xyz\""),
    Fails("{xyz}", EXP_UNKNOWN_SYMBOL, "Unknown field \"{xyz}\""),
    Fails("{D} + {XYZ} + abc", EXP_UNKNOWN_SYMBOL, "Unknown field \"{XYZ}\""),
    Fails("{D}()", EXP_SYNTAX, kSyntax),
    // Braced names: letters, digits, underscores and blanks, not beginning with a digit.
    Ok("{slope distance} + {d}", "{Slope Distance} + {D}", kDist, 22.5,
       " +\n    {Slope Distance}\n    {D}\n"),
    Ok("{ lead} + 1", "{ lead} + 1", kReal, 3),
    Fails("{F.x} + 1", EXP_SYNTAX, kSyntax),
    Fails("{D\t} + 1", EXP_SYNTAX, kSyntax),
    Fails("{1D}", EXP_SYNTAX, kSyntax),
    Fails("{}", EXP_SYNTAX, kSyntax),
    // Parentheses are checked before braces, both before the parse.
    Fails("(1 + 2", EXP_PARENTHESES, kParenthesis),
    Fails("1 + 2)", EXP_PARENTHESES, kParenthesis),
    Fails(")1 + 2(", EXP_PARENTHESES, kParenthesis),
    Fails("(1 + {D}", EXP_PARENTHESES, kParenthesis),
    Fails("((xyz) + {D", EXP_PARENTHESES, kParenthesis),
    Fails("{D", EXP_BRACES, kBrackets),
    Fails("}{D}", EXP_BRACES, kBrackets),
    Fails("(1 + {D)", EXP_BRACES, kBrackets),
    // Syntax errors.
    Fails("", EXP_SYNTAX, kSyntax),
    Fails("1 2", EXP_SYNTAX, kSyntax),
    Fails("1 +", EXP_SYNTAX, kSyntax),
    Fails("1 +\n2", EXP_SYNTAX, kSyntax),
    Fails("1 % 2", EXP_SYNTAX, kSyntax),
    Fails("{D} {HD}", EXP_SYNTAX, kSyntax),
    Fails("sq", EXP_SYNTAX, kSyntax),
    Fails("sq()", EXP_SYNTAX, kSyntax),
    Fails("sq(1, 2, 3, 4, 5)", EXP_SYNTAX, kSyntax),
    Fails("x(1)", EXP_SYNTAX, kSyntax),
    Fails("(1, 2)", EXP_SYNTAX, kSyntax),
    // Functions of one to four arguments.
    Ok("sq(3) + hyp(3, 4)", "sq(3) + hyp(3,4)", kReal, 14,
       " +\n    sq\n       3\n    hyp\n       3\n       4\n"),
    Ok("sum3(1, 2, 3) * sum4(1, 2, 3, 4)", "sum3(1,2,3) * sum4(1,2,3,4)", kReal, 60,
       " *\n    sum3\n       1\n       2\n       3\n    sum4\n       1\n       2\n       3\n       4\n"),
    Ok("SQ(sq(2) - 1)", "sq(sq(2) - 1)", kReal, 9, " sq\n    -\n       sq\n          2\n       1\n"),
    // A call with another number of arguments than its function takes: no value, no type.
    Ok("sq(1, 2)", "sq(1,2)", kNull, 0),
    Fails("sq(1, 2) + 1", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    sq(1,2) (<Null>)\n    +\n    1 (SINT32)"),
    // Fields and their types: distances, angles and areas.
    Ok("{D} + {HD}", "{D} + {HD}", kDist, 14),
    Ok("{HD} * {D}", "{HD} * {D}", kArea, 40),
    Ok("{D} * {D}", "{D} * {D}", kArea, 100),
    Ok("{HD} * {HD}", "{HD} * {HD}", kArea, 16),
    Ok("{D} + {D}", "{D} + {D}", kDist, 20),
    Ok("{SD} + {D}", "{SD} + {D}", kDist, 15),
    Ok("{VD} * {HD}", "{VD} * {HD}", kArea, 12),
    Ok("{HA} + {A}", "{HA} + {A}", kAngle, 1.5),
    Ok("{VA} + {HA}", "{VA} + {HA}", kAngle, 0.75),
    Ok("-{D}", "-{D}", kDist, -10, " -\n    {D}\n"),
    Ok("{D} / {D}", "{D} / {D}", kDist, 1),
    // A power evaluates as a power and takes the type rule of a division.
    Ok("{R} ^ .5", "{R} ^ 0.500000", kReal, 4, " ^\n    {R}\n    0.500000\n"),
    Ok("{D} ^ {D}", "{D} ^ {D}", kDist, 1e10),
    // Integers widen; BOOL counts as UINT8 and SCALEF as REAL.
    Ok("2 * 3", "2 * 3", kSInt32, 6),
    Ok("2 * 3.0", "2 * 3.000000", kReal, 6),
    Ok("{I8} + {I32}", "{I8} + {I32}", kSInt32, -40),
    Ok("{U8} * {U16}", "{U8} * {U16}", kUInt16, 128),
    Ok("{I16} - {U32}", "{I16} - {U32}", kUInt32, -48),
    Ok("{U8} - {R}", "{U8} - {R}", kReal, -8),
    Ok("{B} + {I16}", "{B} + {I16}", kSInt16, -15),
    Ok("{S} * 2", "{S} * 2", kReal, 1.9992),
    // Type mismatches: the first one of a compile is the one reported.
    Fails("{D} * 2", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {D} (DIST)\n    *\n    2 (SINT32)"),
    Fails("{D} - {HD}", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {D} (DIST)\n    -\n    {HD} (HDIST)"),
    Fails("{HD} + {D} * 2", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {D} (DIST)\n    *\n    2 (SINT32)"),
    Fails("{HA} - {A}", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {HA} (HANG)\n    -\n    {A} (ANGLE)"),
    Fails("{R} + {INT}", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {R} (REAL)\n    +\n    {INT} (INT)"),
    Fails("({D} + 1) ^ 2", EXP_TYPE_MISMATCH,
          "type mismatch Type Mismatch :\n\n    {D} (DIST)\n    +\n    1 (SINT32)"),
    // The parser's stack holds 600 entries. The deepest nesting of parentheses fills it with the
    // start state, 597 open parentheses, the innermost expression and its closing parenthesis;
    // unary minus signs with the start state, 598 signs and the number.
    Ok(Nested(597), "1", kSInt32, 1),
    Fails(Nested(598), EXP_SYNTAX, kSyntax),
    Fails(Nested(601), EXP_SYNTAX, kSyntax),
    Ok(kMinusChain, kMinusChain.c_str(), kSInt32, 1),
    Fails(std::string(599, '-') + "1", EXP_SYNTAX, kSyntax),
    Fails(std::string(601, '-') + "1", EXP_SYNTAX, kSyntax),
    Ok(kLongSumText, kLongSumText.c_str(), kSInt32, 2000),
    Fails(LongSum(2001, "+"), EXP_SYNTAX, kSyntax),
    Fails(LongSum(100000, "*"), EXP_SYNTAX, kSyntax),
};

std::string ReadDump(Expr* expr) {
    testkit::TempFolder folder("cxd");
    std::string path = folder.File("dump.txt");
    EXPECT_EQ(_exp_DumpExpr(expr, path.c_str()), EXP_OK);
    std::string bytes = testkit::ReadFileBytes(path);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end()); // a text file
    return bytes;
}

class ExpressionTable : public testing::TestWithParam<ExpressionCase> {
protected:
    void SetUp() override {
        table_ = CreateTestTable();
        g_calls.Reset();
        _exp_SetErrorFunc(RecordMessage);
    }
    void TearDown() override {
        _exp_SetErrorFunc(nullptr);
        _exp_DeleteSymTab(table_);
    }
    SymbolTable* table_ = nullptr;
};

TEST_P(ExpressionTable, CompilesToItsCodeMessageTextDumpTypeAndValue) {
    const ExpressionCase& c = GetParam();
    Expr* expr = reinterpret_cast<Expr*>(1);
    EXPECT_EQ(_exp_CompileExpr(c.text.c_str(), table_, &expr), c.code);
    if (c.message) {
        EXPECT_EQ(g_calls.messages, std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(g_calls.messages.empty()) << g_calls.messages.front();
    }
    if (c.code != EXP_OK) {
        EXPECT_EQ(expr, nullptr);
        return;
    }
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->GetText(), std::string(c.getText));
    EXPECT_EQ(expr->CheckType(), c.type);
    double value = -12345;
    EXPECT_EQ(_exp_EvalExpr(expr, &value), EXP_OK);
    EXPECT_DOUBLE_EQ(value, c.value);
    if (c.dump) {
        EXPECT_EQ(ReadDump(expr), c.dump);
    }
    EXPECT_EQ(_exp_DeleteExpr(expr), EXP_OK);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExpressionTable, testing::ValuesIn(kCases));

} // namespace
