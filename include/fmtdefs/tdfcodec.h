// The value forms of a format definition file, made and read: name lists, link texts,
// separator and terminator values and the stored form of constant texts. Pure text
// functions: nothing here touches a document.
#pragma once

#include <string>
#include <vector>

namespace tdf {

// Lists: every name followed by one comma, no blanks ("A,B,"); the empty list is "". Reading
// adds a missing final comma and stops at the first empty name ("A,,B," gives A).
std::vector<std::string> SplitList(const std::string& value);
std::string JoinList(const std::vector<std::string>& names);

// Links: "|kind|  source". Reading takes the kind from between the first and the second bar
// and the source from behind the last bar without its leading blanks; text before the first
// bar is ignored. False (both parts empty) when the text holds fewer than two bars.
struct Link {
    std::string kind;
    std::string source;
};
std::string MakeLink(const std::string& kind, const std::string& source);
bool SplitLink(const std::string& text, Link& link);
// "|None|  <Null>": the link of a property or element that takes nothing.
std::string NoLink();

// A separator's "Value": "000" is no character (-1); a text whose decimal reading (as far as
// its leading digits go) is 1 or more is that code's low eight bits ("044" a comma, "9" the
// tab); any other text stands for its first character ("x"). The empty text is none.
int SeparatorCode(const std::string& value);

// A terminator's "Value": three digits give one character, six digits two (the first three
// the first); any other length gives none (the empty text).
std::string TerminatorCharacters(const std::string& value);

// Constant texts of export links. Stored: a line feed as "^" and a carriage return as "~".
// The export engine turns "^" back into a line feed and drops "~"; the link grid shows both
// characters again.
std::string StoredText(const std::string& text);
std::string EngineText(const std::string& stored);
std::string ShownText(const std::string& stored);

} // namespace tdf
