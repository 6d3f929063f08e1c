// VNEEBase (class 0x431F) as a class of its own, which stores no record type.
#include "base/neebase.h"

namespace {

const PropDescriptor kNEEBaseDescriptors[kNEEBasePropCount] = {
    {"Point ID", 9243, vtString, pfPointIdCategory, offsetof(NEEBaseData, reducedPointId), 0},
    {"Northing", 9056, vtNorth, 0, offsetof(NEEBaseData, northing), 0},
    {"Easting", 9057, vtEast, 0, offsetof(NEEBaseData, easting), 0},
    {"Elevation", 9058, vtElev, 0, offsetof(NEEBaseData, elevation), 0},
    {"Point ID", 9049, vtString, 0, offsetof(NEEBaseData, pointId), 0},
};
constexpr PropertyTable<kNEEBasePropCount> kNEEBaseTable(kNEEBaseDescriptors);

using CNEEBase = RecordClass::PlainRecord<NEEBaseLevel<VNEEBase>, ClassId::VNEEBase, 0>;

SchemaClassRegistration gRegistration(BindingOf<CNEEBase>(ClassId::VNEEBase, kNEEBaseTable));

} // namespace
