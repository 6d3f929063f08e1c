// Ids of the value formatters' strings in the object server's own string table, and loading
// them: class and property labels, enumeration value texts, default names and suffixes.
#pragma once

#include "objserver/vstring.h"

#include <stdint.h>

#include <string>

namespace objsvr {
namespace fmt {

namespace StringId {
constexpr uint32_t kMonthNames = 80;           // 80-91 "Jan+January" ... "Dec+December"
constexpr uint32_t kDayNames = 92;             // 92-98 "Sun+Sunday" ... "Sat+Saturday"
constexpr uint32_t kDistanceSuffixes = 159;    // 159-171
constexpr uint32_t kTemperatureSuffixes = 172; // 172-173
constexpr uint32_t kPressureSuffixes = 174;    // 174-177
constexpr uint32_t kAreaSuffixes = 183;        // 183-185
constexpr uint32_t kVolumeSuffixes = 194;      // 194-197
constexpr uint32_t kLatitudePositive = 223;    // "N"
constexpr uint32_t kLatitudeNegative = 224;    // "S"
constexpr uint32_t kLongitudePositive = 225;   // "E"
constexpr uint32_t kLongitudeNegative = 226;   // "W"
constexpr uint32_t kAm = 231;
constexpr uint32_t kPm = 232;
constexpr uint32_t kTrueName = 241;    // "T+True"
constexpr uint32_t kFalseName = 242;   // "F+False"
constexpr uint32_t kDecimalChar = 251; // "."
constexpr uint32_t kDegreeChar = 252;  // the degree sign
} // namespace StringId

// A string of the object server's table ("" when it is missing).
std::string LoadText(uint32_t id);
// The first character of a string (0 when it is missing or empty).
char LoadChar(uint32_t id);
// A new VString holding the text (the caller owns the reference); none when out of memory.
VString* NewString(const std::string& text);
// The object server's null text.
const char* NullValueText();

} // namespace fmt
} // namespace objsvr
