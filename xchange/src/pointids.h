// The point identifiers a collector takes: at most 4 digits in the short layout, at most 14
// characters of any kind in the long layout, and the messages that stop an export over one
// that does not fit.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

class VObject;

namespace xchange {

// 0 when the identifier fits, else the string of its fault (too long, or not all digits).
// The raw-data exporters test the length first, the reduced-point exporters the digits.
enum class PointIdOrder { LengthFirst, DigitsFirst };
unsigned PointIdFault(const std::string& id, bool shortLayout, PointIdOrder order);
// The first identifier of the record (its point-id properties, labelled "PointID",
// "Src Pt ID" or "Trgt Pt ID", on its class and then on each base) that does not fit;
// answers its fault and the identifier, or 0.
unsigned RecordPointIdFault(VObject* record, bool shortLayout, std::string& id);
// "Point ID ", a blank, the identifier, a blank and the fault's text, in a warning box.
void ShowPointIdFault(HWND owner, const std::string& id, unsigned fault);

} // namespace xchange
