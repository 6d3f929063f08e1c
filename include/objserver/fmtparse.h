// The value formatters: objects that turn a typed value (a value-type id and a pointer to the
// value) into display text in the user's units and read text typed by the user back into the
// internal value (metres, radians, mmHg, degrees Celsius, day numbers, time ticks).
//
// VFmtParse is the interface of every formatter; VFmtParseAll (class 0x0115) is the formatter
// collection that holds the system's unit settings: one member formatter per kind of value,
// each call routed to the member of the exact type id (HDIST goes to the horizontal distance
// member although HDIST derives from DIST). Formatters are object-server objects: create them
// with SvrCreateObject and free them with SvrDeleteObject; a member handed out by GetFormatter
// belongs to its collection.
//
// Rules every formatter shares:
// - Format writes the null text ("<Null>") for a null value of the requested type and answers
//   true; a value of a kind the formatter does not serve answers false and writes nothing.
//   The text is cut to max - 1 characters and terminated; a missing out or a max of 0 writes
//   nothing, and the answer does not tell whether the text fitted.
// - Parse skips leading blanks; an empty text or the null text (any letter case) stores the
//   type's null value. Otherwise the value is stored only when the whole text was understood.
// - Settings are read from and written to a profile section; a missing key leaves its setting.
#pragma once

#include "objserver/objects.h"

// Slot order (continuing VRtti's slots 0 to 9) is part of the interface.
class VFmtParse : public VRtti {
public:
    virtual bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) = 0;
    virtual void ResetDefaults() = 0;
    virtual bool Parse(uint32_t typeId, const char* text, void* value) = 0;
    virtual void ReadSettings(const char* profileFile, const char* section) = 0;
    virtual void WriteSettings(const char* profileFile, const char* section) = 0;
};

// The formatter collection (class 0x0115). Its profile form: the key "NorthFirst" in the
// section, and one subsection "<section>::<member name>" per member (such as
// "UnitSettings::Distance").
class VFmtParseAll : public VFmtParse {
public:
    struct Ctor;

    // The member that serves the type id (owned by the collection), or none.
    virtual VFmtParse* GetFormatter(uint32_t typeId) = 0;
    // Kind-enabled flags, by type id: a kind that is enabled is offered to the user and written
    // by WriteSettings. Flag 0 is always 0.
    virtual void EnableAllKinds(int32_t value) = 0;
    virtual void EnableKind(uint32_t typeId, int32_t value) = 0;
    virtual int32_t IsKindEnabled(uint32_t typeId) = 0;
    // Display precision of angles, reals and times; 255 when the kind has none.
    virtual uint8_t GetPrecision(uint32_t typeId) = 0;
    virtual bool SetPrecision(uint32_t typeId, uint8_t precision) = 0;
    // Unit code of the kind (an AngleUnits, DistUnits, AreaUnits, VolumeUnits, PressUnits,
    // TempUnits, TimeUnits or RatioUnits value); -1 when the kind has none.
    virtual int32_t GetUnit(uint32_t typeId) = 0;
    virtual bool SetUnit(uint32_t typeId, int32_t unit) = 0;
    // The members' own state in one run, without object tags.
    virtual void PersistAll(VPersistStream* stream) = 0;
    // Takes the decimal and thousands separators and the digit grouping of the user's locale
    // into the real-number members, then sends hmFmtParseChanged with the collection.
    virtual bool ReadRegionalSettings() = 0;
    virtual VFmtParseAll* Impl() = 0;
};

// The single-kind formatters add no operations; each ends its table with Impl.
class VFPAngle : public VFmtParse {
public:
    struct Ctor;
    virtual VFPAngle* Impl() = 0;
};
class VFPAzimuth : public VFPAngle {
public:
    struct Ctor;
    VFPAzimuth* Impl() override = 0;
};
class VFPReal : public VFmtParse {
public:
    struct Ctor;
    virtual VFPReal* Impl() = 0;
};
class VFPDistance : public VFPReal {
public:
    struct Ctor;
    VFPDistance* Impl() override = 0;
};
class VFPChainage : public VFPDistance {
public:
    VFPChainage* Impl() override = 0;
};
class VFPArea : public VFPReal {
public:
    VFPArea* Impl() override = 0;
};
class VFPVolume : public VFPReal {
public:
    VFPVolume* Impl() override = 0;
};
class VFPPressure : public VFPReal {
public:
    struct Ctor;
    VFPPressure* Impl() override = 0;
};
class VFPTemperature : public VFPReal {
public:
    VFPTemperature* Impl() override = 0;
};
class VFPHumidity : public VFPReal {
public:
    struct Ctor;
    VFPHumidity* Impl() override = 0;
};
class VFPRatio : public VFPReal {
public:
    struct Ctor;
    VFPRatio* Impl() override = 0;
};
class VFPInteger : public VFmtParse {
public:
    struct Ctor;
    virtual VFPInteger* Impl() = 0;
};
class VFPBool : public VFmtParse {
public:
    struct Ctor;
    virtual VFPBool* Impl() = 0;
};
class VFPDate : public VFmtParse {
public:
    struct Ctor;
    virtual VFPDate* Impl() = 0;
};
class VFPTime : public VFmtParse {
public:
    struct Ctor;
    virtual VFPTime* Impl() = 0;
};

// Creation records (optional: a formatter made from one first takes its defaults, then the
// record's values).
#pragma pack(push, 1)
struct VFmtParseAll::Ctor {
    VObject::Ctor Base;
    BOOL NorthFirst;
};
struct VFPAngle::Ctor {
    VObject::Ctor Base;
    char PositiveChar;
    char NegativeChar;
    uint8_t Precision; // digits
    uint32_t Unit;     // AngleUnits
};
struct VFPAzimuth::Ctor {
    VFPAngle::Ctor Angle;
    uint32_t Style; // AzimuthStyles
};
struct VFPReal::Ctor {
    VObject::Ctor Base;
    uint8_t Precision;
    char DecimalChar;
    BOOL HasSeparators;
    char SeparatorChar;
    uint8_t DigitGroupSize;
};
// Also the record of the area, volume, temperature and chainage formatters.
struct VFPDistance::Ctor {
    VFPReal::Ctor Real;
    uint32_t ShowSuffix;
    uint32_t Unit;
};
struct VFPPressure::Ctor {
    VFPReal::Ctor Real;
    uint32_t Unit;
    uint32_t ShowSuffix;
};
struct VFPHumidity::Ctor {
    VFPReal::Ctor Real;
    char Suffix;
};
struct VFPRatio::Ctor {
    VFPReal::Ctor Real;
    char RatioSeparator;
    uint32_t Unit; // RatioUnits
};
struct VFPInteger::Ctor {
    VObject::Ctor Base;
    uint32_t HasSeparators;
    char SeparatorChar;
    uint8_t DigitGroupSize;
};
struct VFPBool::Ctor {
    VObject::Ctor Base;
    uint32_t LongBool;
};
struct VFPDate::Ctor {
    VObject::Ctor Base;
    uint32_t StrictOrder;
    uint32_t LongDate;
};
struct VFPTime::Ctor {
    VObject::Ctor Base;
    VString* AMSuffix; // a reference is added to each
    VString* PMSuffix;
    uint32_t ZeroPadHour;
    char TimeSeparator;
    char DecimalChar;
    uint8_t Precision;
    uint32_t Unit; // TimeUnits
};
#pragma pack(pop)

static_assert(sizeof(VFmtParseAll::Ctor) == 8 && offsetof(VFmtParseAll::Ctor, NorthFirst) == 4,
              "collection record");
static_assert(offsetof(VFPAngle::Ctor, PositiveChar) == 4 && offsetof(VFPAngle::Ctor, NegativeChar) == 5 &&
                  offsetof(VFPAngle::Ctor, Precision) == 6 && offsetof(VFPAngle::Ctor, Unit) == 7 &&
                  sizeof(VFPAngle::Ctor) == 11,
              "angle record");
static_assert(offsetof(VFPAzimuth::Ctor, Style) == 11 && sizeof(VFPAzimuth::Ctor) == 15, "azimuth record");
static_assert(offsetof(VFPReal::Ctor, Precision) == 4 && offsetof(VFPReal::Ctor, DecimalChar) == 5 &&
                  offsetof(VFPReal::Ctor, HasSeparators) == 6 &&
                  offsetof(VFPReal::Ctor, SeparatorChar) == 10 &&
                  offsetof(VFPReal::Ctor, DigitGroupSize) == 11 && sizeof(VFPReal::Ctor) == 12,
              "real record");
static_assert(offsetof(VFPDistance::Ctor, ShowSuffix) == 12 && offsetof(VFPDistance::Ctor, Unit) == 16 &&
                  sizeof(VFPDistance::Ctor) == 20,
              "distance record");
static_assert(offsetof(VFPPressure::Ctor, Unit) == 12 && offsetof(VFPPressure::Ctor, ShowSuffix) == 16 &&
                  sizeof(VFPPressure::Ctor) == 20,
              "pressure record");
static_assert(offsetof(VFPHumidity::Ctor, Suffix) == 12 && sizeof(VFPHumidity::Ctor) == 13,
              "humidity record");
static_assert(offsetof(VFPRatio::Ctor, RatioSeparator) == 12 && offsetof(VFPRatio::Ctor, Unit) == 13 &&
                  sizeof(VFPRatio::Ctor) == 17,
              "ratio record");
static_assert(offsetof(VFPInteger::Ctor, HasSeparators) == 4 &&
                  offsetof(VFPInteger::Ctor, SeparatorChar) == 8 &&
                  offsetof(VFPInteger::Ctor, DigitGroupSize) == 9 && sizeof(VFPInteger::Ctor) == 10,
              "integer record");
static_assert(offsetof(VFPBool::Ctor, LongBool) == 4 && sizeof(VFPBool::Ctor) == 8, "yes/no record");
static_assert(offsetof(VFPDate::Ctor, StrictOrder) == 4 && offsetof(VFPDate::Ctor, LongDate) == 8 &&
                  sizeof(VFPDate::Ctor) == 12,
              "date record");
static_assert(offsetof(VFPTime::Ctor, AMSuffix) == 4 && offsetof(VFPTime::Ctor, PMSuffix) == 8 &&
                  offsetof(VFPTime::Ctor, ZeroPadHour) == 12 &&
                  offsetof(VFPTime::Ctor, TimeSeparator) == 16 &&
                  offsetof(VFPTime::Ctor, DecimalChar) == 17 && offsetof(VFPTime::Ctor, Precision) == 18 &&
                  offsetof(VFPTime::Ctor, Unit) == 19 && sizeof(VFPTime::Ctor) == 23,
              "time record");

// Property indexes, by the class id of the level that declares them.
namespace FmtProp {
// VFmtParseAll 0x0115
constexpr uint16_t NorthFirst = 0; // BOOL
// VFPAngle 0x0111
constexpr uint16_t AnglePositiveChar = 0; // CHAR
constexpr uint16_t AngleNegativeChar = 1; // CHAR
constexpr uint16_t AnglePrecision = 2;    // UINT8 digits, checked against the unit's range
constexpr uint16_t AngleUnit = 3;         // AngleUnits
// VFPAzimuth 0x0114
constexpr uint16_t AzimuthStyle = 0; // AzimuthStyles
// VFPReal 0x0112
constexpr uint16_t RealPrecision = 0;      // UINT8 decimals
constexpr uint16_t RealDecimalChar = 1;    // CHAR
constexpr uint16_t RealHasSeparators = 2;  // BOOL
constexpr uint16_t RealSeparatorChar = 3;  // CHAR
constexpr uint16_t RealDigitGroupSize = 4; // UINT8
// VFPDistance 0x0113, VFPArea 0x011B, VFPVolume 0x0116, VFPTemperature 0x0119
constexpr uint16_t UnitShowSuffix = 0; // BOOL
constexpr uint16_t UnitUnit = 1;       // the unit enumeration
constexpr uint16_t UnitSuffix = 2;     // STRING[unit count]
// VFPPressure 0x011A
constexpr uint16_t PressureUnit = 0;
constexpr uint16_t PressureShowSuffix = 1;
constexpr uint16_t PressureSuffix = 2;
// VFPHumidity 0x011E
constexpr uint16_t HumiditySuffix = 0; // CHAR
// VFPRatio 0x011F
constexpr uint16_t RatioSeparator = 0; // CHAR
constexpr uint16_t RatioUnit = 1;      // RatioUnits
// VFPInteger 0x011D
constexpr uint16_t IntegerHasSeparators = 0;
constexpr uint16_t IntegerSeparatorChar = 1;
constexpr uint16_t IntegerDigitGroupSize = 2;
// VFPBool 0x0121
constexpr uint16_t BoolLongBool = 0;
constexpr uint16_t BoolFalseName = 1; // STRING, a name list such as "F+False"
constexpr uint16_t BoolTrueName = 2;
// VFPDate 0x0117
constexpr uint16_t DateDayName = 0; // STRING[7], Sunday first
constexpr uint16_t DateLongDate = 1;
constexpr uint16_t DateLongStyle = 2;
constexpr uint16_t DateMonthName = 3; // STRING[12]
constexpr uint16_t DateShortStyle = 4;
constexpr uint16_t DateStrictOrder = 5;
// VFPTime 0x0118
constexpr uint16_t TimeAMSuffix = 0;
constexpr uint16_t TimePMSuffix = 1;
constexpr uint16_t TimeZeroPadHour = 2;
constexpr uint16_t TimeSeparator = 3;
constexpr uint16_t TimeDecimalChar = 4;
constexpr uint16_t TimePrecision = 5; // UINT8, 0 to 4
constexpr uint16_t TimeUnit = 6;      // TimeUnits
} // namespace FmtProp

// Enumerations of the formatters' unit and style properties, registered by the object server.
namespace FmtEnumId {
constexpr uint32_t AngleUnits = 1;
constexpr uint32_t DistUnits = 2;
constexpr uint32_t TimeUnits = 3;
constexpr uint32_t TempUnits = 4;
constexpr uint32_t PressUnits = 5;
constexpr uint32_t AreaUnits = 6;
constexpr uint32_t VolumeUnits = 7;
constexpr uint32_t AzimuthStyles = 8;
constexpr uint32_t RatioUnits = 12;
} // namespace FmtEnumId

// Angle units: even codes start the text with a sign character and a blank (the sexagesimal
// units only), odd codes with '-' for a negative angle.
enum AngleUnits : uint32_t {
    auNRAD = 0,
    auSRAD = 1,
    auNGON = 2,
    auSGON = 3,
    auNMIL = 4,
    auSMIL = 5,
    auNSEMI = 6,
    auSSEMI = 7,
    auNDMS = 8, // 45° 30' 00.0000"
    auSDMS = 9,
    auNDDMS = 10, // 45.3000 (packed degrees.minutes-seconds)
    auSDDMS = 11,
    auNDM = 12, // 4530.00 (packed degrees-minutes)
    auSDM = 13,
    auNDD = 14, // 45.5000 (decimal degrees)
    auSDD = 15,
};
enum AzimuthStyles : uint32_t { azNorth = 0, azSouth = 1, azQuadBearing = 2 };
// The codes of the run-time library's length conversions.
enum DistUnits : uint32_t {
    duMeters = 0,
    duFeet = 1,
    duYards = 2,
    duInches = 3,
    duMiles = 4,
    duUSFeet = 5,
    duUSYards = 6,
    duUSInches = 7,
    duUSMiles = 8,
    duCentimeters = 9,
    duMillimeters = 10,
    duKilometers = 11,
    duNauticalMiles = 12,
};
enum AreaUnits : uint32_t { aruMeters2 = 0, aruHectares = 1, aruAcres = 2 };
enum VolumeUnits : uint32_t { vuMeters3 = 0, vuLiters = 1, vuYards3 = 2, vuFeet3 = 3 };
enum PressUnits : uint32_t { puMmHg = 0, puInHg = 1, puMillibar = 2, puHPa = 3 };
enum TempUnits : uint32_t { tuFahrenheit = 0, tuCelsius = 1 };
enum TimeUnits : uint32_t { tu12Hr = 0, tu24Hr = 1 };
enum RatioUnits : uint32_t { ruRatio = 0, ruPercent = 1 };
