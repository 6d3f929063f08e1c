// CMru: a recently-used list of texts (class 0x434A).
//
// Its members are VMruString objects, each numbered by the order in which the list received
// it ("MRU Order", the list's key "Added"), so the list walks them oldest first whatever ids the
// store gave them: the store hands freed ids out again, so a newer text may well have a
// smaller id than an older one. A text dropped from a full list is deleted from the store.
//
// Stored form: the object id, the count (u32), the maximum (u32). The count changes through
// the object server, so the store writes the list again when it is given back.
#include "recschema/mru.h"
#include "server/strings.h"

#include "base/recordfields.h"
#include "base/schemaclass.h"
#include "base/schemacontainer.h"
#include "documents/storeaccess.h"

#include "baselib/readable.h"

using namespace RecordLine;

namespace {

// The maximum of a list made without a creation record.
const int32_t kDefaultMaximum = 10;

// The members of the VMru level; its data block.
struct MruData {
    int32_t count;
    int32_t maximum;
};

constexpr PropDescriptor kMruDescriptors[MruProp::Count] = {
    {"MRU Count", RS_MRU_COUNT, vtInt, 0, offsetof(MruData, count), 0},
    {"MRU Max", RS_MRU_MAX, vtInt, 0, offsetof(MruData, maximum), 0},
};
constexpr auto kMruTable = LevelTable<MruData, kMruDescriptors>();

class CMru final : public SchemaClass<CMru, CSchemaContainerT<VMru>> {
public:
    static VObject* Create(uint32_t, void* creationRecord) {
        CMru* list = new (std::nothrow) CMru(static_cast<const VMru::Ctor*>(creationRecord));
        return list ? list->Impl() : nullptr;
    }

    explicit CMru(const VMru::Ctor* record) : data_{0, kDefaultMaximum} {
        if (XebReadable(record, sizeof *record)) data_.maximum = static_cast<int32_t>(record->maximum);
        AppendKey(part_.keys, kMruOrderKey, 2, ClassId::VMruString, MruStringProp::Order, vtUInt32, 4);
    }

    bool Copy(VObject* source) override {
        CMru* from = SameClass(source);
        if (!from) return false;
        CopyContainerIdentity(*from);
        data_ = from->data_;
        return true;
    }
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        BaseLevel::Persist(stream);
        PersistValue(stream, &data_.count);
        PersistValue(stream, &data_.maximum);
        return stream->GetError() == 0;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VMru ? &data_ : BaseLevel::GetDataBlock(classId);
    }

    bool Add(const char* text, VDB* database) override {
        if (!XebReadable(database, sizeof(void*)) || data_.maximum <= 0 || !SetIndex(kMruOrderKey))
            return false;
        uint32_t order = 0;
        if (!NextOrder(database, &order) || !StoreText(database, text, order)) return false;
        SetCount(data_.count + 1);
        // Oldest first, down to the maximum (which may have been lowered since).
        while (data_.count > data_.maximum) {
            int32_t oldest = FirstId();
            if (oldest == kNullObjectId || !Remove(oldest)) break;
            database->DeleteObject(oldest);
            SetCount(data_.count - 1);
        }
        return true;
    }

    bool Get(VString** out, int32_t index, VDB* database) override {
        if (!XebWritable(out, sizeof *out) || !XebReadable(database, sizeof(void*)) || index < 0 ||
            index >= data_.count || !SetIndex(kMruOrderKey))
            return false;
        int32_t id = FirstId();
        for (int32_t i = 0; i < index && id != kNullObjectId; ++i)
            id = NextId();
        VObject* member = id != kNullObjectId ? database->GetObject(id, 0) : nullptr;
        if (!member) return false;
        bool read =
            SvrGetPropValue(static_cast<VRtti*>(member), ClassId::VMruString, MruStringProp::String, out);
        database->ReleaseObject(member);
        return read;
    }

    VObject* Impl() override { return this; }

private:
    // One more than the order of the newest member; 1 for an empty list.
    bool NextOrder(VDB* database, uint32_t* order) {
        int32_t newest = LastId();
        if (newest == kNullObjectId) {
            *order = 1;
            return true;
        }
        uint32_t last = 0;
        if (!ReadMemberValue(database, newest, ClassId::VMruString, MruStringProp::Order, &last))
            return false;
        *order = last + 1;
        return true;
    }

    // A new stored text, a member of the list; a text that cannot be made a member is deleted
    // again, so the store keeps no text outside the list.
    bool StoreText(VDB* database, const char* text, uint32_t order) {
        VRtti* entry = static_cast<VRtti*>(database->CreateObject(ClassId::VMruString, nullptr));
        if (!entry) return false;
        VString* value = SvrCreateStringW(XebReadable(text, 1) ? text : "", 0, -1);
        bool filled = value && SvrSetPropValue(entry, ClassId::VMruString, MruStringProp::String, &value) &&
                      SvrSetPropValue(entry, ClassId::VMruString, MruStringProp::Order, &order);
        if (value) value->Release();
        int32_t id = ObjectIdOf(entry);
        bool put = filled && Put(id, nullptr);
        database->ReleaseObject(entry);
        if (!put) database->DeleteObject(id);
        return put;
    }

    // Through the object server, so the store marks the list changed.
    void SetCount(int32_t count) { SvrSetPropValue(this, ClassId::VMru, MruProp::TextCount, &count); }

    MruData data_;
};

SchemaClassRegistration gRegistration(BindingOf<CMru>(ClassId::VMru, kMruTable));

} // namespace
