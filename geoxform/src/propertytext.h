// Properties of objects as key=value lines of transformation text files: every property that a
// line can carry (not read-only, not object-valued, not an array) is written by its name, and a
// line sets the property of that name through the object server, so the object's own
// validation and change handling apply.
#pragma once

#include "textform.h"

#include "objserver/objects.h"

namespace xfm {

// Sets the property named key (without regard to case, searched through the class chain) from
// value; false when there is no such property, it cannot be carried by a line, the text is not
// a value of its type, or the object server refuses the value.
bool SetPropertyFromText(VRtti* object, const char* key, const char* value, char decimalChar);

// Adds a line for every property of object, root level first, each after indent; false when a
// text value could not be read back from its line.
bool AddPropertyLines(VRtti* object, const char* indent, TextBuilder* builder);

} // namespace xfm
