// The nodes of a compiled expression. The parser makes one node per rule it reduces (none for
// parentheses); the tree that _exp_CompileExpr hands out is its root. Every node evaluates
// itself to a double, reports the value type of its result (0: no type), gives its text and
// writes itself into a dump, one line a node. A node owns the nodes below it.
//
// Those operations recurse through the tree, so its depth is limited (kMaxTreeDepth): a sum
// of many terms nests as deeply as a text of many parentheses, although it never fills the
// parser's stack.
#pragma once

#include "symboltable.h"

#include <stdio.h>

#include <initializer_list>
#include <string>

class Expr {
public:
    virtual double Evaluate() = 0;
    // One line for this node at indent blanks, then the nodes below at indent + 3.
    virtual void Dump(FILE* file, int indent) = 0;
    // The object server's type id of the result, or 0. A mismatch below sets the error code.
    virtual long CheckType() = 0;
    // The text of the subtree, kept in this node until the next call.
    virtual const char* GetText();
    // Declared after the operations above so that they keep the first slots of the table.
    virtual ~Expr() = default;
    // Appends the text of the subtree (GetText without filling the caches below).
    virtual void AppendText(std::string& out) = 0;

    // 1 for a leaf, else one more than the deepest operand.
    int Depth() const { return depth_; }

protected:
    Expr() = default;
    void SetDepthAbove(std::initializer_list<const Expr*> operands);
    // A dump line: indent blanks, a blank, the item.
    static void WriteDumpLine(FILE* file, int indent, const std::string& item);
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

private:
    std::string text_;
    int depth_ = 1;
};

// Keeps the recursion of every operation well inside a thread's stack of 1 MB.
constexpr int kMaxTreeDepth = 2000;

// A number: its dump line is its text.
class LiteralExpr : public Expr {
public:
    void Dump(FILE* file, int indent) override;
};

class IntegerLiteral final : public LiteralExpr {
public:
    explicit IntegerLiteral(long value) : value_(value) {}
    double Evaluate() override { return value_; }
    long CheckType() override;
    void AppendText(std::string& out) override;

private:
    long value_;
};

class RealLiteral final : public LiteralExpr {
public:
    explicit RealLiteral(double value) : value_(value) {}
    double Evaluate() override { return value_; }
    long CheckType() override;
    void AppendText(std::string& out) override;

private:
    double value_;
};

// A named value of the symbol table.
class SymbolExpr : public Expr {
public:
    explicit SymbolExpr(const calcexpr::Symbol* symbol) : symbol_(symbol) {}
    double Evaluate() override;
    void Dump(FILE* file, int indent) override;
    long CheckType() override;
    void AppendText(std::string& out) override;

protected:
    const calcexpr::Symbol* symbol_;
};

// A field: its value and type come from the caller's callback.
class FieldExpr final : public SymbolExpr {
public:
    using SymbolExpr::SymbolExpr;
    double Evaluate() override;
    long CheckType() override;
};

// A call of a function symbol. Func2Expr to Func4Expr add the second to fourth argument. A
// call whose symbol is no function of its own number of arguments has the value 0 and no type.
class Func1Expr : public SymbolExpr {
public:
    Func1Expr(const calcexpr::Symbol* symbol, Expr* first) : Func1Expr(symbol, {first}) {}
    ~Func1Expr() override;
    double Evaluate() override;
    void Dump(FILE* file, int indent) override;
    long CheckType() override;
    void AppendText(std::string& out) override;

protected:
    Func1Expr(const calcexpr::Symbol* symbol, std::initializer_list<Expr*> arguments);

private:
    static constexpr int kMaxArguments = 4;
    int argumentCount_ = 0;
    Expr* arguments_[kMaxArguments] = {}; // in argument order
};

class Func2Expr : public Func1Expr {
public:
    Func2Expr(const calcexpr::Symbol* symbol, Expr* first, Expr* second)
        : Func1Expr(symbol, {first, second}) {}

protected:
    Func2Expr(const calcexpr::Symbol* symbol, std::initializer_list<Expr*> arguments)
        : Func1Expr(symbol, arguments) {}
};

class Func3Expr : public Func2Expr {
public:
    Func3Expr(const calcexpr::Symbol* symbol, Expr* first, Expr* second, Expr* third)
        : Func2Expr(symbol, {first, second, third}) {}

protected:
    Func3Expr(const calcexpr::Symbol* symbol, std::initializer_list<Expr*> arguments)
        : Func2Expr(symbol, arguments) {}
};

class Func4Expr final : public Func3Expr {
public:
    Func4Expr(const calcexpr::Symbol* symbol, Expr* first, Expr* second, Expr* third, Expr* fourth)
        : Func3Expr(symbol, {first, second, third, fourth}) {}
};

// "-" or "+" before an operand.
class UnaryExpr final : public Expr {
public:
    UnaryExpr(char op, Expr* operand);
    ~UnaryExpr() override { delete operand_; }
    double Evaluate() override;
    void Dump(FILE* file, int indent) override;
    long CheckType() override;
    void AppendText(std::string& out) override;

private:
    char op_;
    Expr* operand_;
};

// "+", "-", "*", "/" or "^" (a power) between two operands.
class BinaryExpr final : public Expr {
public:
    BinaryExpr(char op, Expr* left, Expr* right);
    ~BinaryExpr() override;
    double Evaluate() override;
    void Dump(FILE* file, int indent) override;
    long CheckType() override;
    void AppendText(std::string& out) override;

private:
    Expr* left_;
    Expr* right_;
    char op_;
};

namespace calcexpr {

// The result type of left-type op right-type, or 0 with false when they do not go together.
bool CombineTypes(long left, char op, long right, long* result);

} // namespace calcexpr
