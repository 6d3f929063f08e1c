// CRecInstrument: the instrument record INSTR (class 0x430D, record type 1), the EDM and the
// theodolite of a set-up (recinstrument.h gives the line). Reading it stores the mounting
// type and the vertical angle reference into the line layout context.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recinstrument.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct InstrumentData {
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

// The EDM type's code character in the line, by EDM_Type value; 31 "Unknown Type" has none
// and is written as a blank.
const char kEdmCodes[] = "1:>=3cdbg]XYZEDIQNSPROTUVwvhkji";
const int32_t kUnknownEdmType = 31;
static_assert(sizeof kEdmCodes - 1 == kUnknownEdmType, "one code character for each known EDM type");

const uint32_t kEdmCodeColumn = 4;
const uint32_t kEdmDescriptionColumn = 5;
const uint32_t kEdmSerialColumn = 21;
const uint32_t kTheodoliteDescriptionColumn = 27;
const uint32_t kTheodoliteSerialColumn = 43;
const uint32_t kMountingColumn = 49;
const uint32_t kVertAngleColumn = 50;
const uint32_t kOffsetsColumn = 51;
const uint32_t kDescriptionWidth = 16;
const int kSerialDigits = 6;
const int kNumberDecimals = 3;

class CRecInstrument final : public SchemaClass<CRecInstrument, CRecBaseT<VRecInstrument>> {
public:
    // The enumerations and serial numbers of a new instrument start at 0.
    explicit CRecInstrument(bool forLoading) : instrument_{} {
        instrument_.edmOffset = NullReal();
        instrument_.reflectorOffset = NullReal();
        instrument_.prismConstant = NullReal();
        if (!forLoading) SetRecordType(RecordType::RecInstrument);
    }
    ~CRecInstrument() {
        ReleaseString(&instrument_.theodoliteDescription);
        ReleaseString(&instrument_.edmDescription);
    }

    bool Copy(VObject* source) override {
        CRecInstrument* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        const InstrumentData& data = from->instrument_;
        instrument_.edmType = data.edmType;
        ShareString(&instrument_.edmDescription, data.edmDescription);
        instrument_.edmSerialNumber = data.edmSerialNumber;
        ShareString(&instrument_.theodoliteDescription, data.theodoliteDescription);
        instrument_.theodoliteSerialNumber = data.theodoliteSerialNumber;
        instrument_.mountingType = data.mountingType;
        instrument_.vertAngleReference = data.vertAngleReference;
        instrument_.edmOffset = data.edmOffset;
        instrument_.reflectorOffset = data.reflectorOffset;
        instrument_.prismConstant = data.prismConstant;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &instrument_.edmType);
        PersistString(stream, &instrument_.edmDescription);
        PersistValue(stream, &instrument_.edmSerialNumber);
        PersistString(stream, &instrument_.theodoliteDescription);
        PersistValue(stream, &instrument_.theodoliteSerialNumber);
        PersistValue(stream, &instrument_.mountingType);
        PersistValue(stream, &instrument_.vertAngleReference);
        PersistValue(stream, &instrument_.edmOffset);
        PersistValue(stream, &instrument_.reflectorOffset);
        PersistValue(stream, &instrument_.prismConstant);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecInstrument ? &instrument_ : BaseLevel::LevelData(classId);
    }

    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        instrument_.edmType =
            ReadCodeCharacter(line.Field(kEdmCodeColumn, 1), kEdmCodes, kUnknownEdmType, kUnknownEdmType);
        StoreText(&instrument_.edmDescription, line.Field(kEdmDescriptionColumn, kDescriptionWidth));
        instrument_.edmSerialNumber = ReadInteger(line.Field(kEdmSerialColumn, kSerialDigits));
        StoreText(&instrument_.theodoliteDescription,
                  line.Field(kTheodoliteDescriptionColumn, kDescriptionWidth));
        instrument_.theodoliteSerialNumber = ReadInteger(line.Field(kTheodoliteSerialColumn, kSerialDigits));
        instrument_.mountingType = ReadEnumDigit(line.Field(kMountingColumn, 1));
        instrument_.vertAngleReference = ReadEnumDigit(line.Field(kVertAngleColumn, 1));
        uint32_t width = units.NumberWidth();
        instrument_.edmOffset = ReadDistance(line.Field(kOffsetsColumn, width), units);
        instrument_.reflectorOffset = ReadDistance(line.Field(kOffsetsColumn + width, width), units);
        instrument_.prismConstant = ReadNumber(line.Field(kOffsetsColumn + 2 * width, width));
        if (!layout) return;
        layout->SetMountingType(instrument_.mountingType);
        layout->SetVertAngleReference(instrument_.vertAngleReference);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteCodeCharacter(line, instrument_.edmType, kEdmCodes, kUnknownEdmType);
        line.LeftAligned(TextOf(instrument_.edmDescription), kDescriptionWidth);
        WriteZeroPadded(line, instrument_.edmSerialNumber, kSerialDigits);
        line.LeftAligned(TextOf(instrument_.theodoliteDescription), kDescriptionWidth);
        WriteZeroPadded(line, instrument_.theodoliteSerialNumber, kSerialDigits);
        line.EnumDigit(instrument_.mountingType);
        line.EnumDigit(instrument_.vertAngleReference);
        uint32_t width = units.NumberWidth();
        WriteDecimals(line, ToLine(LineQuantity::Distance, instrument_.edmOffset, units), width,
                      kNumberDecimals);
        WriteDecimals(line, ToLine(LineQuantity::Distance, instrument_.reflectorOffset, units), width,
                      kNumberDecimals);
        WriteDecimals(line, instrument_.prismConstant, width, kNumberDecimals);
    }

private:
    InstrumentData instrument_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecInstrument>(ClassId::VRecInstrument, kInstrumentTable));

} // namespace
