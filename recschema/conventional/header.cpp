// CRecHeader: the header record (class 0x430E), the first line of a data-collector file
// (recheader.h gives the line). Reading it sets the file's line layout context: its units,
// its coordinate order, its angle direction and, from the version text, its layout.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recheader.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct HeaderData {
    VString* version;
    int32_t serialNumber;
    VString* dateTime;
    int32_t angleUnit;       // Angle_Type
    int32_t distanceUnit;    // Distance_Type
    int32_t pressureUnit;    // Pressure_Type
    int32_t temperatureUnit; // Temperature_Type
    int32_t coordPrompt;     // CoordPrompt_Type
    int32_t angleLeftRight;  // AngleLtRt_Type
};

const uint16_t kEnumNotNull = pfEnum | pfNotNull;

const PropDescriptor kHeaderDescriptors[kRecHeaderPropCount] = {
    {"Version", 9007, vtString, 0, offsetof(HeaderData, version), 0},
    {"Serial Number", 9008, vtInt, 0, offsetof(HeaderData, serialNumber), 0},
    {"Date/Time", 9009, vtString, 0, offsetof(HeaderData, dateTime), 0},
    {"Angle Unit", 9010, SchemaEnum::Angle_Type, kEnumNotNull, offsetof(HeaderData, angleUnit), 0},
    {"Distance Unit", 9011, SchemaEnum::Distance_Type, kEnumNotNull, offsetof(HeaderData, distanceUnit), 0},
    {"Pressure Unit", 9012, SchemaEnum::Pressure_Type, kEnumNotNull, offsetof(HeaderData, pressureUnit), 0},
    {"Temperature Unit", 9013, SchemaEnum::Temperature_Type, kEnumNotNull,
     offsetof(HeaderData, temperatureUnit), 0},
    {"Coord Prompt", 9014, SchemaEnum::CoordPrompt_Type, kEnumNotNull, offsetof(HeaderData, coordPrompt), 0},
    {"Angle Left/Right", 9015, SchemaEnum::AngleLtRt_Type, kEnumNotNull, offsetof(HeaderData, angleLeftRight),
     0},
};
constexpr PropertyTable<kRecHeaderPropCount> kHeaderTable(kHeaderDescriptors);

const uint32_t kVersionColumn = 4;
const uint32_t kSerialColumn = 20;
const uint32_t kDateTimeColumn = 24;
const uint32_t kUnitsColumn = 40; // five one-based digits
const uint32_t kAngleDirectionColumn = 45;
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

class CRecHeader final : public SchemaClass<CRecHeader, CRecBaseT<VRecHeader>> {
public:
    // Header lines carry "00"; the constructors store no record type (it stays 0) and the
    // units start at 0 (degrees, metres, mmHg, Celsius, northing first, angles right).
    explicit CRecHeader(bool) : header_{} {}
    ~CRecHeader() {
        ReleaseString(&header_.dateTime);
        ReleaseString(&header_.version);
    }

    bool Copy(VObject* source) override {
        CRecHeader* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&header_.version, from->header_.version);
        header_.serialNumber = from->header_.serialNumber;
        ShareString(&header_.dateTime, from->header_.dateTime);
        header_.angleUnit = from->header_.angleUnit;
        header_.distanceUnit = from->header_.distanceUnit;
        header_.pressureUnit = from->header_.pressureUnit;
        header_.temperatureUnit = from->header_.temperatureUnit;
        header_.coordPrompt = from->header_.coordPrompt;
        header_.angleLeftRight = from->header_.angleLeftRight;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &header_.version);
        PersistValue(stream, &header_.serialNumber);
        PersistString(stream, &header_.dateTime);
        PersistValue(stream, &header_.angleUnit);
        PersistValue(stream, &header_.distanceUnit);
        PersistValue(stream, &header_.pressureUnit);
        PersistValue(stream, &header_.temperatureUnit);
        PersistValue(stream, &header_.coordPrompt);
        PersistValue(stream, &header_.angleLeftRight);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecHeader ? &header_ : BaseLevel::LevelData(classId);
    }

    // Every field stands at the same column in both layouts; the angle direction is read
    // whatever the layout (a short line gives 0).
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        LineField version = Trimmed(line.Field(kVersionColumn, kTextWidth));
        StoreString(&header_.version, version);
        header_.serialNumber = ReadInteger(line.Field(kSerialColumn, kSerialDigits));
        StoreText(&header_.dateTime, line.Field(kDateTimeColumn, kTextWidth));
        header_.angleUnit = ReadEnumDigit(line.Field(kUnitsColumn, 1));
        header_.distanceUnit = ReadEnumDigit(line.Field(kUnitsColumn + 1, 1));
        header_.pressureUnit = ReadEnumDigit(line.Field(kUnitsColumn + 2, 1));
        header_.temperatureUnit = ReadEnumDigit(line.Field(kUnitsColumn + 3, 1));
        header_.coordPrompt = ReadEnumDigit(line.Field(kUnitsColumn + 4, 1));
        header_.angleLeftRight = ReadInteger(line.Field(kAngleDirectionColumn, 1));
        if (!layout) return;
        layout->SetVQXType(LayoutOfVersion(version));
        layout->SetAngleUnit(header_.angleUnit);
        layout->SetDistanceUnit(header_.distanceUnit);
        layout->SetPressureUnit(header_.pressureUnit);
        layout->SetTemperatureUnit(header_.temperatureUnit);
        layout->SetCoordOrder(header_.coordPrompt);
        layout->SetAngleDirection(header_.angleLeftRight);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.RightAligned(TextOf(header_.version), kTextWidth);
        WriteZeroPadded(line, header_.serialNumber, kSerialDigits);
        line.RightAligned(TextOf(header_.dateTime), kTextWidth);
        line.EnumDigit(header_.angleUnit);
        line.EnumDigit(header_.distanceUnit);
        line.EnumDigit(header_.pressureUnit);
        line.EnumDigit(header_.temperatureUnit);
        line.EnumDigit(header_.coordPrompt);
        if (units.IsLong()) WriteDigit(line, header_.angleLeftRight);
    }

private:
    HeaderData header_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecHeader>(ClassId::VRecHeader, kHeaderTable));

} // namespace
