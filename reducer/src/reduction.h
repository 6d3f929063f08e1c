// The reduction steps: each a function of the record's values, the set-up it was measured in,
// the field book's settings and the book's constants, answering its result and changing nothing
// else. ReduceObservation applies the instrument corrections and the orientation to a
// conventional observation, ReduceDistances splits a slope distance and applies the sea-level,
// chord and scale corrections, ReduceGpsObservation brings a GPS vector mark to mark,
// ComputeTarget lays a result off from the station in the plane and ApplyGpsAdjustments puts a
// GPS-derived point through the plane curvature and the book's calibration. The survey math of
// each elementary step is CRCMath's (rcmath.h): its constants, null rules and accuracy hold here.
//
// Angles are radians, lengths metres; inside ReduceObservation the angles go to degrees, are
// worked and normalised there, and come back.
#pragma once

#include "rawrecords.h"
#include "reductionsettings.h"
#include "solve.h"

#include <optional>

// Steps 1 to 7 of an observation's reduction: the readings to a right-hand circle, zenith and
// face one, and the slope distance with the prism constant and the instrument's offsets (the
// REAL null when the offsets are longer than the distance). Angles in degrees.
struct InstrumentReading {
    double horizontalDegrees, zenithDegrees, slopeDistance;
    int32_t face;
};

InstrumentReading ReadInstrument(const ObservationRecord& record, const ReductionSettings& settings,
                                 const InstrumentConstants& instrument);

// A conventional observation reduced in its set-up.
struct ReducedObservation {
    double slopeDistance; // mark to mark, with prism constant, offsets and PPM
    double zenithAngle;   // mark to mark, face one, collimation and curvature applied
    double horizontalAngle;
    double azimuth;
    int32_t face; // 1: the reading was taken on face two
};

// Where the reduced line is laid off: in the plane of the book, or on the ellipsoid (grid and
// geodetic modes), which carries the earth's curvature itself.
enum class LaidOff { InPlane, OnEllipsoid };

// The back-bearing's circle reading is turned as the foresights are: mirrored on a left-hand
// circle and corrected for the horizontal collimation as a face-one reading (the back-bearing
// record has no vertical reading to tell its face; the foresights are brought to face one before
// they are oriented). A same-face angle between backsight and foresight so keeps no collimation.
// The curvature and refraction step lowers the zenith by (1 - k) s / 2R in the plane and raises
// it by the refraction part k s / 2R alone on the ellipsoid.
ReducedObservation ReduceObservation(const ObservationRecord& record, const StationSetUp& setUp,
                                     const ReductionSettings& settings, const InstrumentConstants& instrument,
                                     LaidOff laidOff = LaidOff::InPlane);
// The same from the record's instrument reading taken already (steps 8 on): the reading depends
// on the record, the settings and the instrument alone, so a pass that has taken it for the
// distance check reduces the record with it.
ReducedObservation ReduceObservation(const InstrumentReading& reading, const StationSetUp& setUp,
                                     const ReductionSettings& settings, const InstrumentConstants& instrument,
                                     LaidOff laidOff = LaidOff::InPlane);

struct Distances {
    double horizontal, vertical;
};

// The slope distance at the zenith angle from a station at that elevation. With the sea-level
// correction the horizontal distance is the arc at sea level under the line, worked from the
// line's direction in the station's horizon: the zenith as read, or, where the curvature and
// refraction step took the curvature (1 - k) s / 2R off it (curvatureTaken), with s / 2R put back,
// so the refraction stays corrected. Right whether the zenith step ran or not.
Distances ReduceDistances(double slopeDistance, double zenithAngle, double stationElevation,
                          const ReductionSettings& settings, bool curvatureTaken = false);

struct GpsVector {
    double slopeDistance, zenithAngle; // mark to mark
    double horizontalDistance, verticalDistance;
};

// A vector's slope distance and zenith between the antennas, brought to the marks.
GpsVector ReduceGpsObservation(double slopeDistance, double zenithAngle, double stationAntennaHeight,
                               double targetAntennaHeight);

// The point at the horizontal distance, azimuth and height difference from the station; all
// null when one of the three is null, a component null where the station's is.
NEE ComputeTarget(const NEE& station, double horizontalDistance, double azimuth, double verticalDistance);

// Plane curvature from the adjustment origin (only where a record gave one, in a project without
// a transformation), then the vertical and the horizontal adjustment of a calibrated book.
NEE ApplyGpsAdjustments(const NEE& target, const ReductionSettings& settings,
                        const GpsCalibration& calibration, bool projectHasTransformation);

// The longest distance an observation may lay off: the reduction's plane and spherical formulas
// are far from their millimetre there already.
constexpr double kLongestDistance = 100000; // metres

// Whether the distance an observation lays off can be reduced: the slope distance of an
// observation, an observation measured and corrected or a GPS vector, the horizontal distance
// of a reduced measurement. Refused: a distance that is negative, not finite or longer than
// kLongestDistance, and an observation whose EDM and reflector offsets are longer than its
// distance (no real root). A refused observation gives no point. For an observation whose
// distance is read through the instrument, the reading it took is handed out in taken (when
// given).
bool DistanceUsable(const RawRecord& record, const ReductionSettings& settings,
                    const InstrumentConstants& instrument, std::optional<InstrumentReading>* taken = nullptr);

// A GPS station's antenna height at the mark from the height as recorded and the base
// receiver's antenna. A slant height shorter than the antenna's radius is taken as measured
// vertically (slantBelowRadius is set); a negative slant height gives unchanged.
double StationAntennaHeight(double recordedHeight, const AntennaSetup& antenna, double unchanged,
                            bool* slantBelowRadius);
