// The schema container base: every schema container owns a database container of the store
// (VDBContainer, class 0x4402) as its delegate and three run-time library lists of key
// descriptors, and forwards its container operations to the delegate.
//
// CSchemaContainerT<I> implements slots 3 to 120 of any schema container interface I:
//   Persist, the property hooks and GetDataBlock as the schema object base does, except that
//   every data block is the delegate's answer for the same class id;
//   GetKeyList     the container's own key list (not the delegate's);
//   Put            with no keys, the key list;
//   AddIndex       with no keys, the key list when no name is given, the index key list when
//                  one is;
//   every other operation of slots 12 to 34 unchanged to the delegate;
//   the typed slots 35 to 120: the address of their argument (the 36th of each group, slots
//   70 and 113, the argument itself) to slot 13 (set) or 14 (get); they answer 0.
// Concrete containers fill the key lists in their constructors (AppendKey) and add their own
// slots, then Copy, Destroy, GetMetaClass and Impl.
#pragma once

#include "base/schemaobject.h"
#include "recschema/schemacontainer.h"

// Appends a new key descriptor to a list that then owns it: the container frees it.
bool AppendKey(VLinkList* list, const char* name, uint16_t fieldNumber, uint32_t classId, uint16_t propIndex,
               uint32_t typeId, uint16_t size);

// The value kinds of the typed slots by number; the 36th of each group hands on its argument
// itself instead of its address.
enum TypedSlotKind : uint32_t {
#define SCHEMA_TYPED_SLOT_KIND(Kind) tsk##Kind,
    SCHEMA_TYPED_SLOTS(SCHEMA_TYPED_SLOT_KIND)
#undef SCHEMA_TYPED_SLOT_KIND
        kTypedSlotKindCount
};
static_assert(kTypedSlotKindCount == 43 && tskHAng == 35, "43 typed slots a group; HAng is the 36th");

// The delegate and the lists, created together and freed together.
class SchemaContainerPart {
public:
    SchemaContainerPart();
    // With a delegate of the caller's (owned from then on), for the tests of the forwarding.
    explicit SchemaContainerPart(VDBContainer* delegate);
    ~SchemaContainerPart();
    SchemaContainerPart(const SchemaContainerPart&) = delete;
    SchemaContainerPart& operator=(const SchemaContainerPart&) = delete;

    VDBContainer* delegate;
    VLinkList* spareKeys; // created and freed, filled by no container of the schema
    VLinkList* indexKeys; // the keys of a named index that AddIndex passes when given none
    VLinkList* keys;      // the keys of the container's table
};

template <class I>
class CSchemaContainerT : public I {
public:
    bool Persist(VPersistStream* stream) override { return PersistDelegate(part_.delegate, stream); }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return true; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        return part_.delegate ? part_.delegate->GetDataBlock(classId) : nullptr;
    }

    VLinkList* GetKeyList() override { return part_.keys; }
    void Reserved11(uint32_t) override {}
    void Reserved12(uint32_t value) override {
        if (part_.delegate) part_.delegate->Reserved12(value);
    }
    void Reserved13(uint32_t value) override {
        if (part_.delegate) part_.delegate->Reserved13(value);
    }
    void Reserved14(uint32_t value) override {
        if (part_.delegate) part_.delegate->Reserved14(value);
    }
    int32_t FindByKey(const void* value) override {
        return part_.delegate ? part_.delegate->FindByKey(value) : kNullObjectId;
    }
    int32_t FindByKeys(uint16_t count, const DBKeySlot* values) override {
        return part_.delegate ? part_.delegate->FindByKeys(count, values) : kNullObjectId;
    }
    bool Rewind() override { return part_.delegate && part_.delegate->Rewind(); }
    int32_t CurrentId() override { return part_.delegate ? part_.delegate->CurrentId() : kNullObjectId; }
    int32_t FirstId() override { return part_.delegate ? part_.delegate->FirstId() : kNullObjectId; }
    int32_t LastId() override { return part_.delegate ? part_.delegate->LastId() : kNullObjectId; }
    int32_t NextId() override { return part_.delegate ? part_.delegate->NextId() : kNullObjectId; }
    void Reserved22() override {
        if (part_.delegate) part_.delegate->Reserved22();
    }
    void Reserved23() override {
        if (part_.delegate) part_.delegate->Reserved23();
    }
    int32_t PrevId() override { return part_.delegate ? part_.delegate->PrevId() : kNullObjectId; }
    bool Add(int32_t id) override { return part_.delegate && part_.delegate->Add(id); }
    bool Reserved26(uint32_t a, uint32_t b) override {
        return part_.delegate && part_.delegate->Reserved26(a, b);
    }
    bool Reserved27(uint32_t a, uint32_t b) override {
        return part_.delegate && part_.delegate->Reserved27(a, b);
    }
    bool Put(int32_t id, VLinkList* keys) override {
        return part_.delegate && part_.delegate->Put(id, keys ? keys : part_.keys);
    }
    bool Remove(int32_t id) override { return part_.delegate && part_.delegate->Remove(id); }
    bool SetIndex(const char* indexName) override {
        return part_.delegate && part_.delegate->SetIndex(indexName);
    }
    bool AddIndex(const char* indexName, VLinkList* keys) override {
        if (!keys) keys = indexName ? part_.indexKeys : part_.keys;
        return part_.delegate && part_.delegate->AddIndex(indexName, keys);
    }
    bool SaveBookmark() override { return part_.delegate && part_.delegate->SaveBookmark(); }
    bool GotoBookmark() override { return part_.delegate && part_.delegate->GotoBookmark(); }
    uint32_t Count() override { return part_.delegate ? part_.delegate->Count() : 0; }

#define SCHEMA_TYPED_SLOT_BODIES(Kind)                                                                       \
    int32_t Set##Kind##Value(uint32_t value) override {                                                      \
        this->Reserved13(TypedArgument(&value, tsk##Kind));                                                  \
        return 0;                                                                                            \
    }                                                                                                        \
    int32_t Get##Kind##Value(uint32_t value) override {                                                      \
        this->Reserved14(TypedArgument(&value, tsk##Kind));                                                  \
        return 0;                                                                                            \
    }
    SCHEMA_TYPED_SLOTS(SCHEMA_TYPED_SLOT_BODIES)
#undef SCHEMA_TYPED_SLOT_BODIES

protected:
    CSchemaContainerT() = default;
    explicit CSchemaContainerT(VDBContainer* delegate) : part_(delegate) {}
    ~CSchemaContainerT() = default;

    // The store identity of another container of the same class.
    void CopyContainerIdentity(const CSchemaContainerT& source) {
        if (part_.delegate && source.part_.delegate) part_.delegate->Copy(source.part_.delegate);
    }

    SchemaContainerPart part_;

private:
    static uint32_t TypedArgument(uint32_t* value, TypedSlotKind kind) {
        return kind == tskHAng ? *value : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    }
};
