// Helpers every class of the library shares: string references and class tests.
#include "xformbase.h"

#include "baselib/readable.h"
#include "geoxform/kernel/xffile.h"
#include "geoxform/kernel/xfpayload.h"

#include <math.h>

namespace xfm {

void AssignString(VString** slot, VString* source) {
    if (*slot == source) return;
    if (source) source->AddRef();
    ReleaseString(slot);
    *slot = source;
}

void ReleaseString(VString** slot) {
    if (*slot) (*slot)->Release();
    *slot = nullptr;
}

void SetString(VString** slot, const char* text) {
    VString* created = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    ReleaseString(slot);
    *slot = created;
}

const char* TextOf(VString* string) {
    return string ? string->GetText() : "";
}

void NullIfNotANumber(double triple[3]) {
    if (isnan(triple[0]) || isnan(triple[1]) || isnan(triple[2])) XfSetNullTriple(triple);
}

VString** NameSlotOf(VXFormBase* node) {
    uint8_t* block = static_cast<uint8_t*>(node->GetDataBlock(GeoClassId::XFormBase));
    return block ? reinterpret_cast<VString**>(block + 4) : nullptr;
}

bool IsKindOf(VObject* object, uint32_t classId) {
    if (!XebReadable(object, sizeof(void*))) return false;
    VMetaClass* meta = object->GetMetaClass();
    return meta && meta->IsKindOf(classId);
}

uint16_t NodeFamily(VObject* node) {
    if (IsKindOf(node, GeoClassId::Datum)) return XF_NODE_FAMILY_DATUM;
    if (IsKindOf(node, GeoClassId::Projection)) return XF_NODE_FAMILY_PROJECTION;
    if (IsKindOf(node, GeoClassId::Transform)) return XF_NODE_FAMILY_PLANE;
    return XF_NODE_FAMILY_OTHER;
}

} // namespace xfm
