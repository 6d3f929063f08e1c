// CRecLevelElev: the level elevation record LELEV (class 0x4325, record type 61), the
// elevation of a point with a feature code (reclevelling.h gives the line). The point id is
// kept twice: the working id that reduction lists, and the id as recorded.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kFeatureCodeWidth = 16;

// The members in property order; the level's data block and its stored order.
struct LevelElevData : PlainMembers {
    VString* reducedPointId; // working id (category 8)
    VString* featureCode;
    double elevation; // metres
    VString* pointId; // as recorded; the line is written from it

    template <class Visit>
    void Members(Visit&& visit) {
        visit(reducedPointId);
        visit(featureCode);
        visit(elevation);
        visit(pointId);
    }
    void Line(LineFields& fields) {
        fields.PointId(reducedPointId, pointId, kIdWidth);
        fields.LeftText(featureCode, Columns(kFeatureCodeWidth));
        fields.Number(elevation, kDistance);
    }
};

constexpr PropDescriptor kLevelElevDescriptors[RecLevelElevProp::Count] = {
    {"Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory, offsetof(LevelElevData, reducedPointId), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(LevelElevData, featureCode), 0},
    {"Elevation", RS_ELEV, vtElev, 0, offsetof(LevelElevData, elevation), 0},
    {"Point ID", RS_POINTID, vtString, 0, offsetof(LevelElevData, pointId), 0},
};
constexpr auto kLevelElevTable = LevelTable<LevelElevData, kLevelElevDescriptors>();

using CRecLevelElev =
    OneLevelRecord<VRecLevelElev, LevelElevData, ClassId::VRecLevelElev, RecordType::RecLevelElev>;

SchemaClassRegistration gRegistration(BindingOf<CRecLevelElev>(ClassId::VRecLevelElev, kLevelElevTable));

} // namespace
