// The unit settings of a text-format export: while it runs, the formatters write numbers with
// a decimal point, no digit grouping and no unit suffix, so that a file reads the same
// whatever the user's display settings. Precision, units and the angle, date and
// elevation-mask formatters keep the user's settings.
//
// Every setting changed is remembered with the formatter it belongs to and set back to that
// formatter's own value when the object goes, so every way out of an export restores the
// user's formatters.
#pragma once

#include <stdint.h>

#include <vector>

class VFmtParse;
class VFmtParseAll;

namespace xchange {

class ExportFormatting {
public:
    // Switches the formatters of the set (none: nothing to switch).
    explicit ExportFormatting(VFmtParseAll* units);
    // Sets every changed setting back, the last changed first.
    ~ExportFormatting();
    ExportFormatting(const ExportFormatting&) = delete;
    ExportFormatting& operator=(const ExportFormatting&) = delete;

private:
    struct Saved {
        VFmtParse* formatter;
        uint32_t level; // the class that declares the property
        uint16_t index;
        uint32_t value; // a CHAR in its low byte, or a BOOL
    };
    void Change(VFmtParse* formatter, uint32_t level, uint16_t index, uint32_t value);

    std::vector<Saved> saved_;
};

} // namespace xchange
