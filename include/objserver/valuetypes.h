// The value types of every property in the system, and the Ty functions that name, size,
// test, set and convert values and pack the system's date, time and GPS time encodings.
//
// A type id names one of 52 types. Each type has an internal name (TyGetNameI, used in
// clipboard format names and by the formatter set), a display name (TyGetName) and an
// immediate base; following bases until a type is its own base reaches its root, which gives
// the size and the null value. Types 0 to 21 are roots; 22 to 51 are unit kinds of REAL, so
// one stored double can be shown as a distance, an angle or a pressure.
//
// Internal units: distances in metres, angles in radians, pressures in mmHg, temperatures in
// degrees Celsius.
#pragma once

#include "objserver/objsvrdefs.h"
#include "objserver/nullreal.h"

enum ValueType : uint32_t {
    vtNull = 0,           // "<Null>", size 0, no null value (always null)
    vtChar = 1,           // "CHAR", 1 byte
    vtSInt8 = 2,          // "SINT8"
    vtUInt8 = 3,          // "UINT8"
    vtSInt16 = 4,         // "SINT16"
    vtUInt16 = 5,         // "UINT16"
    vtSInt32 = 6,         // "SINT32"
    vtUInt32 = 7,         // "UINT32"
    vtInt = 8,            // "INT", 4 bytes, converts as SINT32
    vtUInt = 9,           // "UINT", 4 bytes, converts as UINT32
    vtEnum = 10,          // "ENUM": u32 value index, 0xFFFFFFFF the null value
    vtReal = 11,          // "REAL": 8-byte double
    vtBool = 12,          // "BOOL": 4 bytes, no null value
    vtObject = 13,        // "OBJECT": object pointer
    vtString = 14,        // "STRING": VString reference
    vtDate = 15,          // "DATE": signed day number, day 0 = 1980-01-06
    vtTime = 16,          // "TIME": ticks of 1/10000 s since midnight
    vtDateTime = 17,      // "DATETIME": DATE then TIME
    vtGpsSecond = 18,     // "GPSSECOND": day * 86400 + time / 10000
    vtGpsPeriod = 19,     // "GPSPERIOD": start and end GPS seconds
    vtLLH = 20,           // "LLH": latitude, longitude (radians), height (metres)
    vtXYZ = 21,           // "XYZ": three REALs
    vtDist = 22,          // "DIST", base REAL
    vtArea = 23,          // "AREA", base REAL
    vtVolume = 24,        // "VOLUME", base REAL
    vtAngle = 25,         // "ANGLE", base REAL
    vtPress = 26,         // "PRESS", base REAL
    vtTemp = 27,          // "TEMP", base REAL
    vtRatio = 28,         // "RATIO", base REAL
    vtScaleF = 29,        // "SCALEF", base REAL
    vtHDist = 30,         // "HDIST", base DIST
    vtVDist = 31,         // "VDIST", base DIST
    vtSDist = 32,         // "SDIST", base DIST
    vtNorth = 33,         // "NORTH", base HDIST
    vtEast = 34,          // "EAST", base HDIST
    vtElev = 35,          // "ELEV", base VDIST
    vtHAng = 36,          // "HANG", base ANGLE
    vtVAng = 37,          // "VANG", base ANGLE
    vtAzimuth = 38,       // "AZIMUTH", base ANGLE
    vtLat = 39,           // "LAT", base ANGLE
    vtLon = 40,           // "LON", base ANGLE
    vtChainage = 41,      // "CHAINAGE", base DIST
    vtTargHt = 42,        // "TARGHT", base VDIST
    vtInstrHt = 43,       // "INSTRHT", base VDIST
    vtPrismConst = 44,    // "PRISMCONST", base DIST
    vtHumidity = 45,      // "HUMIDITY", base REAL
    vtSemiMajorAxis = 46, // "SEMIMAJORAXIS", base DIST
    vtFlattening = 47,    // "FLATTENING", base REAL
    vtElevMask = 48,      // "ELEVMASK", base ANGLE
    vtResidual = 49,      // "RESIDUAL", base REAL
    vtGrade = 50,         // "GRADE", base RATIO
    vtSideSlope = 51,     // "SIDESLOPE", base RATIO
};

constexpr uint32_t kValueTypeCount = 52;

// Null values by root type. REAL is null for either quiet-NaN pattern of objserver/nullreal.h
// (no other NaN); TySetNull stores kNullRealBits. OBJECT and STRING are null for a null or unreadable
// pointer.
constexpr uint8_t kNullChar = 0;
constexpr uint8_t kNullSInt8 = 0x80;
constexpr uint8_t kNullUInt8 = 0xFF;
constexpr uint16_t kNullSInt16 = 0x8000;
constexpr uint16_t kNullUInt16 = 0xFFFF;
constexpr uint32_t kNullSInt32 = 0x80000000; // also INT and DATE
constexpr uint32_t kNullUInt32 = 0xFFFFFFFF; // also UINT, ENUM, TIME and GPSSECOND
constexpr int32_t kNullDate = INT32_MIN;
constexpr uint32_t kNullTime = 0xFFFFFFFF;
constexpr uint32_t kNullGpsSecond = 0xFFFFFFFF;
constexpr uint32_t kNullEnumValue = 0xFFFFFFFF;
constexpr uint64_t kPlusInfinityBits = 0x7FF0000000000000ull;
constexpr uint64_t kMinusInfinityBits = 0xFFF0000000000000ull;

// The largest day number that has a GPS second.
constexpr int32_t kLastGpsDay = 49710;

#pragma pack(push, 1)
// Calendar parts of a DATE.
struct DateParts {
    uint16_t year;
    uint8_t month;   // 1-12
    uint8_t day;     // day of month
    uint8_t weekday; // 0 = Sunday; not read by TyPackDate
};
// Clock parts of a TIME.
struct TimeParts {
    uint8_t hour; // not reduced modulo 24
    uint8_t minute;
    uint8_t second;
    uint16_t tenThousandths;
};
struct TyDateTime {
    int32_t date;  // null 0x80000000
    uint32_t time; // null 0xFFFFFFFF; the pair is null only when both halves are
};
struct TyGpsPeriod {
    uint32_t start; // GPS seconds; the period is null only when both ends are 0xFFFFFFFF
    uint32_t end;
};
struct TyLLH {
    double lat;    // radians
    double lon;    // radians
    double height; // metres
};
struct TyXYZ {
    double x;
    double y;
    double z;
};
#pragma pack(pop)

static_assert(offsetof(DateParts, year) == 0 && offsetof(DateParts, month) == 2 &&
                  offsetof(DateParts, day) == 3 && offsetof(DateParts, weekday) == 4 &&
                  sizeof(DateParts) == 5,
              "DateParts layout");
static_assert(offsetof(TimeParts, hour) == 0 && offsetof(TimeParts, minute) == 1 &&
                  offsetof(TimeParts, second) == 2 && offsetof(TimeParts, tenThousandths) == 3 &&
                  sizeof(TimeParts) == 5,
              "TimeParts layout");
static_assert(offsetof(TyDateTime, date) == 0 && offsetof(TyDateTime, time) == 4 && sizeof(TyDateTime) == 8,
              "DATETIME layout");
static_assert(offsetof(TyGpsPeriod, start) == 0 && offsetof(TyGpsPeriod, end) == 4 &&
                  sizeof(TyGpsPeriod) == 8,
              "GPSPERIOD layout");
static_assert(offsetof(TyLLH, lat) == 0 && offsetof(TyLLH, lon) == 8 && offsetof(TyLLH, height) == 16 &&
                  sizeof(TyLLH) == 24,
              "LLH layout");
static_assert(offsetof(TyXYZ, x) == 0 && offsetof(TyXYZ, y) == 8 && offsetof(TyXYZ, z) == 16 &&
                  sizeof(TyXYZ) == 24,
              "XYZ layout");

// The callback of TyEnumTypes: called for ids 1 to 51 in order until it answers false.
class VTypeEnumCallback {
public:
    virtual bool OnType(uint32_t typeId) = 0;
};

// Names and hierarchy. Ids above 51 answer "", 0 or false.
SVRAPI const char* TyGetNameI(uint32_t id);
// The display name, loaded from the object server's string table into one string that the
// object server keeps: the text stays valid only until the next call.
SVRAPI const char* TyGetName(uint32_t id);
SVRAPI uint32_t TyGetImmedBaseType(uint32_t id);
SVRAPI uint32_t TyGetBaseType(uint32_t id);
SVRAPI bool TyIsBaseTypeOf(uint32_t base, uint32_t id);
// The nearest type from a upward that is b or a base of b; 0 when the roots differ.
SVRAPI uint32_t TyGetCommonBase(uint32_t a, uint32_t b);
SVRAPI uint32_t TyGetSize(uint32_t id);
SVRAPI void TyEnumTypes(VTypeEnumCallback* callback);
// Test the id itself, not its root: unsigned 3, 5, 7, 9; integer 2 to 9.
SVRAPI bool TyIsUnsigned(uint32_t id);
SVRAPI bool TyIsInteger(uint32_t id);

// Nulls and infinities. TyIsNull is true for an unreadable value and for ids above 51, always
// false for BOOL; TyIsAnyNull tests LLH and XYZ for any null component.
SVRAPI bool TyIsNull(uint32_t id, const void* value);
SVRAPI bool TyIsAnyNull(uint32_t id, const void* value);
SVRAPI void TySetNull(uint32_t id, void* value);
// +1 for +infinity, -1 for -infinity, 0 otherwise.
SVRAPI int32_t TyGetInfinity(const double* value);
SVRAPI void TySetInfinity(double* value, int32_t sign);

// Converts between SINT8, UINT8, SINT16, UINT16, SINT32 (INT), UINT32 (UINT) and REAL (with
// its unit kinds). A REAL source is limited to -2147483648..4294967295 and truncated toward
// zero for an integer destination, which keeps the value reduced to its width; the answer is
// whether the value fitted the destination's range. Integer sources are taken by value; any
// other null source (a null REAL) stores the destination's null. A value of the same root is
// copied.
SVRAPI bool TyConvertNumeric(uint32_t sourceId, const void* source, uint32_t destinationId,
                             void* destination);

// Dates (Gregorian calendar) and times.
SVRAPI void TyUnpackDate(int32_t day, DateParts* out);
// Refuses months outside 1-12, day 0, days beyond the month and years before 1980.
SVRAPI bool TyPackDate(const DateParts* in, int32_t* day);
SVRAPI void TyUnpackTime(uint32_t time, TimeParts* out);
SVRAPI void TyPackTime(const TimeParts* in, uint32_t* time);
// Local time through the C library's mktime and localtime; a negative time_t answers false.
SVRAPI bool TyToTimeT(int32_t date, uint32_t time, int32_t* out);
SVRAPI void TyFromTimeT(int32_t t, int32_t* date, uint32_t* time);
// Day numbers 0 to 49710; false as well when the second would not fit below the null value.
SVRAPI bool TyToGpsSecond(int32_t date, uint32_t time, uint32_t* out);
SVRAPI void TyFromGpsSecond(uint32_t second, int32_t* date, uint32_t* time);
SVRAPI bool TyGpsPeriodContains(TyGpsPeriod period, uint32_t t);
// Widens (start, end) to include period.
SVRAPI void TyGpsPeriodInclude(uint32_t* start, uint32_t* end, TyGpsPeriod period);
// Seconds that both periods hold, ends included: (10, 20) and (20, 30) share 1.
SVRAPI int32_t TyGpsPeriodOverlap(TyGpsPeriod a, TyGpsPeriod b);
