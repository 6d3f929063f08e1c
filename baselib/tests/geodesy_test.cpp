// Geodesy helpers against GeographicLib 2.1 (Debian geographiclib-tools) and PROJ 9.1 (proj-bin)
// figures, generated once with the commands given at each table.
#include "baselib/geodesy.h"
#include "baselib/angles.h"

#include <gtest/gtest.h>
#include <math.h>
#include <thread>

namespace {

using baselib::kPi;
const double kDegree = baselib::kRadiansPerDegree;
const double kWgs84Axis = 6378137.0;
const double kHayfordAxis = 6378388.0; // International 1924
const double kHayfordInverseF = 297.0; // taken as 1/297

struct GeodeticPoint {
    double latitudeDeg, longitudeDeg, height; // degrees, metres
    double x, y, z;                           // metres
};

LLH ToLLH(const GeodeticPoint& p) {
    return {p.latitudeDeg * kDegree, p.longitudeDeg * kDegree, p.height};
}

// A nanometre on and near the ellipsoid; far out, two units in the last place of the height.
double Tolerance(double height) {
    return fmax(1e-9, fabs(height) * 4.5e-16);
}

// Ground distance in metres between two geodetic positions that nearly agree.
double GroundError(const LLH& a, const LLH& b) {
    double radius = 6.4e6 + fabs(a.height);
    double dLat = (a.latitude - b.latitude) * radius;
    double dLon = remainder(a.longitude - b.longitude, 2 * kPi) * radius * cos(a.latitude);
    return sqrt(dLat * dLat + dLon * dLon + (a.height - b.height) * (a.height - b.height));
}

// echo "lat lon h" | CartConvert -p 9
const GeodeticPoint kWgs84Points[] = {
    {0, 0, 0, 6378137.000000000, 0.000000000, 0.000000000},
    {45, 10, 100, 4449028.158851694, 784483.702337260, 4487419.119544039},
    {-33.8568, 151.2153, 58.3, -4647011.069292747, 2553100.232577097, -3533299.607535882},
    {60, -179.5, 8848, -3201406.682525388, -27938.252862851, 5508139.726711324},
    {-0.5, 90, -400, 0.000000000, 6377495.781021828, -55282.959665547},
    {22.3, 114.2, 10000000, -6212817.125441256, 13824145.047688846, 6199742.532029898},
    {89.99, 30, 50, 967.305789967, 558.474258226, 6356802.216773033},
    {89.999999, -120, 3000, -0.055873170, -0.096775168, 6359752.314245178}, // 0.11 m off the axis
    {-89.9999999, 45, 2835, 0.007901455, 0.007901455, -6359587.314245179},  // 0.011 m off the axis
    {90, 0, 0, 0.000000000, 0.000000000, 6356752.314245179},
    {-90, 0, -100, 0.000000000, 0.000000000, -6356652.314245179},
};

// echo "lat lon h" | CartConvert -e 6378388 1/297 -p 9
const GeodeticPoint kHayfordPoints[] = {
    {45, 10, 100, 4449234.812083252, 784520.140877634, 4487499.747250319},
    {-33.8568, 151.2153, 58.3, -4647214.387564389, 2553211.937050978, -3533353.563858106},
    {89.999999, -120, 3000, -0.055876163, -0.096780353, 6359911.946127946},
    {-90, 0, -100, 0.000000000, 0.000000000, -6356811.946127946},
};

// echo "X Y Z" | CartConvert -r -p 12: points off the ellipsoid, deep inside it and far out.
const GeodeticPoint kWgs84Inverse[] = {
    {53.613703004472377, 63.434948822922010, -2622684.5726979775, 1000000, 2000000, 3000000},
    {-48.371107611481953, 116.565051177077990, 341972.0984966632, -2000000, 4000000, -5000000},
    {0.008873020984067, 0.000000000000000, 121863.0774317128, 6500000, 0, 1000},
    {35.180989932165190, -36.869897645844020, -267801.4496189555, 4000000, -3000000, 3500000},
    {89.999995522956681, -53.130102354155980, -752.3142451592, 0.3, -0.4, 6356000},
    {-89.999998011478922, 26.565051177077990, 43247.6857548238, 0.2, 0.1, -6400000},
    {25.897678515208295, 14.036243467926479, 39451690.7645773664, 40000000, 10000000, 20000000},
};

void ExpectForward(const GeodeticPoint& p, const double* a, const double* f) {
    LLH llh = ToLLH(p);
    XYZ xyz;
    XebLLHtoXYZ(&llh, &xyz, a, f);
    EXPECT_NEAR(xyz.x, p.x, 2e-9) << p.latitudeDeg << " " << p.longitudeDeg;
    EXPECT_NEAR(xyz.y, p.y, 2e-9) << p.latitudeDeg << " " << p.longitudeDeg;
    EXPECT_NEAR(xyz.z, p.z, 2e-9) << p.latitudeDeg << " " << p.longitudeDeg;
}

// The references carry 9 decimals of a metre, so they agree to 1e-9 m and their rounding.
void ExpectInverse(const GeodeticPoint& p, const double* a, const double* f) {
    XYZ xyz{p.x, p.y, p.z};
    LLH llh;
    XebXYZtoLLH(&xyz, &llh, a, f);
    EXPECT_LT(GroundError(llh, ToLLH(p)), 2e-9 + Tolerance(p.height)) << p.x << " " << p.y << " " << p.z;
}

TEST(Geodesy, GeodeticToEarthCentredMatchesGeographicLib) {
    for (const GeodeticPoint& p : kWgs84Points)
        ExpectForward(p, nullptr, nullptr);
    for (const GeodeticPoint& p : kHayfordPoints)
        ExpectForward(p, &kHayfordAxis, &kHayfordInverseF);
}

TEST(Geodesy, EarthCentredToGeodeticMatchesGeographicLib) {
    for (const GeodeticPoint& p : kWgs84Points)
        ExpectInverse(p, &kWgs84Axis, nullptr);
    for (const GeodeticPoint& p : kHayfordPoints)
        ExpectInverse(p, &kHayfordAxis, &kHayfordInverseF);
    for (const GeodeticPoint& p : kWgs84Inverse)
        ExpectInverse(p, nullptr, nullptr);
}

TEST(Geodesy, RoundTripReturnsThePositionToANanometre) {
    for (const GeodeticPoint& p : kWgs84Points) {
        LLH start = ToLLH(p), back;
        XYZ xyz;
        XebLLHtoXYZ(&start, &xyz, nullptr, nullptr);
        XebXYZtoLLH(&xyz, &back, nullptr, nullptr);
        EXPECT_LT(GroundError(back, start), Tolerance(p.height)) << p.latitudeDeg << " " << p.longitudeDeg;
    }
    // A sweep over latitudes, heights and longitudes, poles and the axis region included:
    // the error in units of the tolerance.
    double worst = 0;
    for (double latitudeDeg = -90; latitudeDeg <= 90; latitudeDeg += 0.75)
        for (double height : {-6000.0, 0.0, 1234.5678, 36e6})
            for (double longitudeDeg : {-179.9, -45.0, 0.0, 100.0}) {
                LLH start{latitudeDeg * kDegree, longitudeDeg * kDegree, height}, back;
                XYZ xyz;
                XebLLHtoXYZ(&start, &xyz, &kHayfordAxis, &kHayfordInverseF);
                XebXYZtoLLH(&xyz, &back, &kHayfordAxis, &kHayfordInverseF);
                if (fabs(latitudeDeg) == 90) back.longitude = start.longitude; // undefined at a pole
                worst = fmax(worst, GroundError(back, start) / Tolerance(height));
            }
    EXPECT_LT(worst, 1.0);
}

// Threads may start with the x87 unit at 53-bit precision; the accuracy must not depend on it.
TEST(Geodesy, AccuracyHoldsOnAThreadStartedWithDoublePrecision) {
    double worst = -1;
    std::thread worker([&] {
        _controlfp(_PC_53, _MCW_PC);
        worst = 0;
        for (const GeodeticPoint& p : kWgs84Points) {
            LLH start = ToLLH(p), back;
            XYZ xyz;
            XebLLHtoXYZ(&start, &xyz, nullptr, nullptr);
            XebXYZtoLLH(&xyz, &back, nullptr, nullptr);
            worst = fmax(worst, GroundError(back, start) / Tolerance(p.height));
        }
        EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, static_cast<unsigned>(_PC_53)); // left as found
    });
    worker.join();
    EXPECT_GE(worst, 0.0);
    EXPECT_LT(worst, 1.0);
}

TEST(Geodesy, PointOnThePolarAxisHasLongitudeZeroAndHeightAboveThePole) {
    const double b = kWgs84Axis * (1 - 0.0033528106647474805);
    for (double z : {6356752.314245179, -6356652.314245179, 7e6, -1e3}) {
        XYZ xyz{0, 0, z};
        LLH llh;
        XebXYZtoLLH(&xyz, &llh, nullptr, nullptr);
        EXPECT_EQ(llh.longitude, 0.0);
        EXPECT_NEAR(llh.latitude, copysign(kPi / 2, z), 1e-15);
        EXPECT_NEAR(llh.height, fabs(z) - b, 2e-9) << z;
    }
}

// A point close to the south pole takes the latitude from the side of the pole it is on.
TEST(Geodesy, NearTheSouthPoleTheLatitudeIsNotMirrored) {
    for (double offAxis : {0.01, 0.5, 0.99}) {
        double latitude = -kPi / 2 + offAxis / 6399593.6258; // polar radius of curvature
        LLH start{latitude, 0.7, 2835}, back;
        XYZ xyz;
        XebLLHtoXYZ(&start, &xyz, nullptr, nullptr);
        XebXYZtoLLH(&xyz, &back, nullptr, nullptr);
        EXPECT_LT(GroundError(back, start), 1e-9) << offAxis;
    }
}

TEST(Geodesy, NonFiniteCoordinatesGiveNaNAndReturn) {
    const double values[][3] = {
        {NAN, 0, 0}, {6378137, NAN, 0}, {0, 0, NAN}, {INFINITY, 0, 0}, {1e6, -INFINITY, 5e6}};
    for (const auto& v : values) {
        XYZ xyz{v[0], v[1], v[2]};
        LLH llh{1, 2, 3};
        XebXYZtoLLH(&xyz, &llh, nullptr, nullptr);
        EXPECT_TRUE(isnan(llh.latitude) && isnan(llh.longitude) && isnan(llh.height));
    }
    // A NaN ellipsoid cannot settle either.
    double nanAxis = NAN;
    XYZ xyz{4e6, 3e6, 3e6};
    LLH llh{1, 2, 3};
    XebXYZtoLLH(&xyz, &llh, &nanAxis, nullptr);
    EXPECT_TRUE(isnan(llh.latitude) && isnan(llh.height));
}

TEST(Geodesy, FlatteningAndEccentricity) {
    double inverse = 298.257223563, direct = 0.0033528106647474805, out = 0;
    EXPECT_EQ(XebFixFlattening(&inverse, &out), &out);
    EXPECT_DOUBLE_EQ(out, 0.0033528106647474805);
    XebFixFlattening(nullptr, &out);
    EXPECT_EQ(out, 0.0033528106647474805);
    XebFixFlattening(&direct, &out);
    EXPECT_EQ(out, direct);
    double e2 = 0;
    XebEccentricitySquared(nullptr, &e2);
    EXPECT_DOUBLE_EQ(e2, 0.0066943799901413165);
    XebEccentricitySquared(&kHayfordInverseF, &e2);
    EXPECT_DOUBLE_EQ(e2, 0.006722670022333322); // International 1924
}

// WGS84 radii of curvature (NIMA TR8350.2, derived geometric constants: polar radius of curvature
// a^2/b = 6399593.6258 m): N = a and M = b^2/a = 6335439.3273 m on the equator, N = M = a^2/b
// at the poles.
TEST(Geodesy, RadiiOfCurvature) {
    struct Case {
        double sinLat, n, m;
    } cases[] = {{0.0, 6378137.0, 6335439.3272928},
                 {1.0, 6399593.6257585, 6399593.6257585},
                 {-1.0, 6399593.6257585, 6399593.6257585}};
    for (const Case& c : cases) {
        double n = 0, m = 0;
        XebRadiiOfCurvature(&c.sinLat, nullptr, nullptr, &n, &m);
        EXPECT_NEAR(n, c.n, 1e-6);
        EXPECT_NEAR(m, c.m, 1e-6);
    }
    double sinLat = sin(45 * kDegree), n = 0;
    XebRadiiOfCurvature(&sinLat, nullptr, nullptr, &n, nullptr); // only N asked
    // At 45 degrees GeographicLib's forward point above gives N = hypot(X, Y) / cos(lat) - h.
    EXPECT_NEAR(n, hypot(4449028.158851694, 784483.702337260) / cos(45 * kDegree) - 100, 1e-6);
}

struct PairCase {
    double fromLatDeg, fromLonDeg, fromHeight;
    double toLatDeg, toLonDeg, toHeight;
    double azimuth;  // radians
    double distance; // metres
};

// From the target's CartConvert -p 9 coordinates, east, north and up in the first position's
// frame by PROJ: cct -d 9 +proj=topocentric +ellps=WGS84 +lat_0=.. +lon_0=.. +h_0=..;
// azimuth atan2(east, north) in [0, 2pi), distance the length of (east, north, up).
const PairCase kPairs[] = {
    {0, 0, 0, 0, 0.01, 0, 1.570796326794897, 1113.194906520}, // due east on the equator
    {45, 10, 100, 45.1, 10.2, 250, 0.955252741317909, 19281.791738882},
    {-33.8568, 151.2153, 58.3, -33.9, 151.1, 10, 4.289633395663840, 11694.104219628},
    {60, -179.5, 8848, 59.5, 179.8, 0, 3.761945238283149, 68820.603737185}, // across 180 degrees
    {10, 20, 0, 9.9, 20, 0, 3.141592653589883, 11060.742055278},            // due south
    {10, 20, 0, 10.1, 19.99, 0, 6.184414142474741, 11114.998489990},        // just west of north
};

TEST(Geodesy, NormalAzimuthAndChordDistanceMatchProj) {
    for (const PairCase& c : kPairs) {
        LLH from{c.fromLatDeg * kDegree, c.fromLonDeg * kDegree, c.fromHeight};
        LLH to{c.toLatDeg * kDegree, c.toLonDeg * kDegree, c.toHeight};
        double azimuth = -1, distance = -1;
        XebNormalAzimuth(&from, &to, &azimuth, nullptr, nullptr);
        XebCartesianDistance(&from, &to, &distance, nullptr, nullptr);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-11) << c.toLatDeg << " " << c.toLonDeg;
        EXPECT_GE(azimuth, 0.0);
        EXPECT_LT(azimuth, 2 * kPi);
        EXPECT_NEAR(distance, c.distance, 1e-8) << c.toLatDeg << " " << c.toLonDeg;
    }
}

TEST(Geodesy, NullPointersLeaveTheOutputsAlone) {
    LLH llh{1, 2, 3};
    XYZ xyz{4, 5, 6};
    double out = 7;
    XebLLHtoXYZ(nullptr, &xyz, nullptr, nullptr);
    XebXYZtoLLH(nullptr, &llh, nullptr, nullptr);
    XebCartesianDistance(&llh, nullptr, &out, nullptr, nullptr);
    XebNormalAzimuth(nullptr, &llh, &out, nullptr, nullptr);
    XebRadiiOfCurvature(nullptr, nullptr, nullptr, &out, &out);
    EXPECT_EQ(xyz.x, 4);
    EXPECT_EQ(llh.latitude, 1);
    EXPECT_EQ(out, 7);
    XebLLHtoXYZ(&llh, nullptr, nullptr, nullptr); // no output: nothing happens
    EXPECT_EQ(XebFixFlattening(nullptr, nullptr), nullptr);
}

} // namespace
