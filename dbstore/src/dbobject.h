// The persistent level of stored objects (CDBObject, class 0x4401) and the database container
// (CDBContainer, class 0x4402).
//
// Both keep, right after their table pointer, the data block of the VDBObject level: the object
// id (SINT32, null for none) at offset 4 and the database (VDB*, not owned) at offset 8, where
// the object server reads and writes the properties "Object ID" and "VDB". Every schema object
// owns such an object as its database level.
#pragma once

#include "dbstore/dbstore.h"

// Offsets of the VDBObject level's properties in its data block.
constexpr uint16_t kObjectIdOffset = 4;
constexpr uint16_t kDatabaseOffset = 8;

// The metaclasses of the three classes, set when the object server registers them.
extern VMetaClass* gDBMetaClass;
extern VMetaClass* gDBObjectMetaClass;
extern VMetaClass* gDBContainerMetaClass;

// The id and database of the VDBObject level, read from any object that is a kind of it.
bool ReadDBIdentity(VObject* object, int32_t* id, VDB** database);
// Whether the object's class is the class or derives from it.
bool IsKindOf(VObject* object, uint32_t classId);

// The operations of the VDBObject level over an interface that ends with Impl.
template <typename Interface>
class CDBObjectLevel : public Interface {
public:
    // Writes or reads the 4-byte object id.
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        if (stream->IsWriting()) return stream->Write(&id_, sizeof id_);
        return stream->Read(&id_, sizeof id_) == sizeof id_;
    }
    // Both properties are read and written by the object server at their places.
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t) override { return this; }
    VObject* Impl() override { return this; }

protected:
    // Takes the identity of a source whose class id is classId.
    bool CopyIdentity(VObject* source, uint32_t classId) {
        VMetaClass* metaClass = source ? source->GetMetaClass() : nullptr;
        if (!metaClass || metaClass->GetId() != classId) return false;
        return ReadDBIdentity(source, &id_, &database_);
    }

    int32_t id_ = kNullObjectId;
    VDB* database_ = nullptr;
};

class CDBObject final : public CDBObjectLevel<VDBObject> {
public:
    bool Copy(VObject* source) override { return CopyIdentity(source, ClassId::VDBObject); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gDBObjectMetaClass; }

    static void CheckLayout();
};

// Names its table by its id and forwards every container operation to its database.
class CDBContainer final : public CDBObjectLevel<VDBContainer> {
public:
    bool Copy(VObject* source) override { return CopyIdentity(source, ClassId::VDBContainer); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gDBContainerMetaClass; }

    VLinkList* GetKeyList() override { return nullptr; }
    void Reserved11(uint32_t) override {}
    void Reserved12(uint32_t) override {}
    void Reserved13(uint32_t) override {}
    void Reserved14(uint32_t) override {}
    int32_t FindByKey(const void* value) override;
    int32_t FindByKeys(uint16_t count, const DBKeySlot* values) override;
    bool Rewind() override;
    int32_t CurrentId() override;
    int32_t FirstId() override;
    int32_t LastId() override;
    int32_t NextId() override;
    void Reserved22() override {}
    void Reserved23() override {}
    int32_t PrevId() override;
    bool Add(int32_t id) override;
    bool Reserved26(uint32_t a, uint32_t b) override;
    bool Reserved27(uint32_t a, uint32_t b) override;
    bool Put(int32_t id, VLinkList* keys) override;
    bool Remove(int32_t id) override;
    bool SetIndex(const char* indexName) override;
    bool AddIndex(const char* indexName, VLinkList* keys) override;
    bool SaveBookmark() override;
    bool GotoBookmark() override;
    uint32_t Count() override;

    static void CheckLayout();

private:
    // Calls the database with the container's table name; none without a database.
    template <typename Result, typename Call>
    Result Forward(Result none, Call call) {
        if (!database_) return none;
        char table[kTableNameSize];
        database_->TableName(id_, table);
        return call(table);
    }
};

VObject* CreateDBObject(uint32_t defaultFlag, void* creationRecord);
VObject* CreateDBContainer(uint32_t defaultFlag, void* creationRecord);
