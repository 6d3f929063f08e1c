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

// A conventional observation reduced in its set-up.
struct ReducedObservation {
    double slopeDistance; // mark to mark, with prism constant, offsets and PPM
    double zenithAngle;   // mark to mark, face one, collimation and curvature applied
    double horizontalAngle;
    double azimuth;
    int32_t face; // 1: the reading was taken on face two
};

ReducedObservation ReduceObservation(const ObservationRecord& record, const StationSetUp& setUp,
                                     const ReductionSettings& settings,
                                     const InstrumentConstants& instrument);

struct Distances {
    double horizontal, vertical;
};

// The slope distance at the zenith angle from a station at that elevation.
Distances ReduceDistances(double slopeDistance, double zenithAngle, double stationElevation,
                          const ReductionSettings& settings);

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

// A GPS station's antenna height at the mark from the height as recorded and the base
// receiver's antenna. A slant height shorter than the antenna's radius is taken as measured
// vertically (slantBelowRadius is set); a negative slant height gives unchanged.
double StationAntennaHeight(double recordedHeight, const AntennaSetup& antenna, double unchanged,
                            bool* slantBelowRadius);
