// The file's text: reading a document from it and writing a document as it.
//
// Own lines are "%d,%s": the text's length in bytes, a comma, the text, then CR LF. The first
// two are "[Version_I]" and "version              =1"; then, section by section in document
// order (a section before its sub-sections), the header "[A::B]" and the section's own
// entries, "name", blanks up to column 21, "=", the value. A value that begins or ends with a
// blank, begins with a double quote or holds a line break is written between double quotes,
// with "\\", "\r" and "\n" for a backslash, a carriage return and a line feed.
//
// Plain lines follow: for every section with plain entries a plain header "[A::B]" and
// "name=value" lines, a value that begins or ends with a blank, or is itself quoted, between
// double quotes (the profile functions take one pair of quotes off).
//
// Reading takes both kinds of line in any order; a later line for the same entry wins and
// decides its form. An own line whose length does not match is accepted only as the profile
// functions leave it after rewriting the file: an entry line without the blanks before "=",
// shorter than its length by exactly those blanks.
#pragma once

#include <string>

namespace nestcfg {

class Section;

enum class ParseResult { Ok, Damaged, UnknownVersion };

// Why a text was refused: the line, counted from 1 (the last line when the text ends too
// early), and what is wrong with it, quoting the offending text.
struct ParseProblem {
    size_t line = 0;
    std::string what;
};

// Reads text into an empty root; on any result but Ok the root holds part of the text only,
// and problem (when given) says where and why.
ParseResult ParseDocumentText(const std::string& text, Section& root, ParseProblem* problem = nullptr);

// "<path>, line <n>: <what is wrong>", as a refused file is reported.
std::string DescribeRefusal(const std::string& path, const ParseProblem& problem);

// Plain entries that a plain line cannot hold (a line break in the value, a "]" in the
// section path) are given the own form first.
std::string FormatDocumentText(Section& root);

} // namespace nestcfg
