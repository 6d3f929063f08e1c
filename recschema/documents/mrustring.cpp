// CMruString: one text of a recently-used list (class 0x434B), with its place in the order in
// which its list received its texts.
//
// Stored form: the object id, the text (string), the order (u32).
#include "recschema/mru.h"

#include "base/recordfields.h"
#include "base/schemaclass.h"

using namespace RecordLine;

namespace {

// The members of the VMruString level; its data block.
struct MruStringData {
    VString* text; // none until a text is set
    uint32_t order;
};

constexpr PropDescriptor kMruStringDescriptors[MruStringProp::Count] = {
    {"MRU String", 0, vtString, 0, offsetof(MruStringData, text), 0},
    {"MRU Order", 0, vtUInt32, 0, offsetof(MruStringData, order), 0},
};
constexpr auto kMruStringTable = LevelTable<MruStringData, kMruStringDescriptors>();

class CMruString final : public SchemaClass<CMruString, CSchemaObjectT<VMruString>> {
public:
    explicit CMruString(bool) : data_{} {}
    ~CMruString() { ReleaseString(&data_.text); }

    bool Copy(VObject* source) override {
        CMruString* from = SameClass(source);
        if (!from) return false;
        delegate_.CopyIdentity(from->delegate_);
        ShareString(&data_.text, from->data_.text);
        data_.order = from->data_.order;
        return true;
    }
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        delegate_.Persist(stream);
        PersistString(stream, &data_.text);
        PersistValue(stream, &data_.order);
        return stream->GetError() == 0;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VMruString ? &data_ : BaseLevel::GetDataBlock(classId);
    }
    VObject* Impl() override { return this; }

private:
    MruStringData data_;
};

SchemaClassRegistration gRegistration(BindingOf<CMruString>(ClassId::VMruString, kMruStringTable));

} // namespace
