// The value forms of a text format definition as the definition reader decodes them: record
// terminators, separators, pass names, lists of names, link texts and constant texts.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace xchange {

// A record terminator "Value": three decimal digits give one character, six give two (the
// first three the first); any other length gives none. first and second receive the texts.
void DecodeTerminator(const std::string& value, std::string& first, std::string& second);
// A separator "Value": "000" is none, a decimal number of 1 or more the one character of that
// code (its low eight bits), anything else the literal text.
std::string DecodeSeparator(const std::string& value);
// The decimal value of the leading digits of at most the first six characters; 0 for none.
uint32_t PassNumberOf(const std::string& name);
// The names of a list, each followed by a comma, up to the first empty name; a last name
// without its comma counts.
std::vector<std::string> ListNames(const std::string& list);
// A link "|kind|  source": the kind between the first two bars, the source after the last bar
// without its leading blanks. Text before the first bar is ignored.
void SplitLink(const std::string& link, std::string& kind, std::string& source);
// The constant text of a "Txt" link: every "~" dropped (the character that moves into its
// place is not tested again), every "^" a line feed.
std::string ConstantText(const std::string& stored);

} // namespace xchange
