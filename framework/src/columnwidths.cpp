// Column widths to and from their profile text.
#include "columnwidths.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

// Writes widths as comma-ended decimals and reads them back with one cursor that moves through the
// text column by column.
std::string FormatColumnWidths(const std::vector<int>& widths) {
    std::string text;
    for (int width : widths) {
        char number[16];
        snprintf(number, sizeof number, "%d,", width);
        text += number;
    }
    return text;
}

std::vector<int> ParseColumnWidths(const char* text, int count) {
    std::vector<int> widths(size_t(count > 0 ? count : 0), 0);
    const char* position = text ? text : "";
    for (int& width : widths) {
        char* end = nullptr;
        long number = strtol(position, &end, 10);
        if (end != position) {
            // Clamped before narrowing, so an oversized number cannot wrap.
            width = int(number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : number);
            position = end;
        }
        // Never steps past the terminator: "120,80" read for three columns gives 120, 80, 0.
        if (*position) ++position;
    }
    return widths;
}
