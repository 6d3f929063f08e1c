// CRecReducedMeas: the reduced measurement record RED (class 0x4309, record type 11).
#include "conventional/reducedmeas.h"
#include "server/strings.h"

#include "recschema/schemaenums.h"

namespace {

// Publishes the RED record by giving the shared measurement members their reduced meaning: first
// is the azimuth, second and third the distances, matching the units that ReducedMeasData passes
// for its line. Both id pairs show the same names, so only the property tag separates the working
// ids from the recorded ones.
constexpr PropDescriptor kReducedMeasDescriptors[RecReducedMeasProp::Count] = {
    {"Source Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, targetReducedId), 0},
    {"Azimuth", RS_AZIMUTH, vtAzimuth, 0, offsetof(MeasurementData, first), 0},
    {"Horizontal Distance", RS_HOR_DIST, vtHDist, 0, offsetof(MeasurementData, second), 0},
    {"Vertical Distance", RS_VERT_DIST, vtVDist, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", RS_RECORD_VIEW, SchemaEnum::RecViewRED, pfEnum | pfNotNull,
     offsetof(MeasurementData, recordView), 0},
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", RS_TRGT_PT_ID, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
// Offsets are taken in MeasurementData, which fits because ReducedMeasData adds a line method but
// no members.
constexpr auto kReducedMeasTable = LevelTable<MeasurementData, kReducedMeasDescriptors>();

// The record view of a new record is 0 ("RED").
using CRecReducedMeas = RecordClass::PlainRecord<ReducedMeasLevel<VRecReducedMeas>, ClassId::VRecReducedMeas,
                                                 RecordType::RecReducedMeas>;

// Registration happens during static initialisation, with the constexpr table already in place.
SchemaClassRegistration gRegistration(BindingOf<CRecReducedMeas>(ClassId::VRecReducedMeas,
                                                                 kReducedMeasTable));

} // namespace
