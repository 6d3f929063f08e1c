// Plane projection onto the tangent plane at the origin, against PROJ's topocentric conversion.
#include "geoxform/kernel/planeproj.h"

#include "geoxform/kernel/ellipsoids.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using reftest::kDeg;

// The order of axes changes across the projection: input is latitude, longitude, height, but
// output is east, north, up.
TEST(PlaneProjection, EastNorthUpAgreeWithProjTopocentric) {
    const auto rows = reftest::ReadTable("topocentric-cct.txt");
    // The loop would pass on an empty table, so the number of rows is fixed first.
    ASSERT_EQ(rows.size(), 7u);
    const XfProjParams params = reftest::Params(0.0, 0.0, 52.0 * kDeg, 5.0 * kDeg, 1.0);
    for (const auto& row : rows) {
        // Columns 0 to 2 are degrees and metres; columns 3 to 5 hold the expected east, north and
        // up.
        const double llh[3] = {row[0] * kDeg, row[1] * kDeg, row[2]};
        double grid[3];
        XfPlaneProjForward(grid, llh, nullptr, &params);
        // cct prints micrometres; the forward formulas are closed.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(grid[i], row[3 + i], 2e-6) << row[0] << " " << row[1] << " component " << i;
    }
}

TEST(PlaneProjection, FalseOriginAndScaleActOnEastAndNorthOnly) {
    const XfProjParams plain = reftest::Params(0.0, 0.0, 52.0 * kDeg, 5.0 * kDeg, 1.0);
    const XfProjParams shifted = reftest::Params(1000.0, 2000.0, 52.0 * kDeg, 5.0 * kDeg, 1.0001);
    const double llh[3] = {52.01 * kDeg, 5.01 * kDeg, 100.0};
    double a[3], b[3];
    XfPlaneProjForward(a, llh, nullptr, &plain);
    XfPlaneProjForward(b, llh, nullptr, &shifted);
    // The scale acts on the offset from the origin, before the false origin is added. The point is
    // about 1.1 km north, where a scale of 1.0001 makes 0.11 m, far above the tolerance.
    EXPECT_NEAR(b[0], 1000.0 + 1.0001 * a[0], 1e-9);
    EXPECT_NEAR(b[1], 2000.0 + 1.0001 * a[1], 1e-9);
    EXPECT_EQ(b[2], a[2]);
}

TEST(PlaneProjection, OriginMapsToTheFalseOriginWithItsHeight) {
    const XfProjParams params = reftest::Params(500.0, 700.0, -33.9 * kDeg, 151.2 * kDeg, 0.9999);
    const double llh[3] = {-33.9 * kDeg, 151.2 * kDeg, 42.0};
    double grid[3];
    XfPlaneProjForward(grid, llh, &g_xfEllipsoidTable[15], &params);
    EXPECT_NEAR(grid[0], 500.0, 1e-8);
    EXPECT_NEAR(grid[1], 700.0, 1e-8);
    // The third component at the origin is the point's height, not 0, so the plane touches the
    // ellipsoid itself. Elsewhere the earth's curvature makes it differ from the height.
    EXPECT_NEAR(grid[2], 42.0, 1e-8);
}

TEST(PlaneProjection, InverseReturnsEveryPointOfTheAreaBelowAHundredthOfAMillimetre) {
    const XfProjParams params = reftest::Params(10000.0, 20000.0, 47.3 * kDeg, 8.5 * kDeg, 1.00002);
    double worst = 0.0;
    // The offsets reach 0.9 degrees in latitude and 1.2 in longitude on either side of the
    // projection's origin.
    for (double dLat = -0.9; dLat <= 0.9; dLat += 0.15) {
        for (double dLon = -1.2; dLon <= 1.2; dLon += 0.2) {
            for (double h : {-50.0, 0.0, 450.0, 3000.0}) {
                const double llh[3] = {(47.3 + dLat) * kDeg, (8.5 + dLon) * kDeg, h};
                double grid[3], back[3];
                XfPlaneProjForward(grid, llh, &g_xfEllipsoidTable[3], &params);
                XfPlaneProjInverse(back, grid, &g_xfEllipsoidTable[3], &params);
                const double d = reftest::GroundDistance(llh[0], llh[1], back[0], back[1]);
                // Ground distance and height error are both in metres, so one figure can hold the
                // larger of the two.
                worst = fmax(worst, fmax(d, fabs(back[2] - h)));
            }
        }
    }
    // 1e-5 m is a hundredth of a millimetre.
    EXPECT_LT(worst, 1e-5);
}

} // namespace
