// The text form of a tree's column widths, as the profile keeps it under "ColumnSize": each
// width in decimal followed by a comma («120,80,200,»).
#pragma once

#include <string>
#include <vector>

std::string FormatColumnWidths(const std::vector<int>& widths);

// The widths of count columns: each column in turn takes the next decimal number of the text
// (0 when there is none) and the character after the number is skipped, so a text with fewer
// numbers than columns gives 0 to the remaining columns.
std::vector<int> ParseColumnWidths(const char* text, int count);
