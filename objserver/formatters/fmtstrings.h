// Ids of the value formatters' strings in the object server's own string table, and loading
// them: class and property labels, enumeration value texts, default names and suffixes.
#pragma once

#include "fmtstringids.h"
#include "objserver/vstring.h"

#include <stdint.h>

#include <string>

namespace objsvr {
namespace fmt {

namespace StringId {
constexpr uint32_t kMonthNames = FS_MONTH_JAN;                       // 80-91 "Jan+January" ... "Dec+December"
constexpr uint32_t kDayNames = FS_DAY_SUN;                           // 92-98 "Sun+Sunday" ... "Sat+Saturday"
constexpr uint32_t kDistanceSuffixes = FS_DIST_SUFFIX_METERS;        // 159-171
constexpr uint32_t kTemperatureSuffixes = FS_TEMP_SUFFIX_FAHRENHEIT; // 172-173
constexpr uint32_t kPressureSuffixes = FS_PRESS_SUFFIX_MM_HG;        // 174-177
constexpr uint32_t kAreaSuffixes = FS_AREA_SUFFIX_METERS2;           // 183-185
constexpr uint32_t kVolumeSuffixes = FS_VOLUME_SUFFIX_METERS3;       // 194-197
constexpr uint32_t kLatitudePositive = FS_LATITUDE_POSITIVE;         // "N"
constexpr uint32_t kLatitudeNegative = FS_LATITUDE_NEGATIVE;         // "S"
constexpr uint32_t kLongitudePositive = FS_LONGITUDE_POSITIVE;       // "E"
constexpr uint32_t kLongitudeNegative = FS_LONGITUDE_NEGATIVE;       // "W"
constexpr uint32_t kAm = FS_AM;
constexpr uint32_t kPm = FS_PM;
constexpr uint32_t kTrueName = FS_DEFAULT_TRUE_NAME;   // "T+True"
constexpr uint32_t kFalseName = FS_DEFAULT_FALSE_NAME; // "F+False"
constexpr uint32_t kDecimalChar = FS_DECIMAL_CHAR;     // "."
constexpr uint32_t kDegreeChar = FS_DEGREE_CHAR;       // the degree sign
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
