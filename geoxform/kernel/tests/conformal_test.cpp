// Lambert conformal conic, Hotine oblique Mercator and double stereographic kernels.
#include "geoxform/kernel/doublestereo.h"
#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/lambert.h"
#include "geoxform/kernel/obliquemerc.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

namespace {

using reftest::Dms;
using reftest::kDeg;
using reftest::Params;

// Checks three conformal projections against published or independently computed figures, and then
// against themselves. Reference tests run forward on known positions and inverse on the reference
// grid, so that an error shared by both directions cannot cancel out. The remaining tests reach
// the kernels through Method, which hides the type of their constants, and cover round trips, the
// antimeridian and extreme input. Angles go in as radians, lengths as metres.
constexpr double kUsFoot = 1200.0 / 3937.0; // metres

// The lookup result is not tested, so index has to be a valid table row.
XfEllipsoidPair Table(int16_t index) {
    XfEllipsoidPair pair;
    XfGetEllipsoid(index, &pair);
    return pair;
}

// One projection behind a uniform face, so that round trips and the antimeridian check run over
// every method from one table.
struct Method {
    const char* name;
    // Must run before forward or inverse, on the same consts storage and with the same parameters.
    void (*setup)(void* consts, const XfEllipsoidPair* pair, const XfProjParams* p);
    void (*forward)(double out[3], const double in[3], const void* consts, const XfProjParams* p);
    void (*inverse)(double out[3], const double in[3], const void* consts, const XfProjParams* p);
};

// The kernels are template arguments, not captured values, so the lambdas stay captureless and
// convert to the plain function pointers in Method. Each lambda casts the storage back to Consts,
// so one Method must not be given constants set up by another.
template <typename Consts, void (*Setup)(Consts*, const XfEllipsoidPair*, const XfProjParams*),
          void (*Forward)(double*, const double*, const Consts*, const XfProjParams*),
          void (*Inverse)(double*, const double*, const Consts*, const XfProjParams*)>
Method MakeMethod(const char* name) {
    return {name,
            [](void* k, const XfEllipsoidPair* pair, const XfProjParams* p) {
                Setup(static_cast<Consts*>(k), pair, p);
            },
            [](double out[3], const double in[3], const void* k, const XfProjParams* p) {
                Forward(out, in, static_cast<const Consts*>(k), p);
            },
            [](double out[3], const double in[3], const void* k, const XfProjParams* p) {
                Inverse(out, in, static_cast<const Consts*>(k), p);
            }};
}

const Method kLambert =
    MakeMethod<XfLambertConsts, XfLambertSetup, XfLambertForward, XfLambertInverse>("Lambert");
const Method kOblique = MakeMethod<XfObliqueMercatorConsts, XfObliqueMercatorSetup, XfObliqueMercatorForward,
                                   XfObliqueMercatorInverse>("oblique Mercator");
const Method kStereo =
    MakeMethod<XfDoubleStereoConsts, XfDoubleStereoSetup, XfDoubleStereoForward, XfDoubleStereoInverse>(
        "double stereographic");

// Raw storage for whichever constants struct a Method uses. Size and alignment must cover the
// largest of them, so enlarge it if a struct outgrows 256 bytes.
struct Constants {
    alignas(8) unsigned char bytes[256];
};

// EPSG Guidance Note 7-2, Lambert Conic Conformal (2SP), EPSG 9802: NAD27 / Texas South Central.
TEST(Lambert, GuidanceNoteExample) {
    const XfEllipsoidPair clarke = Table(5);
    // The false easting is defined in US survey feet and converted here, because the kernel works
    // in the metres of the semi-major axis.
    const XfProjParams p =
        Params(2000000.0 * kUsFoot, 0.0, Dms(27, 50, 0), Dms(-99, 0, 0), Dms(30, 17, 0), Dms(28, 23, 0));
    XfLambertConsts k;
    XfLambertSetup(&k, &clarke, &p);
    const double llh[3] = {Dms(28, 30, 0), Dms(-96, 0, 0), 0.0};
    double grid[3];
    XfLambertForward(grid, llh, &k, &p);
    // Published to a hundredth of a US survey foot.
    EXPECT_NEAR(grid[0], 2963503.91 * kUsFoot, 0.005 * kUsFoot);
    EXPECT_NEAR(grid[1], 254759.80 * kUsFoot, 0.005 * kUsFoot);
    // Inverting the published figures instead of the computed grid makes this an independent check
    // of the inverse.
    const double published[3] = {2963503.91 * kUsFoot, 254759.80 * kUsFoot, 0.0};
    double back[3];
    XfLambertInverse(back, published, &k, &p);
    EXPECT_LT(reftest::GroundDistance(back[0], back[1], llh[0], llh[1]), 0.005);
}

TEST(Lambert, SouthernConeMirrorsTheNorthernOne) {
    const XfEllipsoidPair intl = Table(18);
    const XfProjParams north =
        Params(500000.0, 1000000.0, Dms(27, 50, 0), Dms(25, 0, 0), Dms(30, 17, 0), Dms(28, 23, 0));
    // Mirroring negates both parallels and also swaps them, since -28°23' is now the northern one.
    const XfProjParams south =
        Params(500000.0, 1000000.0, Dms(-27, 50, 0), Dms(25, 0, 0), Dms(-28, 23, 0), Dms(-30, 17, 0));
    XfLambertConsts kn, ks;
    XfLambertSetup(&kn, &intl, &north);
    XfLambertSetup(&ks, &intl, &south);
    // Confirms that the case really exercises a negative cone constant, the branch where the
    // inverse flips its signs.
    EXPECT_LT(ks.n, 0.0);
    const double point[3] = {Dms(29, 10, 0), Dms(27, 30, 0), 0.0};
    const double mirrored[3] = {-point[0], point[1], 0.0};
    double gn[3], gs[3];
    XfLambertForward(gn, point, &kn, &north);
    XfLambertForward(gs, mirrored, &ks, &south);
    EXPECT_NEAR(gs[0], gn[0], 1e-6);
    // Reflection in the equator reverses northings about the false northing of 1000000, while
    // eastings stay equal.
    EXPECT_NEAR(gs[1] - 1000000.0, -(gn[1] - 1000000.0), 1e-6);
}

// PROJ's figures (tests/data/make-omerc-refs.sh) for the Timbalai 1948 / RSO Borneo parameters,
// variant A, with centres at 4° N and 4° S.
TEST(ObliqueMercator, AgreesWithProjNorthAndSouthOfTheEquator) {
    const auto rows = reftest::ReadTable("omerc-cct.txt");
    // Stops the test if the table is short or empty; otherwise the loop could pass without
    // checking anything.
    ASSERT_EQ(rows.size(), 12u);
    const XfEllipsoidPair everest = {6377298.556, 300.8017};
    for (const auto& row : rows) {
        // Column 0 is the centre latitude, columns 1 and 2 the point's latitude and longitude in
        // degrees, columns 3 and 4 the expected easting and northing.
        const XfProjParams p = Params(0.0, 0.0, row[0] * kDeg, 115.0 * kDeg, 0.99984, Dms(53, 18, 56.9537));
        XfObliqueMercatorConsts k;
        XfObliqueMercatorSetup(&k, &everest, &p);
        const double llh[3] = {row[1] * kDeg, row[2] * kDeg, 0.0};
        double grid[3];
        XfObliqueMercatorForward(grid, llh, &k, &p);
        EXPECT_NEAR(grid[0], row[3], 0.001) << row[0] << " " << row[1] << " " << row[2];
        EXPECT_NEAR(grid[1], row[4], 0.001) << row[0] << " " << row[1] << " " << row[2];
        const double reference[3] = {row[3], row[4], 0.0};
        double back[3];
        XfObliqueMercatorInverse(back, reference, &k, &p);
        EXPECT_LT(reftest::GroundDistance(back[0], back[1], llh[0], llh[1]), 0.001)
            << row[1] << " " << row[2];
    }
}

TEST(ObliqueMercator, CentreLiesOnTheInitialLine) {
    const XfEllipsoidPair everest = {6377298.556, 300.8017};
    const double alpha = Dms(53, 18, 56.9537);
    const XfProjParams p = Params(1000.0, 2000.0, 4.0 * kDeg, 115.0 * kDeg, 0.99984, alpha);
    XfObliqueMercatorConsts k;
    XfObliqueMercatorSetup(&k, &everest, &p);
    // u is not 0 at the centre, because it counts from the natural origin. The offset from the
    // false origin thus has a length and a direction to compare.
    const double centre[3] = {4.0 * kDeg, 115.0 * kDeg, 0.0};
    double grid[3];
    XfObliqueMercatorForward(grid, centre, &k, &p);
    // v = 0: the offset from the false origin points along the azimuth of the initial line.
    EXPECT_NEAR(atan2(grid[0] - 1000.0, grid[1] - 2000.0), alpha, 1e-12);
}

// EPSG Guidance Note 7-2, Oblique Stereographic, EPSG 9809: Amersfoort / RD New.
TEST(DoubleStereographic, GuidanceNoteExample) {
    const XfEllipsoidPair bessel = Table(3);
    const XfProjParams p = Params(155000.0, 463000.0, Dms(52, 9, 22.178), Dms(5, 23, 15.500), 0.9999079);
    XfDoubleStereoConsts k;
    XfDoubleStereoSetup(&k, &bessel, &p);
    const double llh[3] = {53.0 * kDeg, 6.0 * kDeg, 4.0};
    double grid[3];
    XfDoubleStereoForward(grid, llh, &k, &p);
    EXPECT_NEAR(grid[0], 196105.283, 0.001);
    EXPECT_NEAR(grid[1], 557057.739, 0.001);
    // Exact comparison is right here, as the height is expected to pass through without
    // arithmetic.
    EXPECT_EQ(grid[2], 4.0);
    const double published[3] = {196105.283, 557057.739, 4.0};
    double back[3];
    XfDoubleStereoInverse(back, published, &k, &p);
    EXPECT_LT(reftest::GroundDistance(back[0], back[1], llh[0], llh[1]), 0.001);

    // The projection origin must land on the false origin and come back from it, a point where
    // distance from the origin is 0 and a division by it would show.
    const double origin[3] = {p.originLatitude, p.originLongitude, 0.0};
    XfDoubleStereoForward(grid, origin, &k, &p);
    EXPECT_NEAR(grid[0], 155000.0, 1e-6);
    EXPECT_NEAR(grid[1], 463000.0, 1e-6);
    const double falseOrigin[3] = {155000.0, 463000.0, 0.0};
    XfDoubleStereoInverse(back, falseOrigin, &k, &p);
    EXPECT_NEAR(back[0], origin[0], 1e-12);
    EXPECT_NEAR(back[1], origin[1], 1e-12);
}

// Forward then inverse over each projection's area returns every point well below a millimetre.
struct Area {
    // Points at one of the constant Methods above, which outlive the parameter list.
    const Method* method;
    XfEllipsoidPair pair;
    XfProjParams params;
    // The centre of the area and its half extents, so 29.0 with halfHeight 4.0 covers latitudes 25
    // to 33.
    double lat0, lon0, halfHeight, halfWidth; // degrees
};

class ProjectionArea : public testing::TestWithParam<Area> {};

TEST_P(ProjectionArea, RoundTripsBelowAMillimetre) {
    const Area& area = GetParam();
    Constants k;
    area.method->setup(k.bytes, &area.pair, &area.params);
    double worst = 0.0;
    // Thirteen steps each way give 169 points, including the centre and the edges of the area.
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            const double llh[3] = {(area.lat0 + area.halfHeight * i / 6.0) * kDeg,
                                   (area.lon0 + area.halfWidth * j / 6.0) * kDeg, 55.0};
            double grid[3], back[3];
            area.method->forward(grid, llh, k.bytes, &area.params);
            area.method->inverse(back, grid, k.bytes, &area.params);
            worst = fmax(worst, reftest::GroundDistance(back[0], back[1], llh[0], llh[1]));
            // A height of 55 must survive both directions bit for bit.
            EXPECT_EQ(back[2], 55.0);
        }
    }
    // The limit is 0.1 mm on the ground, judged on the worst point so that one message covers the
    // whole area.
    EXPECT_LT(worst, 1e-4) << area.method->name;
    printf("[ figures  ] %s round trip: worst %.6f mm\n", area.method->name, worst * 1000.0);
}

// Covers cones and oblique lines on both sides of the equator, and stereographic origins north and
// south. The third oblique row adds a large negative false northing, so its grid values are not
// centred on zero.
const Area kAreas[] = {
    {&kLambert, Table(5),
     Params(609601.2192, 0.0, Dms(27, 50, 0), Dms(-99, 0, 0), Dms(30, 17, 0), Dms(28, 23, 0)), 29.0, -99.0,
     4.0, 8.0},
    {&kLambert, Table(18), Params(500000.0, 0.0, -40.0 * kDeg, 145.0 * kDeg, -36.0 * kDeg, -38.0 * kDeg),
     -38.0, 145.0, 4.0, 8.0},
    {&kOblique,
     {6377298.556, 300.8017},
     Params(0.0, 0.0, 4.0 * kDeg, 115.0 * kDeg, 0.99984, Dms(53, 18, 56.9537)),
     4.0,
     115.0,
     3.0,
     3.0},
    {&kOblique,
     {6377298.556, 300.8017},
     Params(0.0, 0.0, -4.0 * kDeg, 115.0 * kDeg, 0.99984, Dms(53, 18, 56.9537)),
     -4.0,
     115.0,
     3.0,
     3.0},
    {&kOblique, Table(0), Params(2546731.496, -4354009.816, 46.0 * kDeg, 17.0 * kDeg, 0.9996, 40.0 * kDeg),
     46.0, 17.0, 3.0, 4.0},
    {&kStereo, Table(3), Params(155000.0, 463000.0, Dms(52, 9, 22.178), Dms(5, 23, 15.5), 0.9999079), 52.0,
     5.5, 2.5, 4.0},
    {&kStereo, Table(18), Params(0.0, 0.0, -35.0 * kDeg, 20.0 * kDeg, 1.0), -35.0, 20.0, 2.5, 3.0},
};
// Every row becomes its own test case, so a failure in one area does not hide the others.
INSTANTIATE_TEST_SUITE_P(Projections, ProjectionArea, testing::ValuesIn(kAreas));

// Every method brings the longitude difference into [−π, π) first: an origin at 179° E and a
// point at 178° W give the same grid as an origin at 0° and a point at 3° E.
TEST(ConformalProjections, LongitudeAcrossTheAntimeridianIsTheSamePoint) {
    struct Row {
        const Method* method;
        XfProjParams at0;
    } rows[] = {{&kLambert, Params(1e5, 2e5, 40 * kDeg, 0.0, 45 * kDeg, 35 * kDeg)},
                {&kOblique, Params(1e5, 2e5, 40 * kDeg, 0.0, 0.9996, 30 * kDeg)},
                {&kStereo, Params(1e5, 2e5, 40 * kDeg, 0.0, 0.9999)}};
    for (const Row& row : rows) {
        XfProjParams shifted = row.at0;
        // From 179° to -178° the raw difference is -357°, which has to be reduced to +3° to match
        // the unshifted case.
        shifted.originLongitude = 179.0 * kDeg;
        Constants k0, k1;
        // The null pair makes the setup fall back to its default ellipsoid, and both setups use
        // the same one.
        row.method->setup(k0.bytes, nullptr, &row.at0);
        row.method->setup(k1.bytes, nullptr, &shifted);
        const double plain[3] = {41.0 * kDeg, 3.0 * kDeg, 0.0};
        const double across[3] = {41.0 * kDeg, -178.0 * kDeg, 0.0};
        double a[3], b[3];
        row.method->forward(a, plain, k0.bytes, &row.at0);
        row.method->forward(b, across, k1.bytes, &shifted);
        EXPECT_NEAR(a[0], b[0], 1e-6) << row.method->name;
        EXPECT_NEAR(a[1], b[1], 1e-6) << row.method->name;
        double back[3];
        row.method->inverse(back, b, k1.bytes, &shifted);
        // The inverse has to answer -178° and not 182°, so this also checks that the returned
        // longitude is brought back into range.
        EXPECT_NEAR(back[1], -178.0 * kDeg, 1e-11) << row.method->name;
    }
}

// The Newton loops are capped and stop on non-finite steps: hostile grid values come back
// (as non-finite latitudes) instead of hanging.
TEST(ConformalProjections, InversesEndOnHostileInput) {
    // NaN, huge and infinite eastings, and a far northing that drives the exponentials towards
    // overflow or underflow.
    const double hostile[][3] = {
        {NAN, 0.0, 0.0}, {1e300, -1e300, 0.0}, {INFINITY, 0.0, 0.0}, {0.0, -1e12, 0.0}};
    for (const Method* method : {&kLambert, &kStereo, &kOblique}) {
        const XfProjParams p = Params(0.0, 0.0, 40 * kDeg, 0.0, 0.9999, 35 * kDeg);
        XfProjParams lambert = p;
        // For Lambert the fifth argument above is no scale factor but has to be a parallel, so it
        // gets 45° to go with the 35° southern one.
        lambert.northParallel = 45 * kDeg;
        Constants k;
        const XfProjParams* params = method == &kLambert ? &lambert : &p;
        method->setup(k.bytes, nullptr, params);
        for (const auto& grid : hostile) {
            double llh[3] = {1.0, 1.0, 1.0};
            method->inverse(llh, grid, k.bytes, params);
            // Either answer is accepted: NaN, or a latitude within a quarter turn, with a little
            // slack for rounding. Reaching this line at all shows that the inverse ended.
            EXPECT_TRUE(isnan(llh[0]) || fabs(llh[0]) <= baselib::kPi / 2 + 1e-9) << method->name;
        }
    }
}

} // namespace
