// CRecSetObservations: the set record SET (class 0x4307, record type 12), a set of
// observations taken from one station (recsetobservations.h gives the line).
#include "conventional/fieldforms.h"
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

const PropDescriptor kSetObservationsDescriptors[kRecSetObservationsPropCount] = {
    {"Source Point ID", 9041, vtString, 0, offsetof(SetObservationsData, sourcePointId), 0},
    {"Observations Count", 9072, vtInt, 0, offsetof(SetObservationsData, observationsCount), 0},
    {"Set Number", 9073, vtInt, 0, offsetof(SetObservationsData, setNumber), 0},
    {"Bad Marker", 9074, SchemaEnum::BadMark_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, badMarker), 0},
    {"Return Sight", 9075, SchemaEnum::Use_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, returnSight), 0},
    {"Observation Order", 9076, SchemaEnum::ObsOrder_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, observationOrder), 0},
};
constexpr PropertyTable<kRecSetObservationsPropCount> kSetObservationsTable(kSetObservationsDescriptors);

// The counts and options of a new set start at 0.
using CRecSetObservations = OneLevelRecord<VRecSetObservations, SetObservationsData,
                                           ClassId::VRecSetObservations, RecordType::RecSetObservations>;

SchemaClassRegistration gRegistration(BindingOf<CRecSetObservations>(ClassId::VRecSetObservations,
                                                                     kSetObservationsTable));

} // namespace
