// CRecInstrument: the instrument record INSTR (class 0x430D, record type 1), the EDM and the
// theodolite of a set-up (recinstrument.h gives the line). Reading it stores the mounting
// type and the vertical angle reference into the line layout context.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recinstrument.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// The EDM type's code character in the line, by EDM_Type value; 31 "Unknown Type" has none
// and is written as a blank.
const char kEdmCodes[] = "1:>=3cdbg]XYZEDIQNSPROTUVwvhkji";
const int32_t kUnknownEdmType = 31;
static_assert(sizeof kEdmCodes - 1 == kUnknownEdmType, "one code character for each known EDM type");

const uint32_t kDescriptionWidth = 16;
const int kSerialDigits = 6;
// The offsets and the prism constant: three decimals, never cut.
constexpr NumberForm kOffsetForm{NumberKind::Distance, kNumberWidth, 3, Fit::Whole};
// The prism constant is written as it stands, whatever the distance unit.
constexpr NumberForm kPrismForm{NumberKind::Plain, kNumberWidth, 3, Fit::Whole};

// The members in property order; the level's data block and its stored order.
struct InstrumentData : PlainMembers {
    int32_t edmType; // EDM_Type
    VString* edmDescription;
    int32_t edmSerialNumber;
    VString* theodoliteDescription;
    int32_t theodoliteSerialNumber;
    int32_t mountingType;       // Mounting_Type
    int32_t vertAngleReference; // VertAngle_Type
    double edmOffset;           // metres
    double reflectorOffset;     // metres
    double prismConstant;       // metres, in the line too

    template <class Visit>
    void Members(Visit&& visit) {
        visit(edmType);
        visit(edmDescription);
        visit(edmSerialNumber);
        visit(theodoliteDescription);
        visit(theodoliteSerialNumber);
        visit(mountingType);
        visit(vertAngleReference);
        visit(edmOffset);
        visit(reflectorOffset);
        visit(prismConstant);
    }
    void Line(LineFields& fields) {
        // A null EDM type writes a blank and reads back null; any other unknown code is the
        // unknown type.
        fields.CodeCharacterOrNull(edmType, kEdmCodes, kUnknownEdmType, kUnknownEdmType);
        fields.LeftText(edmDescription, Columns(kDescriptionWidth));
        fields.ZeroPadded(edmSerialNumber, kSerialDigits);
        fields.LeftText(theodoliteDescription, Columns(kDescriptionWidth));
        fields.ZeroPadded(theodoliteSerialNumber, kSerialDigits);
        fields.EnumDigit(mountingType);
        fields.EnumDigit(vertAngleReference);
        fields.Number(edmOffset, kOffsetForm);
        fields.Number(reflectorOffset, kOffsetForm);
        fields.Number(prismConstant, kPrismForm);
        if (VVQXInfo* context = fields.ContextRead()) {
            context->SetMountingType(mountingType);
            context->SetVertAngleReference(vertAngleReference);
        }
    }
};

constexpr PropDescriptor kInstrumentDescriptors[RecInstrumentProp::Count] = {
    {"EDM Type", RS_EDM_TYPE, SchemaEnum::EDM_Type, pfEnum, offsetof(InstrumentData, edmType), 0},
    {"EDM Description", RS_EDM_DESC, vtString, 0, offsetof(InstrumentData, edmDescription), 0},
    {"EDM Serial Number", RS_EDM_SER_NUMBER, vtInt, 0, offsetof(InstrumentData, edmSerialNumber), 0},
    {"Theodolite Description", RS_THEO_DESC, vtString, 0, offsetof(InstrumentData, theodoliteDescription), 0},
    {"Theodolite Serial Number", RS_THEO_SER_NUMBER, vtInt, 0,
     offsetof(InstrumentData, theodoliteSerialNumber), 0},
    {"Mounting Type", RS_MNTG_TYPE, SchemaEnum::Mounting_Type, pfEnum, offsetof(InstrumentData, mountingType),
     0},
    {"Vertical Angle Reference", RS_VERT_ANG_REF, SchemaEnum::VertAngle_Type, pfEnum,
     offsetof(InstrumentData, vertAngleReference), 0},
    {"EDM Offset", RS_EDM_OFFSET, vtDist, 0, offsetof(InstrumentData, edmOffset), 0},
    {"Reflector Offset", RS_REFL_OFFSET, vtDist, 0, offsetof(InstrumentData, reflectorOffset), 0},
    {"Prism Constant", RS_PRISM_CONST, vtPrismConst, 0, offsetof(InstrumentData, prismConstant), 0},
};
constexpr auto kInstrumentTable = LevelTable<InstrumentData, kInstrumentDescriptors>();

// The enumerations and serial numbers of a new instrument start at 0.
using CRecInstrument =
    OneLevelRecord<VRecInstrument, InstrumentData, ClassId::VRecInstrument, RecordType::RecInstrument>;

SchemaClassRegistration gRegistration(BindingOf<CRecInstrument>(ClassId::VRecInstrument, kInstrumentTable));

} // namespace
