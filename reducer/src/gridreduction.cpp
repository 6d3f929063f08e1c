// Reducing a GPS vector or a conventional observation on the WGS84 ellipsoid at the station and
// bringing the target into the project's system through its transformation sequence: latitude,
// longitude and height on the local datum in geodetic mode, northing, easting and elevation in
// grid mode (with the shift that ties the projection to the book's local origin). Each answers
// not converted, the point null, when the project's sequence cannot be had; a point that cannot
// be converted is null.
#include "creducer.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/project.h"
#include "xfconvert.h"

using namespace reducer;

namespace {

void CopyTriple(double to[3], const double from[3]) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

SequencePoint NullPoint(bool converted) {
    SequencePoint point;
    point.converted = converted;
    XfSetNull(point.llh);
    const double null = NullReal();
    point.grid = {null, null, null};
    return point;
}

XfPolar PolarOf(const EllipsoidVector& vector, double scaleFactor, const XfChain* chain) {
    XfPolar polar = {};
    polar.slopeDistance = vector.slopeDistance;
    polar.zenith = vector.zenithAngle;
    polar.azimuth = vector.azimuth;
    polar.scaleFactor = scaleFactor;
    polar.chain = chain;
    polar.instrumentHeight = vector.instrumentHeight;
    polar.targetHeight = vector.targetHeight;
    return polar;
}

} // namespace

bool CReducer::ShiftWanted() const {
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    return ReadU32(project, ClassId::VProject, ProjectProp::InitCoordSetup) == 0;
}

SequencePoint CReducer::GpsToLLH(const EllipsoidVector& vector, const double stationLLH[3]) {
    const XfChain* chain = ProjectSequence();
    SequencePoint point = NullPoint(chain != nullptr);
    if (!chain) return point;
    XfPolar polar = PolarOf(vector, settings_.scaleFactor, chain);
    CopyTriple(polar.stationLocal, stationLLH);
    XfSetNull(polar.stationGrid);
    polar.geodetic = GeodeticMode() ? 1 : 0;
    polar.shiftWanted = ShiftWanted() ? 1 : 0;
    if (PolarOnEllipsoid(&polar)) WgsToLocalGeodetic(point.llh, polar.target, chain, polar.geodetic);
    return point;
}

SequencePoint CReducer::ConventionalToLLH(const ObservationRecord& record, const StationSetUp& setUp) {
    // Mark to mark already: the polar heights stay 0.
    const ReducedObservation r = ReduceObservation(record, setUp, settings_, constants_.instrument);
    return GpsToLLH({r.slopeDistance, r.zenithAngle, r.azimuth, 0, 0}, setUp.stationLLH);
}

// Steps 1 to 4 of the grid reductions: the target's grid position with the shift added when it
// is wanted, and the shift itself (null when not wanted or not to be had). A wanted shift that
// cannot be worked out leaves the grid position null.
SequencePoint CReducer::GridTarget(const EllipsoidVector& vector, const NEE& station, double shift[3]) {
    const XfChain* chain = ProjectSequence();
    SequencePoint point = NullPoint(chain != nullptr);
    XfSetNull(shift);
    if (!chain) return point;
    XfPolar polar = PolarOf(vector, settings_.scaleFactor, chain);
    polar.stationGrid[0] = station.north;
    polar.stationGrid[1] = station.east;
    polar.stationGrid[2] = station.elevation;
    XfSetNull(polar.stationLocal);
    polar.shiftWanted = ShiftWanted() ? 1 : 0;
    double local[3];
    if (!PolarOnEllipsoid(&polar) || !WgsToLocalGeodetic(local, polar.target, chain, 0)) return point;
    const GpsCalibration& c = constants_.calibration;
    if (polar.shiftWanted) {
        const double adjustmentOrigin[3] = {c.origin.north, c.origin.east, c.origin.elevation};
        if (!OriginGridShift(shift, c.projectionOrigin, adjustmentOrigin, chain)) return point;
    }
    double grid[3];
    LocalGeodeticToGrid(grid, local, chain, 0, polar.shiftWanted ? shift : nullptr);
    point.grid = {grid[0], grid[1], grid[2]};
    return point;
}

SequencePoint CReducer::GridGpsTarget(const EllipsoidVector& vector, const NEE& station) {
    double shift[3];
    SequencePoint point = GridTarget(vector, station, shift);
    if (!point.converted) return point;
    // A calibrated book takes the grid position without the shift.
    if (!XfAnyNull(shift) && settings_.calibrated) {
        point.grid.north -= shift[0];
        point.grid.east -= shift[1];
        point.grid.elevation -= shift[2];
    }
    point.grid = ApplyGpsAdjustments(point.grid);
    return point;
}

SequencePoint CReducer::GridConventionalTarget(const ObservationRecord& record, const StationSetUp& setUp) {
    const ReducedObservation r = ReduceObservation(record, setUp, settings_, constants_.instrument);
    double shift[3];
    SequencePoint point = GridTarget({r.slopeDistance, r.zenithAngle, r.azimuth, 0, 0}, setUp.station, shift);
    if (!point.converted) return point;
    // Adjustments keyed in were measured from the local origin: they take the shift once more.
    if (XfAnyNull(shift)) shift[0] = shift[1] = shift[2] = 0;
    const GpsCalibration& c = constants_.calibration;
    if (c.verticalSeen && c.verticalKeyedIn) point.grid.elevation += shift[2];
    if (c.horizontalSeen && c.horizontalKeyedIn) {
        point.grid.north += shift[0];
        point.grid.east += shift[1];
    }
    point.grid = ApplyGpsAdjustments(point.grid);
    return point;
}
