// One property of a transformation node as the manager's dialogs show and take it: the level
// metaclass that declares it and its index there, read as display text (an enumeration's
// label, a string as it is, any other type through the unit settings' formatter) and written
// back from text or, for an enumeration, from a value index.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "objserver/fmtparse.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"

struct NodeProperty {
    VRtti* node;
    VMetaClass* level;
    uint16_t index;

    uint32_t ClassId() const { return level->GetId(); }
    uint32_t Type() const { return level->GetPropType(index); }
    bool IsEnum() const { return level->IsPropEnum(index); }
    bool IsString() const { return !IsEnum() && Type() == vtString; }
    bool IsReadOnly() const { return level->IsPropReadOnly(index); }
    std::string Label() const { return level->GetPropLabel(index); }
};

// The property at flat index flat of the node's class; false past its last property.
bool ResolveNodeProperty(VRtti* node, uint16_t flat, NodeProperty* property);

// The current value index of an enumeration property.
uint32_t EnumValue(const NodeProperty& property);
// The display labels of all values of the property's enumeration, in value order.
std::vector<std::string> EnumLabels(const NodeProperty& property);
// The value as the user reads it; formatted values are cut to at most limit - 1 characters.
std::string PropertyText(const NodeProperty& property, VFmtParseAll* units, size_t limit);

// Writes an enumeration value index; false when the node refuses it.
bool SetEnumValue(const NodeProperty& property, uint32_t value);
// Writes a string as it is, any other type parsed by the unit settings; false when the text
// does not parse or the node refuses the value.
bool SetPropertyText(const NodeProperty& property, VFmtParseAll* units, const std::string& text);
