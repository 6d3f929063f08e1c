// CRecSetObservations: the set record SET (class 0x4307, record type 12), a set of
// observations taken from one station (recsetobservations.h gives the line).
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/recsetobservations.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const int kCountDigits = 3;

// The members in property order; the level's data block and its stored order.
struct SetObservationsData : PlainMembers {
    VString* sourcePointId;
    int32_t observationsCount;
    int32_t setNumber;
    int32_t badMarker;        // BadMark_Type
    int32_t returnSight;      // Use_Type
    int32_t observationOrder; // ObsOrder_Type

    template <class Visit>
    void Members(Visit&& visit) {
        visit(sourcePointId);
        visit(observationsCount);
        visit(setNumber);
        visit(badMarker);
        visit(returnSight);
        visit(observationOrder);
    }
    // The set number and the options exist only in the long layout; a short line leaves them.
    void Line(LineFields& fields) {
        fields.RightText(sourcePointId, kIdWidth);
        fields.ZeroPadded(observationsCount, kCountDigits);
        if (!fields.Units().IsLong()) return;
        fields.ZeroPadded(setNumber, kCountDigits);
        fields.EnumDigit(badMarker);
        fields.EnumDigit(returnSight);
        fields.EnumDigit(observationOrder);
        if (VVQXInfo* context = fields.ContextRead()) {
            context->SetBadMarker(badMarker);
            context->SetReturnSight(returnSight);
            context->SetObsOrder(observationOrder);
        }
    }
};

constexpr PropDescriptor kSetObservationsDescriptors[RecSetObservationsProp::Count] = {
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(SetObservationsData, sourcePointId), 0},
    {"Observations Count", RS_OBS_CNT, vtInt, 0, offsetof(SetObservationsData, observationsCount), 0},
    {"Set Number", RS_SET_NUMBER, vtInt, 0, offsetof(SetObservationsData, setNumber), 0},
    {"Bad Marker", RS_BAD_MARKER, SchemaEnum::BadMark_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, badMarker), 0},
    {"Return Sight", RS_RETURN_SIGHT, SchemaEnum::Use_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, returnSight), 0},
    {"Observation Order", RS_OBS_ORDER, SchemaEnum::ObsOrder_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, observationOrder), 0},
};
constexpr auto kSetObservationsTable = LevelTable<SetObservationsData, kSetObservationsDescriptors>();

// The counts and options of a new set start at 0.
using CRecSetObservations = OneLevelRecord<VRecSetObservations, SetObservationsData,
                                           ClassId::VRecSetObservations, RecordType::RecSetObservations>;

SchemaClassRegistration gRegistration(BindingOf<CRecSetObservations>(ClassId::VRecSetObservations,
                                                                     kSetObservationsTable));

} // namespace
