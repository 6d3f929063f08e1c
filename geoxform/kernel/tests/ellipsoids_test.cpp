// The ellipsoid table, its look-ups and the angle helpers.
#include "geoxform/kernel/ellipsoids.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

namespace {

// Checks the ellipsoid table through the look-up by index and the reverse look-up by values, then
// the helpers that take an ellipsoid pair or an angle. The f member of a table pair holds the
// inverse flattening, such as 298.257223563, so a pair handed to the reverse look-up must be in
// that form too. A null pair stands for WGS84, entry 0, in the helpers tried here. The angle tests
// need no table; they fix the half-open range from -π up to, but not including, π.
TEST(EllipsoidTable, EntriesAreTheNamedEllipsoids) {
    struct Row {
        int index;
        double a, inverseF;
    } rows[] = {{0, 6378137.0, 298.257223563}, {1, 6377563.396, 299.3249646},  {3, 6377397.155, 299.1528128},
                {5, 6378206.4, 294.9786982},   {15, 6378137.0, 298.257222101}, {18, 6378388.0, 297.0},
                {25, 6378135.0, 298.26},       {26, 6378137.0, 298.25722356}};
    for (const Row& row : rows) {
        XfEllipsoidPair pair = {};
        // An ASSERT ends the test on a refused index, as the zeroed pair would only add two
        // meaningless failures.
        ASSERT_TRUE(XfGetEllipsoid(static_cast<int16_t>(row.index), &pair)) << row.index;
        // Exact equality holds because the table value and the literal are the same decimal, with
        // no arithmetic between them.
        EXPECT_EQ(pair.a, row.a) << row.index;
        EXPECT_EQ(pair.f, row.inverseF) << row.index;
    }
}

TEST(EllipsoidTable, IndexOutsideTheTableIsRefusedAndLeavesThePair) {
    // The nearest index on each side of the valid range 0 to 26, and both ends of int16_t.
    for (int16_t index : {int16_t(-1), int16_t(27), int16_t(-32768), int16_t(32767)}) {
        XfEllipsoidPair pair = {1.0, 2.0};
        EXPECT_FALSE(XfGetEllipsoid(index, &pair)) << index;
        EXPECT_EQ(pair.a, 1.0);
        EXPECT_EQ(pair.f, 2.0);
        EXPECT_FALSE(XfIsEllipsoidIndex(index));
    }
    EXPECT_TRUE(XfIsEllipsoidIndex(0));
    EXPECT_TRUE(XfIsEllipsoidIndex(26));
}

TEST(EllipsoidTable, FindComparesBytesAndNeverMatchesTheUserEntry) {
    XfEllipsoidPair pair;
    XfGetEllipsoid(22, &pair); // South American 1969 holds the numbers of entry 2
    // Of two equal entries the lower index is returned, so a look-up followed by a find need not
    // give back the index it began with.
    EXPECT_EQ(XfFindEllipsoid(&pair), 2);
    XfGetEllipsoid(26, &pair);
    // 26 is also the answer when nothing matches, as below, so a result of 26 alone does not prove
    // that the pair equals entry 26.
    EXPECT_EQ(XfFindEllipsoid(&pair), 26);
    XfEllipsoidPair wgs84 = {6378137.0, 298.257223563};
    EXPECT_EQ(XfFindEllipsoid(&wgs84), 0);
    XfEllipsoidPair nearly = wgs84;
    nearly.f = nextafter(nearly.f, 300.0); // one bit away
    EXPECT_EQ(XfFindEllipsoid(&nearly), 26);
    // This is 1 / 298.257223563. The find does not convert it, although the eccentricity helper
    // accepts either form.
    XfEllipsoidPair asFlattening = {6378137.0, 0.0033528106647474805};
    EXPECT_EQ(XfFindEllipsoid(&asFlattening), 26);
    EXPECT_EQ(XfFindEllipsoid(nullptr), 0);
}

TEST(EllipsoidHelpers, EccentricityAcceptsFlatteningOrItsInverse) {
    const double inverse = 298.257223563, direct = 1.0 / 298.257223563;
    double e2a, e2b;
    XfEccentricitySquared(&e2a, &inverse);
    XfEccentricitySquared(&e2b, &direct);
    // With f = 0.00335281, e² = f(2 - f) = 0.00669438. Doubles of this size lie about 8.7e-19
    // apart, so 1e-18 allows a single step of rounding.
    EXPECT_NEAR(e2a, 0.0066943799901413165, 1e-18);
    EXPECT_NEAR(e2b, e2a, 1e-18);
    EXPECT_EQ(inverse, 298.257223563); // the input is not changed
    double e2null;
    XfPairEccentricitySquared(&e2null, nullptr);
    EXPECT_EQ(e2null, e2a);
    const double equator = 0.0;
    // At latitude 0 the sine term vanishes and the radius is the semi-major axis itself, hence no
    // tolerance.
    EXPECT_EQ(XfPrimeVerticalRadius(&equator, nullptr), 6378137.0);
}

TEST(AngleHelpers, NormalizeBringsAnglesIntoMinusPiToPi) {
    // Whole turns are taken off: 1.5π - 2π = -0.5π, and 1000 rad is 159 turns plus about 0.974. An
    // input of π gives -π because the upper end is excluded.
    struct Row {
        double in, out;
    } rows[] = {{1.5 * baselib::kPi, -0.5 * baselib::kPi},
                {-baselib::kPi, -baselib::kPi},
                {baselib::kPi, -baselib::kPi},
                {-baselib::kTwoPi, 0.0},
                {0.25, 0.25},
                {-3.5 * baselib::kPi, 0.5 * baselib::kPi},
                {7.0 * baselib::kPi, -baselib::kPi},
                {1000.0, 1000.0 - 159.0 * baselib::kTwoPi}};
    for (const Row& row : rows) {
        double x = row.in;
        XfNormalizeAngle(&x);
        EXPECT_NEAR(x, row.out, 1e-12) << row.in;
        // The tolerance above would let a value just outside the range pass, so both bounds are
        // checked without one.
        EXPECT_GE(x, -baselib::kPi);
        EXPECT_LT(x, baselib::kPi);
    }
    double mod = -baselib::kTwoPi;
    XfAngleMod2Pi(&mod);
    // A full turn can therefore come out of this helper, and callers must not rely on a result
    // below 2π.
    EXPECT_EQ(mod, baselib::kTwoPi); // the quotient truncates toward zero
    double notANumber = NAN;
    XfNormalizeAngle(&notANumber);
    EXPECT_TRUE(isnan(notANumber));
}

TEST(AngleHelpers, IsometricLatitudeIsZeroAtTheEquatorAndOdd) {
    // The function takes the eccentricity e, not its square.
    const double e = sqrt(0.0066943799901413165);
    EXPECT_EQ(XfIsometricLatitudeOf(0.0, e), 0.0);
    EXPECT_NEAR(XfIsometricLatitudeOf(0.8, e), -XfIsometricLatitudeOf(-0.8, e), 1e-15);
    // On the sphere ψ is ln tan(π/4 + φ/2).
    EXPECT_NEAR(XfIsometricLatitudeOf(0.8, 0.0), log(tan(baselib::kPi / 4 + 0.4)), 1e-15);
}

} // namespace
