// CRecCollimation: the collimation record COL (class 0x4310, record type 4), the vertical
// and horizontal collimation errors of the instrument in radians (reccollimation.h gives the
// line).
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/reccollimation.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct CollimationData : PlainMembers {
    double vertical; // radians
    double horizontal;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(vertical);
        visit(horizontal);
    }
    void Line(LineFields& fields) {
        fields.Number(vertical, kAngle);
        fields.Number(horizontal, kAngle);
    }
};

constexpr PropDescriptor kCollimationDescriptors[RecCollimationProp::Count] = {
    {"Vertical Collimation", RS_VERT_COLL, vtVAng, 0, offsetof(CollimationData, vertical), 0},
    {"Horizontal Collimation", RS_HOR_COLL, vtHAng, 0, offsetof(CollimationData, horizontal), 0},
};
constexpr auto kCollimationTable = LevelTable<CollimationData, kCollimationDescriptors>();

using CRecCollimation =
    OneLevelRecord<VRecCollimation, CollimationData, ClassId::VRecCollimation, RecordType::RecCollimation>;

SchemaClassRegistration gRegistration(BindingOf<CRecCollimation>(ClassId::VRecCollimation,
                                                                 kCollimationTable));

} // namespace
