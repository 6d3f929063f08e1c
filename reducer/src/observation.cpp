// The reduction steps of one record's measured values (reduction.h), and the values a locate
// answers.
#include "reduction.h"

#include "recordaccess.h"

#include "recschema/recordtypes.h"

#include <math.h>

using reducer::IsNull;
using reducer::NullReal;

namespace {

const CRCMath kMath;

double Deg(double radians) {
    return CRCMath::Degrees(radians);
}

double Rad(double degrees) {
    return CRCMath::Radians(degrees);
}

double Norm(double degrees) {
    return CRCMath::Norm360(degrees);
}

} // namespace

// The coordinates start as null but the heights as plain zeros, so found is what tells a caller
// whether a point exists. LocatedAt and LocatedAtLLH start from this value and overwrite only what
// they know.
Located NotLocated() {
    const double null = NullReal();
    return {false, {null, null, null}, {null, null, null}, 0, 0, false};
}

// The geodetic triple stays null here, just as LocatedAtLLH leaves the plane position null, so
// code reading either one must know which kind of locate answered.
Located LocatedAt(const NEE& position, double instrumentHeight, double antennaHeight) {
    Located located = NotLocated();
    located.found = true;
    located.position = position;
    located.instrumentHeight = instrumentHeight;
    located.antennaHeight = antennaHeight;
    return located;
}

Located LocatedAtLLH(const double llh[3], double instrumentHeight) {
    Located located = NotLocated();
    located.found = true;
    for (int i = 0; i < 3; ++i)
        located.llh[i] = llh[i];
    located.instrumentHeight = instrumentHeight;
    return located;
}

// The found flag is not looked at or carried over: a station that was not located gives a set-up
// with null coordinates and zero heights.
StationSetUp SetUpOn(const Located& station, const Orientation& orientation, double targetHeight) {
    return {station.position,
            {station.llh[0], station.llh[1], station.llh[2]},
            station.instrumentHeight,
            station.antennaHeight,
            targetHeight,
            orientation};
}

// Takes the record's angles in radians and returns them in degrees; ReduceObservation relies on
// that unit.
InstrumentReading ReadInstrument(const ObservationRecord& record, const ReductionSettings& settings,
                                 const InstrumentConstants& instrument) {
    double horizontal = record.rawHorizontal, vertical = record.rawVertical;
    // 1, 2: left-hand circles and vertical angles from the horizon, to right-hand and zenith.
    if (settings.horizontalAngleDirection == 1 && !IsNull(horizontal))
        horizontal = Rad(Norm(360 - Deg(horizontal)));
    // A vertical angle of 10 degrees above the horizon becomes 360 - 10 + 90 = 440, normalised to
    // a zenith of 80. This must come before the face is decided, since the face test expects a
    // zenith circle.
    if (instrument.verticalAngleReference == 1 && !IsNull(vertical))
        vertical = Rad(Norm(360 - Deg(vertical) + 90));
    // 3 to 5: face and the face-one readings.
    const double verticalDegrees = IsNull(vertical) ? 0 : Deg(vertical);
    // Zenith readings from 0 up to but not including 180 are face one (0), the rest face two (1).
    // A reading of 270 with a horizontal circle of 200 is face two and becomes zenith 90,
    // horizontal 20. A null vertical counts as face one with zenith 0.
    const int32_t face = (!IsNull(vertical) && !(verticalDegrees >= 0 && verticalDegrees < 180)) ? 1 : 0;
    const double zenith = face ? Norm(360 - verticalDegrees) : Norm(verticalDegrees);
    const double horizontalDegrees = IsNull(horizontal) ? 0 : Deg(horizontal);
    const double angle = face ? Norm(horizontalDegrees + 180) : Norm(horizontalDegrees);
    // 6: the prism constant, kept in metres.
    double s = IsNull(record.slopeDistance) ? 0 : record.slopeDistance + settings.prismConstant;
    // 7: EDM and reflector offsets by mounting type.
    if (instrument.mountingType == 0)
        s = kMath.DistanceFromOffsetTarget(s, Rad(zenith), instrument.edmOffset, instrument.reflectorOffset);
    else if (instrument.mountingType == 1)
        s = kMath.DistanceBetweenOffsets(s, Rad(zenith), instrument.edmOffset, instrument.reflectorOffset);
    return {angle, zenith, s, face};
}

namespace {

// Zero and the limit itself both pass.
bool Usable(double distance) {
    return !IsNull(distance) && isfinite(distance) && distance >= 0 && distance <= kLongestDistance;
}

} // namespace

// Steps 1 to 7 run here and the rest in the overload below. A caller that already holds the
// reading from DistanceUsable can pass it to that overload instead of reading the instrument
// twice.
ReducedObservation ReduceObservation(const ObservationRecord& record, const StationSetUp& setUp,
                                     const ReductionSettings& settings, const InstrumentConstants& instrument,
                                     LaidOff laidOff) {
    return ReduceObservation(ReadInstrument(record, settings, instrument), setUp, settings, instrument,
                             laidOff);
}

ReducedObservation ReduceObservation(const InstrumentReading& reading, const StationSetUp& setUp,
                                     const ReductionSettings& settings, const InstrumentConstants& instrument,
                                     LaidOff laidOff) {
    const int32_t face = reading.face;
    double angle = reading.horizontalDegrees;
    // 8, 9: mark to mark, the height difference kept whatever the direction.
    const CRCMath::MarkToMarkLine line = kMath.MarkToMark(reading.slopeDistance, Rad(reading.zenithDegrees),
                                                          setUp.instrumentHeight, setUp.targetHeight);
    // MarkToMark takes its zenith in radians but gives it back in degrees, so the collimation
    // below is added in degrees.
    double zenith = line.zenith, s = line.slopeDistance;
    // 10, 11: collimation, by face.
    const double verticalCollimation = Deg(instrument.verticalCollimation),
                 horizontalCollimation = Deg(instrument.horizontalCollimation);
    // The sign turns with the face because the zenith was already mirrored to face one: with a
    // correction of 0.01, a raw 270 should read 270.01, which mirrors to 89.99, so the correction
    // is subtracted from 90.
    zenith = face ? Norm(zenith - verticalCollimation) : Norm(zenith + verticalCollimation);
    angle = face ? Norm(angle - horizontalCollimation) : Norm(angle + horizontalCollimation);
    // 12: orientation, the backsight reading turned as a face-one foresight is.
    const Orientation& o = setUp.orientation;
    double backsightReading = Deg(o.backsightReading);
    // The backsight circle needs the same mirroring ReadInstrument gave the foresight, or their
    // difference would turn the wrong way.
    if (settings.horizontalAngleDirection == 1) backsightReading = Norm(360 - backsightReading);
    // Adding the collimation to both readings lets it cancel on face one: angle 75.01, backsight
    // azimuth 100 and backsight reading 30.01 give 145, the same as without collimation.
    if (horizontalCollimation != 0) backsightReading += horizontalCollimation;
    const double azimuth = Norm(angle + Deg(o.backsightAzimuth) - backsightReading);
    // 13, 14: atmosphere, curvature and refraction.
    if (settings.atmosphereCorrection) s = kMath.ApplyPPM(s, settings.ppm);
    // Uses the distance already corrected for atmosphere. For a point laid off on the ellipsoid
    // only refraction is applied to the zenith, without the plane's curvature term.
    if (settings.curvatureRefractionCorrection)
        zenith = laidOff == LaidOff::OnEllipsoid
                     ? kMath.RefractionZenith(s, Rad(zenith), settings.refractionConstant)
                     : kMath.CurvatureRefractionZenith(s, Rad(zenith), settings.refractionConstant);
    return {s, Rad(zenith), Rad(angle), Rad(azimuth), face};
}

bool DistanceUsable(const RawRecord& record, const ReductionSettings& settings,
                    const InstrumentConstants& instrument, std::optional<InstrumentReading>* taken) {
    const ObservationRecord* o = record.As<ObservationRecord>();
    // A record without observation data has no distance to reject.
    if (!o) return true;
    switch (record.type) {
    case RecordType::RecObservation: {
        // The raw distance is tested first because ReadInstrument turns a null into 0, which would
        // pass the test after it.
        if (!Usable(o->slopeDistance)) return false;
        const InstrumentReading reading = ReadInstrument(*o, settings, instrument);
        if (taken) *taken = reading;
        // The constants can push a short distance below zero: 0.01 with a prism constant of -0.03
        // gives -0.02 and is refused. The reading has been handed out by then, so a caller should
        // use it only when the answer is true.
        return !IsNull(reading.slopeDistance) && isfinite(reading.slopeDistance) &&
               reading.slopeDistance >= 0;
    }
    case RecordType::RecReducedMeas:
    case RecordType::RecGPSRedMeas:
        // The vertical distance may be negative, so its size is compared with the limit.
        return Usable(o->horizontalDistance) && isfinite(o->verticalDistance) &&
               fabs(o->verticalDistance) <= kLongestDistance;
    default:
        return Usable(o->slopeDistance);
    }
}

Distances ReduceDistances(double slopeDistance, double zenithAngle, double stationElevation,
                          const ReductionSettings& settings, bool curvatureTaken) {
    Distances d = {kMath.HorizontalComponent(slopeDistance, zenithAngle),
                   kMath.VerticalComponent(slopeDistance, zenithAngle)};
    if (settings.seaLevelCorrection) {
        // When curvature has already been taken into the zenith, half the arc's angle is added
        // back, so that SeaLevelArc gets the zenith in the station's own horizon. Null values are
        // left out of the sum.
        const double inHorizon = curvatureTaken && !IsNull(slopeDistance) && !IsNull(zenithAngle)
                                     ? zenithAngle + slopeDistance * CRCMath::kHalfInverseRadius
                                     : zenithAngle;
        d.horizontal = kMath.SeaLevelArc(slopeDistance, inHorizon, stationElevation);
    }
    // The scale factor comes last and also multiplies a sea level arc; the vertical distance gets
    // neither correction.
    d.horizontal = d.horizontal * settings.scaleFactor;
    return d;
}

GpsVector ReduceGpsObservation(double slopeDistance, double zenithAngle, double stationAntennaHeight,
                               double targetAntennaHeight) {
    // Mark to mark, the height difference kept whatever the direction.
    const CRCMath::MarkToMarkLine line =
        kMath.MarkToMark(slopeDistance, zenithAngle, stationAntennaHeight, targetAntennaHeight);
    const double zenith = Rad(line.zenith), s = line.slopeDistance;
    return {s, zenith, kMath.HorizontalComponent(s, zenith), kMath.VerticalComponent(s, zenith)};
}

NEE ComputeTarget(const NEE& station, double horizontalDistance, double azimuth, double verticalDistance) {
    NEE target;
    kMath.PolarPoint(station, target, horizontalDistance, azimuth, verticalDistance);
    return target;
}

NEE ApplyGpsAdjustments(const NEE& point, const ReductionSettings& settings,
                        const GpsCalibration& calibration, bool projectHasTransformation) {
    // Each step works on the result of the one before: the vertical adjustment runs while north
    // and east are still unadjusted, and the horizontal one moves them afterwards.
    NEE target = point;
    const NEE& origin = calibration.origin;
    // Plane curvature is measured from the adjustment origin, so it applies only where a
    // projection or adjustment record gave one: from the grid's 0,0 it would grow with the
    // coordinates.
    if (settings.planeCurvatureCorrection && calibration.originGiven && !projectHasTransformation &&
        !IsNull(target.north) && !IsNull(target.east) && !IsNull(target.elevation))
        kMath.CurvatureCorrectElevation(target, kMath.SpatialDistance(origin, target));
    if (calibration.verticalSeen && settings.calibrated)
        kMath.ApplyVerticalAdjustment(target, origin, calibration.slopeNorth, calibration.slopeEast,
                                      calibration.heightConstant);
    if (calibration.horizontalSeen && settings.calibrated)
        kMath.ApplyHorizontalAdjustment(target, origin, calibration.translation, calibration.rotation,
                                        calibration.scale);
    return target;
}

double StationAntennaHeight(double height, const AntennaSetup& antenna, double unchanged,
                            bool* slantBelowRadius) {
    // Offset and radius are scaled by a thousandth to the unit of the height, as from millimetres
    // to metres.
    const double offset = antenna.verticalOffset * 0.001;
    const double radius = antenna.radius * 0.001;
    if (slantBelowRadius) *slantBelowRadius = false;
    if (height == 0) return offset;
    if (antenna.measurementMethod == 0) return height + offset;
    // Only negative heights get here, as zero has returned above; the caller's earlier value comes
    // back without an offset.
    if (height <= 0) return unchanged;
    // A slant height is the hypotenuse over the antenna radius: height 1.5, radius 200 and offset
    // 50 give sqrt(2.25 - 0.04) + 0.05, about 1.537. A height equal to the radius leaves just the
    // offset.
    if (height >= radius) return sqrt(height * height - radius * radius) + offset;
    if (slantBelowRadius) *slantBelowRadius = true;
    return height + offset;
}
