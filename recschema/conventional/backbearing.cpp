// CRecBackBearing: the back bearing record BKB (class 0x4311, record type 7), the azimuth
// and observed direction between the occupied point and a back-sight point
// (recbackbearing.h gives the line). The reducer reads its points, azimuth and Calc flag
// and stores the azimuth it computes in "Calc Azimuth".
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recbackbearing.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// The members in property order; the level's data block and its stored order.
struct BackBearingData : PlainMembers {
    VString* sourceReducedId; // working ids (category 8)
    VString* targetReducedId;
    double azimuth;    // radians
    double horizontal; // radians
    int32_t calc;      // 4-byte boolean: compute the azimuth from coordinates
    double calcAzimuth;
    VString* sourcePointId; // as recorded; the line is written from them
    VString* targetPointId;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(sourceReducedId);
        visit(targetReducedId);
        visit(azimuth);
        visit(horizontal);
        visit(calc);
        visit(calcAzimuth);
        visit(sourcePointId);
        visit(targetPointId);
    }
    void Line(LineFields& fields) {
        fields.PointId(sourceReducedId, sourcePointId, kIdWidth);
        fields.PointId(targetReducedId, targetPointId, kIdWidth);
        fields.Number(azimuth, kAngle);
        fields.Number(horizontal, kAngle);
    }
};

constexpr PropDescriptor kBackBearingDescriptors[RecBackBearingProp::Count] = {
    {"Source Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(BackBearingData, sourceReducedId), 0},
    {"Target Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(BackBearingData, targetReducedId), 0},
    {"Azimuth", RS_AZIMUTH, vtAzimuth, 0, offsetof(BackBearingData, azimuth), 0},
    {"Horizontal Observation", RS_HOR_OBS, vtHAng, 0, offsetof(BackBearingData, horizontal), 0},
    {"Calc", RS_CALC, vtBool, kComputedCategory, offsetof(BackBearingData, calc), 0},
    {"Calc Azimuth", RS_CALC_AZIMUTH, vtAzimuth, kComputedCategory, offsetof(BackBearingData, calcAzimuth),
     0},
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(BackBearingData, sourcePointId), 0},
    {"Target Point ID", RS_TRGT_PT_ID, vtString, 0, offsetof(BackBearingData, targetPointId), 0},
};
constexpr auto kBackBearingTable = LevelTable<BackBearingData, kBackBearingDescriptors>();

// A new back bearing has Live Record set; its Calc flag starts false (the importer sets it
// when the project asks for calculated stations).
using CRecBackBearing = OneLevelRecord<VRecBackBearing, BackBearingData, ClassId::VRecBackBearing,
                                       RecordType::RecBackBearing, true>;

SchemaClassRegistration gRegistration(BindingOf<CRecBackBearing>(ClassId::VRecBackBearing,
                                                                 kBackBearingTable));

} // namespace
