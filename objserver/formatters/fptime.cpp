// The time formatter VFPTime (class 0x0118): TIME tick counts (1/10000 s since midnight) in
// the 12-hour or 24-hour form of the user's regional settings, with up to four decimals of a
// second.
#include "fmtbase.h"
#include "fmtstringids.h"
#include "fmtclasses.h"
#include "timetext.h"

#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// The data block of class level 0x0118.
struct TimeData {
    // The block owns a reference to each of the two suffixes; Copy shares them and the destructor
    // releases them.
    VString* amSuffix;
    VString* pmSuffix;
    BOOL zeroPadHour;
    char separator;
    char decimalChar;
    // Number of decimals of a second. A property write can leave more than four here; Format cuts
    // that back.
    uint8_t precision;
    uint8_t reserved;
    // tu12Hr or tu24Hr, passed on to the time text functions by Layout().
    uint32_t unit;
};

// A tick is 1/10000 s, so a fifth decimal could hold nothing.
constexpr uint8_t kMostDecimals = 4;

// A missing or empty setting, or one that starts with anything but '1', means the 12-hour form.
bool RegionalTwentyFourHour() {
    std::string text;
    return ReadRegionalText("iTime", kShortValue, &text) && !text.empty() && text[0] == '1';
}

// The fallback is the id of a string table entry, used when the setting cannot be read. A setting
// that is read but empty stays empty.
std::string RegionalSuffix(const char* key, uint32_t fallback) {
    std::string text;
    return ReadRegionalText(key, kShortValue, &text) ? text : LoadText(fallback);
}

// Format and Parse both take their rules from Layout(), which gathers the settings anew for each
// call, so a property change applies to the next text.
class CFPTime final : public CFmtParse<CFPTime, VFPTime> {
    using Base = CFmtParse<CFPTime, VFPTime>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPTime;

    ~CFPTime() {
        ReleaseString(time_.amSuffix);
        ReleaseString(time_.pmSuffix);
    }
    // The strings are shared one at a time so that the old ones are given up properly; the
    // remaining fields are copied singly, leaving out the reserved byte.
    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        const TimeData& other = static_cast<CFPTime*>(source)->time_;
        ShareString(time_.amSuffix, other.amSuffix);
        ShareString(time_.pmSuffix, other.pmSuffix);
        time_.zeroPadHour = other.zeroPadHour;
        time_.separator = other.separator;
        time_.decimalChar = other.decimalChar;
        time_.precision = other.precision;
        time_.unit = other.unit;
        return true;
    }
    VFPTime* Impl() override { return this; }
    void ApplyRecord(const VFPTime::Ctor& record) {
        // A null suffix in the record keeps the current one. The address of the field is passed
        // because the value of a string property is itself a pointer.
        if (record.AMSuffix) SetProperty(kClassId, FmtProp::TimeAMSuffix, &record.AMSuffix);
        if (record.PMSuffix) SetProperty(kClassId, FmtProp::TimePMSuffix, &record.PMSuffix);
        Set(kClassId, FmtProp::TimeZeroPadHour, BOOL(record.ZeroPadHour != 0));
        Set(kClassId, FmtProp::TimeSeparator, record.TimeSeparator);
        Set(kClassId, FmtProp::TimeDecimalChar, record.DecimalChar);
        Set(kClassId, FmtProp::TimePrecision, record.Precision);
        Set(kClassId, FmtProp::TimeUnit, record.Unit);
    }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        FormatStart start = BeginFormat(vtTime, typeId, value, out, max);
        if (start != FormatStart::Value) return start == FormatStart::Null;
        // Written back to the setting, not just applied to this text: a precision of 9 reads as 4
        // afterwards. It must come before Layout(), which copies the precision.
        if (time_.precision > kMostDecimals) time_.precision = kMostDecimals;
        uint32_t ticks;
        memcpy(&ticks, value, sizeof ticks);
        TimeParts parts;
        TyUnpackTime(ticks, &parts);
        // The fourth part counts ten-thousandths of a second, the full resolution of a tick.
        ClockTime time = {parts.hour, parts.minute, parts.second, parts.tenThousandths};
        CopyOut(WriteTime(time, Layout()), out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        std::string trimmed;
        ParseStart start = BeginParse(vtTime, typeId, text, value, 99, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        ClockTime time;
        // Reads with the layout that Format writes with. On failure the caller's value is left as
        // it was.
        if (!ReadTime(trimmed, Layout(), &time)) return false;
        TimeParts parts = {static_cast<uint8_t>(time.hour), static_cast<uint8_t>(time.minute),
                           static_cast<uint8_t>(time.second), static_cast<uint16_t>(time.ticks)};
        uint32_t ticks;
        TyPackTime(&parts, &ticks);
        // Tested before the copy, so an unwritable target makes the call fail instead of faulting.
        if (!XebWritable(value, sizeof ticks)) return false;
        memcpy(value, &ticks, sizeof ticks);
        return true;
    }

    void ResetDefaults() override {
        // One setting decides two properties: the 24-hour form also pads the hour, as in 09:05,
        // while the 12-hour form leaves it at 9:05.
        bool twentyFourHour = RegionalTwentyFourHour();
        SetStringProperty(kClassId, FmtProp::TimeAMSuffix, RegionalSuffix("s1159", StringId::kAm));
        SetStringProperty(kClassId, FmtProp::TimePMSuffix, RegionalSuffix("s2359", StringId::kPm));
        Set(kClassId, FmtProp::TimeZeroPadHour, BOOL(twentyFourHour));
        Set(kClassId, FmtProp::TimeSeparator, RegionalChar("sTime", ':'));
        Set(kClassId, FmtProp::TimeDecimalChar, RegionalChar("sDecimal", '.'));
        Set(kClassId, FmtProp::TimePrecision, uint8_t(0));
        Set(kClassId, FmtProp::TimeUnit, uint32_t(twentyFourHour ? tu24Hr : tu12Hr));
    }
    // The precision is the only time setting kept in profiles: one digit.
    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        std::string text;
        // A text that is missing, empty or does not start with a digit leaves the precision
        // unchanged.
        if (!ProfileSection(file, section).Read("Precision", kShortValue, &text) || text.empty() ||
            text[0] < '0' || text[0] > '9')
            return;
        // Looks at the first character alone: "2" gives 2, "7" is cut to 4, and "12" gives 1.
        uint8_t digit = static_cast<uint8_t>(text[0] - '0');
        time_.precision = digit > kMostDecimals ? kMostDecimals : digit;
    }
    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        // Kept to one digit because ReadSettings looks at one: a precision of 12 written in full
        // would come back as 1, whereas the 9 written here comes back as 4.
        unsigned digit = time_.precision > 9 ? 9 : time_.precision;
        ProfileSection(file, section).WriteNumber("Precision", static_cast<long>(digit));
    }
    // Carries the precision and the unit behind the version, in this order. Suffixes, padding and
    // the two characters are not in the stream, so a loaded object keeps the ones it has.
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(time_.precision);
        fields.Raw(time_.unit);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &time_ : Base::GetDataBlock(classId);
    }

private:
    TimeLayout Layout() const {
        // The values are matched to the members of TimeLayout by position, so their order has to
        // follow that struct. The precision is passed as stored; Format has limited it by then,
        // Parse has not.
        return TimeLayout{TextOf(time_.amSuffix), TextOf(time_.pmSuffix), time_.zeroPadHour != FALSE,
                          // A 0 character stands for the default, as an empty regional setting does.
                          time_.separator ? time_.separator : RegionalChar("sTime", ':'),
                          time_.decimalChar ? time_.decimalChar : RegionalChar("sDecimal", '.'),
                          time_.precision, time_.unit};
    }

    // Starts zeroed, so both suffix pointers are null until a first string is assigned.
    TimeData time_ = {};
};

// Offsets count from the start of TimeData; a field that changes its type needs its row changed as
// well. The reserved byte has no row.
constexpr PropDescriptor kTimeRows[] = {
    {"AMSuffix", FS_TIME_AM_SUFFIX, vtString, 0, offsetof(TimeData, amSuffix), 0},
    {"PMSuffix", FS_TIME_PM_SUFFIX, vtString, 0, offsetof(TimeData, pmSuffix), 0},
    {"ZeroPadHour", FS_TIME_ZERO_PAD_HOUR, vtBool, 0, offsetof(TimeData, zeroPadHour), 0},
    {"TimeSeparator", FS_TIME_TIME_SEPARATOR, vtChar, 0, offsetof(TimeData, separator), 0},
    {"DecimalChar", FS_TIME_DECIMAL_CHAR, vtChar, 0, offsetof(TimeData, decimalChar), 0},
    {"Precision", FS_TIME_PRECISION, vtUInt8, 0, offsetof(TimeData, precision), 0},
    {"Unit", FS_TIME_UNIT, FmtEnumId::TimeUnits, pfEnum | pfNotNull, offsetof(TimeData, unit), 0},
};
// The argument 7 is the number of rows above.
constexpr PropertyTable<7> kTimeProperties(kTimeRows);

} // namespace

// Ties the class id to its factory and property table; having external linkage, it is the way
// other source files reach this formatter.
ClassDescriptor gFPTimeDescriptor =
    DescribeClass(ClassId::VFPTime, ClassId::VFmtParse, "VFPTime", FS_CLASS_FPTIME,
                  &FormatterFactory<CFPTime, VFPTime::Ctor>, kTimeProperties);

} // namespace fmt
} // namespace objsvr
