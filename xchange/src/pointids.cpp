// The point identifiers a collector takes.
#include "pointids.h"

#include "props.h"
#include "strings.h"
#include "texts.h"

#include <string.h>

namespace xchange {

namespace {

// Decides whether a point identifier fits the collector's short or long layout and reports the one
// that does not. RecordPointIdFault finds the identifiers of a record by their property labels and
// passes each to PointIdFault, whose result, 0 or a string id, ShowPointIdFault turns into a
// warning.
constexpr size_t kShortLimit = 4;
constexpr size_t kLongLimit = 14;

bool AllDigits(const std::string& id) {
    for (size_t k = id.size(); k > 0; --k)
        if (id[k - 1] < '0' || id[k - 1] > '9') return false;
    return true;
}

bool IsPointIdLabel(const char* label) {
    return label &&
           (!strcmp(label, "PointID") || !strcmp(label, "Src Pt ID") || !strcmp(label, "Trgt Pt ID"));
}

} // namespace

// The order matters only when both faults apply: "12A45" in the short layout gives
// kAlphaCharacters with DigitsFirst, otherwise kTooLarge. The long layout accepts letters, and an
// empty identifier passes in both.
unsigned PointIdFault(const std::string& id, bool shortLayout, PointIdOrder order) {
    bool tooLong = id.size() > (shortLayout ? kShortLimit : kLongLimit);
    bool alpha = shortLayout && !AllDigits(id);
    if (order == PointIdOrder::DigitsFirst && alpha) return ExportString::kAlphaCharacters;
    if (tooLong) return ExportString::kTooLarge;
    return alpha ? unsigned(ExportString::kAlphaCharacters) : 0u;
}

unsigned RecordPointIdFault(VObject* record, bool shortLayout, std::string& id) {
    // Goes from the record's own class up through its bases, since each level lists its own
    // properties. The search stops at the first fault, leaving that identifier in id.
    for (VMetaClass* level = record->GetMetaClass(); level; level = level->GetBase()) {
        for (uint16_t index = 0; index < level->GetPropCount(); ++index) {
            if (!IsPointIdLabel(level->GetPropLabel(index))) continue;
            id = GetText(record, level->GetId(), index);
            unsigned fault = PointIdFault(id, shortLayout, PointIdOrder::LengthFirst);
            if (fault) return fault;
        }
    }
    return 0;
}

void ShowPointIdFault(HWND owner, const std::string& id, unsigned fault) {
    Warn(owner, OwnText(ExportString::kPointId) + " " + id + " " + OwnText(fault));
}

} // namespace xchange
