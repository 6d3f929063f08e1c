// The node properties declared in propertyvalue.h. Values other than strings are read into
// and written from a buffer large enough for every value type (at most 8 bytes are used).
#include "propertyvalue.h"

#include "objecttext.h"
#include "objserver/vstring.h"

#include <string.h>

namespace {

// The alignment lets the server store any value of up to 8 bytes, a double for instance, directly
// in the buffer.
struct ValueBuffer {
    alignas(8) unsigned char bytes[16];
};

} // namespace

// Turns a position counted over all class levels into the declaring level and the index there. The
// output is written only on success, so callers must not read it after false.
bool ResolveNodeProperty(VRtti* node, uint16_t flat, NodeProperty* property) {
    VMetaClass* meta = node ? node->GetMetaClass() : nullptr;
    if (meta == nullptr || flat >= meta->GetTotalPropCount()) return false;
    VMetaClass* level = nullptr;
    uint16_t index = 0;
    if (!meta->ResolveFlatIndex(flat, &level, &index) || level == nullptr) return false;
    *property = {node, level, index};
    return true;
}

uint32_t EnumValue(const NodeProperty& property) {
    // The buffer starts zeroed, so a value narrower than 32 bits reads correctly: a one-byte 3
    // comes back as 3. A read that stores nothing gives index 0.
    ValueBuffer value = {};
    SvrGetPropValue(property.node, property.ClassId(), property.index, value.bytes);
    uint32_t index = 0;
    memcpy(&index, value.bytes, sizeof index); // every enumeration keeps its index in the low bytes
    return index;
}

std::vector<std::string> EnumLabels(const NodeProperty& property) {
    std::vector<std::string> labels;
    VEnumInfo* enumeration = SvrGetEnum(property.Type());
    if (enumeration == nullptr) return labels;
    // A label's position in the list equals its value index, so a position chosen from the list
    // can be passed to SetEnumValue.
    for (uint32_t i = 0; i < enumeration->GetValueCount(); ++i)
        labels.push_back(enumeration->GetValueLabel(i));
    return labels;
}

std::string PropertyText(const NodeProperty& property, VFmtParseAll* units, size_t limit) {
    // Enumerations and strings are settled first; neither needs the unit settings, so both are
    // shown even when units is null.
    if (property.IsEnum()) {
        VEnumInfo* enumeration = SvrGetEnum(property.Type());
        return enumeration ? enumeration->GetValueLabel(EnumValue(property)) : "";
    }
    if (property.IsString()) return TextProperty(property.node, property.ClassId(), property.index);
    ValueBuffer value = {};
    if (units == nullptr || limit == 0 ||
        !SvrGetPropValue(property.node, property.ClassId(), property.index, value.bytes))
        return std::string();
    // The formatter writes into the string's own storage, which is then cut at the terminator:
    // with a limit of 100, "12.5" shrinks the text from 100 characters to 4.
    std::string text(limit, '\0');
    if (!units->Format(property.Type(), value.bytes, &text[0], static_cast<uint32_t>(limit)))
        return std::string();
    text.resize(strlen(text.c_str()));
    return text;
}

bool SetEnumValue(const NodeProperty& property, uint32_t value) {
    return SvrSetPropValue(property.node, property.ClassId(), property.index, &value);
}

bool SetPropertyText(const NodeProperty& property, VFmtParseAll* units, const std::string& text) {
    if (property.IsString())
        return SetTextProperty(property.node, property.ClassId(), property.index, text.c_str());
    // The current value is loaded before parsing, so the parser starts from a filled buffer, and a
    // property that cannot be read is refused. The node is written only after the text has parsed;
    // every earlier failure leaves it unchanged.
    ValueBuffer value = {};
    if (units == nullptr ||
        !SvrGetPropValue(property.node, property.ClassId(), property.index, value.bytes) ||
        !units->Parse(property.Type(), text.c_str(), value.bytes))
        return false;
    return SvrSetPropValue(property.node, property.ClassId(), property.index, value.bytes);
}
