// Properties of objects as key=value lines of transformation text files: every property that a
// line can carry (not read-only, not object-valued, not an array) is written by its name, and a
// line sets the property of that name through the object server, so the object's own
// validation and change handling apply.
#pragma once

#include "textform.h"

#include "objserver/fmtparse.h"
#include "objserver/objects.h"

namespace xfm {

// Sets the property named key (without regard to case, searched through the class chain) from
// value; false when there is no such property, it cannot be carried by a line, the text is not
// a value of its type, or the object server refuses the value. A real is a plain number in
// internal units (as this library writes it); a text that is not one, such as an angle in
// degrees, minutes and seconds written by an installation through its default formats, is read
// by the formatter collection at its defaults that units makes on first need, when given.
class DefaultUnits {
public:
    DefaultUnits() = default;
    DefaultUnits(const DefaultUnits&) = delete;
    DefaultUnits& operator=(const DefaultUnits&) = delete;
    ~DefaultUnits();
    VFmtParse* Get();

private:
    VFmtParse* units_ = nullptr;
    bool tried_ = false;
};
bool SetPropertyFromText(VRtti* object, const char* key, const char* value, char decimalChar,
                         DefaultUnits* units = nullptr);

// Adds a line for every property of object, root level first, each after indent; false when a
// text value could not be read back from its line.
bool AddPropertyLines(VRtti* object, const char* indent, TextBuilder* builder);

} // namespace xfm
