// CRecTransform: the transformation record XFORM (class 0x434D, record type 97), the
// transformation file that applies to a field book's data (rectransform.h gives the line).
// Reading it stores the initial coordinate set-up into the line layout context.
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/recordtypes.h"
#include "recschema/rectransform.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kTextWidth = 20;

// The members in property order; the level's data block and its stored order.
struct TransformData : PlainMembers {
    VString* fileName;
    VString* description;
    VString* datumZone;
    int32_t initCoordSetup; // InitCoordSetup_Type

    template <class Visit>
    void Members(Visit&& visit) {
        visit(fileName);
        visit(description);
        visit(datumZone);
        visit(initCoordSetup);
    }
    // Reading stores the set-up into the line layout context.
    void Line(LineFields& fields) {
        fields.LeftText(fileName, Columns(kTextWidth));
        fields.LeftText(description, Columns(kTextWidth));
        fields.LeftText(datumZone, Columns(kTextWidth));
        fields.Digit(initCoordSetup);
        if (VVQXInfo* context = fields.ContextRead()) context->SetInitCoordSetup(initCoordSetup);
    }
};

constexpr PropDescriptor kTransformDescriptors[RecTransformProp::Count] = {
    {"XFM File Name", RS_XFM_FILE_NAME, vtString, 0, offsetof(TransformData, fileName), 0},
    {"XFM Description", RS_XFM_DESCRIPTION, vtString, 0, offsetof(TransformData, description), 0},
    {"XFM Datum/Zone", RS_XFM_DATUM_ZONE, vtString, 0, offsetof(TransformData, datumZone), 0},
    {"Init Coord Setup", RS_INIT_COORD_SETUP, SchemaEnum::InitCoordSetup_Type, pfEnum | pfNotNull,
     offsetof(TransformData, initCoordSetup), 0},
};
constexpr auto kTransformTable = LevelTable<TransformData, kTransformDescriptors>();

// The set-up of a new record starts at 0 ("Arbitrary"), which keeps its digit one column.
using CRecTransform =
    OneLevelRecord<VRecTransform, TransformData, ClassId::VRecTransform, RecordType::RecTransform>;

SchemaClassRegistration gRegistration(BindingOf<CRecTransform>(ClassId::VRecTransform, kTransformTable));

} // namespace
