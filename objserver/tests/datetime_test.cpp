// Dates, times and GPS time. Reference day numbers count from 1980-01-06 (day 0, the start of
// GPS time); they were computed independently with Python's datetime.date.toordinal()
// differences, e.g. date(2000, 2, 29).toordinal() - date(1980, 1, 6).toordinal() == 7359.
#include "objserver/valuetypes.h"

#include <gtest/gtest.h>

namespace {

// For a refused date, number and weekday are zero fillers that the tests do not read.
struct DateCase {
    uint16_t year;
    uint8_t month, day;
    bool packs;
    int32_t number;
    uint8_t weekday; // 0 = Sunday
};

// The rows sit on the edges. 1980-01-01 (-5) is the earliest date that packs, and the day before
// it is refused. 2000 is a leap year by the 400-year rule, while 2100 is not, so its February 29
// fails. Day 49710 is the last one that can begin within 32-bit GPS seconds.
const DateCase kDates[] = {
    {1980, 1, 6, true, 0, 0},      {1980, 1, 1, true, -5, 2},    {1980, 1, 5, true, -1, 6},
    {1980, 2, 29, true, 54, 5},    {1980, 12, 31, true, 360, 3}, {1981, 1, 1, true, 361, 4},
    {2000, 2, 29, true, 7359, 2},  {2000, 3, 1, true, 7360, 3},  {2024, 7, 4, true, 16251, 4},
    {2116, 2, 12, true, 49710, 3}, {2100, 3, 1, true, 43884, 1}, {1900, 2, 29, false, 0, 0},
    {1979, 12, 31, false, 0, 0},   {2100, 2, 29, false, 0, 0},   {2023, 2, 29, false, 0, 0},
    {2023, 4, 31, false, 0, 0},    {2023, 13, 1, false, 0, 0},   {2023, 0, 1, false, 0, 0},
    {2023, 5, 0, false, 0, 0},
};

TEST(Dates, PackTable) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << int(c.month) << "-" << int(c.day));
        DateParts parts = {c.year, c.month, c.day, 0};
        // A marker that matches no expected day number, so a store by a refused call would show.
        int32_t number = 12345;
        EXPECT_EQ(TyPackDate(&parts, &number), c.packs);
        if (c.packs)
            EXPECT_EQ(number, c.number);
        else
            EXPECT_EQ(number, 12345) << "a refused date stores nothing";
    }
}

TEST(Dates, UnpackTableAndRoundTrip) {
    for (const DateCase& c : kDates) {
        if (!c.packs) continue;
        SCOPED_TRACE(c.number);
        DateParts parts = {};
        TyUnpackDate(c.number, &parts);
        EXPECT_EQ(parts.year, c.year);
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.day, c.day);
        EXPECT_EQ(parts.weekday, c.weekday);
    }
    // The run starts at -5 because packing refuses earlier days. A step of 13 shares no factor
    // with 7, so the days visited cover every weekday, and the range crosses the century year
    // 2100.
    for (int32_t day = -5; day < 60000; day += 13) {
        DateParts parts;
        TyUnpackDate(day, &parts);
        int32_t back;
        ASSERT_TRUE(TyPackDate(&parts, &back)) << day;
        ASSERT_EQ(back, day);
        // In C++ the remainder keeps the sign of the dividend, hence the added 7. Day -5 gives -5,
        // then 2, then 2: Tuesday, as in the table row for 1980-01-01.
        ASSERT_EQ(parts.weekday, ((day % 7) + 7) % 7);
    }
}

// Unpacking reaches further back than packing: -6 unpacks to 1979-12-31, a date that TyPackDate
// refuses, so there is no round trip here.
TEST(Dates, DaysBefore1980AreStillCalendarDates) {
    DateParts parts;
    TyUnpackDate(-6, &parts);
    EXPECT_EQ(parts.year, 1979);
    EXPECT_EQ(parts.month, 12);
    EXPECT_EQ(parts.day, 31);
    EXPECT_EQ(parts.weekday, 1);
}

TEST(Times, PackAndUnpack) {
    TimeParts parts;
    // Times count ten-thousandths of a second. This value, 864000000, is one past the last instant
    // of a day and still fits in 32 bits.
    TyUnpackTime(86400u * 10000u, &parts);
    EXPECT_EQ(parts.hour, 24) << "hours are not reduced modulo 24";
    EXPECT_EQ(parts.minute, 0);

    // 456789012 splits into 45678 whole seconds and 9012 left over; 45678 is 12 * 3600 + 41 * 60 +
    // 18.
    TyUnpackTime(456789012u, &parts); // 12:41:18.9012
    EXPECT_EQ(parts.hour, 12);
    EXPECT_EQ(parts.minute, 41);
    EXPECT_EQ(parts.second, 18);
    EXPECT_EQ(parts.tenThousandths, 9012);
    uint32_t time = 0;
    TyPackTime(&parts, &time);
    EXPECT_EQ(time, 456789012u);
}

struct GpsCase {
    int32_t date;
    uint32_t time;
    bool converts;
    uint32_t second;
};

// The result is date * 86400 + time / 10000 and must stay below the null value 4294967295. Day
// 49710 starts at 4294944000, so 23294 seconds into it still converts, while 23295 would land on
// the null value.
const GpsCase kGpsSeconds[] = {
    {0, 0, true, 0},
    {0, 9999, true, 0}, // ten-thousandths are dropped
    {1, 10000, true, 86401},
    {16251, 456789012, true, 16251u * 86400u + 45678u},
    {49710, 0, true, 4294944000u},
    {49710, 232940000, true, 4294967294u}, // the last second below the null value
    {49710, 232950000, false, 0},          // would be the null value
    {49710, 863990000, false, 0},          // would pass 32 bits
    {49711, 0, false, 0},
    {-1, 0, false, 0},
};

TEST(GpsTime, SecondsTable) {
    for (const GpsCase& c : kGpsSeconds) {
        SCOPED_TRACE(testing::Message() << c.date << " " << c.time);
        uint32_t second = 7;
        EXPECT_EQ(TyToGpsSecond(c.date, c.time, &second), c.converts);
        if (!c.converts) continue;
        EXPECT_EQ(second, c.second);
        int32_t date;
        uint32_t time;
        TyFromGpsSecond(second, &date, &time);
        EXPECT_EQ(date, c.date);
        // Dividing and multiplying back drops the fraction, as the conversion does: 456789012
        // comes back as 456780000.
        EXPECT_EQ(time, c.time / 10000 * 10000);
    }
}

TEST(GpsTime, Periods) {
    // Both ends belong to a period, so 10-20 and 20-30 share one second and 12-15 inside 10-20
    // gives four. A null period overlaps nothing, and a count too large for the signed result is
    // capped at INT32_MAX.
    struct OverlapCase {
        TyGpsPeriod a, b;
        int32_t overlap;
    } overlaps[] = {
        {{10, 20}, {20, 30}, 1},
        {{10, 20}, {21, 30}, 0},
        {{10, 20}, {12, 15}, 4},
        {{0xFFFFFFFF, 0xFFFFFFFF}, {12, 15}, 0},
        {{0, 0xFFFFFFFE}, {0, 0xFFFFFFFE}, INT32_MAX},
    };
    for (const OverlapCase& c : overlaps)
        EXPECT_EQ(TyGpsPeriodOverlap(c.a, c.b), c.overlap);

    EXPECT_TRUE(TyGpsPeriodContains({10, 20}, 10));
    EXPECT_TRUE(TyGpsPeriodContains({10, 20}, 20));
    EXPECT_FALSE(TyGpsPeriodContains({10, 20}, 21));
    // A null end makes the period contain nothing, even though 15 lies after its start.
    EXPECT_FALSE(TyGpsPeriodContains({10, 0xFFFFFFFF}, 15));

    // A null range takes over the first period whole. After that {30, 45} lowers only the start,
    // since 45 is below 50, and the period with a null start is ignored although its end, 90,
    // would widen the range.
    uint32_t start = 0xFFFFFFFF, end = 0xFFFFFFFF;
    TyGpsPeriodInclude(&start, &end, {40, 50});
    EXPECT_EQ(start, 40u);
    EXPECT_EQ(end, 50u);
    TyGpsPeriodInclude(&start, &end, {30, 45});
    TyGpsPeriodInclude(&start, &end, {0xFFFFFFFF, 90});
    EXPECT_EQ(start, 30u);
    EXPECT_EQ(end, 50u);
}

// The test runner pins TZ=UTC, so local time is UTC: 1980-01-06 00:00 is 315964800 seconds
// after 1970-01-01 (the GPS epoch in Unix time).
TEST(Times, TimeTOfLocalTime) {
    int32_t t = 0;
    ASSERT_TRUE(TyToTimeT(0, 0, &t));
    EXPECT_EQ(t, 315964800);
    ASSERT_TRUE(TyToTimeT(16251, 456789012, &t));
    // The sum is 1720096878, which fits in a signed 32-bit integer.
    EXPECT_EQ(t, 315964800 + 16251 * 86400 + 45678);
    int32_t date = 0;
    uint32_t time = 0;
    TyFromTimeT(t, &date, &time);
    EXPECT_EQ(date, 16251);
    EXPECT_EQ(time, 456780000u);
}

} // namespace
