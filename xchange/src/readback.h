// Whether a record line, as a record writes it, reads back as it was written: the line is
// read into a new record of the same class (outside the store, under the same units and
// layout) and written again. A text or a number that is wider than its column moves the
// fields after it, which are then read as something else (a GPS observation's method digit
// taken from its feature code, a latitude from the digits of an epoch count): such a line
// does not read back. Only a last text longer than its field may lose its tail, which changes
// no other value.
#pragma once

#include "recschema/vqxinfo.h"

#include <stdint.h>

#include <string>

class VObject;

namespace xchange {

class ReadBackCheck {
public:
    ReadBackCheck() = default;
    ~ReadBackCheck();
    ReadBackCheck(const ReadBackCheck&) = delete;
    ReadBackCheck& operator=(const ReadBackCheck&) = delete;

    // -1 when the line of the record reads back; else the first column (from 0) where the
    // line written again from what was read differs from it.
    int32_t FirstDifference(VObject* record, const std::string& line, VVQXInfo* layout);

private:
    VVQXInfo* units_ = nullptr; // the file's units, for the records read back
};

} // namespace xchange
