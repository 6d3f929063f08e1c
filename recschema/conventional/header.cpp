// CRecHeader: the header record (class 0x430E), the first line of a data-collector file
// (recheader.h gives the line). Reading it sets the file's line layout context: its units,
// its coordinate order, its angle direction and, from the version text, its layout.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recheader.h"
#include "recschema/schemaenums.h"

#include <string.h>

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kTextWidth = 16;
const int kSerialDigits = 4;

// The layout a collector's version text names: the model number after the three-letter
// prefix ("VQX57"). The short-layout models are 41, 6, 46 and 52; every other number, and a
// version too short to hold one, gives the long layout.
int32_t LayoutOfVersion(LineField version) {
    const uint32_t kPrefix = 3, kDigits = 2;
    uint32_t start = version.length < kPrefix ? version.length : kPrefix;
    uint32_t rest = version.length - start;
    LineField model = {version.text + start, rest < kDigits ? rest : kDigits};
    switch (ReadInteger(model)) {
    case 41:
    case 6:
    case 46:
    case 52:
        return 0;
    default:
        return 1;
    }
}

// The members in property order; the level's data block and its stored order.
struct HeaderData : PlainMembers {
    VString* version;
    int32_t serialNumber;
    VString* dateTime;
    int32_t angleUnit;       // Angle_Type
    int32_t distanceUnit;    // Distance_Type
    int32_t pressureUnit;    // Pressure_Type
    int32_t temperatureUnit; // Temperature_Type
    int32_t coordPrompt;     // CoordPrompt_Type
    int32_t angleLeftRight;  // AngleLtRt_Type

    template <class Visit>
    void Members(Visit&& visit) {
        visit(version);
        visit(serialNumber);
        visit(dateTime);
        visit(angleUnit);
        visit(distanceUnit);
        visit(pressureUnit);
        visit(temperatureUnit);
        visit(coordPrompt);
        visit(angleLeftRight);
    }
    // Every field stands at the same column in both layouts; the angle direction is read
    // whatever the layout (a short line gives 0) and written in the long layout only.
    void Line(LineFields& fields) {
        fields.RightText(version, Columns(kTextWidth));
        fields.ZeroPadded(serialNumber, kSerialDigits);
        fields.RightText(dateTime, Columns(kTextWidth));
        fields.EnumDigit(angleUnit);
        fields.EnumDigit(distanceUnit);
        fields.EnumDigit(pressureUnit);
        fields.EnumDigit(temperatureUnit);
        fields.EnumDigit(coordPrompt);
        if (fields.IsReading() || fields.Units().IsLong()) fields.Digit(angleLeftRight);
        if (VVQXInfo* context = fields.ContextRead()) StoreSettings(context);
    }
    // The header's units and layout hold for the lines of the file that follow.
    void StoreSettings(VVQXInfo* context) const {
        const char* text = TextOf(version);
        context->SetVQXType(
            LayoutOfVersion(LineField{text ? text : "", text ? static_cast<uint32_t>(strlen(text)) : 0}));
        context->SetAngleUnit(angleUnit);
        context->SetDistanceUnit(distanceUnit);
        context->SetPressureUnit(pressureUnit);
        context->SetTemperatureUnit(temperatureUnit);
        context->SetCoordOrder(coordPrompt);
        context->SetAngleDirection(angleLeftRight);
    }
};

const uint16_t kEnumNotNull = pfEnum | pfNotNull;

constexpr PropDescriptor kHeaderDescriptors[RecHeaderProp::Count] = {
    {"Version", RS_VERSION, vtString, 0, offsetof(HeaderData, version), 0},
    {"Serial Number", RS_SERIAL_NUMBER, vtInt, 0, offsetof(HeaderData, serialNumber), 0},
    {"Date/Time", RS_DATE_AND_TIME, vtString, 0, offsetof(HeaderData, dateTime), 0},
    {"Angle Unit", RS_ANGLE_UNIT, SchemaEnum::Angle_Type, kEnumNotNull, offsetof(HeaderData, angleUnit), 0},
    {"Distance Unit", RS_DISTANCE_UNIT, SchemaEnum::Distance_Type, kEnumNotNull,
     offsetof(HeaderData, distanceUnit), 0},
    {"Pressure Unit", RS_PRESSURE_UNIT, SchemaEnum::Pressure_Type, kEnumNotNull,
     offsetof(HeaderData, pressureUnit), 0},
    {"Temperature Unit", RS_TEMPATURE_UNIT, SchemaEnum::Temperature_Type, kEnumNotNull,
     offsetof(HeaderData, temperatureUnit), 0},
    {"Coord Prompt", RS_COORDINATE_ORDER, SchemaEnum::CoordPrompt_Type, kEnumNotNull,
     offsetof(HeaderData, coordPrompt), 0},
    {"Angle Left/Right", RS_ANGLE_DIRECTION, SchemaEnum::AngleLtRt_Type, kEnumNotNull,
     offsetof(HeaderData, angleLeftRight), 0},
};
constexpr auto kHeaderTable = LevelTable<HeaderData, kHeaderDescriptors>();

class CRecHeader final
    : public Record<CRecHeader, Level<RecBaseLevel<VRecHeader>, HeaderData, ClassId::VRecHeader>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecHeader;
    static constexpr int32_t kRecordType = 0;
    static constexpr bool kLive = false;

    // Header lines carry "00"; the constructors store no record type (it stays 0) and the
    // units start at 0 (degrees, metres, mmHg, Celsius, northing first, angles right).
    explicit CRecHeader(bool forLoading) : Record(forLoading) {}
};

SchemaClassRegistration gRegistration(BindingOf<CRecHeader>(ClassId::VRecHeader, kHeaderTable));

} // namespace
