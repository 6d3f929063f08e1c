// Helpers of the record schema's tests: the class servers registered for the whole program,
// objects that are deleted at scope end, property access, and the line of a record.
#pragma once

#include "objserver/objserver.h"
#include "objtestkit.h"
#include "recschema/recbase.h"
#include "recschema/vqxinfo.h"

#include <memory>
#include <string>

namespace rstest {

// Registers the database store and the record schema through a list file of this program
// (once, in main) and unregisters them at the end.
void RegisterSchema();
void UnregisterSchema();

using objtest::ObjectDeleter;
using objtest::Owned;

using objtest::Create;

// A line layout context with the layout, coordinate order and distance unit given.
Owned<VVQXInfo> Layout(int32_t vqxType, int32_t coordOrder = 0, int32_t distanceUnit = 0);

// String properties as text ("<null>" for no string) and set from text (null for nullptr).
std::string GetText(VRtti* object, uint32_t classId, uint16_t index);
bool SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text);
double GetReal(VRtti* object, uint32_t classId, uint16_t index);
int32_t GetInt(VRtti* object, uint32_t classId, uint16_t index);

// The record's line in a buffer of kRecordLineSize bytes.
std::string Format(VRecBase* record, VVQXInfo* layout);

} // namespace rstest
