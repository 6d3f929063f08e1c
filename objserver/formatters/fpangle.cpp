// The angle formatter VFPAngle (class 0x0111) and the azimuth formatter VFPAzimuth (0x0114).
//
// An angle is stored in radians and shown in one of sixteen AngleUnits through the angle text
// codec. The precision is kept as a rounding increment in radians: a digit count d is 10^-d
// of the unit's counting unit (radian, gon, mil, semicircle, arc second, the packed seconds
// form's 10^4 seconds, arc minute, degree), so a change of unit keeps the increment and the
// digit count read afterwards is that of the same increment in the new unit. The azimuth
// formatter counts from north, from south (the value turned by 180 degrees) or writes
// quadrant bearings.
#include "anglecodec.h"
#include "fmtstringids.h"
#include "fmtbase.h"
#include "fmtclasses.h"

#include "baselib/unitconv.h"

#include <limits.h>
#include <math.h>

namespace objsvr {
namespace fmt {

namespace {

// The data block of class level 0x0111.
struct AngleData {
    // The property rows reach these fields through offsetof, relative to the block that
    // GetDataBlock returns, so a field that is a property has to stay inside this struct.
    char positiveChar;
    char negativeChar;
    uint8_t precisionSlot; // Precision is read and written through the increment
    uint8_t reserved;
    uint32_t unit;
};
// The data block of class level 0x0114.
struct AzimuthData {
    uint32_t style;
};

// How the digit count of a unit pair becomes an increment: 10^-d counting units, with
// countsPerUnit counting units in one unit of the run-time library's angle conversion.
struct PrecisionRule {
    uint32_t conversion; // XebConvToRadians code: 0 radian, 1 degree, 2 gon, 3 mil, 4 semicircle
    double countsPerUnit;
    int minDigits;
    int maxDigits;
    AngleUnitKind codecUnitKind; // how a typed bare number is read
};
// Indexed by half the unit number, so the rows must follow the order of the AngleUnits pairs. In
// the packed row one degree is 3600 seconds, or 0.36 of 10^4 seconds; 4 digits therefore mean 1
// second and 6 digits 0.01 second, which is why its minimum is 4.
const PrecisionRule kPrecisionRules[8] = {
    {0, 1, 0, 15, ukRadians},         // radians
    {2, 1, 0, 12, ukGon},             // gon
    {3, 1, 0, 11, ukMils},            // mils
    {4, 1, 0, 15, ukSemicircles},     // semicircles
    {1, 3600, 0, 9, ukDegMinSec},     // seconds
    {1, 0.36, 4, 13, ukDegMinSec},    // packed D.MMSS: 10^(4-d) seconds
    {1, 60, 0, 11, ukDegreesMinutes}, // minutes
    {1, 1, 0, 12, ukDecimalDegrees},  // degrees
};
constexpr uint32_t kUnitCount = 16;
// Digit counts beyond this would underflow the increment.
constexpr int kLargestDigits = 99;

// The shift drops the lowest bit, so units 8 and 9 (auNDMS and auSDMS) share row 4. A unit of 16
// or more also gets row 4, which keeps the index inside the table; callers that must refuse such a
// unit check it themselves.
const PrecisionRule& RuleOf(uint32_t unit) {
    return kPrecisionRules[unit < kUnitCount ? unit >> 1 : 4];
}

// Holds what the angle and azimuth formatters share. Derived supplies kBaseKind, WriteRadians and
// ReadRadians, which are called through a static_cast rather than virtually, so a derived class
// has to define them with matching signatures.
template <class Derived, class Interface>
class CFPAngleT : public CFmtParse<Derived, Interface> {
    using Base = CFmtParse<Derived, Interface>;

public:
    // The increment stays a null real until a precision is set, by the defaults, a record, a
    // profile or a stream.
    CFPAngleT() { TySetNull(vtReal, &increment_); }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        FormatStart start = BeginFormat(Derived::kBaseKind, typeId, value, out, max);
        // A null value has been dealt with by BeginFormat and counts as success; a start that is
        // neither Value nor Null is a failure.
        if (start != FormatStart::Value) return start == FormatStart::Null;
        double radians;
        std::string text;
        if (!ReadRealValue(value, &radians) || !static_cast<Derived*>(this)->WriteRadians(radians, text))
            return false;
        // The text is complete before it is copied out, so a conversion that fails copies no
        // partial angle.
        CopyOut(text, out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        std::string trimmed;
        ParseStart start = BeginParse(Derived::kBaseKind, typeId, text, value, 254, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        double radians;
        // The type id is passed on because the permitted range can depend on it, as with
        // latitudes. The value is stored after the reading has succeeded.
        if (!static_cast<Derived*>(this)->ReadRadians(trimmed, typeId, &radians)) return false;
        return StoreReal(value, radians);
    }

    void ResetDefaults() override {
        this->Set(ClassId::VFPAngle, FmtProp::AnglePositiveChar, '+');
        this->Set(ClassId::VFPAngle, FmtProp::AngleNegativeChar, '-');
        // The unit has to be set before the precision, since a digit count is turned into radians
        // by the rule of the current unit. Here 4 digits of auNDMS become 0.0001 arc second.
        this->Set(ClassId::VFPAngle, FmtProp::AngleUnit, uint32_t(auNDMS));
        this->Set(ClassId::VFPAngle, FmtProp::AnglePrecision, uint8_t(4));
        // These two characters come from the string table and are neither properties nor part of
        // the profile or the stream.
        decimalChar_ = LoadChar(StringId::kDecimalChar);
        degreeChar_ = LoadChar(StringId::kDegreeChar);
    }

    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.ReadChar("PositiveChar", &angle_.positiveChar);
        profile.ReadChar("NegativeChar", &angle_.negativeChar);
        long unit = angle_.unit;
        profile.ReadNumber("Unit", 0, kUnitCount - 1, &unit);
        // The unit is stored before the precision is handled, so that the digits are counted in
        // the unit just read: unit 0 with precision 2 gives 0.01 radian.
        angle_.unit = static_cast<uint32_t>(unit);
        // The value -1 marks that no precision was read. The increment is then left alone, and its
        // digit count follows from the new unit.
        long digits = -1;
        profile.ReadNumber("Precision", 0, LONG_MAX, &digits);
        if (digits >= 0)
            SetPrecisionDigits(static_cast<int>(digits > kLargestDigits ? kLargestDigits : digits));
    }

    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.WriteChar("PositiveChar", angle_.positiveChar);
        profile.WriteChar("NegativeChar", angle_.negativeChar);
        profile.WriteNumber("Unit", static_cast<long>(angle_.unit));
        // The profile holds a digit count, which has meaning together with the Unit written above
        // it. Reading it back yields an exact power of ten, so an increment of 0.003 seconds is
        // saved as 3 and returns as 0.001.
        profile.WriteNumber("Precision", PrecisionDigits());
    }

    // The order of the fields is the stream layout and must not change without regard to streams
    // already written. The increment itself is stored here, not the digit count, so it is not
    // rounded to a power of ten as in a profile.
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(angle_.positiveChar);
        fields.Raw(angle_.negativeChar);
        fields.Raw(increment_);
        fields.Raw(angle_.unit);
        return fields.Ok();
    }

    // Precision is the one angle property computed on request; the others are plain fields of the
    // data block. The count is one byte wide and is given in the current unit.
    bool GetProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count, void* out) override {
        if (!IsPrecision(classId, index) || !XebWritable(out, 1)) return false;
        *static_cast<uint8_t*>(out) = static_cast<uint8_t>(PrecisionDigits());
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                 const void* values) override {
        if (!IsPrecision(classId, index) || !XebReadable(values, 1)) return false;
        // The range is not checked here; that is the task of ValidateProp. The digits are taken in
        // the unit in force at this moment, so a caller changing both sets Unit first.
        SetPrecisionDigits(*static_cast<const uint8_t*>(values));
        return true;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                      const void* values) override {
        // Other properties have no custom rule and pass.
        if (!IsPrecision(classId, index)) return true;
        if (!XebReadable(values, 1)) return false;
        int digits = *static_cast<const uint8_t*>(values);
        const PrecisionRule& rule = RuleOf(angle_.unit);
        // The limits depend on the unit: 3 digits are valid for auNDMS (0 to 9) but refused for
        // auNDDMS (4 to 13).
        return digits >= rule.minDigits && digits <= rule.maxDigits;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VFPAngle ? &angle_ : Base::GetDataBlock(classId);
    }

    // The digit count of the increment in the current unit, within the unit's range.
    int PrecisionDigits() const {
        // The increment is converted to counting units and its negative logarithm rounded up. An
        // increment of 0.0001 second gives 4 digits in auNDMS; after a change to decimal degrees
        // the same increment is about 2.8e-8 degree, whose logarithm of 7.56 gives 8 digits. An
        // increment of one counting unit or more gives 0.
        const PrecisionRule& rule = RuleOf(angle_.unit);
        double x = increment_;
        XebConvFromRadians(&x, rule.conversion);
        x *= rule.countsPerUnit;
        // The small allowance keeps an increment of exactly 10^-d from reading as d + 1.
        int digits = (x > 0 && x < 1) ? static_cast<int>(ceil(-log10(x) - 1e-9)) : 0;
        // The packed form needs this lower limit: an increment of one degree is 0.36 counting
        // units, which comes out as 1 digit and is raised to 4.
        if (digits < rule.minDigits) digits = rule.minDigits;
        if (digits > rule.maxDigits) digits = rule.maxDigits;
        return digits;
    }
    void SetPrecisionDigits(int digits) {
        const PrecisionRule& rule = RuleOf(angle_.unit);
        // The reverse of PrecisionDigits: 10^-d counting units are divided down to the conversion
        // unit and then turned into radians. In minutes, 2 digits give 0.01 / 60 degree. No limit
        // is applied here; PrecisionDigits applies it on reading.
        double x = pow(10.0, -digits) / rule.countsPerUnit;
        XebConvToRadians(&x, rule.conversion);
        increment_ = x;
    }

protected:
    // Each conversion gets a fresh codec, because the codec carries the angle between its calls:
    // SetRadians before formatting, Radians after parsing.
    AngleText Codec() const {
        AngleText codec;
        codec.Init(decimalChar_, degreeChar_);
        return codec;
    }
    bool WriteAngle(double radians, std::string& text) const {
        AngleText codec = Codec();
        codec.SetRadians(radians);
        return codec.FormatAngle(text, static_cast<int>(angle_.unit), angle_.positiveChar, NegativeChar(),
                                 PrecisionDigits());
    }
    bool ReadAngle(const std::string& text, double* radians) const {
        // RuleOf would quietly treat an unknown unit as seconds, so it is refused first and a bare
        // number is not read in the wrong unit.
        if (angle_.unit >= kUnitCount) return false;
        AngleText codec = Codec();
        if (!codec.ParseAngle(text.c_str(), RuleOf(angle_.unit).codecUnitKind, angle_.positiveChar,
                              NegativeChar(), 0))
            return false;
        *radians = codec.Radians();
        return true;
    }
    // A negative angle always shows its sign: a 0 or blank sign character (an empty profile
    // key gives 0) stands for the default "-". A positive one may go without.
    char NegativeChar() const {
        return angle_.negativeChar && angle_.negativeChar != ' ' ? angle_.negativeChar : '-';
    }
    void CopyAngle(const CFPAngleT& source) {
        angle_ = source.angle_;
        increment_ = source.increment_;
        decimalChar_ = source.decimalChar_;
        degreeChar_ = source.degreeChar_;
    }
    // Unit goes before Precision for the same reason as in the defaults. With auNDD and 2 digits
    // the increment is 0.01 degree; in the other order it would be 0.01 second if auNDMS were
    // still set, and would read back as 6 digits.
    void ApplyAngleRecord(const VFPAngle::Ctor& record) {
        this->Set(ClassId::VFPAngle, FmtProp::AnglePositiveChar, record.PositiveChar);
        this->Set(ClassId::VFPAngle, FmtProp::AngleNegativeChar, record.NegativeChar);
        this->Set(ClassId::VFPAngle, FmtProp::AngleUnit, record.Unit);
        this->Set(ClassId::VFPAngle, FmtProp::AnglePrecision, record.Precision);
    }

    AngleData angle_ = {};
    // The rounding increment in radians. It lies outside the data block, so the Precision property
    // reaches it through the custom accessors.
    double increment_;
    char decimalChar_ = '.';
    char degreeChar_ = 0;

private:
    static bool IsPrecision(uint32_t classId, uint16_t index) {
        return classId == ClassId::VFPAngle && index == FmtProp::AnglePrecision;
    }
};

class CFPAngle final : public CFPAngleT<CFPAngle, VFPAngle> {
public:
    static constexpr uint32_t kClassId = ClassId::VFPAngle;
    static constexpr uint32_t kBaseKind = vtAngle;

    bool Copy(VObject* source) override {
        // The class test has to come before the cast, which does no checking of its own.
        if (!IsObjectOfClass(source, kClassId)) return false;
        CopyAngle(*static_cast<CFPAngle*>(source));
        return true;
    }
    VFPAngle* Impl() override { return this; }
    void ApplyRecord(const VFPAngle::Ctor& record) { ApplyAngleRecord(record); }

    bool WriteRadians(double radians, std::string& text) const { return WriteAngle(radians, text); }
    // Latitudes lie from -90 to +90 degrees, longitudes from -180 to +180.
    bool ReadRadians(const std::string& text, uint32_t typeId, double* radians) const {
        if (!ReadAngle(text, radians)) return false;
        double bound = typeId == vtLat   ? 90 * baselib::kRadiansPerDegree
                       : typeId == vtLon ? 180 * baselib::kRadiansPerDegree
                                         : HUGE_VAL;
        // Both limits are included. A type other than latitude or longitude gets an infinite
        // bound, so angles beyond a full turn pass. A latitude of 91 degrees fails, and Parse then
        // stores nothing.
        return *radians >= -bound && *radians <= bound;
    }
};

// Adds the style to the shared angle state. Angle properties keep their own class level, so the
// object answers for two data blocks, its own and that of VFPAngle.
class CFPAzimuth final : public CFPAngleT<CFPAzimuth, VFPAzimuth> {
    using Base = CFPAngleT<CFPAzimuth, VFPAzimuth>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPAzimuth;
    static constexpr uint32_t kBaseKind = vtAzimuth;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        CFPAzimuth* azimuth = static_cast<CFPAzimuth*>(source);
        CopyAngle(*azimuth);
        azimuth_ = azimuth->azimuth_;
        return true;
    }
    VFPAzimuth* Impl() override { return this; }
    void ApplyRecord(const VFPAzimuth::Ctor& record) {
        ApplyAngleRecord(record.Angle);
        Set(ClassId::VFPAzimuth, FmtProp::AzimuthStyle, record.Style);
    }

    void ResetDefaults() override {
        Base::ResetDefaults();
        Set(ClassId::VFPAzimuth, FmtProp::AzimuthStyle, uint32_t(azNorth));
    }
    void ReadSettings(const char* file, const char* section) override {
        Base::ReadSettings(file, section);
        // The base method returns nothing, so its section test has to be repeated before the
        // profile is opened again.
        if (!SettingsSection(file, section)) return;
        long style = azimuth_.style;
        ProfileSection(file, section).ReadNumber("Style", 0, 2, &style);
        azimuth_.style = static_cast<uint32_t>(style);
    }
    void WriteSettings(const char* file, const char* section) override {
        Base::WriteSettings(file, section);
        if (!SettingsSection(file, section)) return;
        ProfileSection(file, section).WriteNumber("Style", static_cast<long>(azimuth_.style));
    }
    bool Persist(VPersistStream* stream) override {
        // The angle level writes its own version and fields first; the style follows behind a
        // separate version, so the two levels can change independently.
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(azimuth_.style);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VFPAzimuth ? &azimuth_ : Base::GetDataBlock(classId);
    }

    bool WriteRadians(double radians, std::string& text) const {
        if (azimuth_.style == azQuadBearing) {
            AngleText codec = Codec();
            codec.SetRadians(radians);
            // A bearing takes no sign characters, unlike the plain angle below.
            return codec.FormatBearing(text, static_cast<int>(angle_.unit), PrecisionDigits());
        }
        // The half turn is reduced to one full turn: 30 degrees from north is written as 210, and
        // 200 as 20 (380 less 360).
        if (azimuth_.style == azSouth) radians = fmod(radians + kPi, kTwoPi);
        return WriteAngle(radians, text);
    }
    bool ReadRadians(const std::string& text, uint32_t, double* radians) const {
        if (azimuth_.style == azQuadBearing) {
            if (angle_.unit >= kUnitCount) return false;
            AngleText codec = Codec();
            if (!codec.ParseBearing(text.c_str(), RuleOf(angle_.unit).codecUnitKind)) return false;
            *radians = codec.Radians();
            return true;
        }
        if (!ReadAngle(text, radians)) return false;
        // The same half turn undoes the one made in writing: 210 becomes 390, which reduces to 30
        // degrees from north.
        if (azimuth_.style == azSouth) *radians = fmod(*radians + kPi, kTwoPi);
        return true;
    }

private:
    AzimuthData azimuth_ = {};
};

// The custom flags send Precision to GetProp, SetProp and ValidateProp. The remaining rows are
// served from the data block at the given offset, with the enumeration id standing as the type of
// Unit.
constexpr PropDescriptor kAngleRows[] = {
    {"PositiveChar", FS_ANGLE_POSITIVE_CHAR, vtChar, 0, offsetof(AngleData, positiveChar), 0},
    {"NegativeChar", FS_ANGLE_NEGATIVE_CHAR, vtChar, 0, offsetof(AngleData, negativeChar), 0},
    {"Precision", FS_ANGLE_PRECISION, vtUInt8, pfCustomGet | pfCustomSet | pfCustomValidate,
     offsetof(AngleData, precisionSlot), 0},
    {"Unit", FS_ANGLE_UNIT, FmtEnumId::AngleUnits, pfEnum | pfNotNull, offsetof(AngleData, unit), 0},
};
constexpr PropertyTable<4> kAngleProperties(kAngleRows);
constexpr PropDescriptor kAzimuthRows[] = {
    {"Style", FS_AZIMUTH_STYLE, FmtEnumId::AzimuthStyles, pfEnum | pfNotNull, offsetof(AzimuthData, style),
     0},
};
constexpr PropertyTable<1> kAzimuthProperties(kAzimuthRows);

} // namespace

ClassDescriptor gFPAngleDescriptor =
    DescribeClass(ClassId::VFPAngle, ClassId::VFmtParse, "VFPAngle", FS_CLASS_FPANGLE,
                  &FormatterFactory<CFPAngle, VFPAngle::Ctor>, kAngleProperties);
// With VFPAngle as its parent the azimuth class inherits the angle properties, so its own table
// lists Style alone.
ClassDescriptor gFPAzimuthDescriptor =
    DescribeClass(ClassId::VFPAzimuth, ClassId::VFPAngle, "VFPAzimuth", FS_CLASS_FPAZIMUTH,
                  &FormatterFactory<CFPAzimuth, VFPAzimuth::Ctor>, kAzimuthProperties);

} // namespace fmt
} // namespace objsvr
