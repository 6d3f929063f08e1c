// The conversions through a project's chain and the polar point on the ellipsoid, against
// GeographicLib's CartConvert and PROJ's cct (data/xfconvert-refs.txt, written by
// data/make-xfconvert-refs.sh): the polar point within 0.1 mm, earth-centred to geodetic within
// 0.1 mm, every pair of coordinate types on a [datum 0x1401, UTM 31] sequence within 1 mm, and
// the refusals.
#include "chainrecords.h"
#include "xfconvert.h"

#include "objserver/nullreal.h"

#include <gtest/gtest.h>

namespace {

using namespace xfctest;

// Metres, the unit in which Ground returns its distance.
constexpr double kTenthMillimetre = 1e-4;

// Longitudes compared across the antimeridian.
double Ground(const double a[3], const double b[3]) {
    // Latitude, longitude and height lie at indices 0, 1 and 2, the angles in radians. Without the
    // wrap, 179.9999 and -179.9999 degrees would lie 359.9998 degrees apart; one turn less leaves
    // -0.0002.
    double dLon = a[1] - b[1];
    while (dLon > kPi)
        dLon -= 2 * kPi;
    while (dLon < -kPi)
        dLon += 2 * kPi;
    // A degree of longitude shrinks with the cosine of the latitude, so east is scaled by it. This
    // treats the ellipsoid as a sphere, which is close enough because the differences measured are
    // tiny.
    const double north = (a[0] - b[0]) * kMetresPerRadian, east = dLon * kMetresPerRadian * cos(a[0]);
    return sqrt(north * north + east * east + (a[2] - b[2]) * (a[2] - b[2]));
}

XfPolar PolarAt(const double station[3], double hi, double ht, double s, double zenith, double azimuth,
                double scale = 1) {
    // Zeroing leaves stationGrid at zero and chain null. A test of PolarOnEllipsoid has to fill
    // both itself, while EllipsoidPolarPoint is called here on the geodetic station alone.
    XfPolar p = {};
    p.station[0] = station[0];
    p.station[1] = station[1];
    p.station[2] = station[2];
    p.instrumentHeight = hi;
    p.targetHeight = ht;
    p.slopeDistance = s;
    p.zenith = zenith;
    p.azimuth = azimuth;
    p.scaleFactor = scale;
    return p;
}

TEST(EllipsoidPolar, AgreesWithGeographicLibsLocalCartesianReversed) {
    const auto rows = Rows("xfconvert-refs.txt", "polar");
    // The exact count stops a missing or shortened table from passing through a loop that runs
    // over too few rows, or none.
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& r : rows) {
        // The table holds degrees, so latitude, longitude, zenith and azimuth go through kRad;
        // heights and the slope distance stay in metres.
        const double station[3] = {r[0] * kRad, r[1] * kRad, r[2]};
        XfPolar p = PolarAt(station, r[3], r[4], r[5], r[6] * kRad, r[7] * kRad);
        EllipsoidPolarPoint(&p);
        const double expected[3] = {r[8] * kRad, r[9] * kRad, r[10]};
        EXPECT_LT(Ground(p.target, expected), kTenthMillimetre) << r[0] << " " << r[1] << " " << r[5];
    }
}

TEST(EllipsoidPolar, AScaleOfTwoHalvesTheVectorAndANullVectorLeavesTheStationWithItsHeights) {
    const double station[3] = {47.3 * kRad, 8.5 * kRad, 400};
    // The slope distance is divided by the scale, 2000 / 2 = 1000, while the instrument and target
    // heights are not. Halving them too would raise the point by 0.15 m instead of 0.3 m and fail
    // the comparison below.
    XfPolar scaled = PolarAt(station, 1.5, 1.2, 2000, 85 * kRad, 140 * kRad, 2);
    XfPolar half = PolarAt(station, 1.5, 1.2, 1000, 85 * kRad, 140 * kRad);
    EllipsoidPolarPoint(&scaled);
    EllipsoidPolarPoint(&half);
    EXPECT_LT(Ground(scaled.target, half.target), 1e-9);
    // With no distance the direction has no effect, so only the heights move the point: 400 + 1.5
    // - 1.2 = 400.3 m over the same latitude and longitude.
    XfPolar none = PolarAt(station, 1.5, 1.2, 0, 90 * kRad, 0);
    EllipsoidPolarPoint(&none);
    const double raised[3] = {station[0], station[1], 400 + 1.5 - 1.2};
    // The round trip through earth-centred coordinates: the iteration stops on a latitude change
    // below 4.85e-11 rad.
    EXPECT_LT(Ground(none.target, raised), 1e-6);
}

TEST(WgsConversions, EarthCentredToGeodeticAgreesWithCartConvertAndReturns) {
    const auto rows = Rows("xfconvert-refs.txt", "xyz");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& r : rows) {
        const double xyz[3] = {r[0], r[1], r[2]};
        double llh[3];
        WgsXyzToLlh(llh, xyz);
        const double expected[3] = {r[3] * kRad, r[4] * kRad, r[5]};
        EXPECT_LT(Ground(llh, expected), kTenthMillimetre) << r[0] << " " << r[1] << " " << r[2];
        double back[3];
        // The way back starts from the computed llh, not from the reference, so this measures the
        // round trip of the two functions on their own.
        WgsLlhToXyz(back, llh);
        EXPECT_LT(PlaneDistance(back, xyz), kTenthMillimetre) << r[0] << " " << r[1] << " " << r[2];
    }
}

// [datum 0x1401 to International 1924, UTM 31 north] on WGS84 input, the figures of the script.
Bytes DatumUtmRecord() {
    // The datum has to come before the projection, since XfKindAfter refuses a datum on plane
    // coordinates. The leading 2 and 3 are node families and must match the handler of each class
    // id, or the load fails. Shifts are in metres, rotations in radians, and the scale is a full
    // factor, 1.0000015 rather than 1.5e-6.
    return Record(1, kWgs84,
                  {{2, 0x1401,
                    DatumPayload(18, {-87, -98, -121, 0.5 * kArcSecond, -0.25 * kArcSecond, 0.75 * kArcSecond,
                                      1 + 1.5e-6})},
                   {3, 0x1802, UtmPayload(31, 1)}});
}

XfConversion Conversion(const XfChain* chain, int32_t from, const double value[3], int32_t request,
                        int32_t geodetic = 0) {
    XfConversion c = {};
    c.inputType = from;
    c.chain = chain;
    c.request = request;
    c.geodetic = geodetic;
    // All three triples start null and only the one for the input type is filled, so a result that
    // was not written still shows as null.
    XfSetNull(c.input);
    XfSetNull(c.local);
    XfSetNull(c.grid);
    // Any type other than 1 and 2 lands in the grid triple, including types that do not exist.
    double* in = from == 1 ? c.input : from == 2 ? c.local : c.grid;
    in[0] = value[0];
    in[1] = value[1];
    in[2] = value[2];
    return c;
}

TEST(ConvertCoordinate, EveryPairOfTypesAgreesWithACctPipeline) {
    Chain chain = Load(DatumUtmRecord());
    ASSERT_TRUE(chain);
    const auto rows = Rows("xfconvert-refs.txt", "convert");
    ASSERT_EQ(rows.size(), 4u);
    // The table lists easting before northing, so r[7] and r[6] change places in the grid triple.
    for (const auto& r : rows) {
        // Types 1 and 2 in radians; type 3 as northing, easting, elevation.
        const double values[3][3] = {
            {r[0] * kRad, r[1] * kRad, r[2]}, {r[3] * kRad, r[4] * kRad, r[5]}, {r[7], r[6], r[8]}};
        for (int32_t from = 1; from <= 3; ++from) {
            for (int32_t to = 1; to <= 3; ++to) {
                // Requests 10, 11 and 12 ask for types 1, 2 and 3. From 1 to 3 the request is 12,
                // the expected return value is 3 and the answer is read from c.grid.
                XfConversion c = Conversion(chain.get(), from, values[from - 1], 9 + to);
                ASSERT_EQ(ConvertCoordinate(&c), to) << from << " to " << to;
                const double* got = to == 1 ? c.input : to == 2 ? c.local : c.grid;
                // Grid values are metres and compare directly; types 1 and 2 hold radians and need
                // Ground to become metres.
                const double error = to == 3 ? PlaneDistance(got, values[2]) : Ground(got, values[to - 1]);
                EXPECT_LT(error, kMillimetre) << r[0] << " " << r[1] << ": " << from << " to " << to;
            }
        }
    }
}

// The grid bearing of true north is the meridian convergence of GeoConvert with its sign turned;
// the two agree within 1e-9 rad (0.001 mm at 1 km), and a chain without a grid has none.
TEST(GridBearingOfNorth, IsGeoConvertsMeridianConvergenceTurned) {
    // There is no datum in this chain, so the bearing is taken at the very latitude and longitude
    // of the reference row.
    Chain utm = Load(Record(1, kWgs84, {{3, 0x1802, UtmPayload(31, 1)}}));
    Chain datumOnly = Load(Record(1, kWgs84, {{2, 0x1403, DatumPayload(18, {-87, -98, -121})}}));
    ASSERT_TRUE(utm && datumOnly);
    const auto rows = Rows("xfconvert-refs.txt", "bearing");
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& r : rows) {
        const double input[3] = {r[0] * kRad, r[1] * kRad, r[2]};
        // 99 is no bearing in radians, so finding it again after a refusal shows that the output
        // was left alone.
        double bearing = 99;
        ASSERT_TRUE(GridBearingOfNorth(&bearing, input, utm.get())) << r[0] << " " << r[1];
        // A reference convergence of 1 degree expects a bearing of about -0.0174533 rad.
        EXPECT_NEAR(bearing, -r[3] * kRad, 1e-9) << r[0] << " " << r[1];
    }
    const double input[3] = {52 * kRad, 4 * kRad, 0};
    double bearing = 99;
    EXPECT_FALSE(GridBearingOfNorth(&bearing, input, datumOnly.get()));
    EXPECT_EQ(bearing, 99);
}

TEST(ConvertCoordinate, RefusalsAnswerZeroAndLeaveNulls) {
    Chain chain = Load(DatumUtmRecord());
    Chain datumOnly = Load(Record(1, kWgs84, {{2, 0x1403, DatumPayload(18, {-87, -98, -121})}}));
    ASSERT_TRUE(chain && datumOnly);
    const double geodetic[3] = {52 * kRad, 4 * kRad, 10}, grid[3] = {5762000, 568000, 10};
    // One null component is enough for a refusal, even with the other two valid.
    const double withNull[3] = {52 * kRad, objsvr::NullReal(), 10};
    const struct {
        const char* what;
        const XfChain* chain;
        int32_t from;
        const double* value;
        int32_t request;
        int32_t geodetic;
    } cases[] = {
        {"geodetic project: 1 to 3", chain.get(), 1, geodetic, 12, 1},
        {"geodetic project: 3 to 1", chain.get(), 3, grid, 10, 1},
        {"geodetic project: 3 to 2", chain.get(), 3, grid, 11, 1},
        {"2 to 3 without a projection", datumOnly.get(), 2, geodetic, 12, 0},
        {"a null in the input", chain.get(), 1, withNull, 11, 0},
        {"no sequence", nullptr, 1, geodetic, 11, 0},
        {"request 13", chain.get(), 1, geodetic, 13, 0},
        {"type 4", chain.get(), 4, geodetic, 11, 0},
    };
    for (const auto& c : cases) {
        // Type 4 has no triple of its own, so the value is stored as type 1 and the type is set
        // afterwards.
        XfConversion conversion =
            Conversion(c.chain, c.from > 3 ? 1 : c.from, c.value, c.request, c.geodetic);
        conversion.inputType = c.from;
        EXPECT_EQ(ConvertCoordinate(&conversion), 0) << c.what;
        // Request 13 names no output triple, so only its return value can be checked.
        if (c.request >= 10 && c.request <= 12) {
            const double* out = c.request == 10   ? conversion.input
                                : c.request == 11 ? conversion.local
                                                  : conversion.grid;
            // Request minus 9 is the type asked for; where that equals the input type, the triple
            // would hold the input itself and not be null.
            if (c.request - 9 != c.from) EXPECT_TRUE(XfAnyNull(out)) << c.what;
        }
    }
    // The same request as the input answers it unchanged.
    XfConversion same = Conversion(chain.get(), 2, geodetic, 11);
    EXPECT_EQ(ConvertCoordinate(&same), 2);
    // Exact equality holds only if the value is not sent through the datum and back, which would
    // leave rounding.
    EXPECT_EQ(same.local[0], geodetic[0]);
}

TEST(PolarOnEllipsoid, AStationThatCannotBeConvertedGivesANullTarget) {
    const double unused[3] = {0, 0, 0};
    // A horizontal sight of 100 m due north. The geodetic station is a placeholder, because the
    // station comes from stationGrid through the chain.
    XfPolar p = PolarAt(unused, 0, 0, 100, kPi / 2, 0);
    p.stationGrid[0] = 5762000;
    p.stationGrid[1] = 568000;
    p.stationGrid[2] = 10;
    p.chain = nullptr; // no sequence
    EXPECT_EQ(PolarOnEllipsoid(&p), 0);
    EXPECT_TRUE(XfAnyNull(p.target));
    Chain chain = Load(DatumUtmRecord());
    p.chain = chain.get();
    // The same structure is used again, so this also shows that the null target of the failed call
    // gets replaced.
    EXPECT_EQ(PolarOnEllipsoid(&p), 1);
    EXPECT_FALSE(XfAnyNull(p.target));
}

} // namespace
