// Hong Kong and calculated Helmert plane kernels.
#include "geoxform/kernel/planexform.h"

#include "geoxform/kernel/ellipsoids.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

// Checks two plane kernels that overwrite their triple in place and undo themselves in different
// ways. The Hong Kong block holds four coefficients for the forward direction and four more for
// the inverse, so its round trip is only as good as the two sets agree. The Helmert kernel has one
// parameter set, and its inverse must return the start to within rounding. Hong Kong triples begin
// with easting, Helmert triples with northing.
const XfHongKongCoeffs kHongKongDefaults = {0.9999998373, -0.000027858, -23.098331, 23.149765,
                                            1.0000001619, 0.000027858,  23.098979,  -23.149125};

TEST(HongKong, OriginGoesToTheForwardShift) {
    // At (0, 0) the multiplying coefficients drop out and only the two shifts, members three and
    // four, remain.
    double triple[3] = {0.0, 0.0, 12.0};
    XfHongKongForward(triple, &kHongKongDefaults);
    EXPECT_DOUBLE_EQ(triple[0], -23.098331);
    EXPECT_DOUBLE_EQ(triple[1], 23.149765);
    EXPECT_EQ(triple[2], 12.0);
}

TEST(HongKong, DefaultInverseSetUndoesTheForwardSetBelowAMillimetre) {
    for (double e : {800000.0, 836000.0, 870000.0}) {
        for (double n : {800000.0, 820000.0, 850000.0}) {
            double triple[3] = {e, n, 4.0};
            XfHongKongForward(triple, &kHongKongDefaults);
            XfHongKongInverse(triple, &kHongKongDefaults);
            // The coefficients are given to nine or ten decimals. Half a unit in the ninth, times
            // 850000 m, is already 0.4 mm, so the limit cannot be much tighter.
            EXPECT_LT(hypot(triple[0] - e, triple[1] - n), 0.001) << e << " " << n;
        }
    }
}

TEST(HongKong, ZeroCoefficientsMapEveryPointToTheOrigin) {
    // Zeros are used as they stand, with no fall-back to the defaults; the height still passes
    // through.
    const XfHongKongCoeffs zero = {};
    double triple[3] = {836000.0, 820000.0, 7.0};
    XfHongKongForward(triple, &zero);
    EXPECT_EQ(triple[0], 0.0);
    EXPECT_EQ(triple[1], 0.0);
    EXPECT_EQ(triple[2], 7.0);
}

// Northing comes before easting in each pair. The braces fill the members by position, so this
// order must match the struct.
XfHelmPlaneParams Helm(double shiftN, double shiftE, double rotation, double scale, double slopeN,
                       double slopeE, double constAdj, double origN, double origE) {
    return {shiftN, shiftE, rotation, scale, slopeN, slopeE, constAdj, origN, origE};
}

struct HelmCase {
    const char* what;
    XfHelmPlaneParams params;
    // Both triples are northing, easting and height.
    double in[3], out[3];
};

class HelmPlane : public testing::TestWithParam<HelmCase> {};

TEST_P(HelmPlane, ForwardGivesTheExpectedPointAndInverseReturnsTheStart) {
    const HelmCase& c = GetParam();
    double neh[3] = {c.in[0], c.in[1], c.in[2]};
    XfHelmPlaneForward(neh, &c.params);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(neh[i], c.out[i], 1e-9) << c.what << " " << i;
    // Starts from the computed point, not from c.out, so rounding in the expected figures does not
    // enter the round trip.
    XfHelmPlaneInverse(neh, &c.params);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(neh[i], c.in[i], 1e-9) << c.what << " " << i;
}

// With dN and dE counted from the origin, the new northing is origin + shift + scale · (sin · dE +
// cos · dN), and the easting uses cos · dE - sin · dN. In the case with shift, turn and scale dN =
// 100 and dE = 0, giving 1000 + 30 + 0 = 1030 and 2000 - 40 - 200 = 1760. The height is 20 + 0.5 +
// 0.01 · 100 = 21.5; taken at the moved point it would be 20.8.
const HelmCase kHelmCases[] = {
    {"identity", Helm(0, 0, 0, 1, 0, 0, 0, 5000, 7000), {1234.5, 6789.25, 10.0}, {1234.5, 6789.25, 10.0}},
    {"quarter turn", Helm(0, 0, baselib::kPi / 2, 1, 0, 0, 0, 0, 0), {0, 1, 5}, {1, 0, 5}},
    {"scale about origin", Helm(0, 0, 0, 2, 0, 0, 0, 1000, 2000), {1010, 2020, 3}, {1020, 2040, 3}},
    {"origin stays", Helm(0, 0, 0.3, 2, 0, 0, 0, 1000, 2000), {1000, 2000, 3}, {1000, 2000, 3}},
    {"slope and constant", Helm(0, 0, 0, 1, 0.01, 0, 0.5, 1000, 2000), {1100, 2000, 20}, {1100, 2000, 21.5}},
    // The elevation correction acts at the position before the similarity.
    {"slope with shift, turn and scale",
     Helm(30, -40, baselib::kPi / 2, 2, 0.01, 0, 0.5, 1000, 2000),
     {1100, 2000, 20},
     {1030, 1760, 21.5}},
    {"everything",
     Helm(12.5, -7.25, 0.0123, 1.0000123, 0.0002, -0.0003, 0.04, 5000, 3000),
     {5123.4, 2987.6, 101.3},
     {5000 + 12.5 + 1.0000123 * (sin(0.0123) * -12.4 + cos(0.0123) * 123.4),
      3000 - 7.25 + 1.0000123 * (cos(0.0123) * -12.4 - sin(0.0123) * 123.4),
      101.3 + 0.04 + 0.0002 * 123.4 - 0.0003 * -12.4}},
};
// The generated test names carry only an index, which is why the failure messages print the case's
// own text.
INSTANTIATE_TEST_SUITE_P(Cases, HelmPlane, testing::ValuesIn(kHelmCases));

} // namespace
