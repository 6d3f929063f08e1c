// The backsight computation on the ellipsoid in a project with a transformation: both points
// lose the book's GPS calibration, go to latitude, longitude and height through the project's
// sequence, and the azimuth, horizontal distance and height difference between them come from
// earth-centred coordinates on WGS84. And the station taken straight from the LLH table in
// geodetic mode.
#include "creducer.h"

#include "recordaccess.h"

#include "baselib/geodesy.h"
#include "objserver/classids.h"
#include "recschema/project.h"
#include "xfconvert.h"

#include <math.h>

using namespace reducer;

bool CReducer::ProjectFlag(uint16_t index) const {
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    return ReadU32(project, ClassId::VProject, index) != 0;
}

// The adjustments are undone in the order the Part of the system that writes them fixes: the
// vertical one (whose keyed-in test is the horizontal adjustment's) before the horizontal one.
bool CReducer::UndoCalibration(NEE& point) {
    const GpsCalibration& c = constants_.calibration;
    const bool vertical =
        c.verticalSeen && !IsNull(point.north) && !IsNull(point.east) && !IsNull(point.elevation);
    const bool horizontal = c.horizontalSeen && !IsNull(point.north) && !IsNull(point.east);
    double shift[3] = {0, 0, 0};
    if ((vertical || horizontal) && ProjectFlag(ProjectProp::XFM) && ProjectFlag(ProjectProp::IsGrid) &&
        ShiftWanted()) {
        const double adjustmentOrigin[3] = {c.origin.north, c.origin.east, c.origin.elevation};
        if (!OriginGridShift(shift, c.projectionOrigin, adjustmentOrigin, ProjectSequence())) return false;
        point.north += shift[0];
        point.east += shift[1];
        point.elevation += shift[2];
    }
    if (vertical) {
        if (c.horizontalKeyedIn) point.elevation -= shift[2];
        math_.InverseVerticalAdjustment(point, c.origin, c.slopeNorth, c.slopeEast, c.heightConstant);
    }
    if (horizontal) {
        if (c.horizontalKeyedIn) {
            point.north -= shift[0];
            point.east -= shift[1];
        }
        math_.InverseHorizontalAdjustment(point, c.origin, c.translation, c.rotation, c.scale);
    }
    return true;
}

bool CReducer::ToProjectLLH(const NEE& point, double llh[3]) {
    XfConversion c = {};
    c.inputType = XF_TYPE_GRID;
    c.grid[0] = point.north;
    c.grid[1] = point.east;
    c.grid[2] = point.elevation;
    c.request = XF_REQUEST_INPUT;
    c.chain = ProjectSequence();
    c.geodetic = ProjectFlag(ProjectProp::IsGrid) ? 0 : 1;
    if (ConvertCoordinate(&c) != XF_TYPE_INPUT) return false;
    for (int i = 0; i < 3; ++i)
        llh[i] = c.input[i];
    return true;
}

void CReducer::EcefInverse(const double a[3], const double b[3], GeodeticInverseResult& result) const {
    double xa[3], xb[3];
    WgsLlhToXyz(xa, a);
    WgsLlhToXyz(xb, b);
    const double dx = xb[0] - xa[0], dy = xb[1] - xa[1], dz = xb[2] - xa[2];
    const double sinPhi = sin(a[0]), cosPhi = cos(a[0]), sinLambda = sin(a[1]), cosLambda = cos(a[1]);
    const double east = cosLambda * dy - sinLambda * dx;
    const double north = -dx * cosLambda * sinPhi - dy * sinLambda * sinPhi + dz * cosPhi;
    result.azimuth = atan2(east, north);
    if (result.azimuth < 0) result.azimuth += 6.283185308;
    result.heightDifference = b[2] - a[2];
    result.horizontalDistance =
        sqrt(dx * dx + dy * dy + dz * dz - result.heightDifference * result.heightDifference);
}

// False when either point cannot be converted: its position would otherwise be taken as the
// origin of latitude and longitude and the station oriented from it without a word.
bool CReducer::GeodeticInverse(const NEE& a, const NEE& b, GeodeticInverseResult* out) {
    GeodeticInverseResult result = {0, 0, 0};
    bool computed = true;
    if (ProjectFlag(ProjectProp::XFM)) {
        NEE pa = a, pb = b;
        double llhA[3], llhB[3];
        computed =
            UndoCalibration(pa) && UndoCalibration(pb) && ToProjectLLH(pa, llhA) && ToProjectLLH(pb, llhB);
        if (computed) EcefInverse(llhA, llhB, result);
    }
    if (out) *out = result;
    return computed;
}

Located CReducer::TakeGpsStationFromLLH(VString* sought) const {
    const int32_t found = FindLLH(sought);
    if (found < 0 || LLHs().At(found).pointClass != kLLHDatumStationClass) return NotLocated();
    return StationOfLLHEntry(LLHs().At(found));
}

// The entry's earth-centred position on the run-time library's ellipsoid as the station's
// latitude, longitude and height; its height as the instrument height.
Located CReducer::StationOfLLHEntry(const PointEntry& entry) const {
    const XYZ centred = {entry.position[0], entry.position[1], entry.position[2]};
    LLH position;
    XebXYZtoLLH(&centred, &position, nullptr, nullptr);
    const double llh[3] = {position.latitude, position.longitude, position.height};
    return LocatedAtLLH(llh, entry.height);
}
