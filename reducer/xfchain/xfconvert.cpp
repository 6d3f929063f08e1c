// The conversions between the three coordinate types over the chain's walks, the fixed-WGS84
// conversions and the polar point on the ellipsoid.
#include "xfconvert.h"

#include "objserver/nullreal.h"

#include <math.h>
#include <string.h>

namespace {

constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;
constexpr double kLatitudeChange = 4.85e-11; // radians
constexpr int kMaxIterations = 30;

bool AllFinite(const double t[3]) {
    return isfinite(t[0]) && isfinite(t[1]) && isfinite(t[2]);
}

void Copy(double to[3], const double from[3]) {
    memcpy(to, from, 3 * sizeof(double));
}

// Grid (northing, easting, elevation) to the chain's plane triple (easting first) and back.
void Swapped(double to[3], const double from[3]) {
    to[0] = from[1];
    to[1] = from[0];
    to[2] = from[2];
}

// A type other than 1 or 2 falls through to the grid triple, so the type must be checked against 1
// to 3 beforehand, as ConvertCoordinate does. The pointer leads into the conversion itself and is
// used both to read the input and to write results.
double* OutputOf(XfConversion* c, int32_t type) {
    return type == XF_TYPE_INPUT ? c->input : type == XF_TYPE_LOCAL_GEODETIC ? c->local : c->grid;
}

// One walk from the input type to the requested one; false when refused or no node applied.
bool Walk(XfConversion* c, int32_t from, int32_t to) {
    double plane[3] = {0, 0, 0}, geodetic[3] = {0, 0, 0};
    if (from == XF_TYPE_INPUT) {
        Copy(geodetic, c->input);
        // The whole chain is walked, projection included, but only the geodetic triple is kept:
        // the datum nodes rewrite it in place, while the plane result is dropped. The geodetic
        // flag is not looked at, as no grid is involved.
        if (to == XF_TYPE_LOCAL_GEODETIC) {
            if (!XfChainForward(c->chain, plane, geodetic)) return false;
            Copy(c->local, geodetic);
            return true;
        }
        // The flag is tested ahead of the walk, so a geodetic project refuses input to grid
        // without touching the chain.
        if (c->geodetic || !XfChainForward(c->chain, plane, geodetic)) return false;
        Swapped(c->grid, plane);
        return true;
    }
    if (from == XF_TYPE_LOCAL_GEODETIC) {
        Copy(geodetic, c->local);
        if (to == XF_TYPE_INPUT) {
            // Only datum nodes are undone here. A chain that has none ahead of its projection
            // applies no node, so the walk answers false and type 2 cannot be brought back to type
            // 1 through it.
            if (!XfChainInverseDatums(c->chain, plane, geodetic)) return false;
            Copy(c->input, geodetic);
            return true;
        }
        // The local position already lies behind the datums, so a full forward walk would apply
        // them a second time. Here they only set the ellipsoid for the projection.
        if (!XfChainProjectOnly(c->chain, plane, geodetic)) return false;
        Swapped(c->grid, plane);
        return true;
    }
    // Covers both conversions that start from the grid, to type 1 and to type 2.
    if (c->geodetic) return false;
    Swapped(plane, c->grid);
    // The two walks differ in how far back they go: XfChainInverse also undoes the datums and ends
    // in type 1, the other stops behind the last datum and ends in type 2.
    if (!(to == XF_TYPE_INPUT ? XfChainInverse : XfChainInverseToGeodetic)(c->chain, plane, geodetic))
        return false;
    Copy(to == XF_TYPE_INPUT ? c->input : c->local, geodetic);
    return true;
}

} // namespace

void XfSetNull(double triple[3]) {
    triple[0] = triple[1] = triple[2] = objsvr::NullReal();
}

bool XfAnyNull(const double triple[3]) {
    return objsvr::IsNullReal(triple[0]) || objsvr::IsNullReal(triple[1]) || objsvr::IsNullReal(triple[2]);
}

int32_t ConvertCoordinate(XfConversion* c) {
    if (c->inputType < XF_TYPE_INPUT || c->inputType > XF_TYPE_GRID || c->request < XF_REQUEST_INPUT ||
        c->request > XF_REQUEST_GRID)
        return 0;
    // Requests run parallel to the types: request 12 gives 12 - 10 + 1 = 3, the grid.
    const int32_t to = c->request - XF_REQUEST_INPUT + 1;
    double* input = OutputOf(c, c->inputType);
    if (XfAnyNull(input) || !AllFinite(input)) return 0;
    // Every output but the input starts null.
    for (int32_t type = XF_TYPE_INPUT; type <= XF_TYPE_GRID; ++type)
        if (type != c->inputType) XfSetNull(OutputOf(c, type));
    // A request for the type already given needs no walk and no chain; the other two triples stay
    // null.
    if (to == c->inputType) return to;
    // Walk writes its output only on success, so the reset below matters for a walk that succeeded
    // but produced an infinity or NaN.
    if (!Walk(c, c->inputType, to) || !AllFinite(OutputOf(c, to))) {
        XfSetNull(OutputOf(c, to));
        return 0;
    }
    return to;
}

// n is the radius of curvature in the prime vertical. On the equator at longitude 0 and height 0
// it equals kA and the result is (6378137, 0, 0); at the pole z becomes kA * sqrt(1 - kE2), about
// 6356752.314 m.
void WgsLlhToXyz(double xyz[3], const double llh[3]) {
    const double sinPhi = sin(llh[0]), cosPhi = cos(llh[0]);
    const double n = kA / sqrt(1 - kE2 * sinPhi * sinPhi);
    xyz[0] = (n + llh[2]) * cosPhi * cos(llh[1]);
    xyz[1] = (n + llh[2]) * cosPhi * sin(llh[1]);
    xyz[2] = (n * (1 - kE2) + llh[2]) * sinPhi;
}

// p from both horizontal components (Y / sin λ is 0/0 on the antimeridian) and the height in a
// form that keeps its millimetres near the poles.
void WgsXyzToLlh(double llh[3], const double xyz[3]) {
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    const double p = hypot(x, y);
    // The factor equals 1 / (1 - kE2), which makes the start exact for a point on the ellipsoid
    // itself; only height above or below it leaves work for the loop. On the polar axis p is 0 and
    // the infinite quotient gives a latitude of plus or minus π/2.
    double phi = atan((1 + kE2 / (1 - kE2)) * z / p);
    for (int i = 0; i < kMaxIterations; ++i) {
        const double sinPhi = sin(phi);
        const double n = kA / sqrt(1 - kE2 * sinPhi * sinPhi);
        const double next = atan((z + kE2 * n * sinPhi) / p);
        // At the earth's centre the quotient is 0/0. A NaN change never compares below the limit,
        // so without this exit all the rounds would be spent on it; the NaN is passed on in the
        // result.
        if (!isfinite(next)) {
            phi = next;
            break;
        }
        const double change = fabs(next - phi);
        phi = next;
        if (change < kLatitudeChange) break;
    }
    const double sinPhi = sin(phi);
    llh[0] = phi;
    llh[1] = atan2(y, x);
    // The position is projected on the ellipsoid normal, with no division by cos φ, which nears 0
    // at the poles. At the pole itself this reduces to |z| - 6356752.314.
    llh[2] = p * cos(phi) + z * sinPhi - kA * sqrt(1 - kE2 * sinPhi * sinPhi);
}

void EllipsoidPolarPoint(XfPolar* polar) {
    double station[3] = {polar->station[0], polar->station[1], polar->station[2] + polar->instrumentHeight};
    double xyz[3];
    WgsLlhToXyz(xyz, station);
    // The zenith angle counts from straight up: at π/2 the whole slope distance is horizontal and
    // u is 0. With an azimuth of π/2 as well, 100 m of slope becomes e = 100, n = 0.
    const double h = polar->slopeDistance * sin(polar->zenith);
    const double e = h * sin(polar->azimuth), n = h * cos(polar->azimuth),
                 u = polar->slopeDistance * cos(polar->zenith);
    const double sinPhi = sin(station[0]), cosPhi = cos(station[0]);
    const double sinLambda = sin(station[1]), cosLambda = cos(station[1]);
    const double k = polar->scaleFactor;
    // Turns the local components into earth-centred axes at the station. At latitude 0, longitude
    // 0 it reduces to x += u, y += e, z += n. The scale divides the up component too: 100 m at
    // 0.9996 becomes 100.04 m.
    xyz[0] += (-sinLambda * e - sinPhi * cosLambda * n + cosPhi * cosLambda * u) / k;
    xyz[1] += (cosLambda * e - sinPhi * sinLambda * n + cosPhi * sinLambda * u) / k;
    xyz[2] += (cosPhi * n + sinPhi * u) / k;
    WgsXyzToLlh(polar->target, xyz);
    // Taken off only after the conversion back, so that it acts along the normal at the target,
    // not the one at the station.
    polar->target[2] -= polar->targetHeight;
}

int32_t PolarOnEllipsoid(XfPolar* polar) {
    XfConversion c = {};
    c.inputType = polar->geodetic ? XF_TYPE_LOCAL_GEODETIC : XF_TYPE_GRID;
    Copy(c.local, polar->stationLocal);
    Copy(c.grid, polar->stationGrid);
    c.request = XF_REQUEST_INPUT;
    c.chain = polar->chain;
    c.geodetic = polar->geodetic;
    XfSetNull(c.input);
    const double values[3] = {polar->slopeDistance, polar->zenith, polar->azimuth};
    if (ConvertCoordinate(&c) != XF_TYPE_INPUT || XfAnyNull(values) ||
        objsvr::IsNullReal(polar->scaleFactor)) {
        XfSetNull(polar->target);
        return 0;
    }
    // The station is overwritten only once the conversion and the null tests have passed;
    // EllipsoidPolarPoint reads it from there.
    Copy(polar->station, c.input);
    EllipsoidPolarPoint(polar);
    if (!AllFinite(polar->target)) {
        XfSetNull(polar->target);
        return 0;
    }
    return 1;
}

// The result is written from the local conversion block at the end, so local and input may be the
// same array.
bool WgsToLocalGeodetic(double local[3], const double input[3], const XfChain* chain, int32_t geodetic) {
    XfConversion c = {};
    c.inputType = XF_TYPE_INPUT;
    Copy(c.input, input);
    c.request = XF_REQUEST_LOCAL_GEODETIC;
    c.chain = chain;
    c.geodetic = geodetic;
    const bool converted = ConvertCoordinate(&c) == XF_TYPE_LOCAL_GEODETIC;
    if (converted)
        Copy(local, c.local);
    else
        XfSetNull(local);
    return converted;
}

bool LocalGeodeticToGrid(double grid[3], const double local[3], const XfChain* chain, int32_t geodetic,
                         const double shift[3]) {
    XfConversion c = {};
    c.inputType = XF_TYPE_LOCAL_GEODETIC;
    Copy(c.local, local);
    c.request = XF_REQUEST_GRID;
    c.chain = chain;
    c.geodetic = geodetic;
    if (ConvertCoordinate(&c) != XF_TYPE_GRID) {
        XfSetNull(grid);
        return false;
    }
    Copy(grid, c.grid);
    // The shift is in grid order, northing first, as OriginGridShift makes it. In a geodetic
    // project it is left out even when given.
    if (shift && !geodetic)
        for (int i = 0; i < 3; ++i)
            grid[i] += shift[i];
    return true;
}

bool GridBearingOfNorth(double* bearing, const double input[3], const XfChain* chain) {
    constexpr double kStep = 1e-7; // radians of latitude
    // A chain of datum nodes alone would leave the plane triple at its zero start for both points,
    // and atan2(0, 0) would pass as a bearing of 0.
    if (!chain || XfChainOutputSystem(chain) != XF_SYSTEM_PLANE) return false;
    double grid[2][3];
    for (int i = 0; i < 2; ++i) {
        XfConversion c = {};
        c.inputType = XF_TYPE_INPUT;
        Copy(c.input, input);
        // Point 0 lies north and point 1 south, so the differences below run northward. They span
        // 2e-7 rad, about 1.28 m; an easting difference of 0.01 m over that gives a bearing of
        // about 0.0078 rad. On failure the bearing is not written.
        c.input[0] += i == 0 ? kStep : -kStep;
        c.request = XF_REQUEST_GRID;
        c.chain = chain;
        if (ConvertCoordinate(&c) != XF_TYPE_GRID) return false;
        Copy(grid[i], c.grid);
    }
    *bearing = atan2(grid[0][1] - grid[1][1], grid[0][0] - grid[1][0]);
    return true;
}

bool OriginGridShift(double shift[3], const double origin[3], const double adjustmentOrigin[3],
                     const XfChain* chain) {
    XfConversion c = {};
    c.inputType = XF_TYPE_INPUT;
    Copy(c.input, origin);
    c.request = XF_REQUEST_GRID;
    c.chain = chain;
    if (ConvertCoordinate(&c) != XF_TYPE_GRID) {
        XfSetNull(shift);
        return false;
    }
    // Both triples are northing first. An adjustment northing of 5000 against a grid northing of
    // 4000 gives 1000, which LocalGeodeticToGrid then adds.
    for (int i = 0; i < 3; ++i)
        shift[i] = adjustmentOrigin[i] - c.grid[i];
    return true;
}
