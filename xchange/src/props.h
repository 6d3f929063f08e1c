// Property access of the converters on records, field books and the project: 32-bit values
// and texts by (class id of the declaring level, index), and a stored object's id.
#pragma once

#include "objserver/objserver.h"

#include <stdint.h>

#include <string>

namespace xchange {

inline VRtti* Rtti(VObject* object) {
    return static_cast<VRtti*>(object);
}

// 0 when the value cannot be read; BOOL, ENUM, INT, SINT32 and UINT32 values alike.
uint32_t GetU32(VObject* object, uint32_t classId, uint16_t index);
bool SetU32(VObject* object, uint32_t classId, uint16_t index, uint32_t value);
double GetReal(VObject* object, uint32_t classId, uint16_t index);
// Empty when the value cannot be read or is none.
std::string GetText(VObject* object, uint32_t classId, uint16_t index);
bool SetText(VObject* object, uint32_t classId, uint16_t index, const std::string& text);
// The stored object's id; kNullObjectId for none.
int32_t ObjectIdOf(VObject* object);

} // namespace xchange
