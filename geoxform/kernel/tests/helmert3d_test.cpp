// Seven-parameter similarity: the published example, the rotation sign, the matrix, the exact
// reverse and whole geodetic datum shifts.
#include "geoxform/kernel/helmert3d.h"

#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/geocentric.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

// Checks the seven-parameter similarity on earth-centred coordinates, and the datum shift that
// wraps it between two geodetic conversions. The rotation matrix is formed first from the
// parameters; matrix and parameters then go together into a forward or reverse call, which
// overwrites its triple in place. Rotations are in radians and the scale is the whole factor, not
// parts per million, so published figures are converted with this constant and the form 1 + ppm ·
// 1e-6. The reverse must undo the forward call with the same parameters, not with negated ones.
constexpr double kArcSecond = baselib::kPi / (180.0 * 3600.0);

// The order is shifts, rotations about x, y and z, then scale. The braces fill the members by
// position, so a change of member order would silently mix them up.
XfSevenParams Seven(double tx, double ty, double tz, double rx, double ry, double rz, double s) {
    return {tx, ty, tz, rx, ry, rz, s};
}

// EPSG Guidance Note 7-2, Coordinate Frame rotation (EPSG 9607): WGS 72 to WGS 84.
TEST(Helmert3d, GuidanceNoteCoordinateFrameExample) {
    const XfSevenParams p = Seven(0, 0, 4.5, 0, 0, -0.554 * kArcSecond, 1.0 + 0.219e-6);
    XfMatrix3 m;
    XfParamsRotationMatrix(&m, &p);
    double xyz[3] = {3657660.66, 255768.55, 5201382.11};
    // Traced for Y: -0.554″ is -2.686e-6 rad, which times X adds 9.824 m, and the scale adds 0.056
    // m, so 255768.55 becomes 255778.43. Z gains 4.5 m of shift and 1.139 m of scale.
    XfHelmert3dForward(xyz, &m, &p);
    // The note gives 3657660.78, 255778.43, 5201387.75, to the centimetre; PROJ (cct -d 4
    // +proj=helmert +convention=coordinate_frame +z=4.5 +rz=-0.554 +s=0.219) gives
    // 3657660.7741, 255778.4300, 5201387.7491.
    EXPECT_NEAR(xyz[0], 3657660.78, 0.01);
    EXPECT_NEAR(xyz[1], 255778.43, 0.01);
    EXPECT_NEAR(xyz[2], 5201387.75, 0.01);
    // The note's X differs from PROJ's by 6 mm, so only the PROJ figures can carry the tight
    // tolerance.
    EXPECT_NEAR(xyz[0], 3657660.7741, 0.0001);
    EXPECT_NEAR(xyz[1], 255778.4300, 0.0001);
    EXPECT_NEAR(xyz[2], 5201387.7491, 0.0001);
}

TEST(Helmert3d, RotationAboutZFollowsTheCoordinateFrameSign) {
    for (double theta : {0.1, -0.7, 1.5}) {
        XfMatrix3 m;
        const double zero = 0.0;
        // The angles are passed by pointer in the order z, y, x, the reverse of their order in the
        // parameter block.
        XfRotationMatrix(&m, &theta, &zero, &zero);
        const double x[3] = {1, 0, 0};
        double out[3];
        XfMatVec3(out, x, &m);
        EXPECT_NEAR(out[0], cos(theta), 1e-15);
        // The frame turns, not the point: for 0.1 the x axis goes to (0.995, -0.0998, 0). A plus
        // sign here would be the position vector convention.
        EXPECT_NEAR(out[1], -sin(theta), 1e-15);
        EXPECT_EQ(out[2], 0.0);
    }
}

// The matrix equals the product R3(rz)·R2(ry)·R1(rx) formed here independently.
TEST(Helmert3d, MatrixIsTheProductOfTheThreeAxisRotations) {
    const double rx = 0.3, ry = -0.2, rz = 0.9;
    auto r1 = [](double a) { return XfMatrix3{{1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a)}}; };
    auto r2 = [](double a) { return XfMatrix3{{cos(a), 0, -sin(a), 0, 1, 0, sin(a), 0, cos(a)}}; };
    auto r3 = [](double a) { return XfMatrix3{{cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1}}; };
    auto multiply = [](const XfMatrix3& a, const XfMatrix3& b) {
        // Must start at zero, as the innermost loop only adds to it. Element (i, j) sits at i * 3
        // + j, row by row.
        XfMatrix3 c = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    c.m[i * 3 + j] += a.m[i * 3 + k] * b.m[k * 3 + j];
        return c;
    };
    // The turn about x acts first and the one about z last. Rotations do not commute, and angles
    // this large make a wrong order plain; with arc seconds the difference would be tiny.
    const XfMatrix3 expected = multiply(r3(rz), multiply(r2(ry), r1(rx)));
    XfMatrix3 m;
    XfRotationMatrix(&m, &rz, &ry, &rx);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m[i], expected.m[i], 1e-15) << i;
}

TEST(Helmert3d, ReverseUndoesForwardWithTransposeAndInverseScale) {
    // A pure shift, a national datum with rotations of under a second, and turns so large that a
    // small-angle reverse would miss by far.
    const XfSevenParams cases[] = {Seven(-87, -98, -121, 0, 0, 0, 1),
                                   Seven(446.448, -125.157, 542.06, 0.150 * kArcSecond, 0.247 * kArcSecond,
                                         0.842 * kArcSecond, 1 - 20.4894e-6),
                                   Seven(100, -50, 20, 0.4, -1.1, 2.5, 1.7)};
    for (const XfSevenParams& p : cases) {
        XfMatrix3 m;
        XfParamsRotationMatrix(&m, &p);
        const double start[3] = {3909833.018, -147097.1376, 5020317.309};
        double xyz[3] = {start[0], start[1], start[2]};
        XfHelmert3dForward(xyz, &m, &p);
        XfHelmert3dReverse(xyz, &m, &p);
        // Doubles near 5e6 lie about 9.3e-10 apart, so 1e-8 m allows roughly ten steps of
        // rounding.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], start[i], 1e-8) << i;
    }
}

TEST(Helmert3d, ShiftRotateUsesUnitScale) {
    const XfSixParams six = {10, 20, 30, 0, 0, baselib::kPi / 2};
    XfSevenParams seven;
    XfSixToSeven(&six, &seven);
    EXPECT_EQ(seven.scale, 1.0);
    XfMatrix3 m;
    XfParamsRotationMatrix(&m, &six);
    double v[3] = {1, 0, 5};
    // The quarter turn takes (1, 0, 5) to (0, -1, 5) and the shift then gives (10, 19, 35). The
    // reverse has to take off the shift before turning back.
    XfShiftRotateForward(v, &m, &six);
    EXPECT_NEAR(v[0], 10.0, 1e-12);
    EXPECT_NEAR(v[1], 19.0, 1e-12);
    EXPECT_NEAR(v[2], 35.0, 1e-12);
    XfShiftRotateReverse(v, &m, &six);
    EXPECT_NEAR(v[0], 1.0, 1e-12);
    EXPECT_NEAR(v[1], 0.0, 1e-12);
    EXPECT_NEAR(v[2], 5.0, 1e-12);
}

TEST(DatumShift, PureShiftMovesTheEarthCentredPointByExactlyTheShift) {
    const XfSevenParams p = Seven(100, -50, 20, 0, 0, 0, 1);
    XfMatrix3 m;
    XfParamsRotationMatrix(&m, &p);
    const double start[3] = {51.5 * reftest::kDeg, -0.12 * reftest::kDeg, 45.0};
    double llh[3] = {start[0], start[1], start[2]};
    XfDatumShiftForward(llh, nullptr, nullptr, &m, &p);
    // The shift acts on X, Y and Z, not on the angles, so both ends are converted before they are
    // compared.
    double before[3], after[3];
    XfLLHtoXYZ(before, start, nullptr);
    XfLLHtoXYZ(after, llh, nullptr);
    EXPECT_NEAR(after[0] - before[0], 100.0, 1e-6);
    EXPECT_NEAR(after[1] - before[1], -50.0, 1e-6);
    EXPECT_NEAR(after[2] - before[2], 20.0, 1e-6);
    XfDatumShiftReverse(llh, nullptr, nullptr, &m, &p);
    EXPECT_NEAR(llh[0], start[0], 1e-11);
    EXPECT_NEAR(llh[1], start[1], 1e-11);
    EXPECT_NEAR(llh[2], start[2], 1e-4);
}

TEST(DatumShift, RoundTripBetweenEllipsoids) {
    XfEllipsoidPair airy;
    XfGetEllipsoid(1, &airy);
    const XfSevenParams p = Seven(-446.448, 125.157, -542.06, -0.150 * kArcSecond, -0.247 * kArcSecond,
                                  -0.842 * kArcSecond, 1 + 20.4894e-6);
    XfMatrix3 m;
    XfParamsRotationMatrix(&m, &p);
    for (double lat = 49.0; lat <= 61.0; lat += 3.0) {
        const double start[3] = {lat * reftest::kDeg, -3.0 * reftest::kDeg, 120.0};
        double llh[3] = {start[0], start[1], start[2]};
        // The start is on WGS84, given as null, and the result on Airy. The reverse call takes the
        // two ellipsoids in this same order and swaps their roles itself.
        XfDatumShiftForward(llh, nullptr, &airy, &m, &p);
        // Without this check two calls that did nothing would pass the round trip.
        EXPECT_GT(reftest::GroundDistance(llh[0], llh[1], start[0], start[1]), 50.0); // it did move
        XfDatumShiftReverse(llh, nullptr, &airy, &m, &p);
        EXPECT_LT(reftest::GroundDistance(llh[0], llh[1], start[0], start[1]), 1e-4);
        EXPECT_NEAR(llh[2], 120.0, 1e-4);
    }
}

} // namespace
