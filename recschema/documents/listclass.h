// What the schema's member lists have alike (field-book, point, raw-data and view lists): no
// data of their own beyond the container part, a Copy that takes only the store identity of
// another list of the same class, and their own class level as a data block without
// properties. Each list fills its key list in its constructor.
#pragma once

#include "base/schemaclass.h"
#include "base/schemacontainer.h"

template <class Derived, class I>
class ListClass : public SchemaClass<Derived, CSchemaContainerT<I>> {
public:
    // Each list keeps its own database container and its own key lists.
    bool Copy(VObject* source) override {
        Derived* from = this->SameClass(source);
        if (from) this->CopyContainerIdentity(*from);
        return from != nullptr;
    }
    void* GetDataBlock(uint32_t classId) override {
        VMetaClass* own = this->metaClass;
        return own && classId == own->GetId() ? this : CSchemaContainerT<I>::GetDataBlock(classId);
    }
    VObject* Impl() override { return this; }

protected:
    ListClass() = default;
    ~ListClass() = default;

    // Appends one key of the container's table (the fourth descriptor field is always 1).
    void AddKey(const char* name, uint16_t field, uint32_t classId, uint16_t propIndex, uint32_t typeId,
                uint16_t size) {
        AppendKey(this->part_.keys, name, field, classId, propIndex, typeId, size);
    }
};
