// VNEEBase (class 0x431F) as a class of its own, which stores no record type.
#include "base/neebase.h"
#include "server/strings.h"

namespace {

// Binds the point record base level to its class id, with a table that ties each property to its
// member's offset in NEEBaseData. Two properties are named Point ID, so the name alone does not
// tell the working id from the recorded one.
constexpr PropDescriptor kNEEBaseDescriptors[NEEBaseProp::Count] = {
    {"Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory, offsetof(NEEBaseData, reducedPointId), 0},
    {"Northing", RS_NORTH, vtNorth, 0, offsetof(NEEBaseData, northing), 0},
    {"Easting", RS_EAST, vtEast, 0, offsetof(NEEBaseData, easting), 0},
    {"Elevation", RS_ELEV, vtElev, 0, offsetof(NEEBaseData, elevation), 0},
    {"Point ID", RS_POINTID, vtString, 0, offsetof(NEEBaseData, pointId), 0},
};
constexpr auto kNEEBaseTable = LevelTable<NEEBaseData, kNEEBaseDescriptors>();

using CNEEBase = RecordClass::PlainRecord<NEEBaseLevel<VNEEBase>, ClassId::VNEEBase, 0>;

SchemaClassRegistration gRegistration(BindingOf<CNEEBase>(ClassId::VNEEBase, kNEEBaseTable));

} // namespace
