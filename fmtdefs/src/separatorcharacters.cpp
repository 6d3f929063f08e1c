// The special characters; see separatorcharacters.h.
#include "separatorcharacters.h"

#include <stdio.h>

namespace fmtdefs {

namespace {

constexpr size_t kLongestLine = 255;

// The codes with built-in items, in list order.
bool HasBuiltInItem(unsigned code) {
    return code <= 32 || (code >= 127 && code <= 255);
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Reads one line of at most kLongestLine characters (the rest of a longer line is skipped);
// false at the end of the file. ended tells whether the line had its line end.
bool ReadLine(FILE* file, std::string& line, bool& ended) {
    line.clear();
    ended = false;
    int c;
    bool any = false;
    while ((c = fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (line.size() < kLongestLine) line += char(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The item of an "ascii_value" line: the rest after its first two words (blanks before it
// kept) up to a comma, with a blank after it; false for any other line.
bool AsciiValueItem(const std::string& line, std::string& item) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return false;
    size_t end = line.find_first_of(" \t", at);
    if (line.compare(at, end == std::string::npos ? std::string::npos : end - at, "ascii_value") != 0)
        return false;
    if (end == std::string::npos) return false;
    size_t second = line.find_first_not_of(" \t", end);
    if (second == std::string::npos) return false;
    size_t rest = line.find_first_of(" \t", second);
    if (rest == std::string::npos) return false;
    item = line.substr(rest, line.find(',', rest) - rest) + " ";
    return true;
}

} // namespace

std::vector<std::string> BuiltInSpecialCharacters(const std::function<std::string(unsigned code)>& label) {
    std::vector<std::string> items;
    for (unsigned code = 0; code <= 255; ++code) {
        if (!HasBuiltInItem(code)) continue;
        char text[64];
        snprintf(text, sizeof text, "%s %3.3u", label(code).c_str(), code);
        items.push_back(text);
    }
    return items;
}

std::vector<std::string> AsciiValueItems(const std::string& path) {
    std::vector<std::string> items;
    FILE* file = fopen(path.c_str(), "r");
    if (!file) {
        FILE* made = fopen(path.c_str(), "w");
        if (!made) return items;
        fputs("[ASCII VALUES]\n", made);
        fclose(made);
        file = fopen(path.c_str(), "r");
        if (!file) return items;
    }
    std::string line, item;
    bool ended;
    while (ReadLine(file, line, ended))
        if (AsciiValueItem(line, item)) items.push_back(item);
    fclose(file);
    return items;
}

void SplitSpecialCharacter(const std::string& item, std::string& name, std::string& contents) {
    size_t close = item.find('>');
    if (close == std::string::npos) {
        name = Trimmed(item);
        contents.clear();
        return;
    }
    name = Trimmed(item.substr(0, close + 1));
    contents.clear();
    for (char c : item.substr(close + 1))
        if (c != ' ') contents += c;
}

} // namespace fmtdefs
