// The check of a link's equation: a symbol table of "PI", the six functions and the fields the
// link may use, and a compile. Export links (mode 1) use the properties of the record classes
// their sources name; import links (mode 2) the fields their sources stand for, the link's own
// record's aliases mapped back to their fields.
#pragma once

#include <string>
#include <vector>

#include "nestcfg/nestcfg.h"

namespace fmtdefs {

enum EquationMode { ExportEquation = 1, ImportEquation = 2 };

struct EquationResult {
    bool accepted = false;
    std::string message; // the library's message of a refusal
};

// sources: the grid's items separated by tabs; owner: the link's record (import) or class
// description (export).
EquationResult CheckEquation(int mode, const std::string& sources, HINIFILE document,
                             const std::string& owner, const std::string& equation);

// The items of a tab-separated source list (a missing final tab added).
std::vector<std::string> SourceItems(const std::string& sources);
// The source behind an item's last bar, without its leading blanks.
std::string SourceOf(const std::string& item);

} // namespace fmtdefs
