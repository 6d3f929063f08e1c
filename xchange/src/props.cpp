// Property access of the converters.
#include "props.h"

#include "dbstore/dbstore.h"

namespace xchange {

// Reads and writes single properties of an object through the object server, addressed by the
// declaring class and the index within it. The readers start from a default, and a null object
// gives that default back; the setters answer false for one. GetText and SetText release the
// string objects they handle, so callers deal only in std::string.
uint32_t GetU32(VObject* object, uint32_t classId, uint16_t index) {
    uint32_t value = 0;
    if (!object || !SvrGetPropValue(Rtti(object), classId, index, &value)) return 0;
    return value;
}

bool SetU32(VObject* object, uint32_t classId, uint16_t index, uint32_t value) {
    return object && SvrSetPropValue(Rtti(object), classId, index, &value);
}

double GetReal(VObject* object, uint32_t classId, uint16_t index) {
    double value = 0;
    if (object) SvrGetPropValue(Rtti(object), classId, index, &value);
    return value;
}

std::string GetText(VObject* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!object || !SvrGetPropValue(Rtti(object), classId, index, &value) || !value) return std::string();
    // Copied before the release, because the string object may go away with it.
    std::string text = value->GetText();
    value->Release();
    return text;
}

bool SetText(VObject* object, uint32_t classId, uint16_t index, const std::string& text) {
    if (!object) return false;
    VString* value = SvrCreateStringW(text.c_str(), 0, -1);
    bool stored = value && SvrSetPropValue(Rtti(object), classId, index, &value);
    if (value) value->Release();
    return stored;
}

int32_t ObjectIdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(Rtti(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

} // namespace xchange
