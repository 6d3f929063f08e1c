// CViewInfo: one saved view of a project (class 0x4345): its kind, whether it was open, its
// window placement and its window state.
//
// Stored form: the object id, "View Type" (u32), "Visible" (u32), "Size and Position"
// (string), "View State" (u32).
#include "recschema/viewlist.h"
#include "server/strings.h"

#include "base/recordfields.h"
#include "base/schemaclass.h"

using namespace RecordLine;

namespace {

// The members of the VViewInfo level, in property order; its data block.
struct ViewInfoData {
    uint32_t viewType;
    int32_t visible;
    VString* sizeAndPosition; // none until the view's placement is set
    uint32_t viewState;
};

constexpr PropDescriptor kViewInfoDescriptors[ViewInfoProp::Count] = {
    {"View Type", RS_VIEW_TYPE, vtEnum, 0, offsetof(ViewInfoData, viewType), 0},
    {"Visible", RS_VISIBLE, vtBool, 0, offsetof(ViewInfoData, visible), 0},
    {"Size and Position", RS_SIZE_AND_POSITION, vtString, 0, offsetof(ViewInfoData, sizeAndPosition), 0},
    {"View State", RS_VIEW_STATE, vtEnum, 0, offsetof(ViewInfoData, viewState), 0},
};
constexpr auto kViewInfoTable = LevelTable<ViewInfoData, kViewInfoDescriptors>();

class CViewInfo final : public SchemaClass<CViewInfo, CSchemaObjectT<VViewInfo>> {
public:
    // The view's kind is its creator's to set; visibility and state start through the object
    // server, so each announces itself with a property-set message.
    explicit CViewInfo(bool) : data_{} {
        int32_t hidden = 0;
        uint32_t normal = 0;
        SvrSetPropValue(this, ClassId::VViewInfo, ViewInfoProp::Visible, &hidden);
        SvrSetPropValue(this, ClassId::VViewInfo, ViewInfoProp::ViewState, &normal);
    }
    ~CViewInfo() { ReleaseString(&data_.sizeAndPosition); }

    bool Copy(VObject* source) override {
        CViewInfo* from = SameClass(source);
        if (!from) return false;
        data_.viewType = from->data_.viewType;
        data_.visible = from->data_.visible;
        data_.viewState = from->data_.viewState;
        ShareString(&data_.sizeAndPosition, from->data_.sizeAndPosition);
        return true;
    }
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        delegate_.Persist(stream);
        PersistValue(stream, &data_.viewType);
        PersistValue(stream, &data_.visible);
        PersistString(stream, &data_.sizeAndPosition);
        PersistValue(stream, &data_.viewState);
        return stream->GetError() == 0;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VViewInfo ? &data_ : BaseLevel::GetDataBlock(classId);
    }
    VObject* Impl() override { return this; }

private:
    ViewInfoData data_;
};

SchemaClassRegistration gRegistration(BindingOf<CViewInfo>(ClassId::VViewInfo, kViewInfoTable));

} // namespace
