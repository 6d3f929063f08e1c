// Reducing a GPS vector or a conventional observation on the WGS84 ellipsoid at the station and
// bringing the target into the project's system through its transformation sequence: latitude,
// longitude and height on the local datum in geodetic mode, northing, easting and elevation in
// grid mode (with the shift that ties the projection to the book's local origin). Each answers
// false, the target null, when the project's sequence cannot be had; a point that cannot be
// converted gets a null target.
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

} // namespace

bool CReducer::ShiftWanted() {
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    return ReadU32(project, ClassId::VProject, ProjectProp::InitCoordSetup) == 0;
}

XfPolar CReducer::PolarOfVector(const XfChain* chain, double instrumentHeight, double targetHeight) const {
    XfPolar polar = {};
    polar.slopeDistance = values_.slopeDistance;
    polar.zenith = values_.zenithAngle;
    polar.azimuth = values_.azimuth;
    polar.scaleFactor = values_.scaleFactor;
    polar.stationGrid[0] = values_.station.north;
    polar.stationGrid[1] = values_.station.east;
    polar.stationGrid[2] = values_.station.elevation;
    CopyTriple(polar.stationLocal, values_.stationLLH);
    polar.chain = chain;
    polar.instrumentHeight = instrumentHeight;
    polar.targetHeight = targetHeight;
    return polar;
}

bool CReducer::GpsToLLH() {
    const XfChain* chain = ProjectSequence();
    XfSetNull(values_.targetLLH);
    if (!chain) return false;
    XfPolar polar = PolarOfVector(chain, 0, 0);
    polar.geodetic = GeodeticMode() ? 1 : 0;
    polar.shiftWanted = ShiftWanted() ? 1 : 0;
    if (PolarOnEllipsoid(&polar)) WgsToLocalGeodetic(values_.targetLLH, polar.target, chain, polar.geodetic);
    return true;
}

bool CReducer::ConventionalToLLH() {
    ReduceObservation(); // mark to mark already: the polar heights stay 0
    return GpsToLLH();
}

// Steps 1 to 4 of the grid reductions: the target's grid position with the shift added when it
// is wanted, and the shift itself (null when not wanted or not to be had). A wanted shift that
// cannot be worked out leaves the grid position null.
bool CReducer::GridTarget(double instrumentHeight, double targetHeight, double grid[3], double shift[3]) {
    const XfChain* chain = ProjectSequence();
    XfSetNull(grid);
    XfSetNull(shift);
    if (!chain) return false;
    XfPolar polar = PolarOfVector(chain, instrumentHeight, targetHeight);
    polar.shiftWanted = ShiftWanted() ? 1 : 0;
    double local[3];
    if (!PolarOnEllipsoid(&polar) || !WgsToLocalGeodetic(local, polar.target, chain, 0)) return true;
    if (polar.shiftWanted) {
        const double adjustmentOrigin[3] = {values_.adjustmentOrigin[0], values_.adjustmentOrigin[1],
                                            values_.adjustmentOrigin[2]};
        if (!OriginGridShift(shift, values_.projectionOrigin, adjustmentOrigin, chain)) return true;
    }
    LocalGeodeticToGrid(grid, local, chain, 0, polar.shiftWanted ? shift : nullptr);
    return true;
}

void CReducer::TakeGridTarget(const double grid[3]) {
    values_.target = {grid[0], grid[1], grid[2]};
    ApplyGpsAdjustments();
}

bool CReducer::GridGpsTarget() {
    double grid[3], shift[3];
    if (!GridTarget(values_.stationAntennaHeight, values_.targetAntennaHeight, grid, shift)) {
        values_.target = {grid[0], grid[1], grid[2]};
        return false;
    }
    // A calibrated book takes the grid position without the shift.
    if (!XfAnyNull(shift) && values_.calibrated)
        for (int i = 0; i < 3; ++i)
            grid[i] -= shift[i];
    TakeGridTarget(grid);
    return true;
}

bool CReducer::GridConventionalTarget() {
    ReduceObservation();
    double grid[3], shift[3];
    if (!GridTarget(0, 0, grid, shift)) {
        values_.target = {grid[0], grid[1], grid[2]};
        return false;
    }
    // Adjustments keyed in were measured from the local origin: they take the shift once more.
    if (XfAnyNull(shift)) shift[0] = shift[1] = shift[2] = 0;
    if (values_.verticalAdjustmentSeen && values_.verticalAdjustmentKeyedIn) grid[2] += shift[2];
    if (values_.horizontalAdjustmentSeen && values_.horizontalAdjustmentKeyedIn) {
        grid[0] += shift[0];
        grid[1] += shift[1];
    }
    TakeGridTarget(grid);
    return true;
}
