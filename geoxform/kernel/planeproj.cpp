// Plane projection onto the tangent plane at the origin.
#include "geoxform/kernel/planeproj.h"

#include "baselib/geodesy.h"
#include "geoxform/kernel/ellipsoids.h"

#include <math.h>

namespace {

// The origin's earth-centred position and the rows of the turn into east, north and up.
struct TangentFrame {
    // Metres, for a point at height 0 on the ellipsoid.
    double origin[3];
    // Row 0 is east, row 1 north and row 2 up, each a unit vector in earth-centred axes.
    double rows[3][3];
};

// The run-time library's conversions on the pair (null: WGS84).
void ToXYZ(double xyz[3], const double llh[3], const XfEllipsoidPair* pair) {
    XfEllipsoidPair wgs84;
    // The local is filled only for a null pair; otherwise pair still points at the caller's
    // values.
    XfEllipsoidOrDefault(&wgs84, &pair);
    const LLH in = {llh[0], llh[1], llh[2]};
    XYZ out;
    XebLLHtoXYZ(&in, &out, &pair->a, &pair->f);
    xyz[0] = out.x;
    xyz[1] = out.y;
    xyz[2] = out.z;
}

void ToLLH(double llh[3], const double xyz[3], const XfEllipsoidPair* pair) {
    XfEllipsoidPair wgs84;
    XfEllipsoidOrDefault(&wgs84, &pair);
    const XYZ in = {xyz[0], xyz[1], xyz[2]};
    LLH out;
    XebXYZtoLLH(&in, &out, &pair->a, &pair->f);
    llh[0] = out.latitude;
    llh[1] = out.longitude;
    llh[2] = out.height;
}

// Rebuilt on every call from the parameters, so there is no setup step and no stored constant that
// could go stale.
TangentFrame FrameOf(const XfEllipsoidPair* pair, const XfProjParams* params) {
    TangentFrame frame;
    const double llh0[3] = {params->originLatitude, params->originLongitude, 0.0};
    ToXYZ(frame.origin, llh0, pair);
    const double sp = sin(params->originLatitude), cp = cos(params->originLatitude);
    const double sl = sin(params->originLongitude), cl = cos(params->originLongitude);
    // At latitude 0 and longitude 0 these rows are (0, 1, 0), (0, 0, 1) and (1, 0, 0): east is
    // along Y, north along Z and up along X.
    const double rows[3][3] = {{-sl, cl, 0.0}, {-sp * cl, -sp * sl, cp}, {cp * cl, cp * sl, sp}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            frame.rows[i][j] = rows[i][j];
    return frame;
}

} // namespace

void XfPlaneProjForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair,
                        const XfProjParams* params) {
    const TangentFrame frame = FrameOf(pair, params);
    double xyz[3];
    ToXYZ(xyz, llh, pair);
    const double d[3] = {xyz[0] - frame.origin[0], xyz[1] - frame.origin[1], xyz[2] - frame.origin[2]};
    double enu[3];
    for (int i = 0; i < 3; ++i)
        enu[i] = frame.rows[i][0] * d[0] + frame.rows[i][1] * d[1] + frame.rows[i][2] * d[2];
    // The scale acts on east and north alone; the inverse divides by it, so it must not be 0.
    const double k = params->scaleFactor;
    grid[0] = params->falseEasting + k * enu[0];
    grid[1] = params->falseNorthing + k * enu[1];
    // This is the height above the tangent plane, not above the ellipsoid. A point on the
    // ellipsoid 10 km from the origin comes out near -8 m because the surface curves away.
    grid[2] = enu[2];
}

void XfPlaneProjInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair,
                        const XfProjParams* params) {
    const TangentFrame frame = FrameOf(pair, params);
    const double k = params->scaleFactor;
    // The third value must be the one forward produced. Putting an ellipsoidal height here would
    // move the point horizontally as well as vertically.
    const double enu[3] = {(grid[0] - params->falseEasting) / k, (grid[1] - params->falseNorthing) / k,
                           grid[2]};
    double xyz[3];
    // The turn is orthogonal: its transpose takes east, north and up back to the earth frame.
    for (int j = 0; j < 3; ++j)
        xyz[j] = frame.origin[j] + frame.rows[0][j] * enu[0] + frame.rows[1][j] * enu[1] +
                 frame.rows[2][j] * enu[2];
    ToLLH(llh, xyz, pair);
}
