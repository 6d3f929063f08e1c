// Typed reads and writes of the formatter properties that the unit settings pages edit,
// addressed by the class id of the level that declares them. A missing formatter reads as 0
// (or the empty text) and takes no writes; a write the formatter refuses leaves it as it was.
#pragma once

#include <stdint.h>

#include <string>

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

namespace unitprops {

uint32_t GetEnum(VFmtParse* formatter, uint32_t classId, uint16_t index);
bool SetEnum(VFmtParse* formatter, uint32_t classId, uint16_t index, uint32_t value);
bool GetBool(VRtti* object, uint32_t classId, uint16_t index);
bool SetBool(VRtti* object, uint32_t classId, uint16_t index, bool value);
char GetChar(VFmtParse* formatter, uint32_t classId, uint16_t index);
bool SetChar(VFmtParse* formatter, uint32_t classId, uint16_t index, char value);
uint8_t GetUInt8(VFmtParse* formatter, uint32_t classId, uint16_t index);
bool SetUInt8(VFmtParse* formatter, uint32_t classId, uint16_t index, uint8_t value);
// One element of a distance formatter's suffix array; empty when absent.
std::string GetDistanceSuffix(VFmtParse* formatter, uint32_t unit);

} // namespace unitprops
