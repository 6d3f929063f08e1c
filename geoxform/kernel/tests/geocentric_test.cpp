// Geodetic and earth-centred coordinates: the published example, round trips, the polar case.
#include "geoxform/kernel/geocentric.h"

#include "geoxform/kernel/ellipsoids.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using reftest::Dms;

// EPSG Guidance Note 7-2, geographic/geocentric conversions (EPSG 9602), WGS84.
TEST(Geocentric, GuidanceNoteExample) {
    // Geodetic triples are latitude, longitude and height, the angles in radians; earth-centred
    // triples are X, Y, Z in metres.
    const double llh[3] = {Dms(53, 48, 33.820), Dms(2, 7, 46.380), 73.0};
    double xyz[3];
    XfLLHtoXYZ(xyz, llh, nullptr);
    EXPECT_NEAR(xyz[0], 3771793.968, 0.001);
    EXPECT_NEAR(xyz[1], 140253.342, 0.001);
    EXPECT_NEAR(xyz[2], 5124304.349, 0.001);

    const double published[3] = {3771793.968, 140253.342, 5124304.349};
    // Both settings of the flag start from the published point, already rounded to the millimetre,
    // so the tolerances cannot be tighter than that.
    for (int iterate : {1, 0}) {
        double back[3];
        XfXYZtoLLH(iterate, back, published, nullptr);
        // 0.001 m on a radius of 6.4e6 m is an angle of about 1.6e-10 rad.
        EXPECT_NEAR(back[0], llh[0], 0.001 / 6.4e6) << iterate; // within a millimetre
        EXPECT_NEAR(back[1], llh[1], 0.001 / 6.4e6) << iterate;
        EXPECT_NEAR(back[2], 73.0, 0.001) << iterate;
    }
}

TEST(Geocentric, RoundTripsOverTheGlobeAndHeights) {
    XfEllipsoidPair airy;
    XfGetEllipsoid(1, &airy);
    const XfEllipsoidPair* pairs[] = {nullptr, &airy};
    for (const XfEllipsoidPair* pair : pairs) {
        // The steps run from -89.5 to 89.0 degrees, so each point is kilometres away from the axis
        // and the polar case is not met here.
        for (double lat = -89.5; lat <= 89.5; lat += 8.5) {
            // The longitude must keep its sign: for -180 an answer of +180 would fail below,
            // although it is the same meridian.
            for (double lon = -180.0; lon < 180.0; lon += 37.0) {
                for (double h : {-5000.0, 0.0, 350.0, 90000.0}) {
                    const double llh[3] = {lat * reftest::kDeg, lon * reftest::kDeg, h};
                    double xyz[3], iterated[3], direct[3];
                    XfLLHtoXYZ(xyz, llh, pair);
                    const int steps = XfXYZtoLLHIterative(iterated, xyz, pair);
                    XfXYZtoLLHDirect(direct, xyz, pair);
                    // A count of 0 marks the polar case, tested below. Staying under the maximum
                    // shows that the iteration settled by itself and was not cut off.
                    EXPECT_GE(steps, 1);
                    EXPECT_LT(steps, XF_GEOCENTRIC_MAX_ITERATIONS);
                    EXPECT_NEAR(iterated[0], llh[0], 1e-11) << lat << " " << lon << " " << h;
                    EXPECT_NEAR(iterated[1], llh[1], 1e-12);
                    EXPECT_NEAR(iterated[2], h, 1e-4);
                    // An angle of 2e-11 rad is about 0.13 mm on the ground, twice what the
                    // iterative result is allowed.
                    EXPECT_NEAR(direct[0], llh[0], 2e-11) << lat << " " << lon << " " << h;
                    EXPECT_NEAR(direct[2], h, 1e-4);
                }
            }
        }
    }
}

TEST(Geocentric, PointsOnTheAxisAreTreatedAsPolar) {
    XfEllipsoidPair wgs84;
    XfDefaultEllipsoid(&wgs84);
    // The pair's f is the inverse flattening, hence 1 / f; b is the distance from the centre to a
    // pole.
    const double b = wgs84.a * (1.0 - 1.0 / wgs84.f);
    // Height counts outwards from b at both poles: z = -(b + 20) has height 20, not -20. The third
    // point lies hypot(0.3, 0.4) = 0.5 m off the axis and still counts as polar.
    struct Row {
        double x, y, z;
        double height;
    } rows[] = {{0, 0, b + 100.0, 100.0}, {0, 0, -(b + 20.0), 20.0}, {0.3, 0.4, b, 0.0}};
    for (const Row& row : rows) {
        const double xyz[3] = {row.x, row.y, row.z};
        double llh[3];
        EXPECT_EQ(XfXYZtoLLHIterative(llh, xyz, nullptr), 0);
        EXPECT_NEAR(llh[2], row.height, 1e-6);
        // The absolute value covers the southern row. 1e-6 rad is some 6 m, enough for the third
        // point, whose 0.5 m offset amounts to about 8e-8 rad.
        EXPECT_NEAR(fabs(llh[0]), baselib::kPi / 2, 1e-6);
        // On the axis itself no longitude is defined and 0 is returned; beside it the longitude
        // still comes from X and Y.
        if (row.x == 0 && row.y == 0) {
            EXPECT_EQ(llh[1], 0.0);
        } else {
            EXPECT_EQ(llh[1], atan2(row.y, row.x));
        }
    }
}

TEST(Geocentric, EquatorAtZeroLongitudeIsTheSemiMajorAxis) {
    const double llh[3] = {0, 0, 0};
    double xyz[3];
    XfLLHtoXYZ(xyz, llh, nullptr);
    // Sine 0 and cosine 1 are exact, so no rounding enters and the three results can be compared
    // for equality.
    EXPECT_EQ(xyz[0], 6378137.0);
    EXPECT_EQ(xyz[1], 0.0);
    EXPECT_EQ(xyz[2], 0.0);
}

TEST(Geocentric, NonFiniteInputEndsTheIteration) {
    // A NaN compares false with everything, so a loop that waits for a small difference needs the
    // step limit to end. Infinity can turn into NaN along the way.
    const double inputs[][3] = {{NAN, 1.0, 1.0}, {INFINITY, 6.4e6, 0.0}, {6.4e6, 0.0, NAN}};
    for (const auto& xyz : inputs) {
        double llh[3];
        const int steps = XfXYZtoLLHIterative(llh, xyz, nullptr);
        EXPECT_LE(steps, XF_GEOCENTRIC_MAX_ITERATIONS);
        // At least one component has to show the bad input; which one is left open.
        EXPECT_FALSE(isfinite(llh[0]) && isfinite(llh[1]) && isfinite(llh[2]));
    }
}

} // namespace
