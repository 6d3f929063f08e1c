// The unary and binary operator nodes.
#include "exprtree.h"
#include "errors.h"

#include "objserver/valuetypes.h"

#include <math.h>

using calcexpr::Format;
using calcexpr::RaiseError;

// Evaluates, types, prints and dumps the operator nodes by recursing into the operands they own. A
// constructor given an unknown operator or a null operand sets EXP_BAD_NODE but still builds the
// node, so the other methods allow for null operands. Types are combined from the leaves up, and
// the first mismatch keeps a message showing both operands.
UnaryExpr::UnaryExpr(char op, Expr* operand) : op_(op), operand_(operand) {
    if ((op != '-' && op != '+') || !operand) RaiseError(EXP_BAD_NODE);
    SetDepthAbove({operand});
}

double UnaryExpr::Evaluate() {
    if (!operand_) return 0;
    switch (op_) {
    case '+':
        return operand_->Evaluate();
    case '-':
        return -operand_->Evaluate();
    default:
        return 0;
    }
}

void UnaryExpr::Dump(FILE* file, int indent) {
    WriteDumpLine(file, indent, std::string(1, op_));
    if (operand_) operand_->Dump(file, indent + 3);
}

long UnaryExpr::CheckType() {
    return operand_ ? operand_->CheckType() : 0;
}

void UnaryExpr::AppendText(std::string& out) {
    out += op_;
    if (operand_) operand_->AppendText(out);
}

BinaryExpr::BinaryExpr(char op, Expr* left, Expr* right) : left_(left), right_(right), op_(op) {
    bool known = op == '-' || op == '+' || op == '/' || op == '*' || op == '^';
    if (!known || !left || !right) RaiseError(EXP_BAD_NODE);
    SetDepthAbove({left, right});
}

BinaryExpr::~BinaryExpr() {
    delete left_;
    delete right_;
}

double BinaryExpr::Evaluate() {
    if (!left_ || !right_) return 0;
    switch (op_) {
    case '+': {
        // The local fixes the order, which C++ leaves open for the operands of +. It matters
        // because the first error raised is the one that sticks.
        double left = left_->Evaluate();
        return left + right_->Evaluate();
    }
    case '-': {
        double left = left_->Evaluate();
        return left - right_->Evaluate();
    }
    case '*': {
        double left = left_->Evaluate();
        return left * right_->Evaluate();
    }
    case '/': {
        // The divisor first: a zero divisor is an error, and the value stays finite.
        double right = right_->Evaluate();
        double left = left_->Evaluate();
        if (right != 0) return left / right;
        RaiseError(EXP_DIVISION_BY_ZERO);
        // right is zero here, so 5 / 0 gives 0 along with the error code.
        return left * right;
    }
    case '^': {
        double base = left_->Evaluate();
        return pow(base, right_->Evaluate());
    }
    default:
        return 0;
    }
}

void BinaryExpr::Dump(FILE* file, int indent) {
    WriteDumpLine(file, indent, std::string(1, op_));
    if (left_) left_->Dump(file, indent + 3);
    if (right_) right_->Dump(file, indent + 3);
}

long BinaryExpr::CheckType() {
    long left = left_ ? left_->CheckType() : 0;
    long right = right_ ? right_->CheckType() : 0;
    long result = 0;
    // A mismatch further down has already set the code; testing it keeps the nodes above from
    // building a message that RaiseTypeMismatch would drop.
    if (!calcexpr::CombineTypes(left, op_, right, &result) && calcexpr::ErrorCode() == EXP_OK) {
        // The types by the names the equations' fields are declared with ("DIST", "SINT32").
        calcexpr::RaiseTypeMismatch(Format("type mismatch %s :\n\n    %s (%s)\n    %c\n    %s (%s)",
                                           calcexpr::LoadMessage(calcexpr::kMsgTypeMismatch).c_str(),
                                           left_ ? left_->GetText() : "", TyGetNameI(left), op_,
                                           right_ ? right_->GetText() : "", TyGetNameI(right)));
    }
    return result;
}

// Parentheses have no node, so (a + b) * c reads a + b * c: the text need not compile back to the
// same tree.
void BinaryExpr::AppendText(std::string& out) {
    if (left_) left_->AppendText(out);
    out += ' ';
    out += op_;
    out += ' ';
    if (right_) right_->AppendText(out);
}
