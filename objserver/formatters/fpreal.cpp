// The real formatter VFPReal (class 0x0112), the humidity formatter VFPHumidity (0x011E:
// a fraction shown as a percentage) and the ratio formatter VFPRatio (0x011F: slopes as
// 1:n or as a percentage).
#include "fpreal.h"
#include "fmtstringids.h"

#include "fmtclasses.h"

namespace objsvr {
namespace fmt {

uint8_t RegionalDigits() {
    std::string text;
    // The first character must be a digit because strtol returns 0 for a text without a number,
    // which would pass for "no decimals", and would also accept a sign: "-1" gives 2 here.
    if (!ReadRegionalText("iDigits", kShortValue, &text) || text.empty() || text[0] < '0' || text[0] > '9')
        return 2;
    // strtol stops at the first character that is not a digit, so "3;" gives 3.
    long digits = strtol(text.c_str(), nullptr, 10);
    // Tested before the cast, which would turn 300 into 44; such a number gives 2 instead.
    return digits <= 255 ? static_cast<uint8_t>(digits) : 2;
}

namespace {

// CFPRealT does the work of Format and Parse and calls WriteValue and ReadValue through a cast to
// this class. They are not virtual, so each class built on the template must supply both with
// fitting signatures.
class CFPReal final : public CFPRealT<CFPReal, VFPReal> {
public:
    static constexpr uint32_t kClassId = ClassId::VFPReal;
    // The template hands this to BeginFormat and BeginParse as the kind of value the formatter
    // takes.
    static constexpr uint32_t kBaseKind = vtReal;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        CopyReal(*static_cast<CFPReal*>(source));
        return true;
    }
    VFPReal* Impl() override { return this; }
    void ApplyRecord(const VFPReal::Ctor& record) { ApplyRealRecord(record); }

    // Not const, since WriteNumber replaces a stored group size of 0 with 3.
    bool WriteValue(double v, std::string& text) { return WriteNumber(v, text); }
    bool ReadValue(const std::string& text, double* v) const { return ReadNumber(text, v); }
};

// The data block of class level 0x011E.
struct HumidityData {
    char suffix;
};

// Carries two data blocks: the inherited RealData, which governs the number, and its own with the
// suffix. The methods below let the real level do its part first and then add theirs.
class CFPHumidity final : public CFPRealT<CFPHumidity, VFPHumidity> {
    using Base = CFPRealT<CFPHumidity, VFPHumidity>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPHumidity;
    static constexpr uint32_t kBaseKind = vtHumidity;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        CFPHumidity* humidity = static_cast<CFPHumidity*>(source);
        // Covers the real level alone; the suffix is copied separately.
        CopyReal(*humidity);
        humidity_ = humidity->humidity_;
        return true;
    }
    VFPHumidity* Impl() override { return this; }
    void ApplyRecord(const VFPHumidity::Ctor& record) {
        ApplyRealRecord(record.Real);
        Set(kClassId, FmtProp::HumiditySuffix, record.Suffix);
    }

    void ResetDefaults() override {
        Base::ResetDefaults();
        Set(kClassId, FmtProp::HumiditySuffix, '%');
    }
    void ReadSettings(const char* file, const char* section) override {
        Base::ReadSettings(file, section);
        // The section is tested again because the base method returns nothing that would tell
        // whether it found one.
        if (SettingsSection(file, section))
            ProfileSection(file, section).ReadChar("Suffix", &humidity_.suffix);
    }
    void WriteSettings(const char* file, const char* section) override {
        Base::WriteSettings(file, section);
        if (SettingsSection(file, section))
            ProfileSection(file, section).WriteChar("Suffix", humidity_.suffix);
    }
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        // Each class level keeps a version of its own in the stream, behind the fields of the
        // level before it.
        if (!fields.Version()) return false;
        fields.Raw(humidity_.suffix);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &humidity_ : Base::GetDataBlock(classId);
    }

    // A fraction: 1.0 is 100 %.
    bool WriteValue(double v, std::string& text) {
        // With two decimals and the suffix '%', 0.45 becomes "45.00%".
        if (!WriteNumber(v * 100, text)) return false;
        // A suffix of 0 means none; appended, it would put a terminator into the text.
        if (humidity_.suffix) text += humidity_.suffix;
        return true;
    }
    bool ReadValue(const std::string& text, double* v) const {
        std::string number = text;
        // The suffix is optional: "45%" and "45" both give 0.45. It is dropped only as the last
        // character, and a blank left before it, as in "45 %", is trimmed by ReadNumber.
        if (!number.empty() && humidity_.suffix && number.back() == humidity_.suffix) number.pop_back();
        if (!ReadNumber(number, v)) return false;
        *v *= 0.01;
        return true;
    }

private:
    HumidityData humidity_ = {};
};

// The data block of class level 0x011F.
struct RatioData {
    char separator;
    // Fills the gap that puts unit at offset 4. These bytes are neither a property nor part of the
    // stream.
    uint8_t reserved[3];
    // Either ruRatio or ruPercent; with another value both WriteValue and ReadValue fail.
    uint32_t unit;
};

// The unit selects between two text forms, and WriteValue and ReadValue branch on it in the same
// order; a new unit needs a branch in both.
class CFPRatio final : public CFPRealT<CFPRatio, VFPRatio> {
    using Base = CFPRealT<CFPRatio, VFPRatio>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPRatio;
    static constexpr uint32_t kBaseKind = vtRatio;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        CFPRatio* ratio = static_cast<CFPRatio*>(source);
        CopyReal(*ratio);
        ratio_ = ratio->ratio_;
        return true;
    }
    VFPRatio* Impl() override { return this; }
    void ApplyRecord(const VFPRatio::Ctor& record) {
        ApplyRealRecord(record.Real);
        Set(kClassId, FmtProp::RatioSeparator, record.RatioSeparator);
        Set(kClassId, FmtProp::RatioUnit, record.Unit);
    }

    void ResetDefaults() override {
        Base::ResetDefaults();
        Set(kClassId, FmtProp::RatioUnit, uint32_t(ruRatio));
        Set(kClassId, FmtProp::RatioSeparator, ':');
    }
    void ReadSettings(const char* file, const char* section) override {
        Base::ReadSettings(file, section);
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        // ReadNumber works on a long, so the unit takes a detour through one. It starts with the
        // current unit, and 0 and 1 are the limits passed for it.
        long unit = ratio_.unit;
        profile.ReadNumber("Unit", 0, 1, &unit);
        ratio_.unit = static_cast<uint32_t>(unit);
        profile.ReadChar("RatioSeparator", &ratio_.separator);
    }
    void WriteSettings(const char* file, const char* section) override {
        Base::WriteSettings(file, section);
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.WriteNumber("Unit", static_cast<long>(ratio_.unit));
        profile.WriteChar("RatioSeparator", ratio_.separator);
    }
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        // Stored field by field, which keeps the reserved bytes out of the stream.
        fields.Raw(ratio_.separator);
        fields.Raw(ratio_.unit);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &ratio_ : Base::GetDataBlock(classId);
    }

    // Percent: "%5.00" for 0.05. Ratio: "1:n" with n = 1 / value; no text for a flat slope.
    bool WriteValue(double v, std::string& text) {
        if (ratio_.unit == ruPercent) {
            if (!WriteNumber(v * 100, text)) return false;
            text.insert(0, "%");
            return true;
        }
        if (ratio_.unit != ruRatio) return false;
        // Has to come before the division below. The result is an empty text and success, not an
        // error.
        if (v == 0) {
            text.clear();
            return true;
        }
        // The number after the colon is the run for a rise of 1: with two decimals, 0.25 gives
        // "1:4.00" and -0.5 gives "1:-2.00".
        if (!WriteNumber(1 / v, text)) return false;
        text.insert(0, "1:");
        return true;
    }
    // Percent: "5%" or "%5". Ratio: "rise:run", or the run alone for a rise of 1.
    bool ReadValue(const std::string& text, double* v) const {
        if (ratio_.unit == ruPercent) {
            std::string number = text;
            // Removes one percent sign wherever it stands, which covers the leading sign that
            // WriteValue puts there; a text without one is read as a percentage too.
            size_t percent = number.find('%');
            if (percent != std::string::npos) number.erase(percent, 1);
            if (!ReadNumber(number, v)) return false;
            *v *= 0.01;
            return true;
        }
        if (ratio_.unit != ruRatio) return false;
        // The rise of 1 stands when the text has no separator: "4" gives 1 / 4 = 0.25, the same as
        // "3:12".
        double rise = 1, run;
        // With a separator of 0 the search is skipped and the whole text is taken as the run.
        size_t separator = ratio_.separator ? text.find(ratio_.separator) : std::string::npos;
        if (separator == std::string::npos) {
            if (!ReadNumber(text, &run)) return false;
        } else if (!ReadNumber(text.substr(0, separator), &rise) ||
                   !ReadNumber(text.substr(separator + 1), &run)) {
            return false;
        }
        // A run of 0 is refused, as it would divide by zero. A rise of 0 is allowed: "0:5" gives
        // 0.
        if (run == 0) return false;
        *v = rise / run;
        return true;
    }

private:
    RatioData ratio_ = {};
};

// Describes the RealData block, which GetDataBlock of CFPRealT returns for the id of VFPReal in
// each class built on it.
constexpr PropDescriptor kRealRows[] = {
    {"Precision", FS_REAL_PRECISION, vtUInt8, 0, offsetof(RealData, precision), 0},
    {"DecimalChar", FS_REAL_DECIMAL_CHAR, vtChar, 0, offsetof(RealData, decimalChar), 0},
    {"HasSeparators", FS_REAL_HAS_SEPARATORS, vtBool, 0, offsetof(RealData, hasSeparators), 0},
    {"SeparatorChar", FS_REAL_SEPARATOR_CHAR, vtChar, 0, offsetof(RealData, separatorChar), 0},
    {"DigitGroupSize", FS_REAL_DIGIT_GROUP_SIZE, vtUInt8, 0, offsetof(RealData, digitGroupSize), 0},
};
constexpr PropertyTable<5> kRealProperties(kRealRows);

// Lists this level's own property; those of the number belong to the rows of the parent class.
constexpr PropDescriptor kHumidityRows[] = {
    {"Suffix", FS_HUMIDITY_SUFFIX, vtChar, 0, offsetof(HumidityData, suffix), 0},
};
constexpr PropertyTable<1> kHumidityProperties(kHumidityRows);

// For the enumerated unit the type column holds the id of the enumeration, marked by pfEnum, in
// place of a vt type.
constexpr PropDescriptor kRatioRows[] = {
    {"Ratio Separator", FS_RATIO_RATIO_SEPARATOR, vtChar, 0, offsetof(RatioData, separator), 0},
    {"Unit", FS_RATIO_UNIT, FmtEnumId::RatioUnits, pfEnum | pfNotNull, offsetof(RatioData, unit), 0},
};
constexpr PropertyTable<2> kRatioProperties(kRatioRows);

} // namespace

ClassDescriptor gFPRealDescriptor =
    DescribeClass(ClassId::VFPReal, ClassId::VFmtParse, "VFPReal", FS_CLASS_FPREAL,
                  &FormatterFactory<CFPReal, VFPReal::Ctor>, kRealProperties);
// The parent is VFPReal here and for the ratio, in step with the two-level data blocks: the real
// properties are found through the parent's id.
ClassDescriptor gFPHumidityDescriptor =
    DescribeClass(ClassId::VFPHumidity, ClassId::VFPReal, "VFPHumidity", FS_CLASS_FPHUMIDITY,
                  &FormatterFactory<CFPHumidity, VFPHumidity::Ctor>, kHumidityProperties);
ClassDescriptor gFPRatioDescriptor =
    DescribeClass(ClassId::VFPRatio, ClassId::VFPReal, "VFPRatio", FS_CLASS_FPRATIO,
                  &FormatterFactory<CFPRatio, VFPRatio::Ctor>, kRatioProperties);

} // namespace fmt
} // namespace objsvr
