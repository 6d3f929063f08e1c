// The layout of a record line of a text-format export.
#include "fieldlayout.h"

#include "strings.h"
#include "texts.h"

#include <stdlib.h>

#include <algorithm>

namespace xchange {

namespace {

// IsNullValue recognises this text as a missing value, and the "Null" rule writes it, so both must
// use the same spelling.
constexpr const char kNull[] = "<Null>";
constexpr const char kWarningCaption[] = "Warning";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Works on the characters alone and cuts instead of rounding: with 2 decimals "12.3456" becomes
// "12.34" and "5" becomes "5.00". Text with any character besides digits, points and minus signs
// comes back unchanged.
std::string FormatDecimals(const std::string& value, int decimals) {
    for (char c : value)
        if (c != '-' && c != '.' && !IsDigit(c)) return value;
    std::string text = value;
    // A minus sign may stand behind padding zeros. For "00-5.25" it is turned into a zero, the
    // leading zeros are removed and the sign goes in front, giving "-5.25".
    if (text.find('-') != std::string::npos) {
        for (char& c : text)
            if (c != '.' && !IsDigit(c)) c = '0';
        text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
        text.insert(0, 1, '-');
    }
    size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    // A negative count is treated as 0, and with 0 the point is removed too, so "5.7" becomes "5".
    size_t digits = decimals > 0 ? static_cast<size_t>(decimals) : 0;
    size_t fraction = text.size() - point - 1;
    if (fraction < digits) text.append(digits - fraction, '0');
    text.erase(digits == 0 ? point : point + 1 + digits);
    return text;
}

// The text must not be longer than the width, or the subtraction for "Right" wraps around;
// FitWidth cuts it beforehand. "Center" halves both sizes in whole numbers: 3 characters in a
// width of 10 start at 5 - 1 = 4. Any other alignment name yields blanks only.
std::string Aligned(const std::string& text, size_t width, const std::string& alignment) {
    std::string placed(width, ' ');
    size_t start = 0;
    if (alignment == "Left")
        start = 0;
    else if (alignment == "Right")
        start = width - text.size();
    else if (alignment == "Center")
        start = width / 2 - text.size() / 2;
    else
        return placed;
    placed.replace(start, text.size(), text);
    return placed;
}

// Only the first character of each fill text is used. The full fill replaces blanks inside the
// text as well and rules out the other two. Otherwise the right side goes first, so an all-blank
// text is filled by it entirely. With left "0" and right "*", "  12 " becomes "0012*".
void FillPad(std::string& text, const FieldEntry& entry) {
    if (!entry.full.empty()) {
        std::replace(text.begin(), text.end(), ' ', entry.full[0]);
        return;
    }
    if (!entry.right.empty())
        for (size_t k = text.size(); k > 0 && text[k - 1] == ' '; --k)
            text[k - 1] = entry.right[0];
    if (!entry.left.empty())
        for (size_t k = 0; k < text.size() && text[k] == ' '; ++k)
            text[k] = entry.left[0];
}

bool IsNullValue(const std::string& value) {
    return value.find_first_not_of(' ') == std::string::npos || value == kNull;
}

// Changes valueText in place and returns false only for a null value under "Error". A rule name
// not listed here leaves the value as it is.
bool ApplyNullRule(FieldEntry& entry) {
    if (!IsNullValue(entry.valueText)) return true;
    const std::string& rule = entry.ifNullExport;
    if (rule == "Error") return false;
    if (rule == "Value")
        entry.valueText = entry.exportValue;
    else if (rule == "Omit")
        entry.valueText = " ";
    else if (rule == "Null")
        entry.valueText = kNull;
    return true;
}

// Stops quietly at the end of the list when the range reaches past it. On false, the line still
// holds what was appended before the failure, so the caller must not use it as a finished record.
bool FieldLayout::WriteFields(std::vector<FieldEntry>& entries, size_t first, size_t count,
                              std::string& line) {
    for (size_t k = first; k < first + count && k < entries.size(); ++k) {
        FieldEntry& entry = entries[k];
        if (entry.isField) {
            if (!WriteField(entry, line)) return false;
        } else if (entry.isSeparator) {
            line += entry.terminator;
        } else if (entry.isGroup) {
            std::string separator;
            if (!FirstMember(entry.fieldName, separator)) return false;
            line += separator;
        }
    }
    return true;
}

bool FieldLayout::WriteField(FieldEntry& entry, std::string& line) {
    line += entry.tag;
    bool constant = entry.hasTextConstant;
    std::string text = constant ? entry.textConstant : entry.valueText;
    if (!entry.decimals.empty()) {
        text = FormatDecimals(text, atoi(entry.decimals.c_str()));
        // Cuts to the width before FitWidth sees the text, so no length warning comes up for such
        // a field: "1234.50" in a width of 6 becomes "1234.5".
        if (entry.fixed && text.size() > entry.fixedLength) {
            text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
            text.resize(std::min<size_t>(text.size(), entry.fixedLength));
        }
    }
    // ApplyNullRule works on the entry, so the formatted text goes into valueText first and is
    // read back afterwards. A replacement value is therefore not passed through the decimals step.
    // Constant text is exempt.
    if (rules_.nullRulesWhileFormatting && !constant) {
        entry.valueText = text;
        if (!ApplyNullRule(entry)) {
            Warn(owner_, OwnText(ExportString::kMissingData));
            return false;
        }
        text = entry.valueText;
    }
    // A fixed width takes precedence over a terminator, which is then not written.
    if (entry.fixed) {
        line += FitWidth(entry, text, constant);
    } else if (entry.terminated) {
        line += text;
        if (entry.terminatorIsGroup) {
            std::string separator;
            if (!FirstMember(entry.terminatorGroup, separator)) return false;
            line += separator;
        } else {
            line += entry.terminator;
        }
    }
    return true;
}

// A text longer than the width is cut first: a value with a point (after its first
// character) to its first characters, with the precision warning; one without to its last
// characters (or its first, by the rules), with the truncation warning; a constant text to
// its first characters, with the warning only when it is too long even without its line
// feeds.
std::string FieldLayout::FitWidth(FieldEntry& entry, const std::string& text, bool constant) {
    size_t width = entry.fixedLength;
    std::string fitted = text;
    if (text.size() > width) {
        if (constant) {
            if (static_cast<size_t>(
                    std::count_if(text.begin(), text.end(), [](char c) { return c != '\n'; })) > width)
                WarnLength(entry, ExportString::kTruncates);
            fitted = text.substr(0, width);
        } else if (text.find('.', 1) != std::string::npos) {
            // In a width of 5, "123.456" keeps "123.4", while "1234567" in the branch below keeps
            // "34567", or "12345" when the rules keep the first characters.
            WarnLength(entry, ExportString::kLosesPrecision);
            fitted = text.substr(0, width);
        } else {
            WarnLength(entry, ExportString::kTruncates);
            fitted = rules_.keepFirstCharacters ? text.substr(0, width) : text.substr(text.size() - width);
        }
    }
    // The text now fits, as Aligned requires. Filling comes last because it replaces the blanks
    // that alignment leaves around the text.
    std::string placed = Aligned(fitted, width, entry.alignment);
    FillPad(placed, entry);
    return placed;
}

// The first entry of the group in list order wins. If the group is absent, the user is warned,
// separator stays untouched and the callers give up the line.
bool FieldLayout::FirstMember(const std::string& group, std::string& separator) const {
    for (const GroupSeparator& member : groups_.items)
        if (member.group == group) {
            separator = member.separator;
            return true;
        }
    Warn(owner_, OwnText(DefinitionString::kNoGroupSection));
    return false;
}

void FieldLayout::WarnLength(FieldEntry& entry, unsigned message) {
    // The flag stays set in the entry and covers both kinds of length warning, so a long export
    // does not stop at a message box for every record.
    if (entry.warned) return;
    entry.warned = 1;
    std::string text =
        OwnText(ExportString::kDestination) + " " + entry.fieldName + " " + OwnText(message) + " ";
    MessageBoxA(owner_, text.c_str(), kWarningCaption, MB_OK | MB_ICONINFORMATION);
}

} // namespace xchange
