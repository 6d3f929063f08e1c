// dbtest_classes.dll: a resident test class server with the stored classes of testclasses.h,
// built on the database store's public classes the way the record schema builds on them.
#include "testclasses.h"

#include <stddef.h>
#include <string.h>

#include <initializer_list>

namespace {

// These class pointers are passed by address to the registration nodes at the end. While one is
// null, SameClass refuses every source for that class.
VMetaClass* gRecordMeta = nullptr;
VMetaClass* gListMeta = nullptr;
VMetaClass* gBareMeta = nullptr;

// Compares class identity, so an object of a derived or base class does not match. A null source
// or an unregistered class gives false.
bool SameClass(VObject* source, VMetaClass* metaClass) {
    return source && metaClass && source->GetMetaClass() == metaClass;
}

// Data block of the kRecord level.
struct RecordData {
    // The record owns one reference to each of its three strings; Replace and the destructor
    // release them.
    VString* pointId;
    VString* fbName;
    // Stays behind exactly two pointers: a change-tracking test writes to this field by its byte
    // offset, 8.
    uint32_t recNum;
    double height;
    uint32_t tally;
    VString* note;
    uint32_t unstable;
    int16_t flags;
};

// The property operations every test class answers alike; the database level is a delegate.
template <typename Interface>
class CTestStored : public Interface {
public:
    // These hooks accept everything and touch no data. Where a property's value lies is told by
    // the offsets in kRecordProperties.
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return true; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    VObject* Impl() override { return this; }

protected:
    // Creating the delegate can yield null, which the two helpers below test for before using it.
    explicit CTestStored(uint32_t delegateClass)
        : delegate_(static_cast<VRtti*>(SvrCreateObject(delegateClass, nullptr))) {}
    // Runs after the derived destructor, so a derived class may still use the delegate while it
    // cleans up.
    virtual ~CTestStored() { SvrDeleteObject(delegate_); }
    bool PersistDelegate(VPersistStream* stream) { return delegate_ && delegate_->Persist(stream); }
    // A class id that the derived class does not know is passed on to its database level.
    void* DelegateBlock(uint32_t classId) { return delegate_ ? delegate_->GetDataBlock(classId) : nullptr; }

    VRtti* delegate_;
};

class CTestRecord final : public CTestStored<VDBObject> {
public:
    explicit CTestRecord(const TestRecordCtor* ctor) : CTestStored(ClassId::VDBObject) {
        // data_ starts zeroed, which suits the strings and Unstable. RecNum, Height and Flags need
        // their null values instead, so that an unset field can be told from a stored zero.
        data_.recNum = kNullUInt32;
        TySetNull(vtElev, &data_.height);
        data_.tally = 0;
        data_.flags = static_cast<int16_t>(kNullSInt16);
        if (ctor) data_.unstable = ctor->unstable;
    }

    bool Copy(VObject* source) override { return SameClass(source, gRecordMeta); }
    // Deleting here frees the object in the module that allocated it; the private destructor keeps
    // other code from deleting it directly.
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gRecordMeta; }

    // The database level (the id), Point ID, FB Name, RecNum, Height, Tally (a count), Note, Flags.
    bool Persist(VPersistStream* stream) override {
        // The database level comes first in both directions. The fields after it carry no tags, so
        // the writing and reading halves must keep the same order and sizes.
        PersistDelegate(stream);
        if (stream->IsWriting()) {
            stream->WriteString(data_.pointId);
            stream->WriteString(data_.fbName);
            stream->Write(&data_.recNum, 4);
            stream->Write(&data_.height, 8);
            stream->Count(data_.tally);
            stream->WriteString(data_.note);
            stream->Write(&data_.flags, 2);
            // passes_ advances only while Unstable is non-zero, because the left side is tested
            // first. Counting from 0, the first such pass writes nothing extra, the second one
            // byte, the third nothing again. Reading passes do not count.
            if (data_.unstable && (passes_++ & 1)) stream->Write("", 1);
            return stream->GetError() == peNone;
        }
        // Reading may happen on a record that already has strings, so the old one is released
        // before the new one takes its place.
        Replace(&data_.pointId, stream->ReadString());
        Replace(&data_.fbName, stream->ReadString());
        stream->Read(&data_.recNum, 4);
        stream->Read(&data_.height, 8);
        data_.tally = stream->Count(0xFFFFFFFF);
        Replace(&data_.note, stream->ReadString());
        stream->Read(&data_.flags, 2);
        // The stream's error is checked once, after all the reads, instead of after each field.
        return stream->GetError() == peNone;
    }

    void* GetDataBlock(uint32_t classId) override {
        return classId == testids::kRecord ? &data_ : DelegateBlock(classId);
    }

private:
    ~CTestRecord() override {
        // A string that was never set is null and is skipped.
        for (VString* string : {data_.pointId, data_.fbName, data_.note})
            if (string) string->Release();
    }
    static void Replace(VString** slot, VString* string) {
        if (*slot) (*slot)->Release();
        *slot = string;
    }

    RecordData data_ = {};
    uint32_t passes_ = 0;
};

// Persist reports success without even calling the delegate, so not even the id reaches the
// stream. This gives tests an object with an empty stored form.
class CTestBare final : public CTestStored<VDBObject> {
public:
    CTestBare() : CTestStored(ClassId::VDBObject) {}
    bool Copy(VObject* source) override { return SameClass(source, gBareMeta); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gBareMeta; }
    bool Persist(VPersistStream*) override { return true; }
    void* GetDataBlock(uint32_t classId) override { return DelegateBlock(classId); }
};

// Allocated with new because the list keeps only the pointer and FreeKeys deletes it.
KeyDescriptor* Key(const char* name, uint16_t field, uint16_t prop, uint32_t type, uint16_t size) {
    return new KeyDescriptor(RecordKey(name, field, prop, type, size));
}

// A container that leaves navigation, lookup and row changes to its VDBContainer delegate and
// keeps only the key set and key list itself. Where a caller gives no keys, its own list is used.
class CTestList final : public CTestStored<VDBContainer> {
public:
    // keys_ must exist before the body runs, since BuildKeys begins by emptying it. Without a
    // creation record the list gets the ksPoints keys.
    explicit CTestList(const TestListCtor* ctor)
        : CTestStored(ClassId::VDBContainer), keys_(XebCreateLinkList(4, 16)) {
        BuildKeys(ctor ? ctor->keySet : ksPoints);
    }

    bool Copy(VObject* source) override { return SameClass(source, gListMeta); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gListMeta; }
    bool Persist(VPersistStream* stream) override {
        PersistDelegate(stream);
        // Only the number of the key set is stored; the keys are rebuilt from it on reading.
        if (stream->IsWriting()) return stream->Write(&keySet_, 4);
        uint32_t keySet = ksPoints;
        // A short read leaves the present keys in place, and the stream's error then decides the
        // result.
        if (stream->Read(&keySet, 4) == 4) BuildKeys(keySet);
        return stream->GetError() == peNone;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == testids::kList ? &keySet_ : DelegateBlock(classId);
    }

    VLinkList* GetKeyList() override { return keys_; }
    void Reserved11(uint32_t) override {}
    void Reserved12(uint32_t a) override { List()->Reserved12(a); }
    void Reserved13(uint32_t a) override { List()->Reserved13(a); }
    void Reserved14(uint32_t a) override { List()->Reserved14(a); }
    int32_t FindByKey(const void* value) override { return List()->FindByKey(value); }
    int32_t FindByKeys(uint16_t count, const DBKeySlot* values) override {
        return List()->FindByKeys(count, values);
    }
    bool Rewind() override { return List()->Rewind(); }
    int32_t CurrentId() override { return List()->CurrentId(); }
    int32_t FirstId() override { return List()->FirstId(); }
    int32_t LastId() override { return List()->LastId(); }
    int32_t NextId() override { return List()->NextId(); }
    void Reserved22() override { List()->Reserved22(); }
    void Reserved23() override { List()->Reserved23(); }
    int32_t PrevId() override { return List()->PrevId(); }
    bool Add(int32_t id) override { return List()->Add(id); }
    bool Reserved26(uint32_t a, uint32_t b) override { return List()->Reserved26(a, b); }
    bool Reserved27(uint32_t a, uint32_t b) override { return List()->Reserved27(a, b); }
    // Null keys mean the list's own; AddIndex follows the same rule.
    bool Put(int32_t id, VLinkList* keys) override { return List()->Put(id, keys ? keys : keys_); }
    bool Remove(int32_t id) override { return List()->Remove(id); }
    bool SetIndex(const char* name) override { return List()->SetIndex(name); }
    bool AddIndex(const char* name, VLinkList* keys) override {
        return List()->AddIndex(name, keys ? keys : keys_);
    }
    bool SaveBookmark() override { return List()->SaveBookmark(); }
    bool GotoBookmark() override { return List()->GotoBookmark(); }
    uint32_t Count() override { return List()->Count(); }

private:
    ~CTestList() override {
        // The descriptors go first, because destroying the list while it still held them would
        // lose the only pointers to them.
        FreeKeys();
        keys_->Destroy();
    }
    // The cast holds because the constructor asks for a delegate of class VDBContainer.
    VDBContainer* List() { return static_cast<VDBContainer*>(static_cast<VObject*>(delegate_)); }

    void FreeKeys() {
        // Deletes the descriptors while the nodes stay intact, so node->next is still valid; the
        // nodes go afterwards in one call.
        for (XebListNode* node = keys_->GetHead(); node; node = node->next)
            delete XebNodePointer<KeyDescriptor>(node);
        keys_->RemoveAll();
    }
    void Append(KeyDescriptor* key) { keys_->AddTail(&key); }
    // Runs in the constructor and again when a stored list is read, so it first removes the
    // earlier keys. Otherwise a list read back as ksNumbers would hold three point keys and two
    // number keys.
    void BuildKeys(uint32_t keySet) {
        FreeKeys();
        keySet_ = keySet;
        switch (keySet) {
        case ksDated:
            Append(Key("Surveyd", 2, rpRecNum, vtDate, 4));
            break;
        case ksBadName:
            Append(Key("Pt Id", 2, rpPointId, vtString, 16));
            break;
        case ksNumbers:
            Append(Key("Height", 2, rpHeight, vtElev, 8));
            Append(Key("Flags", 3, rpFlags, vtSInt16, 2));
            break;
        // Any other number gets the point keys, while keySet_ keeps the number as given and stores
        // it again.
        default:
            Append(Key("PointID", 2, rpPointId, vtString, 16));
            Append(Key("FBName", 3, rpFBName, vtString, 16));
            Append(Key("RecNum", 4, rpRecNum, vtUInt32, 4));
            break;
        }
    }

    uint32_t keySet_ = ksPoints;
    VLinkList* keys_;
};

// The creation record may be null; the constructor then leaves Unstable at 0.
VObject* MakeRecord(uint32_t, void* creationRecord) {
    return (new CTestRecord(static_cast<TestRecordCtor*>(creationRecord)))->Impl();
}
VObject* MakeList(uint32_t, void* creationRecord) {
    return (new CTestList(static_cast<TestListCtor*>(creationRecord)))->Impl();
}
VObject* MakeBare(uint32_t, void*) {
    return (new CTestBare())->Impl();
}

#define OFFSET_OF(field) static_cast<uint16_t>(offsetof(RecordData, field))
// The entries follow the order of RecordProp, since code addresses a property by its index:
// rpHeight is 3, so Height must be the fourth entry.
const PropDescriptor kRecordProperties[] = {
    {"PointID", 0, vtString, 0, OFFSET_OF(pointId), 0},   {"FBName", 0, vtString, 0, OFFSET_OF(fbName), 0},
    {"RecNum", 0, vtUInt32, 0, OFFSET_OF(recNum), 0},     {"Height", 0, vtElev, 0, OFFSET_OF(height), 0},
    {"Tally", 0, vtUInt32, 0, OFFSET_OF(tally), 0},       {"Note", 0, vtString, 0, OFFSET_OF(note), 0},
    {"Unstable", 0, vtUInt32, 0, OFFSET_OF(unstable), 0}, {"Flags", 0, vtSInt16, 0, OFFSET_OF(flags), 0},
};
// Checks the number of entries, not their order, and does not cover the pointer array below.
static_assert(sizeof kRecordProperties / sizeof kRecordProperties[0] == kRecordPropCount,
              "record properties");
// A new property needs its pointer added here too, as gRecordClass passes this array along with
// kRecordPropCount.
const PropDescriptor* const kRecordProps[] = {
    &kRecordProperties[0], &kRecordProperties[1], &kRecordProperties[2], &kRecordProperties[3],
    &kRecordProperties[4], &kRecordProperties[5], &kRecordProperties[6], &kRecordProperties[7]};

// The base class named here is the same one the constructor passes for its delegate; the two must
// stay in step.
ClassDescriptor gRecordClass = {
    testids::kRecord, 0, ClassId::VDBObject, 0, "VTestRecord", 0, 0, MakeRecord, kRecordProps,
    kRecordPropCount};
ClassDescriptor gListClass = {testids::kList, 0, ClassId::VDBContainer, 0, "VTestList", 0, 0, MakeList,
                              nullptr,        0};
ClassDescriptor gBareClass = {testids::kBare, 0, ClassId::VDBObject, 0, "VTestBare", 0, 0, MakeBare,
                              nullptr,        0};

// Each node ties a class descriptor to the variable for its class pointer, so a mismatched pair
// would make GetMetaClass answer with the wrong class.
ClassRegNode gClassNodes[] = {
    {nullptr, &gRecordMeta, &gRecordClass},
    {nullptr, &gListMeta, &gListClass},
    {nullptr, &gBareMeta, &gBareClass},
};
SvrClassServerTable gServer(0, gClassNodes);

} // namespace

// C linkage keeps C++ parameter types out of the exported name, so the function can be looked up
// by name in the loaded library.
extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
