// The object texts declared in objecttext.h.
#include "objecttext.h"

#include "geoxform/xform.h"
#include "objserver/metaclass.h"
#include "objserver/vstring.h"

std::string TextProperty(VRtti* object, uint32_t classId, uint16_t index) {
    if (object == nullptr) return std::string();
    VString* value = nullptr;
    std::string text;
    // The text is copied into the std::string before the reference is released, because the
    // VString may not outlive that release.
    if (SvrGetPropValue(object, classId, index, &value) && value != nullptr) text = value->GetText();
    // Tested apart from the read's result, so a string handed out by a read that failed is
    // released too.
    if (value != nullptr) value->Release();
    return text;
}

bool SetTextProperty(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    if (object == nullptr) return false;
    // A null text is written as an empty string. The reference made here is released below whether
    // or not the object accepted the value.
    VString* value = SvrCreateStringW(text ? text : "", 0, -1);
    const bool set = SvrSetPropValue(object, classId, index, &value);
    if (value != nullptr) value->Release();
    return set;
}

std::string ClassDescription(VObject* object) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    const char* description = meta ? meta->GetDescription() : nullptr;
    return description ? description : "";
}

std::string NodeCaption(VRtti* node) {
    const std::string name = TextProperty(node, ClassId::VXFormBase, XFormBaseProp::Name);
    // Only a name of length zero is replaced; one made of blanks is shown as it is.
    return name.empty() ? ClassDescription(node) : name;
}

bool IsKind(VObject* object, uint32_t classId) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    return meta != nullptr && meta->IsKindOf(classId);
}
