// Geodetic and earth-centred coordinates.
#include "geoxform/kernel/geocentric.h"

#include "geoxform/kernel/ellipsoids.h"

#include <math.h>

namespace {

// Converts between geodetic latitude, longitude and height (radians and metres) and earth-centred
// X, Y, Z. Both inverses start in StartInverse, which sets the longitude and finishes points near
// the axis; the others get their latitude by iteration or in closed form, and their height from
// HeightAt. The iteration stops once the latitude changes by less than this tolerance or the
// iteration cap is reached. Input and output arrays must be distinct, because results are written
// while inputs are still being read.
constexpr double kLatitudeTolerance = 4.85e-15; // radians
constexpr double kPolarRadius = 1.0;            // metres from the axis below which a point is polar

// Ellipsoid in the form the formulas need: f is already a fraction here, even if the pair held its
// inverse.
struct Shape {
    double a, f, e2;
};

Shape ShapeOf(const XfEllipsoidPair* pair) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    Shape shape{pair->a, pair->f, 0.0};
    XfFixFlattening(&shape.f);
    shape.e2 = 2.0 * shape.f - shape.f * shape.f;
    return shape;
}

// Longitude and the polar case shared by both inverse solutions; answers true when the point
// was polar and llh is complete.
bool StartInverse(double llh[3], const double xyz[3], const Shape& shape, double* p) {
    *p = sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1]);
    // Longitude is undefined on the axis, so it is fixed at 0 and does not depend on the signs of
    // zero coordinates.
    llh[1] = *p == 0.0 ? 0.0 : atan2(xyz[1], xyz[0]);
    // The negated test sends a NaN distance down the general path instead of treating it as polar.
    if (!(*p < kPolarRadius)) return false;
    const double b = (1.0 - shape.f) * shape.a;
    const double ep2 = (shape.a * shape.a - b * b) / (b * b);
    llh[0] = atan2(xyz[2] + ep2 * b, *p);
    // Near the axis the height is |Z| less the semi-minor axis b: with b = 6356752.314, Z =
    // -6356762.314 gives 10 m.
    llh[2] = xyz[2] > 0.0 ? xyz[2] - b : -xyz[2] - b;
    return true;
}

double PrimeVertical(const Shape& shape, double latitude) {
    const double s = sin(latitude);
    return shape.a / sqrt(1.0 - shape.e2 * s * s);
}

// h = p/cosφ − N(φ), written as p·cosφ + Z·sinφ − a·W(φ): the same height, without the loss of
// digits of p/cosφ close to the poles.
double HeightAt(const Shape& shape, double latitude, double p, double z) {
    const double s = sin(latitude), c = cos(latitude);
    return p * c + z * s - shape.a * sqrt(1.0 - shape.e2 * s * s);
}

} // namespace

void XfLLHtoXYZ(double xyz[3], const double llh[3], const XfEllipsoidPair* pair) {
    const Shape shape = ShapeOf(pair);
    const double sinLat = sin(llh[0]), cosLat = cos(llh[0]);
    const double n = shape.a / sqrt(1.0 - shape.e2 * sinLat * sinLat);
    xyz[0] = (n + llh[2]) * cosLat * cos(llh[1]);
    xyz[1] = (n + llh[2]) * cosLat * sin(llh[1]);
    xyz[2] = ((1.0 - shape.e2) * n + llh[2]) * sinLat;
}

// Returns the number of passes made, or 0 when the polar case already gave the answer.
int XfXYZtoLLHIterative(double llh[3], const double xyz[3], const XfEllipsoidPair* pair) {
    const Shape shape = ShapeOf(pair);
    double p;
    if (StartInverse(llh, xyz, shape, &p)) return 0;
    // This start is exact for a point on the ellipsoid, so height alone is left for the loop to
    // correct.
    double latitude = atan2(xyz[2], (1.0 - shape.e2) * p);
    int count = 0;
    for (double change = 1.0; change >= kLatitudeTolerance && count < XF_GEOCENTRIC_MAX_ITERATIONS;) {
        ++count;
        const double n = PrimeVertical(shape, latitude);
        // Fixed-point step for tan φ = (Z + N·e²·sin φ) / p, with N taken at the previous
        // latitude.
        const double next = atan2(xyz[2] + n * shape.e2 * sin(latitude), p);
        change = fabs(next - latitude);
        latitude = next;
        if (!isfinite(change)) break;
    }
    llh[0] = latitude;
    llh[2] = HeightAt(shape, latitude, p, xyz[2]);
    return count;
}

void XfXYZtoLLHDirect(double llh[3], const double xyz[3], const XfEllipsoidPair* pair) {
    const Shape shape = ShapeOf(pair);
    double p;
    if (StartInverse(llh, xyz, shape, &p)) return;
    const double a = shape.a;
    const double b = (1.0 - shape.f) * a;
    const double ep2 = (a * a - b * b) / (b * b);
    // Bowring's closed form: theta approximates the reduced latitude, and its sine and cosine
    // cubed give the geodetic latitude in one step.
    const double theta = atan2(xyz[2] * a, p * b);
    const double st = sin(theta), ct = cos(theta);
    const double latitude = atan2(xyz[2] + ep2 * b * st * st * st, p - shape.e2 * a * ct * ct * ct);
    llh[0] = latitude;
    llh[2] = HeightAt(shape, latitude, p, xyz[2]);
}

int XfXYZtoLLH(int iterate, double llh[3], const double xyz[3], const XfEllipsoidPair* pair) {
    if (iterate) return XfXYZtoLLHIterative(llh, xyz, pair);
    XfXYZtoLLHDirect(llh, xyz, pair);
    // The direct solution has no pass count, so 0 can mean either this route or a polar point of
    // the iterative one.
    return 0;
}

int XfXYZtoLLH(double llh[3], const double xyz[3], const XfEllipsoidPair* pair) {
    return XfXYZtoLLHIterative(llh, xyz, pair);
}
