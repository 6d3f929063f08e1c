// CRecLevelStn: the level station record LSTN (class 0x4326, record type 62): the station's
// number, the id of its backsight point and the count of turning points (reclevelling.h
// gives the line).
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const int kNumberDigits = 5;

// The members in property order; the level's data block and its stored order.
struct LevelStnData : PlainMembers {
    int32_t stationNumber;
    VString* bsPointId;
    int32_t turningPtCount;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(stationNumber);
        visit(bsPointId);
        visit(turningPtCount);
    }
    void Line(LineFields& fields) {
        fields.ZeroPadded(stationNumber, kNumberDigits);
        fields.RightText(bsPointId, kIdWidth);
        fields.ZeroPadded(turningPtCount, kNumberDigits);
    }
};

constexpr PropDescriptor kLevelStnDescriptors[RecLevelStnProp::Count] = {
    {"Station Number", RS_STN_NUMBER, vtInt, 0, offsetof(LevelStnData, stationNumber), 0},
    {"BS Point ID", RS_BS_PT_ID, vtString, 0, offsetof(LevelStnData, bsPointId), 0},
    {"Turning Pt Count", RS_TP_COUNT, vtInt, 0, offsetof(LevelStnData, turningPtCount), 0},
};
constexpr auto kLevelStnTable = LevelTable<LevelStnData, kLevelStnDescriptors>();

using CRecLevelStn =
    OneLevelRecord<VRecLevelStn, LevelStnData, ClassId::VRecLevelStn, RecordType::RecLevelStn>;

SchemaClassRegistration gRegistration(BindingOf<CRecLevelStn>(ClassId::VRecLevelStn, kLevelStnTable));

} // namespace
