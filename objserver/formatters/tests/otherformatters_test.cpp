// The integer, yes/no, date and time formatters.
#include "formattertests.h"

#include <gtest/gtest.h>

using fmttest::Create;
using fmttest::FormatValue;
using fmttest::Owned;
using fmttest::Property;
using fmttest::SetProperty;

namespace {

class IntegerFormatterTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, after the global environment has pinned the
    // regional settings, so each test starts with a fresh formatter.
    Owned<VFPInteger> integer_ = Create<VFPInteger>(ClassId::VFPInteger);
};

TEST_F(IntegerFormatterTest, WritesEveryWidth) {
    SetProperty(integer_.get(), ClassId::VFPInteger, FmtProp::IntegerHasSeparators, BOOL(TRUE));
    EXPECT_EQ("-1,234,567", FormatValue(integer_.get(), vtSInt32, int32_t(-1234567)));
    EXPECT_EQ("-1,234,567", FormatValue(integer_.get(), vtInt, int32_t(-1234567)));
    // The null value of a type is one of its own bit patterns, so the neighbours matter:
    // 4294967294 and 254 are still written as numbers, while 0xFFFFFFFF and 255 come out as
    // <Null>. For the signed 16-bit type it is the smallest value.
    EXPECT_EQ("4,294,967,294", FormatValue(integer_.get(), vtUInt32, uint32_t(4294967294u)));
    EXPECT_EQ("254", FormatValue(integer_.get(), vtUInt8, uint8_t(254)));
    EXPECT_EQ("<Null>", FormatValue(integer_.get(), vtUInt8, uint8_t(255))); // the UINT8 null
    EXPECT_EQ("-128", FormatValue(integer_.get(), vtSInt16, int16_t(-128)));
    EXPECT_EQ("<Null>", FormatValue(integer_.get(), vtSInt16, int16_t(INT16_MIN)));
    EXPECT_EQ("<Null>", FormatValue(integer_.get(), vtUInt32, uint32_t(0xFFFFFFFF)));
    EXPECT_EQ("<failed>", FormatValue(integer_.get(), vtReal, 1.0));
    EXPECT_EQ("<failed>", FormatValue(integer_.get(), vtEnum, uint32_t(1)));
    SetProperty(integer_.get(), ClassId::VFPInteger, FmtProp::IntegerDigitGroupSize, uint8_t(0));
    EXPECT_EQ("1,000", FormatValue(integer_.get(), vtUInt16, uint16_t(1000)));
}

TEST_F(IntegerFormatterTest, ReadsOnlyNumbersThatFitTheType) {
    const struct {
        uint32_t typeId;
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {vtSInt32, "1,234", true, 1234},
        {vtSInt32, "12a", false, 0},
        {vtUInt32, "4294967295", true, 4294967295LL},
        {vtUInt32, "4294967296", false, 0},
        {vtUInt32, "-1", false, 0},
        {vtSInt8, "300", false, 0},
        {vtSInt8, "-128", true, -128},
        {vtSInt8, "127", true, 127},
        {vtUInt8, "256", false, 0},
        {vtSInt16, "-32769", false, 0},
        {vtUInt16, "65535", true, 65535},
        {vtInt, " -42 ", true, -42},
    };
    for (const auto& c : cases) {
        // The eight marker bytes show exactly which bytes Parse writes. On success the expected
        // value is overlaid for the size of the type, which relies on little-endian order: 127 as
        // vtSInt8 must give 0x5A5A5A5A5A5A5A7F. On failure the marker must be untouched.
        int64_t value = 0x5A5A5A5A5A5A5A5ALL;
        ASSERT_EQ(c.ok, integer_->Parse(c.typeId, c.text, &value)) << c.text;
        uint32_t size = TyGetSize(c.typeId);
        int64_t expected = 0x5A5A5A5A5A5A5A5ALL;
        if (c.ok) memcpy(&expected, &c.value, size);
        EXPECT_EQ(expected, value) << c.text;
    }
    int32_t value = 5;
    // Empty text is not an error: it reads as the null value of the type.
    ASSERT_TRUE(integer_->Parse(vtSInt32, "", &value));
    EXPECT_TRUE(TyIsNull(vtSInt32, &value));
    EXPECT_FALSE(integer_->Parse(vtReal, "5", &value));
}

TEST(BoolFormatter, ShortAndLongNames) {
    Owned<VFPBool> yesNo = Create<VFPBool>(ClassId::VFPBool);
    EXPECT_EQ("T", FormatValue(yesNo.get(), vtBool, BOOL(TRUE)));
    EXPECT_EQ("F", FormatValue(yesNo.get(), vtBool, BOOL(FALSE)));
    EXPECT_EQ("T", FormatValue(yesNo.get(), vtBool, BOOL(7)));
    SetProperty(yesNo.get(), ClassId::VFPBool, FmtProp::BoolLongBool, BOOL(TRUE));
    EXPECT_EQ("True", FormatValue(yesNo.get(), vtBool, BOOL(TRUE)));
    EXPECT_EQ("False", FormatValue(yesNo.get(), vtBool, BOOL(FALSE)));
    // The long names are switched on at this point, yet the short t and f are read too. The 9 in
    // the last row is the loop's start value, which a refused text must leave alone.
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {{"t", true, 1}, {" TRUE ", true, 1}, {"True", true, 1},
                 {"f", true, 0}, {"false", true, 0},  {"yes", false, 9}};
    for (const auto& c : cases) {
        int32_t value = 9;
        ASSERT_EQ(c.ok, yesNo->Parse(vtBool, c.text, &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    EXPECT_EQ("<failed>", FormatValue(yesNo.get(), vtSInt32, int32_t(1)));
}

class DateFormatterTest : public testing::Test {
protected:
    Owned<VFPDate> date_ = Create<VFPDate>(ClassId::VFPDate);
    void SetStyle(uint16_t index, const char* style) {
        VString* text = SvrCreateStringA(style, 0, -1);
        ASSERT_TRUE(SvrSetPropValue(date_.get(), ClassId::VFPDate, index, &text));
        text->Release();
    }
};

// Day 0 of this count is Sunday, 6 January 1980: 6575 days lead to 6 January 1998 and 58 more to 5
// March. 6633 leaves 4 when divided by 7, which counted from Sunday is the Thursday expected
// below.
const int32_t k5March1998 = 6633; // a Thursday

TEST_F(DateFormatterTest, WritesTheShortAndLongPatterns) {
    EXPECT_EQ("3/5/98", FormatValue(date_.get(), vtDate, k5March1998));
    SetProperty(date_.get(), ClassId::VFPDate, FmtProp::DateLongDate, BOOL(TRUE));
    EXPECT_EQ("Thursday, March 05, 1998", FormatValue(date_.get(), vtDate, k5March1998));
    // LongDate is still on, so the new long style takes effect. The letters yy give the two-digit
    // year, 98, and the leftover y is copied as plain text.
    SetStyle(FmtProp::DateLongStyle, "yyy");
    EXPECT_EQ("98y", FormatValue(date_.get(), vtDate, k5March1998));
    EXPECT_EQ("<Null>", FormatValue(date_.get(), vtDate, kNullDate));
    // With a limit of 3 there is room for two characters of 98y and the terminating zero; the text
    // is cut, not reported as failed.
    EXPECT_EQ("98", FormatValue(date_.get(), vtDate, k5March1998, 3));
}

struct DateParseCase {
    const char* text;
    bool strict;
    bool ok;
    int year, month, day;
};

// DateFormatterTest already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class DateParseTest : public DateFormatterTest, public testing::WithParamInterface<DateParseCase> {};

TEST_P(DateParseTest, ReadsTheDate) {
    const DateParseCase& c = GetParam();
    SetProperty(date_.get(), ClassId::VFPDate, FmtProp::DateStrictOrder, BOOL(c.strict));
    int32_t day = 12345;
    ASSERT_EQ(c.ok, date_->Parse(vtDate, c.text, &day)) << c.text;
    if (!c.ok) {
        EXPECT_EQ(12345, day);
        return;
    }
    DateParts parts;
    TyUnpackDate(day, &parts);
    EXPECT_EQ(c.year, parts.year) << c.text;
    EXPECT_EQ(c.month, parts.month) << c.text;
    EXPECT_EQ(c.day, parts.day) << c.text;
}

// Without strict order an impossible month makes the first two numbers change places: 13/5/98 is
// read as 13 May, but refused when strict. Two-digit years can land in either century, 98 in 1998
// and 00 in 2000, while 79 is refused. The day has to exist in its month, so 2/30/98 fails and
// 2/29/00 passes, 2000 being a leap year. A leading weekday name is accepted.
const DateParseCase kDateParseCases[] = {
    {"3/5/98", false, true, 1998, 3, 5},
    {"13/5/98", false, true, 1998, 5, 13},
    {"13/5/98", true, false, 0, 0, 0}, // no month 13
    {"3-5-2049", false, true, 2049, 3, 5},
    {"3/5/79", false, false, 0, 0, 0},
    {"5 March 1998", false, true, 1998, 3, 5},
    {"Sept 5 98", false, true, 1998, 9, 5},
    {"3/5", false, false, 0, 0, 0},
    {"Thursday, March 05, 1998", false, true, 1998, 3, 5},
    {"2/30/98", false, false, 0, 0, 0},
    {"2/29/00", false, true, 2000, 2, 29},
};

INSTANTIATE_TEST_SUITE_P(Texts, DateParseTest, testing::ValuesIn(kDateParseCases));

TEST_F(DateFormatterTest, TheLongFormReadsBack) {
    SetProperty(date_.get(), ClassId::VFPDate, FmtProp::DateLongDate, BOOL(TRUE));
    std::string text = FormatValue(date_.get(), vtDate, k5March1998);
    int32_t day = 0;
    ASSERT_TRUE(date_->Parse(vtDate, text.c_str(), &day));
    EXPECT_EQ(k5March1998, day);
}

TEST_F(DateFormatterTest, PatternsFollowTheRegionalSettings) {
    // Changed before Create, so that the new formatter is made under it; date_ was made with the
    // fixture, before the change. With the day first in the pattern, 5.3.98 is 5 March and not 3
    // May.
    fmttest::ScopedRegionalValue shortDate("sShortDate", "dd.MM.yyyy");
    Owned<VFPDate> german = Create<VFPDate>(ClassId::VFPDate);
    EXPECT_EQ("05.03.1998", FormatValue(german.get(), vtDate, k5March1998));
    int32_t day = 0;
    ASSERT_TRUE(german->Parse(vtDate, "5.3.98", &day));
    EXPECT_EQ(k5March1998, day);
}

class TimeFormatterTest : public testing::Test {
protected:
    Owned<VFPTime> time_ = Create<VFPTime>(ClassId::VFPTime);
    void Set(uint32_t unit, bool zeroPad, uint8_t precision) {
        SetProperty(time_.get(), ClassId::VFPTime, FmtProp::TimeUnit, unit);
        SetProperty(time_.get(), ClassId::VFPTime, FmtProp::TimeZeroPadHour, BOOL(zeroPad));
        SetProperty(time_.get(), ClassId::VFPTime, FmtProp::TimePrecision, precision);
    }
};

// A tick is a ten-thousandth of a second: 9:05:07 is 32707 seconds or 327070000 ticks. A full day
// is 864000000 ticks, well inside 32 bits.
uint32_t Ticks(unsigned h, unsigned m, unsigned s, unsigned t = 0) {
    return ((h * 60 + m) * 60 + s) * 10000 + t;
}

TEST_F(TimeFormatterTest, WritesBothFormsWithRoundingAndCarry) {
    // Rounding carries into the seconds: 9996 ticks at two decimals become 1.00, so 10:00:00 turns
    // into 10:00:01.00. The end of the day is held back, since 23:59:59.9999 would round to
    // 24:00:00. On the 12-hour clock the hours 0 and 12 are both written as 12, with am and pm.
    const struct {
        uint32_t unit;
        bool zeroPad;
        uint8_t precision;
        uint32_t ticks;
        const char* text;
    } cases[] = {
        {tu24Hr, true, 0, Ticks(9, 5, 7), "09:05:07"},
        {tu12Hr, false, 0, Ticks(13, 5, 7), "1:05:07pm"},
        {tu12Hr, false, 0, Ticks(0, 5, 7), "12:05:07am"},
        {tu12Hr, false, 0, Ticks(12, 0, 0), "12:00:00pm"},
        {tu24Hr, true, 2, Ticks(10, 0, 0, 9996), "10:00:01.00"},
        {tu24Hr, true, 0, Ticks(23, 59, 59, 9999), "23:59:59"},
        {tu24Hr, true, 4, Ticks(12, 30, 45, 5000), "12:30:45.5000"},
    };
    for (const auto& c : cases) {
        Set(c.unit, c.zeroPad, c.precision);
        EXPECT_EQ(c.text, FormatValue(time_.get(), vtTime, c.ticks)) << c.text;
    }
    EXPECT_EQ("<Null>", FormatValue(time_.get(), vtTime, kNullTime));
    // A precision above 4 is brought back to 4.
    Set(tu24Hr, true, 7);
    EXPECT_EQ("12:30:45.5000", FormatValue(time_.get(), vtTime, Ticks(12, 30, 45, 5000)));
    uint8_t precision = 0;
    ASSERT_TRUE(SvrGetPropValue(time_.get(), ClassId::VFPTime, FmtProp::TimePrecision, &precision));
    EXPECT_EQ(4, precision);
}

TEST_F(TimeFormatterTest, ReadsTwelveHourForms) {
    Set(tu12Hr, false, 0);
    // With a marker the hour has to lie between 1 and 12, so 13:05 pm and 0:30 am are refused, and
    // 12:30 am is half an hour after midnight. Without one, 12:30:45.5 is after noon and 24:00 is
    // out of range. A fraction is scaled to ticks: .5 gives 5000.
    const struct {
        const char* text;
        bool ok;
        uint32_t ticks;
    } cases[] = {
        {"1:05 pm", true, Ticks(13, 5, 0)},
        {"12:30 am", true, Ticks(0, 30, 0)},
        {"13:05 pm", false, 0},
        {"0:30 am", false, 0},
        {"7.30", true, Ticks(7, 30, 0)},
        {"24:00", false, 0},
        {"9:60", false, 0},
        {"12:30:45.5", true, Ticks(12, 30, 45, 5000)},
        {"12:30:45.5PM", true, Ticks(12, 30, 45, 5000)},
    };
    for (const auto& c : cases) {
        uint32_t ticks = 77;
        ASSERT_EQ(c.ok, time_->Parse(vtTime, c.text, &ticks)) << c.text;
        EXPECT_EQ(c.ok ? c.ticks : 77u, ticks) << c.text;
    }
}

TEST_F(TimeFormatterTest, DefaultsFollowTheRegionalSettings) {
    EXPECT_EQ("1:05:07pm", FormatValue(time_.get(), vtTime, Ticks(13, 5, 7)));
    fmttest::ScopedRegionalValue twentyFour("iTime", "1");
    fmttest::ScopedRegionalValue separator("sTime", ".");
    fmttest::ScopedRegionalValue am("s1159", "");
    fmttest::ScopedRegionalValue pm("s2359", "");
    Owned<VFPTime> european = Create<VFPTime>(ClassId::VFPTime);
    EXPECT_EQ("09.05.07", FormatValue(european.get(), vtTime, Ticks(9, 5, 7)));
    uint32_t ticks = 0;
    ASSERT_TRUE(european->Parse(vtTime, "13.05", &ticks));
    EXPECT_EQ(Ticks(13, 5, 0), ticks);
}

TEST(OtherFormatters, SettingsAndStreams) {
    fmttest::ProfileFile profile("others.ini");
    Owned<VFPTime> time = Create<VFPTime>(ClassId::VFPTime);
    SetProperty(time.get(), ClassId::VFPTime, FmtProp::TimePrecision, uint8_t(3));
    time->WriteSettings(profile.Path(), "UnitSettings::Time");
    EXPECT_EQ("3", profile.Value("UnitSettings::Time", "Precision"));
    WritePrivateProfileStringA("UnitSettings::Time2", "Precision", "8", profile.Path());
    Owned<VFPTime> read = Create<VFPTime>(ClassId::VFPTime);
    read->ReadSettings(profile.Path(), "UnitSettings::Time2");
    uint8_t precision = 0;
    SvrGetPropValue(read.get(), ClassId::VFPTime, FmtProp::TimePrecision, &precision);
    EXPECT_EQ(4, precision);

    Owned<VFPDate> date = Create<VFPDate>(ClassId::VFPDate);
    SetProperty(date.get(), ClassId::VFPDate, FmtProp::DateLongDate, BOOL(TRUE));
    // A bar separates the months and a plus sign the spellings of one month; the empty second
    // place keeps Mars in the place of March. The section has no LongDate key yet, so reading
    // leaves the flag set above.
    WritePrivateProfileStringA("UnitSettings::Date", "MonthName", "Jan+Janvier||Mar+Mars", profile.Path());
    date->ReadSettings(profile.Path(), "UnitSettings::Date");
    EXPECT_EQ("Thursday, Mars 05, 1998", FormatValue(date.get(), vtDate, k5March1998));
    date->WriteSettings(profile.Path(), "UnitSettings::Date");
    EXPECT_EQ("Y", profile.Value("UnitSettings::Date", "LongDate"));
    EXPECT_EQ(
        "Sun+Sunday|Mon+Monday|Tue+Tuesday+Tues|Wed+Wednesday|Thu+Thursday+Thur|Fri+Friday|Sat+Saturday",
        profile.Value("UnitSettings::Date", "DayName"));

    // The styles are not stored; names and flags are.
    std::string bytes = fmttest::Persisted(date.get());
    Owned<VPersistent> back(fmttest::ReadBack(bytes, ClassId::VFPDate));
    ASSERT_TRUE(back);
    EXPECT_EQ("Thursday, Mars 05, 1998", FormatValue(static_cast<VFPDate*>(back.get()), vtDate, k5March1998));

    Owned<VFPBool> yesNo = Create<VFPBool>(ClassId::VFPBool);
    VString* yes = SvrCreateStringA("Y+Yes", 0, -1);
    ASSERT_TRUE(SvrSetPropValue(yesNo.get(), ClassId::VFPBool, FmtProp::BoolTrueName, &yes));
    yes->Release();
    bytes = fmttest::Persisted(yesNo.get());
    // The layout is fixed byte by byte: after the tag, class id and two zero bytes come the
    // long-name flag, then the false name before the true one, each behind a four-byte length. The
    // zeros need a counted std::string, because a plain literal would end at the first of them.
    EXPECT_EQ(std::string("\xFB", 1) + fmttest::BytesOf(uint32_t(ClassId::VFPBool)) + std::string(2, '\0') +
                  fmttest::BytesOf(int32_t(0)) + fmttest::BytesOf(uint32_t(7)) + "F+False" +
                  fmttest::BytesOf(uint32_t(5)) + "Y+Yes",
              bytes);
    Owned<VPersistent> yesNoBack(fmttest::ReadBack(bytes, ClassId::VFPBool));
    int32_t flag = 0;
    ASSERT_TRUE(static_cast<VFPBool*>(yesNoBack.get())->Parse(vtBool, "yes", &flag));
    EXPECT_EQ(1, flag);

    Owned<VFPInteger> integer = Create<VFPInteger>(ClassId::VFPInteger);
    SetProperty(integer.get(), ClassId::VFPInteger, FmtProp::IntegerSeparatorChar, '\'');
    SetProperty(integer.get(), ClassId::VFPInteger, FmtProp::IntegerHasSeparators, BOOL(TRUE));
    bytes = fmttest::Persisted(integer.get());
    // Comparing the whole string also shows what is left out: nothing follows the separator
    // character, so the digit group size is not in the stream.
    EXPECT_EQ(std::string("\xFB", 1) + fmttest::BytesOf(uint32_t(ClassId::VFPInteger)) +
                  std::string(2, '\0') + fmttest::BytesOf(int32_t(1)) + "'",
              bytes);
}

} // namespace
