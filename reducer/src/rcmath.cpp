/*
 * Stateless formulas that carry a field measurement from the reading to coordinates: angles are
 * turned and normalised, distances scaled and reduced to sea level, and points laid off or
 * adjusted. Each operation tests its inputs for the REAL null before any arithmetic. The point
 * operations then leave or null the point, while the ones that return a value mostly answer 0,
 * which a caller cannot tell from a real zero. Angles enter in radians, but many results are
 * degrees and must go through Radians before they feed another operation.
 */
#include "rcmath.h"

#include "recordaccess.h"

#include "baselib/unitconv.h"

#include <math.h>

using reducer::AnyNull;
using reducer::IsNull;
using reducer::NullReal;

namespace {

constexpr double kEarthRadius = CRCMath::kEarthRadius;
constexpr double kHalfInverseRadius = CRCMath::kHalfInverseRadius;
constexpr double kInverseRadius = 1.5698587127158556e-7; // 1 / R
// Slightly below 180/pi (57.29577951308232), by about one part in 10^10, so swapping it for the
// exact value or for Degrees changes the last digits of results.
constexpr double kDegreesPerRadian = 57.29577950560105;
constexpr uint32_t kDegreeUnit = 1;

// A square root that answers the REAL null for a negative argument.
double Root(double x) {
    return x < 0 ? NullReal() : sqrt(x);
}

} // namespace

// fmod keeps the sign of its argument, so negatives are folded separately: -30 gives 360 - 30 =
// 330. Both 0 and 360 can come out for the same direction, which matters to any comparison of
// results.
double CRCMath::Norm360(double degrees) {
    return degrees >= 0 ? fmod(degrees, 360.0) : 360.0 - fmod(fabs(degrees), 360.0);
}

double CRCMath::Degrees(double radians) {
    // The conversion works in place through the pointer; the parameter is a by-value copy, so the
    // caller's angle is untouched.
    XebConvFromRadians(&radians, kDegreeUnit);
    return radians;
}

double CRCMath::Radians(double degrees) {
    XebConvToRadians(&degrees, kDegreeUnit);
    return degrees;
}

void CRCMath::CurvatureCorrectElevation(NEE& point, double d) const {
    if (AnyNull({point.elevation, d})) return;
    // The rise grows with the square of the distance: for d = 1000 m it is 1000 * sin(0.0000785),
    // about 0.078 m.
    point.elevation += d * sin(d * kHalfInverseRadius);
}

void CRCMath::ApplyHorizontalAdjustment(NEE& point, const NEE& origin, const NEE& translation,
                                        double rotation, double scale) const {
    if (AnyNull({point.north, point.east, translation.north, translation.east, rotation, scale, origin.north,
                 origin.east}))
        return;
    // The offset from the origin is turned so that its azimuth falls by the rotation: with 90
    // degrees, scale 1 and no translation, a point 1 m north of the origin lands 1 m west of it.
    // The elevation is not touched.
    const double dn = point.north - origin.north, de = point.east - origin.east;
    const double c = cos(rotation), s = sin(rotation);
    point.north = translation.north + origin.north + scale * (dn * c + de * s);
    point.east = translation.east + origin.east + scale * (de * c - dn * s);
}

void CRCMath::ApplyVerticalAdjustment(NEE& point, const NEE& origin, double slopeNorth, double slopeEast,
                                      double heightConstant) const {
    if (AnyNull({point.north, point.east, point.elevation, origin.north, origin.east, slopeNorth, slopeEast,
                 heightConstant}))
        return;
    // The tilt is taken at the point's present north and east. If the horizontal adjustment ran
    // first, the vertical one must be undone first, while the point still has those same
    // coordinates.
    point.elevation +=
        heightConstant + slopeNorth * (point.north - origin.north) + slopeEast * (point.east - origin.east);
}

void CRCMath::InverseHorizontalAdjustment(NEE& point, const NEE& origin, const NEE& translation,
                                          double rotation, double scale) const {
    if (AnyNull({point.north, point.east, translation.north, translation.east, rotation, scale, origin.north,
                 origin.east}))
        return;
    const double m = point.north - translation.north - origin.north,
                 o = point.east - translation.east - origin.east;
    const double r = scale == 0 ? 0 : 1 / scale;
    const double c = cos(rotation), s = sin(rotation);
    // The transposed rotation undoes the forward one; translation and origin are already off m and
    // o, and the origin goes back on last, unscaled.
    point.north = origin.north + r * (m * c - o * s);
    point.east = origin.east + r * (o * c + m * s);
}

void CRCMath::InverseVerticalAdjustment(NEE& point, const NEE& origin, double slopeNorth, double slopeEast,
                                        double heightConstant) const {
    if (AnyNull({point.north, point.east, point.elevation, origin.north, origin.east, slopeNorth, slopeEast,
                 heightConstant}))
        return;
    point.elevation -=
        heightConstant + slopeNorth * (point.north - origin.north) + slopeEast * (point.east - origin.east);
}

void CRCMath::PolarPoint(const NEE& from, NEE& to, double hd, double azimuth, double vd) const {
    const double null = NullReal();
    if (AnyNull({hd, azimuth, vd})) {
        to = {null, null, null};
        return;
    }
    // Each component depends only on its own counterpart in from, so from and to may be the same
    // point.
    to.north = IsNull(from.north) ? null : from.north + hd * cos(azimuth);
    to.east = IsNull(from.east) ? null : from.east + hd * sin(azimuth);
    to.elevation = IsNull(from.elevation) ? null : from.elevation + vd;
}

double CRCMath::SpatialDistance(const NEE& a, const NEE& b) const {
    if (AnyNull({a.north, a.east, a.elevation, b.north, b.east, b.elevation})) return 0;
    const double dn = b.north - a.north, de = b.east - a.east, dh = b.elevation - a.elevation;
    return sqrt(dn * dn + de * de + dh * dh);
}

double CRCMath::AzimuthFromBacksight(double a, double b, double c) const {
    if (AnyNull({a, b, c})) return 0;
    // For a = 30, b = 100 and c = 350 degrees the sum is -220, which normalises to 140.
    return Norm360(Degrees(a) + Degrees(b) - Degrees(c));
}

double CRCMath::CombineAngles(double q, double r, bool subtract) const {
    if (AnyNull({q, r})) return 0;
    return subtract ? Norm360(Degrees(q) - Degrees(r)) : Norm360(Degrees(r) + Degrees(q));
}

double CRCMath::ReverseAzimuth(double a, int32_t flag) const {
    if (IsNull(a)) return 0;
    // Only a flag of exactly 1 turns the direction round, 200 degrees becoming 20; any other value
    // just normalises it.
    return flag == 1 ? Norm360(Degrees(a) + 180) : Norm360(Degrees(a));
}

double CRCMath::NegateAngle(double a) const {
    if (IsNull(a)) return 0;
    return Norm360(360 - Degrees(a));
}

double CRCMath::MirrorAngle(double a, int32_t flag) const {
    if (IsNull(a)) return 0;
    return flag == 1 ? Norm360(360 - Degrees(a)) : Norm360(Degrees(a));
}

double CRCMath::ZenithFromElevationAngle(double a) const {
    if (IsNull(a)) return 0;
    // An elevation angle of 10 degrees gives 440 and so 80; one of -10 gives 460 and so 100.
    return Norm360(360 - Degrees(a) + 90);
}

int32_t CRCMath::IsFaceTwo(double zenith) const {
    if (IsNull(zenith)) return 0;
    const double z = Degrees(zenith);
    // The range is half open: 90 degrees answers 0, while 180 and 270 answer 1. A null also
    // answers 0, as face one does.
    return (z >= 0 && z < 180) ? 0 : 1;
}

double CRCMath::SlopeDistanceForZenith(double d, double z1, double z2) const {
    if (AnyNull({d, z1, z2})) return 0;
    // Keeps the horizontal distance d sin z1 while the zenith changes to z2: 100 m at 90 degrees
    // becomes 200 m at 30. Near the vertical the division would blow up, so d is returned as it
    // came.
    return fabs(sin(z2)) >= 1e-6 ? d * sin(z1) / sin(z2) : d;
}

double CRCMath::ApplyPPM(double d, int32_t ppm) const {
    if (IsNull(d)) return 0;
    return d * (1 + ppm * 1e-6);
}

double CRCMath::AddMillimetres(double d, double millimetres) const {
    if (AnyNull({d, millimetres})) return 0;
    return d + millimetres * 0.001;
}

double CRCMath::DistanceBetweenOffsets(double q, double theta, double r, double s) const {
    if (AnyNull({q, theta, r, s})) return 0;
    // Solves q^2 = (x + (s - r) cos theta)^2 + ((s - r) sin theta)^2 for x. With q = 5, theta 90
    // degrees, r = 0 and s = 3, across is 3 and the answer 4; equal offsets give back a positive
    // q.
    const double across = (s - r) * sin(theta);
    const double along = Root(q * q - across * across);
    // The null is passed on before the sum, since arithmetic on it could yield an ordinary-looking
    // distance.
    return IsNull(along) ? along : along + (r - s) * cos(theta);
}

double CRCMath::DistanceFromOffsetTarget(double q, double theta, double r, double s) const {
    if (AnyNull({q, theta, r, s})) return 0;
    // Here r lies square to the wanted line and only s is turned by theta, so just s contributes
    // along the line. With q = 5, r = 3 and s = 0 the answer is 4.
    const double across = r - s * sin(theta);
    const double along = Root(q * q - across * across);
    return IsNull(along) ? along : along - s * cos(theta);
}

double CRCMath::CurvatureRefractionZenith(double d, double zenith, double k) const {
    if (AnyNull({d, zenith, k})) return 0;
    // The correction is in radians until the last factor. For d = 1000 m and k = 0.13 it takes
    // about 0.0039 degrees off the zenith. It already contains the refraction part, so
    // RefractionZenith must not be applied as well.
    return Norm360(Degrees(zenith) - d * (1 - k) * kHalfInverseRadius * kDegreesPerRadian);
}

double CRCMath::RefractionZenith(double d, double zenith, double k) const {
    if (AnyNull({d, zenith, k})) return 0;
    return Norm360(Degrees(zenith) + d * k * kHalfInverseRadius * kDegreesPerRadian);
}

CRCMath::MarkToMarkLine CRCMath::MarkToMark(double q, double zenith, double h1, double h2) const {
    if (AnyNull({q, zenith, h1, h2})) return {0, 0};
    // f is the height difference between the marks and across the horizontal distance. For q = 100
    // at 90 degrees, h1 = 1.5 and h2 = 2.5, f is -1, the zenith about 90.573 degrees and the slope
    // distance about 100.005.
    const double f = h1 + q * cos(zenith) - h2, across = q * sin(zenith);
    double g;
    if (fabs(f) >= 1e-6) {
        g = atan2(across, f) * kDegreesPerRadian;
        if (g < 0) g += 180;
    } else if (fabs(across) >= 1e-6) {
        g = Degrees(atan2(across, f)); // the marks are level, or nearly
    } else {
        g = Degrees(zenith); // the marks coincide: no direction between them
    }
    g = Norm360(g);
    const double z2 = Radians(g);
    // Dividing by a vanishing sine is avoided: on a vertical line the whole length is the height
    // difference.
    const double s = fabs(sin(z2)) >= 1e-6 ? q * sin(zenith) / sin(z2) : fabs(f);
    return {g, s};
}

double CRCMath::MarkToMarkZenith(double q, double zenith, double h1, double h2) const {
    if (AnyNull({q, zenith, h1, h2})) return 0;
    const double f = h1 + q * cos(zenith) - h2;
    double g;
    if (fabs(f) >= 1e-6) {
        g = atan2(q * sin(zenith), f) * kDegreesPerRadian;
        if (g < 0) g += 180;
    } else {
        // Unlike MarkToMark, a height difference under 1e-6 m returns the reading itself, so a
        // reading of 89 degrees stays 89 even where the marks are level.
        g = Degrees(zenith);
    }
    return Norm360(g);
}

double CRCMath::Multiply(double a, double b) const {
    if (AnyNull({a, b})) return 0;
    return a * b;
}

double CRCMath::SeaLevelReduce(double d, double elevation, double heightDifference) const {
    if (AnyNull({d, elevation, heightDifference})) return 0;
    // Scales by the mean elevation of the line, to first order: d = 1000, elevation 600 and height
    // difference 74 give a mean of 637 m, a ten-thousandth of R, and so 999.9.
    return d - d * (elevation + heightDifference * 0.5) * kInverseRadius;
}

double CRCMath::HorizontalComponent(double d, double zenith) const {
    if (AnyNull({d, zenith})) return 0;
    return d * sin(zenith);
}

double CRCMath::VerticalComponent(double d, double zenith) const {
    if (AnyNull({d, zenith})) return 0;
    return d * cos(zenith);
}

double CRCMath::ArcFromChord(double d) const {
    if (IsNull(d)) return 0;
    // First term of the chord-to-arc series; it adds about 1 mm at 10 km.
    return d + d * d * d / (24 * kEarthRadius * kEarthRadius);
}

double CRCMath::SeaLevelArc(double d, double zenith, double elevation) const {
    if (AnyNull({d, zenith, elevation})) return 0;
    // atan2 gives the angle at the earth's centre, and R turns it into an arc. The elevation is
    // the station's own, not a mean, because d cos z already brings in the line's rise.
    return kEarthRadius * atan2(d * sin(zenith), kEarthRadius + elevation + d * cos(zenith));
}

bool CRCMath::TwoPointGeometry(const NEE& a, const NEE& b, double scale, double* distance, double* azimuth,
                               double* zenith) const {
    if (AnyNull({a.north, a.east, a.elevation, b.north, b.east, b.elevation})) return false;
    const double dn = b.north - a.north, de = b.east - a.east, dh = b.elevation - a.elevation;
    const double sumH = a.elevation + b.elevation;
    const double hd = sqrt(de * de + dn * dn);
    // Points with the same north and east have no direction, so the azimuth is set to 0. Otherwise
    // a negative angle is wrapped: dn = 1 and de = -1 give -45, then 315.
    double g = (dn == 0 && de == 0) ? 0 : atan2(de, dn) * kDegreesPerRadian;
    if (g < 0) g += 360;
    *azimuth = Radians(g);
    g = fabs(dh) >= 1e-6 ? atan2(hd, dh) * kDegreesPerRadian : 0;
    *zenith = Radians(g);
    const double d = (hd * hd + dh * dh) * kEarthRadius;
    const double m = kEarthRadius - sumH * 0.5;
    *distance = fabs(scale) >= 1e-6 ? Root(d / m / scale) : Root(d / m);
    return true;
}
