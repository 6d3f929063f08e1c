// The base of every node and the number literals.
#include "exprtree.h"
#include "errors.h"

#include "objserver/valuetypes.h"

#include <algorithm>

using calcexpr::Format;

// Supplies what the nodes share: a depth taken from the operands, a cached text that GetText
// builds through the virtual AppendText, and dump lines, which for a number hold that same text.
void Expr::SetDepthAbove(std::initializer_list<const Expr*> operands) {
    int deepest = 0;
    for (const Expr* operand : operands)
        if (operand) deepest = std::max(deepest, operand->Depth());
    depth_ = deepest + 1;
}

const char* Expr::GetText() {
    text_.clear();
    AppendText(text_);
    return text_.c_str();
}

void Expr::WriteDumpLine(FILE* file, int indent, const std::string& item) {
    // The empty string padded to indent gives the blanks: indent 3 puts four before the item.
    fprintf(file, "%*s %s\n", indent, "", item.c_str());
}

void LiteralExpr::Dump(FILE* file, int indent) {
    std::string text;
    AppendText(text);
    WriteDumpLine(file, indent, text);
}

long IntegerLiteral::CheckType() {
    return vtSInt32;
}

void IntegerLiteral::AppendText(std::string& out) {
    out += Format("%ld", value_);
}

long RealLiteral::CheckType() {
    return vtReal;
}

// Six decimals.
void RealLiteral::AppendText(std::string& out) {
    out += Format("%lf", value_);
}
