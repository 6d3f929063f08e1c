// The value forms of a definition file; see tdfcodec.h.
#include "fmtdefs/tdfcodec.h"

#include <ctype.h>

namespace tdf {

// Each name is read up to the comma behind it, so the missing last comma is put on first: "A,B" is
// cut as "A,B,". Without it the loop would drop B.
std::vector<std::string> SplitList(const std::string& value) {
    std::string text = value;
    if (!text.empty() && text.back() != ',') text += ',';
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t comma = text.find(',', start); comma != std::string::npos; comma = text.find(',', start)) {
        if (comma == start) break; // the first empty name ends the list
        names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// SplitList undoes this only for names that are not empty and hold no comma. An empty name ends
// the list on reading, and a comma inside a name makes two names of it.
std::string JoinList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + ",";
    return text;
}

std::string MakeLink(const std::string& kind, const std::string& source) {
    return "|" + kind + "|  " + source;
}

// The kind lies between the first two bars and the source behind the last one. The link is emptied
// first, so a false result leaves both fields empty and not as they were.
bool SplitLink(const std::string& text, Link& link) {
    link = Link();
    size_t first = text.find('|');
    if (first == std::string::npos) return false;
    size_t second = text.find('|', first + 1);
    if (second == std::string::npos) return false;
    link.kind = text.substr(first + 1, second - first - 1);
    size_t last = text.rfind('|');
    // Nothing but blanks behind the bar gives npos, which substr would answer with an exception;
    // such a link gets an empty source.
    size_t start = text.find_first_not_of(' ', last + 1);
    link.source = start == std::string::npos ? std::string() : text.substr(start);
    return true;
}

std::string NoLink() {
    return MakeLink("None", "<Null>");
}

int SeparatorCode(const std::string& value) {
    if (value.empty() || value == "000") return -1;
    unsigned long code = 0;
    size_t i = 0;
    // Enough digits to tell "1 or more"; the low eight bits are kept as the reading goes.
    for (; i < value.size() && isdigit(static_cast<unsigned char>(value[i])); ++i)
        code = (code * 10 + unsigned(value[i] - '0')) & 0xFFFFFFul;
    // The digits themselves are checked because the masked number can be 0 for a positive reading:
    // "256" gives code 0, not the character '2'.
    bool positive = false;
    for (size_t j = 0; j < i; ++j)
        positive = positive || value[j] != '0';
    if (positive) return int(code & 0xFF);
    // The cast keeps characters above 127 positive, so none of them can be taken for the -1 of no
    // separator.
    return static_cast<unsigned char>(value[0]);
}

namespace {

// The caller must make sure that three characters stand at this position; nothing here checks the
// length.
bool ThreeDigits(const std::string& text, size_t at, char& character) {
    int code = 0;
    for (size_t i = at; i < at + 3; ++i) {
        if (!isdigit(static_cast<unsigned char>(text[i]))) return false;
        code = code * 10 + (text[i] - '0');
    }
    character = char(code & 0xFF);
    return true;
}

} // namespace

std::string TerminatorCharacters(const std::string& value) {
    if (value.size() != 3 && value.size() != 6) return std::string();
    std::string characters;
    for (size_t at = 0; at < value.size(); at += 3) {
        char character;
        if (!ThreeDigits(value, at, character)) return std::string();
        characters += character;
    }
    return characters;
}

std::string StoredText(const std::string& text) {
    std::string stored = text;
    for (char& c : stored) {
        if (c == '\n')
            c = '^';
        else if (c == '\r')
            c = '~';
    }
    return stored;
}

std::string EngineText(const std::string& stored) {
    std::string text;
    for (char c : stored) {
        // The line end is carried by the caret alone, so "North~^East" becomes one line feed
        // between the words.
        if (c == '~') continue;
        text += c == '^' ? '\n' : c;
    }
    return text;
}

std::string ShownText(const std::string& stored) {
    std::string text = stored;
    for (char& c : text) {
        if (c == '^')
            c = '\n';
        else if (c == '~')
            c = '\r';
    }
    return text;
}

} // namespace tdf
