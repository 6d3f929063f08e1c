// Reducing a GPS vector or a conventional observation on the WGS84 ellipsoid at the station and
// bringing the target into the project's system through its transformation sequence: latitude,
// longitude and height on the local datum in geodetic mode, northing, easting and elevation in
// grid mode (with the shift that ties the projection to the book's local origin). Each answers
// not converted, the point null, when the project's sequence cannot be had; a point that cannot
// be converted is null.
//
// Grid mode keeps one azimuth convention (creducer.h): every azimuth the book stores or is typed
// (back-bearings, observations measured and corrected, reduced measurements) and every one the
// reduction works out from coordinates is a grid bearing, the bearing at the station of the
// line's direction in the grid. Where a line is laid off on the ellipsoid its grid bearing is
// turned to the true azimuth at the station by the grid bearing of true north there. GPS vectors
// are measured in the receiver's WGS84 frame: their azimuth is true as it stands.
//
// One frame: a station goes into the sequence as the point whose target the reduction would put
// where the station is, so the shift of an arbitrary origin (and, in a calibrated book, the
// calibration) that the targets take is taken off the station first.
#include "creducer.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/project.h"
#include "recschema/recordtypes.h"
#include "xfconvert.h"

#include <math.h>

using namespace reducer;

namespace {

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
    XfSetNull(polar.stationGrid);
    XfSetNull(polar.stationLocal);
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
    for (int i = 0; i < 3; ++i)
        polar.stationLocal[i] = stationLLH[i];
    polar.geodetic = GeodeticMode() ? 1 : 0;
    polar.shiftWanted = ShiftWanted() ? 1 : 0;
    if (PolarOnEllipsoid(&polar)) WgsToLocalGeodetic(point.llh, polar.target, chain, polar.geodetic);
    return point;
}

// On the ellipsoid an observation goes from the instrument to the target, each its height above
// its own mark along its own normal, as a GPS vector goes between its antennas: the reduction
// leaves the line as measured (no mark to mark in the station's vertical) and the polar point
// takes the heights.
EllipsoidVector CReducer::EllipsoidVectorOf(const ObservationRecord& record,
                                            const StationSetUp& setUp) const {
    StationSetUp asMeasured = setUp;
    asMeasured.instrumentHeight = asMeasured.targetHeight = 0;
    const ReducedObservation r =
        ReduceObservation(record, asMeasured, settings_, constants_.instrument, LaidOff::OnEllipsoid);
    return {r.slopeDistance, r.zenithAngle, r.azimuth, setUp.instrumentHeight, setUp.targetHeight};
}

SequencePoint CReducer::ConventionalToLLH(const ObservationRecord& record, const StationSetUp& setUp) {
    return GpsToLLH(EllipsoidVectorOf(record, setUp), setUp.stationLLH);
}

bool CReducer::OriginShift(double shift[3]) {
    XfSetNull(shift);
    if (!ShiftWanted()) return true;
    const GpsCalibration& c = constants_.calibration;
    const double adjustmentOrigin[3] = {c.origin.north, c.origin.east, c.origin.elevation};
    return OriginGridShift(shift, c.projectionOrigin, adjustmentOrigin, ProjectSequence());
}

// The inverse of what a conventional target takes after the sequence (GridConventionalTarget):
// the calibration of a calibrated book undone, then the keyed-in adjustments' shift and the
// shift itself taken off.
NEE CReducer::ConventionalGridOf(const NEE& local, const double shift[3]) const {
    NEE point = local;
    const GpsCalibration& c = constants_.calibration;
    if (settings_.calibrated) {
        if (c.horizontalSeen)
            math_.InverseHorizontalAdjustment(point, c.origin, c.translation, c.rotation, c.scale);
        if (c.verticalSeen)
            math_.InverseVerticalAdjustment(point, c.origin, c.slopeNorth, c.slopeEast, c.heightConstant);
    }
    if (XfAnyNull(shift)) return point;
    if (c.verticalSeen && c.verticalKeyedIn) point.elevation -= shift[2];
    if (c.horizontalSeen && c.horizontalKeyedIn) {
        point.north -= shift[0];
        point.east -= shift[1];
    }
    point.north -= shift[0];
    point.east -= shift[1];
    point.elevation -= shift[2];
    return point;
}

// A GPS station's coordinates are those its vectors' targets come in before the book's
// calibration: with the shift in a book that is not calibrated, without it in one that is.
NEE CReducer::GpsGridOf(const NEE& station, const double shift[3]) const {
    if (XfAnyNull(shift) || settings_.calibrated) return station;
    return {station.north - shift[0], station.east - shift[1], station.elevation - shift[2]};
}

bool CReducer::GridBearingOfNorthAt(const NEE& grid, double* bearing) {
    double llh[3];
    return ToProjectLLH(grid, llh) && GridBearingOfNorth(bearing, llh, ProjectSequence());
}

// Steps 1 to 4 of the grid reductions: the station (in the grid) through the sequence, the
// vector laid off on the ellipsoid (a grid bearing turned to true first), the target's grid
// position with the shift added when it is wanted. A wanted shift that cannot be worked out, or
// a station that cannot be converted, leaves the position null.
SequencePoint CReducer::GridTarget(const EllipsoidVector& vector, const NEE& stationGrid, bool gridBearing,
                                   const double shift[3]) {
    const XfChain* chain = ProjectSequence();
    SequencePoint point = NullPoint(chain != nullptr);
    if (!chain) return point;
    const bool shiftWanted = ShiftWanted();
    if (shiftWanted && XfAnyNull(shift)) return point;
    XfPolar polar = PolarOf(vector, settings_.scaleFactor, chain);
    polar.stationGrid[0] = stationGrid.north;
    polar.stationGrid[1] = stationGrid.east;
    polar.stationGrid[2] = stationGrid.elevation;
    polar.shiftWanted = shiftWanted ? 1 : 0;
    if (gridBearing && !IsNull(polar.azimuth)) {
        double north;
        if (!GridBearingOfNorthAt(stationGrid, &north)) return point;
        polar.azimuth -= north;
    }
    double local[3], grid[3];
    if (!PolarOnEllipsoid(&polar) || !WgsToLocalGeodetic(local, polar.target, chain, 0)) return point;
    LocalGeodeticToGrid(grid, local, chain, 0, shiftWanted ? shift : nullptr);
    point.grid = {grid[0], grid[1], grid[2]};
    return point;
}

SequencePoint CReducer::GridGpsTarget(const EllipsoidVector& vector, const NEE& station) {
    double shift[3];
    if (!ProjectSequence()) return NullPoint(false);
    if (!OriginShift(shift)) return NullPoint(true);
    SequencePoint point = GridTarget(vector, GpsGridOf(station, shift), false, shift);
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

SequencePoint CReducer::GridConventionalTarget(const EllipsoidVector& vector, const StationSetUp& setUp) {
    double shift[3];
    if (!ProjectSequence()) return NullPoint(false);
    if (!OriginShift(shift)) return NullPoint(true);
    SequencePoint point = GridTarget(vector, ConventionalGridOf(setUp.station, shift), true, shift);
    if (!point.converted) return point;
    // Adjustments keyed in were measured from the local origin: they take the shift once more.
    double keyed[3] = {0, 0, 0};
    if (!XfAnyNull(shift))
        for (int i = 0; i < 3; ++i)
            keyed[i] = shift[i];
    const GpsCalibration& c = constants_.calibration;
    if (c.verticalSeen && c.verticalKeyedIn) point.grid.elevation += keyed[2];
    if (c.horizontalSeen && c.horizontalKeyedIn) {
        point.grid.north += keyed[0];
        point.grid.east += keyed[1];
    }
    point.grid = ApplyGpsAdjustments(point.grid);
    return point;
}

// An observation measured and corrected (slope distance and zenith mark to mark) and a reduced
// measurement (horizontal and vertical distance in the station's horizon, mark to mark) carry
// their vector and its grid bearing; an observation is reduced first, with the refraction alone.
SequencePoint CReducer::GridObservationTarget(const RawRecord& record, const StationSetUp& setUp) {
    const ObservationRecord& o = *record.As<ObservationRecord>();
    switch (record.type) {
    case RecordType::RecObservation:
        return GridConventionalTarget(EllipsoidVectorOf(o, setUp), setUp);
    case RecordType::RecObservationMC:
        return GridConventionalTarget({o.slopeDistance, o.zenithAngle, o.azimuth, 0, 0}, setUp);
    default:
        return GridConventionalTarget({hypot(o.horizontalDistance, o.verticalDistance),
                                       atan2(o.horizontalDistance, o.verticalDistance), o.azimuth, 0, 0},
                                      setUp);
    }
}
