// Typed property access of the formatters through the object server.
#include "formatterprops.h"

namespace unitprops {

// Moves single property values between the pages and the formatters through the object server. The
// server gets only the address of a local variable, so that variable must have exactly the
// property's type and size. Getters start from zero and ignore the call's result, while setters
// report false for a null object without calling the server.
uint32_t GetEnum(VFmtParse* formatter, uint32_t classId, uint16_t index) {
    uint32_t value = 0;
    if (formatter) SvrGetPropValue(formatter, classId, index, &value);
    return value;
}

bool SetEnum(VFmtParse* formatter, uint32_t classId, uint16_t index, uint32_t value) {
    return formatter && SvrSetPropValue(formatter, classId, index, &value);
}

bool GetBool(VRtti* object, uint32_t classId, uint16_t index) {
    // The value travels as a four-byte BOOL; a one-byte bool would be too small for it.
    BOOL value = FALSE;
    if (object) SvrGetPropValue(object, classId, index, &value);
    return value != FALSE;
}

bool SetBool(VRtti* object, uint32_t classId, uint16_t index, bool value) {
    BOOL stored = value ? TRUE : FALSE;
    return object && SvrSetPropValue(object, classId, index, &stored);
}

char GetChar(VFmtParse* formatter, uint32_t classId, uint16_t index) {
    char value = 0;
    if (formatter) SvrGetPropValue(formatter, classId, index, &value);
    return value;
}

bool SetChar(VFmtParse* formatter, uint32_t classId, uint16_t index, char value) {
    return formatter && SvrSetPropValue(formatter, classId, index, &value);
}

uint8_t GetUInt8(VFmtParse* formatter, uint32_t classId, uint16_t index) {
    uint8_t value = 0;
    if (formatter) SvrGetPropValue(formatter, classId, index, &value);
    return value;
}

bool SetUInt8(VFmtParse* formatter, uint32_t classId, uint16_t index, uint8_t value) {
    return formatter && SvrSetPropValue(formatter, classId, index, &value);
}

std::string GetDistanceSuffix(VFmtParse* formatter, uint32_t unit) {
    if (!formatter) return std::string();
    VString* suffix = nullptr;
    // The unit itself is the index into the suffix array, and one element is read.
    if (!SvrGetPropArrayRange(formatter, ClassId::VFPDistance, FmtProp::UnitSuffix, unit, 1, &suffix))
        return "";
    std::string text = suffix ? suffix->GetText() : "";
    // The text is copied first, because the string object may be gone once this reference is
    // released.
    if (suffix) suffix->Release();
    return text;
}

} // namespace unitprops
