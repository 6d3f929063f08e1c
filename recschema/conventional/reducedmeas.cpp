// CRecReducedMeas: the reduced measurement record RED (class 0x4309, record type 11).
#include "conventional/reducedmeas.h"

#include "recschema/schemaenums.h"

namespace {

const PropDescriptor kReducedMeasDescriptors[kRecReducedMeasPropCount] = {
    {"Source Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, targetReducedId), 0},
    {"Azimuth", 9043, vtAzimuth, 0, offsetof(MeasurementData, first), 0},
    {"Horizontal Distance", 9069, vtHDist, 0, offsetof(MeasurementData, second), 0},
    {"Vertical Distance", 9070, vtVDist, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", 9219, SchemaEnum::RecViewRED, pfEnum | pfNotNull, offsetof(MeasurementData, recordView),
     0},
    {"Source Point ID", 9041, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", 9042, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
constexpr PropertyTable<kRecReducedMeasPropCount> kReducedMeasTable(kReducedMeasDescriptors);

// The record view of a new record is 0 ("RED").
using CRecReducedMeas = RecordClass::PlainRecord<ReducedMeasLevel<VRecReducedMeas>, ClassId::VRecReducedMeas,
                                                 RecordType::RecReducedMeas>;

SchemaClassRegistration gRegistration(BindingOf<CRecReducedMeas>(ClassId::VRecReducedMeas,
                                                                 kReducedMeasTable));

} // namespace
