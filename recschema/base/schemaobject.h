// The schema object base: every persistent object of the schema owns a database object of
// the store (VDBObject, class 0x4401) as its delegate, which carries the object's identity in
// the store (object id and database) and writes and reads the id when the object persists.
//
// CSchemaObjectT<I> implements the root slots 3 to 9 of any schema interface I: Persist runs
// the delegate's Persist; the property hooks accept everything and keep no information; every
// data block the derived levels do not answer is the delegate's, so the store's properties
// (0x4401, 0) "Object ID" and (0x4401, 1) "VDB" are read and written on the delegate.
#pragma once

#include "objserver/objserver.h"

// The persisted part of a delegate: its object id. Without a delegate the null id is written
// and an id read is passed over, so the stored form keeps its layout.
bool PersistDelegate(VRtti* delegate, VPersistStream* stream);

// The owned delegate. When the store's classes are not registered there is none, and the
// object then has no identity in a store.
class SchemaDelegate {
public:
    SchemaDelegate();
    ~SchemaDelegate();
    SchemaDelegate(const SchemaDelegate&) = delete;
    SchemaDelegate& operator=(const SchemaDelegate&) = delete;

    VRtti* Get() const { return delegate_; }
    bool Persist(VPersistStream* stream) { return PersistDelegate(delegate_, stream); }
    // Takes the object id and database of another schema object's delegate.
    void CopyIdentity(const SchemaDelegate& source);

private:
    VRtti* delegate_;
};

template <class I>
class CSchemaObjectT : public I {
public:
    bool Persist(VPersistStream* stream) override { return delegate_.Persist(stream); }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return true; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t) override { return delegate_.Get(); }

protected:
    CSchemaObjectT() = default;
    ~CSchemaObjectT() = default;

    SchemaDelegate delegate_;
};

// True when source is an object of the class with the given id.
bool IsObjectOfClass(VObject* source, uint32_t classId);
