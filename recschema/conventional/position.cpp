// CRecPosition: the coordinate record POS (class 0x4305, record type 8).
#include "conventional/position.h"
#include "server/strings.h"

namespace {

// Publishes the POS record as a schema class whose own level adds a single property, the feature
// code held in PositionData.
constexpr PropDescriptor kPositionDescriptors[RecPositionProp::Count] = {
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(PositionData, featureCode), 0},
};
constexpr auto kPositionTable = LevelTable<PositionData, kPositionDescriptors>();

using CRecPosition =
    RecordClass::PlainRecord<PositionLevel<VRecPosition>, ClassId::VRecPosition, RecordType::RecPosition>;

// The table is constexpr, so it is ready when this static constructor runs.
SchemaClassRegistration gRegistration(BindingOf<CRecPosition>(ClassId::VRecPosition, kPositionTable));

} // namespace
