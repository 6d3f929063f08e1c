// CRecPosition: the coordinate record POS (class 0x4305, record type 8).
#include "conventional/position.h"

#include "base/recbase.h"
#include "base/schemaclass.h"

namespace {

const PropDescriptor kPositionDescriptors[kRecPositionPropCount] = {
    {"FeatCode", 9051, vtString, 0, offsetof(PositionData, featureCode), 0},
};
constexpr PropertyTable<kRecPositionPropCount> kPositionTable(kPositionDescriptors);

class CRecPosition final : public SchemaClass<CRecPosition, CRecPositionT<VRecPosition>> {
public:
    explicit CRecPosition(bool forLoading) {
        if (!forLoading) SetRecordType(RecordType::RecPosition);
    }
    bool Copy(VObject* source) override {
        CRecPosition* from = SameClass(source);
        if (!from) return false;
        CopyPosition(*from);
        return true;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecPosition>(ClassId::VRecPosition, kPositionTable));

} // namespace
