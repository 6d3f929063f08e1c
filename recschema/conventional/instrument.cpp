// CRecInstrument: the instrument record INSTR (class 0x430D, record type 1), the EDM and the
// theodolite of a set-up (recinstrument.h gives the line). Reading it stores the mounting
// type and the vertical angle reference into the line layout context.
#include "conventional/fieldforms.h"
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
        fields.CodeCharacter(edmType, kEdmCodes, kUnknownEdmType, kUnknownEdmType);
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

const PropDescriptor kInstrumentDescriptors[kRecInstrumentPropCount] = {
    {"EDM Type", 9025, SchemaEnum::EDM_Type, pfEnum, offsetof(InstrumentData, edmType), 0},
    {"EDM Description", 9026, vtString, 0, offsetof(InstrumentData, edmDescription), 0},
    {"EDM Serial Number", 9027, vtInt, 0, offsetof(InstrumentData, edmSerialNumber), 0},
    {"Theodolite Description", 9028, vtString, 0, offsetof(InstrumentData, theodoliteDescription), 0},
    {"Theodolite Serial Number", 9029, vtInt, 0, offsetof(InstrumentData, theodoliteSerialNumber), 0},
    {"Mounting Type", 9030, SchemaEnum::Mounting_Type, pfEnum, offsetof(InstrumentData, mountingType), 0},
    {"Vertical Angle Reference", 9031, SchemaEnum::VertAngle_Type, pfEnum,
     offsetof(InstrumentData, vertAngleReference), 0},
    {"EDM Offset", 9032, vtDist, 0, offsetof(InstrumentData, edmOffset), 0},
    {"Reflector Offset", 9033, vtDist, 0, offsetof(InstrumentData, reflectorOffset), 0},
    {"Prism Constant", 9034, vtPrismConst, 0, offsetof(InstrumentData, prismConstant), 0},
};
constexpr PropertyTable<kRecInstrumentPropCount> kInstrumentTable(kInstrumentDescriptors);

// The enumerations and serial numbers of a new instrument start at 0.
using CRecInstrument =
    OneLevelRecord<VRecInstrument, InstrumentData, ClassId::VRecInstrument, RecordType::RecInstrument>;

SchemaClassRegistration gRegistration(BindingOf<CRecInstrument>(ClassId::VRecInstrument, kInstrumentTable));

} // namespace
