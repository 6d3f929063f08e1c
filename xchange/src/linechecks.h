// Whether a line of a data-collector file can be read, told before a record is made of it:
// the first line must be a header line, every other line must begin with a two-digit record
// code, and every field of the line of the code's record class must hold what its kind reads
// (the record schema's RecCheckLine, run on a scratch record of the class). A code of the
// format that names no record class (20, 43, a second 00 line) passes: such lines are left
// out as the format has it. A line that does not pass is refused with the reason given here
// (unreadablelines.h).
#pragma once

#include "recschema/linecheck.h"
#include "recschema/vqxinfo.h"

#include <stdint.h>

#include <map>
#include <string>

namespace xchange {

class LineChecks {
public:
    LineChecks();
    ~LineChecks();
    LineChecks(const LineChecks&) = delete;
    LineChecks& operator=(const LineChecks&) = delete;

    // Empty when the line is a header line: "00", then the five unit digits in columns 41 to
    // 45; else why not.
    static std::string HeaderFault(const std::string& line);
    // Empty when the line begins with two digits and every field of the line of its record
    // class (classId; 0: none, nothing more to check) reads cleanly under the layout; else
    // why not.
    std::string RecordFault(const std::string& line, uint32_t classId, VVQXInfo* layout);

private:
    static std::string FieldFault(const std::string& line, const RecLineFault& fault);

    RecCheckLineFunction check_ = nullptr;
    std::map<uint32_t, VObject*> scratch_; // one record of each class met, outside the store
};

} // namespace xchange
