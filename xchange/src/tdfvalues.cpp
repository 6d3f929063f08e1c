// The value forms of a text format definition.
#include "tdfvalues.h"

#include <stdlib.h>

namespace xchange {

// "013010" gives a carriage return and then a line feed. The length alone decides how many
// characters come out, so both texts are cleared first and stay empty for any other length.
void DecodeTerminator(const std::string& value, std::string& first, std::string& second) {
    first.clear();
    second.clear();
    if (value.size() != 3 && value.size() != 6) return;
    // atoi gives 0 for text that does not start with a number, and assign still makes a
    // one-character string of it, so "000" yields a NUL character and not an empty text.
    first.assign(1, static_cast<char>(atoi(value.substr(0, 3).c_str())));
    if (value.size() == 6) second.assign(1, static_cast<char>(atoi(value.substr(3, 3).c_str())));
}

std::string DecodeSeparator(const std::string& value) {
    // Tested before the number is parsed: code 0 fails the range test below and would come back as
    // the literal text "000".
    if (value == "000") return std::string();
    char* end = nullptr;
    long code = value.empty() ? 0 : strtol(value.c_str(), &end, 10);
    // The whole value must be a number: "9" and "009" both give a tab, while "9a" comes back as it
    // stands. An empty value leaves end null and is returned empty.
    if (end && *end == '\0' && code >= 1) return std::string(1, static_cast<char>(code & 0xFF));
    return value;
}

uint32_t PassNumberOf(const std::string& name) {
    uint32_t number = 0;
    // Stopping after six characters keeps the result below one million, so it cannot overflow.
    for (size_t k = 0; k < name.size() && k < 6 && name[k] >= '0' && name[k] <= '9'; ++k)
        number = number * 10 + static_cast<uint32_t>(name[k] - '0');
    return number;
}

std::vector<std::string> ListNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty()) break;
        names.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

void SplitLink(const std::string& link, std::string& kind, std::string& source) {
    kind.clear();
    source.clear();
    size_t first = link.find('|');
    if (first == std::string::npos) return;
    size_t second = link.find('|', first + 1);
    kind = link.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // With a single bar this is the first bar again, so "|Txt" gives "Txt" as both kind and
    // source.
    size_t last = link.rfind('|');
    source = link.substr(last + 1);
    source.erase(0, source.find_first_not_of(' ') == std::string::npos ? source.size()
                                                                       : source.find_first_not_of(' '));
}

std::string ConstantText(const std::string& stored) {
    std::string text = stored;
    // The index moves on after an erase, so of two adjacent marks one survives: "~~a" becomes
    // "~a".
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == '~') text.erase(k, 1);
    for (char& c : text)
        if (c == '^') c = '\n';
    return text;
}

} // namespace xchange
