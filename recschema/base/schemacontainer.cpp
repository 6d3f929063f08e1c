// The database delegate and the key lists of schema containers.
#include "base/schemacontainer.h"

#include <new>
#include <string.h>

namespace {

// Lists of pointers: 4-byte elements, grown 16 nodes at a time.
VLinkList* NewKeyList() {
    return XebCreateLinkList(sizeof(KeyDescriptor*), 16);
}

void FreeKeyList(VLinkList* list) {
    if (!list) return;
    for (XebListNode* node = list->GetHead(); node; node = node->next)
        delete XebNodePointer<KeyDescriptor>(node);
    list->Destroy();
}

} // namespace

bool AppendKey(VLinkList* list, const char* name, uint16_t fieldNumber, uint32_t classId, uint16_t propIndex,
               uint32_t typeId, uint16_t size) {
    if (!list || !name) return false;
    KeyDescriptor* key = new (std::nothrow) KeyDescriptor();
    if (!key) return false;
    strncpy(key->Name, name, sizeof key->Name - 1);
    key->FieldNumber = fieldNumber;
    key->ClassId = classId;
    key->PropIndex = propIndex;
    key->One = 1;
    key->TypeId = typeId;
    key->Size = size;
    if (list->AddTail(&key)) return true;
    delete key;
    return false;
}

SchemaContainerPart::SchemaContainerPart()
    // A VDBContainer derives from VObject along one line of single bases: the same address.
    : SchemaContainerPart(static_cast<VDBContainer*>(SvrCreateObject(ClassId::VDBContainer, nullptr))) {}

SchemaContainerPart::SchemaContainerPart(VDBContainer* delegate)
    : delegate(delegate), spareKeys(NewKeyList()), indexKeys(NewKeyList()), keys(NewKeyList()) {}

SchemaContainerPart::~SchemaContainerPart() {
    FreeKeyList(spareKeys);
    FreeKeyList(indexKeys);
    FreeKeyList(keys);
    SvrDeleteObject(delegate);
}
