// Whether a line of a data-collector file can be read.
#include "linechecks.h"

#include "strings.h"
#include "unreadablelines.h"
#include "vqxformat.h"

#include "objserver/objserver.h"

#include <windows.h>

namespace xchange {

namespace {

// The unit digits of a header line: columns 41 to 45 (counted from 1).
constexpr size_t kUnitDigits = 40, kUnitDigitCount = 5;

// A plain range test, independent of the locale; characters with negative values simply fail it.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned KindText(uint32_t kind) {
    switch (kind) {
    case rlfNumber:
        return XchangeString::kKindNumber;
    case rlfDigit:
        return XchangeString::kKindDigit;
    case rlfHexDigit:
        return XchangeString::kKindHexDigit;
    case rlfInteger:
        return XchangeString::kKindInteger;
    default:
        return XchangeString::kKindCoded;
    }
}

} // namespace

LineChecks::LineChecks() {
    // Finds the schema library only if it is already loaded. Without it or its export check_ stays
    // null, and RecordFault tests nothing beyond the record code.
    HMODULE schema = GetModuleHandleA(REC_SCHEMA_LIBRARY);
    if (schema)
        check_ = reinterpret_cast<RecCheckLineFunction>(
            reinterpret_cast<void*>(GetProcAddress(schema, REC_CHECK_LINE_EXPORT)));
}

LineChecks::~LineChecks() {
    for (auto& record : scratch_)
        SvrDeleteObject(record.second);
}

std::string LineChecks::HeaderFault(const std::string& line) {
    bool header = line.size() >= kUnitDigits + kUnitDigitCount && line.compare(0, 2, "00") == 0;
    // The length test above comes first and header ends the loop, so a short line is never indexed
    // past its end.
    for (size_t k = kUnitDigits; header && k < kUnitDigits + kUnitDigitCount; ++k)
        header = IsDigit(line[k]);
    return header ? std::string() : ReasonText(XchangeString::kNoHeaderLine);
}

std::string LineChecks::RecordFault(const std::string& line, uint32_t classId, VVQXInfo* layout) {
    if (line.size() < 2 || !IsDigit(line[0]) || !IsDigit(line[1]))
        return ReasonText(XchangeString::kNoRecordCode);
    if (!classId || !check_) return std::string();
    // A reference into the map: the first line of a class creates its record there, and later
    // lines of that class reuse it.
    VObject*& record = scratch_[classId];
    if (!record) record = SvrCreateObject(classId, nullptr);
    RecLineFault fault = {0, 0, rlfNone};
    // When no scratch record can be made the line passes, as the check could not be run.
    if (!record || check_(record, line.c_str(), layout, &fault)) return std::string();
    return FieldFault(line, fault);
}

std::string LineChecks::FieldFault(const std::string& line, const RecLineFault& fault) {
    // The field may start beyond the end of a short line, where substr would throw; the text shown
    // is then empty. A field that is only partly there is shown as far as it goes.
    std::string text = fault.column < line.size() ? line.substr(fault.column, fault.width) : std::string();
    // Columns count from 0 in the fault and from 1 in the message: column 40 with width 5 is
    // reported as 41 to 45. A width of 0 is reported as a single column.
    return ReasonText(XchangeString::kFieldFault, fault.column + 1,
                      fault.column + (fault.width ? fault.width : 1), text.c_str(),
                      ReasonText(KindText(fault.kind)).c_str());
}

} // namespace xchange
