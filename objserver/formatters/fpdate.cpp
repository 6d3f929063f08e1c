// The date formatter VFPDate (class 0x0117): DATE day numbers written and read through the
// short or long pattern of the user's regional settings, with the day and month names of the
// object server's string table.
#include "datetext.h"
#include "fmtstringids.h"
#include "fmtbase.h"
#include "fmtclasses.h"

#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// The data block of class level 0x0117.
struct DateData {
    // The block owns a reference in each string slot: the destructor releases them, Copy shares
    // them, and kDateRows publishes their offsets to the property system.
    VString* dayName[7]; // Sunday first
    BOOL longDate;
    VString* longStyle;
    VString* monthName[12];
    VString* shortStyle;
    BOOL strictOrder;
};

// Names as plain texts for the date text functions.
struct NameTexts {
    // The pointers in names lead into these strings, so an object of this type must stay where it
    // was built: the pointers of a copied NameTexts would still lead into the original.
    std::string days[7], months[12];
    DateNames names;
    explicit NameTexts(const DateData& data) {
        for (int i = 0; i < 7; ++i) {
            // The text is stored before its c_str() is taken, because assigning a std::string can
            // move its buffer.
            days[i] = TextOf(data.dayName[i]);
            names.days[i] = days[i].c_str();
        }
        for (int i = 0; i < 12; ++i) {
            months[i] = TextOf(data.monthName[i]);
            names.months[i] = months[i].c_str();
        }
    }
};

// Replaces names by position. An empty piece keeps the name already there, a short list leaves the
// rest alone, and pieces beyond count are ignored. The pieces "Su", "", "Tu" change slots 0 and 2
// and leave slots 1 and 3 to 6.
void ReadNameList(const ProfileSection& profile, const char* key, VString** names, size_t count) {
    std::vector<std::string> pieces = profile.ReadList(key);
    for (size_t i = 0; i < pieces.size() && i < count; ++i)
        if (!pieces[i].empty()) AssignString(names[i], pieces[i]);
}

// Writes all count names, empty ones too, so that each name keeps its position when ReadNameList
// takes the list apart again.
void WriteNameList(const ProfileSection& profile, const char* key, VString* const* names, size_t count) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back(TextOf(names[i]));
    profile.WriteList(key, texts);
}

// Format and Parse both work from Pattern() and a fresh NameTexts, so a changed style or name
// takes effect with the next call and a written date is read by the same rules.
class CFPDate final : public CFmtParse<CFPDate, VFPDate> {
    using Base = CFmtParse<CFPDate, VFPDate>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPDate;

    // Gives back all 21 string references: 7 days, 12 months and the two styles.
    ~CFPDate() {
        for (VString*& name : date_.dayName)
            ReleaseString(name);
        for (VString*& name : date_.monthName)
            ReleaseString(name);
        ReleaseString(date_.longStyle);
        ReleaseString(date_.shortStyle);
    }
    // The class test has to come before the cast. The strings go through ShareString one by one,
    // since a plain assignment of the struct would drop the old pointers and leave two destructors
    // releasing the same ones.
    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        const DateData& other = static_cast<CFPDate*>(source)->date_;
        for (int i = 0; i < 7; ++i)
            ShareString(date_.dayName[i], other.dayName[i]);
        for (int i = 0; i < 12; ++i)
            ShareString(date_.monthName[i], other.monthName[i]);
        ShareString(date_.longStyle, other.longStyle);
        ShareString(date_.shortStyle, other.shortStyle);
        date_.longDate = other.longDate;
        date_.strictOrder = other.strictOrder;
        return true;
    }
    VFPDate* Impl() override { return this; }
    // The record supplies the two flags, reduced to 0 or 1; names and styles stay as they are.
    void ApplyRecord(const VFPDate::Ctor& record) {
        Set(kClassId, FmtProp::DateStrictOrder, BOOL(record.StrictOrder != 0));
        Set(kClassId, FmtProp::DateLongDate, BOOL(record.LongDate != 0));
    }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        FormatStart start = BeginFormat(vtDate, typeId, value, out, max);
        if (start != FormatStart::Value) return start == FormatStart::Null;
        // Without a buffer the call succeeds with nothing written. The test for 0 also protects
        // the max - 1 below, which would wrap round to 0xFFFFFFFF.
        if (!out || max == 0) return true;
        int32_t day;
        // Copied bytewise, so value need not be aligned for an int32_t.
        memcpy(&day, value, sizeof day);
        DateParts parts;
        TyUnpackDate(day, &parts);
        CalendarDate date = {parts.year, parts.month, parts.day, parts.weekday};
        // Must live until WriteDate returns, since names.names holds pointers into it.
        NameTexts names(date_);
        CopyOut(WriteDate(Pattern().c_str(), date, names.names, max - 1), out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        std::string trimmed;
        ParseStart start = BeginParse(vtDate, typeId, text, value, SIZE_MAX, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        NameTexts names(date_);
        CalendarDate date;
        // Takes the same pattern and names that Format uses; strictOrder is handed on as a plain
        // bool.
        if (!ReadDate(trimmed.c_str(), Pattern().c_str(), names.names, date_.strictOrder != FALSE, &date))
            return false;
        // The limits are tested before the casts below narrow the numbers: a month of 257 would
        // otherwise become 1. A day that its month lacks, such as February 31, passes here and is
        // left to TyPackDate.
        if (date.year > 0xFFFF || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
            return false;
        // The weekday goes in as 0; one named in the text is not carried over.
        DateParts parts = {static_cast<uint16_t>(date.year), static_cast<uint8_t>(date.month),
                           static_cast<uint8_t>(date.day), 0};
        int32_t day;
        // The caller's value is touched only after both tests have passed, so a refused text
        // leaves it unchanged.
        if (!TyPackDate(&parts, &day) || !XebWritable(value, sizeof day)) return false;
        memcpy(value, &day, sizeof day);
        return true;
    }

    // Relies on the string table holding the day names under consecutive ids, Sunday first, and
    // the month names likewise from January.
    void ResetDefaults() override {
        for (int i = 0; i < 7; ++i)
            AssignString(date_.dayName[i], LoadText(StringId::kDayNames + i));
        for (int i = 0; i < 12; ++i)
            AssignString(date_.monthName[i], LoadText(StringId::kMonthNames + i));
        // The loops above write the names straight into the data block instead of through a
        // property call, so the set messages for both arrays are sent here, once the names are in
        // place.
        SvrSendSetMessage(this, kClassId, FmtProp::DateDayName, 0, 7);
        SvrSendSetMessage(this, kClassId, FmtProp::DateMonthName, 0, 12);
        Set(kClassId, FmtProp::DateLongDate, BOOL(FALSE));
        std::string style;
        // The built-in pattern steps in when ReadRegionalText reports failure; the same holds for
        // the short style below.
        if (!ReadRegionalText("sLongDate", kLongValue, &style)) style = "dddd, MMMM dd, yyyy";
        SetStringProperty(kClassId, FmtProp::DateLongStyle, style);
        if (!ReadRegionalText("sShortDate", kShortValue, &style)) style = "M/d/yy";
        SetStringProperty(kClassId, FmtProp::DateShortStyle, style);
        Set(kClassId, FmtProp::DateStrictOrder, BOOL(FALSE));
    }
    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        // The flag starts from the current setting, so that setting stands if ReadYesNo leaves the
        // variable alone. The detour through a bool is needed because the field is a BOOL, which
        // is an int.
        bool flag = date_.longDate != FALSE;
        profile.ReadYesNo("LongDate", &flag, kLongValue);
        date_.longDate = flag;
        flag = date_.strictOrder != FALSE;
        profile.ReadYesNo("StrictOrder", &flag, kLongValue);
        date_.strictOrder = flag;
        ReadNameList(profile, "DayName", date_.dayName, 7);
        ReadNameList(profile, "MonthName", date_.monthName, 12);
    }
    // Uses the same keys as ReadSettings, so a key has to be renamed in both. The two styles are
    // not part of the profile.
    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.WriteYesNo("LongDate", date_.longDate != FALSE);
        profile.WriteYesNo("StrictOrder", date_.strictOrder != FALSE);
        WriteNameList(profile, "DayName", date_.dayName, 7);
        WriteNameList(profile, "MonthName", date_.monthName, 12);
    }
    // The base level comes first, then this level's version and fields. The order of the calls is
    // the layout of the stream, so moving one makes stored objects unreadable. The single calls go
    // unchecked; Ok() gives the result for them all.
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(date_.longDate);
        fields.Raw(date_.strictOrder);
        for (VString*& name : date_.dayName)
            fields.String(name);
        for (VString*& name : date_.monthName)
            fields.String(name);
        return fields.Ok();
    }
    // Each class level answers for its own id and passes other ids up, which gives the offsets in
    // the property rows the right block to start from.
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &date_ : Base::GetDataBlock(classId);
    }

private:
    std::string Pattern() const { return TextOf(date_.longDate ? date_.longStyle : date_.shortStyle); }

    // The empty initializer sets all string slots to null, so the string functions and the
    // destructor never meet an uninitialized pointer.
    DateData date_ = {};
};

// The offsets count from the start of DateData, and the last column is the element count of an
// array property: 7 and 12 must match the array sizes in the struct.
constexpr PropDescriptor kDateRows[] = {
    {"DayName", FS_DATE_DAY_NAME, vtString, pfArray, offsetof(DateData, dayName), 7},
    {"LongDate", FS_DATE_LONG_DATE, vtBool, 0, offsetof(DateData, longDate), 0},
    {"LongStyle", FS_DATE_LONG_STYLE, vtString, 0, offsetof(DateData, longStyle), 0},
    {"MonthName", FS_DATE_MONTH_NAME, vtString, pfArray, offsetof(DateData, monthName), 12},
    {"ShortStyle", FS_DATE_SHORT_STYLE, vtString, 0, offsetof(DateData, shortStyle), 0},
    {"StrictOrder", FS_DATE_STRICT_ORDER, vtBool, 0, offsetof(DateData, strictOrder), 0},
};
// The template argument is the number of rows above and changes with them.
constexpr PropertyTable<6> kDateProperties(kDateRows);

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it; the class itself
// is reached through the factory named here.
ClassDescriptor gFPDateDescriptor =
    DescribeClass(ClassId::VFPDate, ClassId::VFmtParse, "VFPDate", FS_CLASS_FPDATE,
                  &FormatterFactory<CFPDate, VFPDate::Ctor>, kDateProperties);

} // namespace fmt
} // namespace objsvr
