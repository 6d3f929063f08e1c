// The backsight computation on the ellipsoid in a project with a transformation: both points
// come into the grid as the conventional targets leave it (the shift of an arbitrary origin and
// a calibrated book's calibration taken off), go to latitude, longitude and height through the
// project's sequence, and the azimuth, horizontal distance and height difference between them come from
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

bool CReducer::UndoCalibration(NEE& point) {
    // Only a grid has the book's shift and calibration; it is undone as the conventional targets
    // take it (gridreduction.cpp), so both ends of a line are in the frame of their targets.
    if (!ProjectFlag(ProjectProp::IsGrid)) return true;
    double shift[3];
    if (!OriginShift(shift)) return false;
    point = ConventionalGridOf(point, shift);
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
    // A local datum station's collection height is the height of whatever stands on it: the
    // instrument, or the antenna of a GPS vector's base.
    Located station = StationOfLLHEntry(LLHs().At(found));
    station.antennaHeight = station.instrumentHeight;
    return station;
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
