// The layout of a record line of a text-format export: each field entry of a record link
// laid out by its field definition (tag, fixed width with alignment and pad characters,
// decimals, terminator), separators and the first member of a separator group between them.
// Both text-format exporters write their lines through it; they differ only in when the
// null rules apply and in how an over-long value is cut (LayoutRules).
#pragma once

#include "processtdf.h"

#include <windows.h>

#include <string>

namespace xchange {

// The value after the field's "Decimals" (d): a value of anything but "-", "." and digits is
// left alone; a negative one loses every other character and gets one "-" in front; then the
// fraction is filled with zeros to d digits and cut to d digits (no rounding); d = 0 drops
// the point. An empty value becomes "." and d zeros.
std::string FormatDecimals(const std::string& value, int decimals);
// The text placed in width blanks: "Left" from the first column, "Right" ending at the last,
// "Center" from width/2 - length/2; any other alignment gives the blanks alone. The text is
// not longer than width.
std::string Aligned(const std::string& text, size_t width, const std::string& alignment);
// The pad characters: with "Full" every blank becomes its first character; otherwise "Right"
// fills the trailing blanks and "Left" the leading ones.
void FillPad(std::string& text, const FieldEntry& entry);
// Empty, only blanks, or "<Null>".
bool IsNullValue(const std::string& value);
// The field's "IfnullExport" rule on a null value: "Value" gives its "ExportValue", "Omit" one
// blank, "Null" "<Null>"; false for "Error" (the export must stop).
bool ApplyNullRule(FieldEntry& entry);

struct LayoutRules {
    bool nullRulesWhileFormatting; // after a field's decimals, rather than before the line
    bool keepFirstCharacters;      // an over-long value keeps its first characters, always
};

class FieldLayout {
public:
    FieldLayout(HWND owner, const ModelList<GroupSeparator>& groups, LayoutRules rules)
        : owner_(owner), groups_(groups), rules_(rules) {}

    // Appends the entries [first, first + count) to the line; false after the message of a
    // stop (a group without members, or a required field without data).
    bool WriteFields(std::vector<FieldEntry>& entries, size_t first, size_t count, std::string& line);

private:
    bool WriteField(FieldEntry& entry, std::string& line);
    std::string FitWidth(FieldEntry& entry, const std::string& text, bool constant);
    bool FirstMember(const std::string& group, std::string& separator) const;
    // The length warning of a field entry, once per entry and run.
    void WarnLength(FieldEntry& entry, unsigned message);

    HWND owner_;
    const ModelList<GroupSeparator>& groups_;
    LayoutRules rules_;
};

} // namespace xchange
