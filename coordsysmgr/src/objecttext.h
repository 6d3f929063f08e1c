// Texts of object-server objects as the manager's dialogs show them: a string property read
// into a std::string and written from a C string, and a node's name with the description of
// its class standing in for an empty one.
#pragma once

#include <stdint.h>

#include <string>

#include "objserver/objects.h"

// The text of a STRING property; empty when it is unset or cannot be read.
std::string TextProperty(VRtti* object, uint32_t classId, uint16_t index);
// Writes a STRING property; false when the object refuses it.
bool SetTextProperty(VRtti* object, uint32_t classId, uint16_t index, const char* text);
// The description of the object's class ("" without a metaclass).
std::string ClassDescription(VObject* object);
// A transformation node's Name, or its class description when the name is empty.
std::string NodeCaption(VRtti* node);
// Whether the object's class is the class or derives from it.
bool IsKind(VObject* object, uint32_t classId);
