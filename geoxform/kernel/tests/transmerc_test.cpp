// Transverse Mercator and UTM: the published example, UTM zones, the GeographicLib grid, round
// trips and points across ±180° from the central meridian.
#include "geoxform/kernel/transmerc.h"

#include "geoxform/kernel/ellipsoids.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

namespace {

using reftest::Dms;
using reftest::kDeg;

XfProjParams TMParams(double fe, double fn, double lat0, double lon0, double k0) {
    return reftest::Params(fe, fn, lat0, lon0, k0);
}

// EPSG Guidance Note 7-2, Transverse Mercator (EPSG 9807): OSGB 1936 / British National Grid.
TEST(TransverseMercator, GuidanceNoteExample) {
    XfEllipsoidPair airy;
    XfGetEllipsoid(1, &airy);
    const XfProjParams p = TMParams(400000.0, -100000.0, 49.0 * kDeg, -2.0 * kDeg, 0.9996012717);
    XfTMConsts k;
    XfTMSetup(&k, &airy, &p);
    const double llh[3] = {Dms(50, 30, 0), Dms(0, 30, 0), 12.5};
    double grid[3];
    XfTMForward(grid, llh, &airy, &k, &p);
    EXPECT_EQ(grid[2], 12.5);
    // PROJ's exact transverse Mercator (cct -d 5 +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717
    // +x_0=400000 +y_0=-100000 +ellps=airy) gives 577274.98381, 69740.49227.
    EXPECT_NEAR(grid[0], 577274.98381, 0.0005);
    EXPECT_NEAR(grid[1], 69740.49227, 0.0005);
    // The note's own series gives E 577274.99, N 69740.50, rounded to the centimetre; that
    // series is itself off the exact projection by some 8 mm at 2.5° from the central meridian.
    EXPECT_NEAR(grid[0], 577274.99, 0.01);
    EXPECT_NEAR(grid[1], 69740.50, 0.01);

    const double exact[3] = {577274.98381, 69740.49227, 12.5};
    double back[3];
    XfTMInverse(back, exact, &airy, &k, &p);
    EXPECT_LT(reftest::GroundDistance(back[0], back[1], llh[0], llh[1]), 0.0005);
    EXPECT_EQ(back[2], 12.5);
}

TEST(Utm, ZoneThirtyOneOnTheEquatorAndBothHemispheres) {
    struct Row {
        uint8_t north;
        double northing;
    } rows[] = {{1, 0.0}, {0, 10000000.0}};
    for (const Row& row : rows) {
        XfUtmZone zone = {31, row.north};
        XfUtmConsts k;
        XfUtmSetup(&k, nullptr, &zone);
        const double llh[3] = {0.0, 3.0 * kDeg, 7.0};
        double grid[3];
        XfUtmForward(grid, llh, nullptr, &k);
        EXPECT_NEAR(grid[0], 500000.0, 1e-9);
        EXPECT_NEAR(grid[1], row.northing, 1e-9);
        EXPECT_EQ(grid[2], 7.0);
    }
}

TEST(Utm, CentralMeridians) {
    struct Row {
        int16_t zone;
        double degrees;
    } rows[] = {{1, -177.0}, {30, -3.0}, {31, 3.0}, {32, 9.0}, {60, 177.0}};
    for (const Row& row : rows) {
        double meridian;
        XfUtmCentralMeridian(&meridian, row.zone);
        EXPECT_NEAR(meridian, row.degrees * kDeg, 1e-15) << row.zone;
    }
}

TEST(TransverseMercator, NullEllipsoidIsWgs84) {
    XfEllipsoidPair wgs84;
    XfDefaultEllipsoid(&wgs84);
    const XfProjParams p = TMParams(500000.0, 0.0, 0.0, 9.0 * kDeg, 0.9996);
    XfTMConsts withNull, withPair;
    XfTMSetup(&withNull, nullptr, &p);
    XfTMSetup(&withPair, &wgs84, &p);
    const double llh[3] = {47.0 * kDeg, 11.0 * kDeg, 0.0};
    double a[3], b[3];
    XfTMForward(a, llh, nullptr, &withNull, &p);
    XfTMForward(b, llh, &wgs84, &withPair, &p);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
}

// The stored figures of GeographicLib's exact transverse Mercator (tests/data/make-tm-grid.sh):
// WGS84, k0 0.9996, latitudes 0° to 80°, within 4° of the central meridian, and points across
// ±180° from it. The kernel's header promises 0.1 mm in both directions there.
TEST(TransverseMercator, AgreesWithGeographicLibWithinATenthOfAMillimetre) {
    const auto rows = reftest::ReadTable("tm-grid-wgs84.txt");
    ASSERT_EQ(rows.size(), 157u);
    double worstForward = 0.0, worstInverse = 0.0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        const XfProjParams p = TMParams(500000.0, 0.0, 0.0, row[2] * kDeg, 0.9996);
        XfTMConsts k;
        XfTMSetup(&k, nullptr, &p);
        const double llh[3] = {row[0] * kDeg, row[1] * kDeg, 0.0};
        double grid[3];
        XfTMForward(grid, llh, nullptr, &k, &p);
        const double forward = hypot(grid[0] - 500000.0 - row[3], grid[1] - row[4]);
        const double reference[3] = {row[3] + 500000.0, row[4], 0.0};
        double back[3];
        XfTMInverse(back, reference, nullptr, &k, &p);
        const double inverse = reftest::GroundDistance(back[0], back[1], llh[0], llh[1]);
        EXPECT_LT(forward, 0.0001) << row[0] << " " << row[1];
        EXPECT_LT(inverse, 0.0001) << row[0] << " " << row[1];
        worstForward = fmax(worstForward, forward);
        worstInverse = fmax(worstInverse, inverse);
    }
    printf("[ figures  ] transverse Mercator against GeographicLib: forward %.3f mm, inverse %.3f mm\n",
           worstForward * 1000.0, worstInverse * 1000.0);
    RecordProperty("worst_forward_mm", std::to_string(worstForward * 1000.0));
    RecordProperty("worst_inverse_mm", std::to_string(worstInverse * 1000.0));
}

TEST(TransverseMercator, RoundTripsWithinATenthOfAMillimetre) {
    XfEllipsoidPair bessel;
    XfGetEllipsoid(3, &bessel);
    const XfProjParams p = TMParams(3500000.0, 0.0, 0.0, 12.0 * kDeg, 1.0);
    XfTMConsts k;
    XfTMSetup(&k, &bessel, &p);
    for (double lat = -80.0; lat <= 80.0; lat += 10.0) {
        for (double dl = -4.0; dl <= 4.0; dl += 0.5) {
            const double llh[3] = {lat * kDeg, (12.0 + dl) * kDeg, 100.0};
            double grid[3], back[3];
            XfTMForward(grid, llh, &bessel, &k, &p);
            XfTMInverse(back, grid, &bessel, &k, &p);
            EXPECT_LT(reftest::GroundDistance(back[0], back[1], llh[0], llh[1]), 1e-4) << lat << " " << dl;
            EXPECT_EQ(back[2], 100.0);
        }
    }
}

TEST(TransverseMercator, LongitudeAcrossTheAntimeridianIsTheSamePoint) {
    // 179° E seen from a central meridian of 177° W lies 4° west of it, as 5° E does from 9° E.
    const XfProjParams far = TMParams(500000.0, 0.0, 0.0, -177.0 * kDeg, 0.9996);
    const XfProjParams near = TMParams(500000.0, 0.0, 0.0, 9.0 * kDeg, 0.9996);
    XfTMConsts k;
    XfTMSetup(&k, nullptr, &far);
    const double across[3] = {50.0 * kDeg, 179.0 * kDeg, 0.0};
    const double plain[3] = {50.0 * kDeg, 5.0 * kDeg, 0.0};
    double a[3], b[3];
    XfTMForward(a, across, nullptr, &k, &far);
    XfTMForward(b, plain, nullptr, &k, &near);
    EXPECT_NEAR(a[0], b[0], 1e-6);
    EXPECT_NEAR(a[1], b[1], 1e-6);
    double back[3];
    XfTMInverse(back, a, nullptr, &k, &far);
    EXPECT_NEAR(back[1], 179.0 * kDeg, 1e-12);
}

} // namespace
