// AngleText: the angle text codec through which the angle and azimuth formatters read and
// write angle text. A codec lives for one format or parse call.
//
// Reading: a table-driven scanner (one character class per character code) feeds a state
// machine that accepts degrees, minutes and seconds with marks (degree char, ' and "), with
// separators (any other character, such as a blank, ':' or a repeated decimal char) or
// packed into the digits (DDD.MMSSsss, DDDMM.mmm), decimal fractions, radians, gon, mils and
// semicircles, a leading sign (or configured sign characters such as N/S) and, for bearings,
// the quadrant letters N/S ... E/W.
//
// Values: besides the radians, a sexagesimal value is kept as an exact whole count of its
// kind's resolution (Scaled): 10^-12 degree for decimal degrees, 10^-11 minute for
// degrees-minutes, 10^-9 arc second for degrees-minutes-seconds. Counts are exact up to
// 2^53 - 1 (about 2500 full circles at the finest resolution); a count above that leaves only
// the radians (kind 3).
//
// Writing: every unit has its own layout and rounds half up at its last written digit; the
// sexagesimal layouts round the exact count, so 10.999999 degrees written to whole seconds
// carries into 11 degrees 00' 00". The layouts hold at most 65535 degrees (seconds forms),
// 99999 whole degrees (DM and DD forms), 9999 radians and 999 semicircles.
#pragma once

#include "baselib/angles.h"

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace objsvr {
namespace fmt {

// The value kinds of the codec.
enum AngleKind : int {
    akDecimalDegrees = 0, // Scaled in 10^-12 degree
    akDegreesMinutes = 1, // Scaled in 10^-11 minute
    akDegMinSec = 2,      // Scaled in 10^-9 second
    akRadiansOnly = 3,    // Scaled not valid
    akNoValue = 4,
};

// How a bare number (no marks, no separators) is read.
enum AngleUnitKind : int {
    ukDecimalDegrees = 0,
    ukDegreesMinutes = 1, // DDDMM.mmm
    ukDegMinSec = 2,      // DDD.MMSSsss
    ukRadians = 3,
    ukGon = 4,
    ukMils = 5, // 6400 to the circle
    ukSemicircles = 6,
};

#pragma pack(push, 1)
// The split sexagesimal form of an angle.
struct SexagesimalRecord {
    uint8_t negative; // 0 or 1
    uint32_t degrees;
    uint32_t minutes;
    uint32_t seconds;
    uint32_t nanoseconds;
};
#pragma pack(pop)

static_assert(offsetof(SexagesimalRecord, negative) == 0 && offsetof(SexagesimalRecord, degrees) == 1 &&
                  offsetof(SexagesimalRecord, minutes) == 5 && offsetof(SexagesimalRecord, seconds) == 9 &&
                  offsetof(SexagesimalRecord, nanoseconds) == 13 && sizeof(SexagesimalRecord) == 17,
              "SexagesimalRecord layout");

using baselib::kHalfPi;
using baselib::kPi;
using baselib::kTwoPi;
// Largest exact count (2^53 - 1); above 2^52 - 0.5 a double has no fraction left to round.
constexpr double kLargestExactCount = 9007199254740991.0;
constexpr double kLargestRoundableCount = 4503599627370495.5;

class AngleText {
public:
    // No value (kind 4) and the character classes built for the given decimal and degree char.
    AngleText& Init(char decimalChar, char degreeChar);

    // Reads text into the codec. positive and negative are sign characters besides '+' and '-'
    // (0: none), limit 0 wraps the angle into a full circle, any other limit (degrees) refuses
    // larger angles. False when the text is not an angle; the codec then has no value.
    bool ParseAngle(const char* text, AngleUnitKind unitKind, char positive, char negative, int limit);
    // Reads a quadrant bearing (N 45° 30' E); a text without N or S is read as a plain angle.
    bool ParseBearing(const char* text, AngleUnitKind unitKind);

    // Writes the value in an angle unit code (0-15, the AngleUnits codes: even codes with a
    // sign character, odd codes signed with '-'); digits below 0 take the unit's default.
    bool FormatAngle(std::string& out, int unitCode, char positive, char negative, int digits);
    // Writes the value as a quadrant bearing: the first letter, the magnitude in the unit of
    // unitCode without a sign, and the second letter, separated by blanks.
    bool FormatBearing(std::string& out, int unitCode, int digits);

    // Re-expresses the value as a count of the given kind at countsPerDegree.
    bool ConvertKind(AngleKind kind, double countsPerDegree);
    // Sets a degrees-minutes-seconds value; false (no value) for minutes or seconds above 59
    // or nanoseconds of a whole second or more.
    bool SetFromRecord(const SexagesimalRecord& record);
    bool Equals(const AngleText& other) const;
    // Whether Scaled and Radians differ by less than one count.
    bool IsConsistent() const;
    static double RecordToDegrees(const SexagesimalRecord& record);
    // Fails for 65536 degrees or more in magnitude (or a value that is not a number).
    static bool DegreesToRecord(double degrees, SexagesimalRecord* record);

    // The value in radians, put in by the caller before formatting.
    void SetRadians(double radians) {
        radians_ = radians;
        kind_ = akRadiansOnly;
    }
    double Radians() const { return radians_; }
    double Scaled() const { return scaled_; }
    AngleKind Kind() const { return kind_; }

private:
    double CountsPerDegree(AngleKind kind) const { return countsPerDegree_[kind]; }
    bool RunParse(const char* text, AngleUnitKind unitKind, int limit);
    bool RunStateMachine();
    int NextToken(int expected);
    int ReadFraction();
    void SkipBlanks();
    void PushBack(int token);
    void SetSignClasses();
    void EnterWholeNumberRead();
    bool OptionalFraction();
    bool SecondsPart(int token);
    bool AfterSecondsPart(bool (AngleText::*build)());
    bool Finish();

    // The value builders.
    double Rescaled(int resolutionDigits) const;
    bool ReduceWhole(int64_t modulus, int64_t boundFactor, int64_t* whole) const;
    bool SetSexagesimal(double scaled, AngleKind kind, double radians);
    bool BuildBareNumber();
    bool BuildNumberWithFraction();
    bool BuildDegrees();
    bool BuildMinutes();
    bool BuildSeconds();
    bool BuildDegreesMinutes();
    bool BuildMinutesSeconds();
    bool BuildDegMinSec();
    bool BuildPackedDegMinSec();
    bool BuildCircleUnit(double fullCircle, double radiansPerUnit);

    // Writing.
    bool MagnitudeCounts(AngleKind kind, int resolutionDigits, int digits, double* counts) const;
    bool WriteUnitDigits(std::string& out, int unitCode, int digits) const;
    bool WriteDegMinSec(std::string& out, int digits) const;
    bool WritePackedDegMinSec(std::string& out, int digits) const;
    bool WritePackedDegMin(std::string& out, int digits) const;
    bool WriteDecimalDegrees(std::string& out, int digits) const;
    bool WriteFixed(std::string& out, double magnitude, int width, int digits) const;
    void CutDecimals(std::string& text, int digits) const;

    double scaled_ = 0;
    double radians_ = 0;
    AngleKind kind_ = akNoValue;
    int limit_ = 0;
    const char* cursor_ = nullptr;
    AngleUnitKind unitKind_ = ukDegMinSec;
    bool negative_ = false;
    int64_t whole_ = 0;
    double fraction_ = 0;
    const char* fractionStart_ = nullptr;
    int fractionDigits_ = 0;
    int firstSubunit_ = 0;
    int secondSubunit_ = 0;
    bool pushedBack_ = false;
    int pushedToken_ = 0;
    bool bearingMode_ = false;
    char firstLetter_ = 0;
    char secondLetter_ = 0;
    char signChars_[2] = {0, 0};
    uint8_t classes_[256] = {};
    double countsPerDegree_[3] = {1e12, 6e12, 3.6e12};
    double tolerance_ = 1.4210854715202004e-14; // 2^-46 radian
    char decimalChar_ = '.';
    char degreeChar_ = 0;
};

} // namespace fmt
} // namespace objsvr
