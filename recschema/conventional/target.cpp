// CRecTarget: the target record TARGET (class 0x4304, record type 3), the target height of
// the observations that follow it (rectarget.h gives the line).
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/recordtypes.h"
#include "recschema/rectarget.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct TargetData : PlainMembers {
    double targetHeight; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(targetHeight);
    }
    // Three decimals, never cut.
    void Line(LineFields& fields) {
        fields.Number(targetHeight, {NumberKind::Distance, kNumberWidth, 3, Fit::Whole});
    }
};

constexpr PropDescriptor kTargetDescriptors[RecTargetProp::Count] = {
    {"Target Height", RS_TRGT_HT, vtTargHt, 0, offsetof(TargetData, targetHeight), 0},
};
constexpr auto kTargetTable = LevelTable<TargetData, kTargetDescriptors>();

// A new target record has Live Record set.
using CRecTarget = OneLevelRecord<VRecTarget, TargetData, ClassId::VRecTarget, RecordType::RecTarget, true>;

SchemaClassRegistration gRegistration(BindingOf<CRecTarget>(ClassId::VRecTarget, kTargetTable));

} // namespace
