// The compiled form of a pattern and the matcher behind VRegExpr.
//
// A pattern compiles to a sequence of elements: a character, any character but a line feed,
// a set, or the zero-width anchors at the beginning and at the end of a line, each consuming
// element once, any number of times or at most once ("x+" is compiled as "xx*"). Matching
// follows every way through the sequence at once (a state per element), so its time is the
// text length times the number of elements and a pattern can never take exponential time.
#pragma once

#include "baselib/regexpr.h"

#include <algorithm>
#include <bitset>
#include <vector>

class CRegExpr final : public VRegExpr {
public:
    static const size_t kMaxElements = 512;

    // None when the pattern is invalid or has more than kMaxElements elements.
    static CRegExpr* Compile(const char* pattern);

    void Destroy() override { delete this; }
    bool Match(const char* text) override;
    int32_t Search(const char* text, int32_t* last) override;

private:
    enum class Kind : unsigned char { Char, Any, Set, LineStart, LineEnd };
    enum class Repeat : unsigned char { Once, AnyNumber, Optional };
    struct Element {
        Kind kind;
        Repeat repeat;
        unsigned char ch;
        unsigned short set; // index into sets_
    };
    using CharSet = std::bitset<256>;

    class Parser;

    bool Consumes(const Element& element, unsigned char c) const;
    void FollowEmpty(std::vector<char>& states, const char* text, size_t length, size_t position) const;
    bool Step(const std::vector<char>& states, std::vector<char>& next, unsigned char c) const;
    // The end of the longest match starting at start, or -1; wholeText asks for a match
    // that ends at the end of the text only.
    long LongestMatch(const char* text, size_t length, size_t start, bool wholeText) const;

    std::vector<Element> elements_;
    std::vector<CharSet> sets_;
};
