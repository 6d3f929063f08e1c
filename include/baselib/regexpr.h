// VRegExpr: a compiled regular expression of the small grep dialect, and DOS wildcards turned
// into one.
//
// Pattern language (one line of text is matched):
//   c      an ordinary character matches itself
//   .      any character but a line feed
//   [set]  any character of the set; [^set] any other; "a-z" is a range; a "-" first or
//          last in the set and a "]" first in it stand for themselves
//   * + ?  zero or more, one or more, zero or one of the preceding element (longest run)
//   ^ $    at the very start: the beginning of the text; at the very end: a line feed or the
//          end of the text
//   \      \b backspace, \e escape, \f form feed, \n line feed, \r carriage return, \s space,
//          \t tab, \xh or \xhh hexadecimal, \^L control code of letter L, \o to \ooo octal;
//          before any other character that character
// A pattern compiles to at most 512 elements (a "+" closure counts twice). Matching runs in
// time proportional to the text length times the pattern length.
#pragma once

#include "baselib/xebdefs.h"

// Slot order is part of the interface.
class VRegExpr {
public:
    virtual void Destroy() = 0;
    // true when the pattern, anchored at the first character, matches the whole text.
    virtual bool Match(const char* text) = 0;
    // The first index at which the pattern matches, or -1. When found and last is given, the
    // index of the last character of the longest match there (index - 1 for an empty match).
    virtual int32_t Search(const char* text, int32_t* last) = 0;
};

// None when the pattern is invalid or too long.
XEBAPI VRegExpr* XebCreateRegExpr(const char* pattern);

// A DOS wildcard ("*" any run, "?" one character, everything else literal) matched against
// lower-case names: any folder part (before the last "\" or "/") is dropped and the pattern
// is lowered; a wildcard without a "." also matches a dot and any extension after it. None
// when the wildcard is longer than 511 characters once converted (507 without a dot).
XEBAPI VRegExpr* XebCreateRegExprDosWildcard(const char* wildcard);
