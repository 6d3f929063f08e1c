// Reducing one record's measured values from its located station: the instrument
// corrections and the orientation of a conventional observation, the distances with their
// sea-level, chord and scale corrections, a GPS vector, and the target laid off from the
// station. Angles are taken to degrees, worked and normalised there, and brought back.
#include "creducer.h"

#include "recordaccess.h"

#include <math.h>

using reducer::IsNull;

namespace {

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

void CReducer::ReduceObservation() {
    ReducerValues& v = values_;
    double horizontal = v.rawHorizontal, vertical = v.rawVertical;
    // 1, 2: left-hand circles and vertical angles from the horizon, to right-hand and zenith.
    if (v.horizontalAngleDirection == 1 && !IsNull(horizontal)) horizontal = Rad(Norm(360 - Deg(horizontal)));
    if (v.verticalAngleReference == 1 && !IsNull(vertical)) vertical = Rad(Norm(360 - Deg(vertical) + 90));
    // 3 to 5: face and the face-one readings.
    const double verticalDegrees = IsNull(vertical) ? 0 : Deg(vertical);
    v.face = (!IsNull(vertical) && !(verticalDegrees >= 0 && verticalDegrees < 180)) ? 1 : 0;
    double zenith = v.face ? Norm(360 - verticalDegrees) : Norm(verticalDegrees);
    const double horizontalDegrees = IsNull(horizontal) ? 0 : Deg(horizontal);
    double angle = v.face ? Norm(horizontalDegrees + 180) : Norm(horizontalDegrees);
    // 6: the prism constant, kept in metres.
    double s = IsNull(v.slopeDistance) ? 0 : v.slopeDistance + v.prismConstant;
    // 7: EDM and reflector offsets by mounting type.
    if (v.mountingType == 0)
        s = math_.DistanceFromOffsetTarget(s, Rad(zenith), v.edmOffset, v.reflectorOffset);
    else if (v.mountingType == 1)
        s = math_.DistanceBetweenOffsets(s, Rad(zenith), v.edmOffset, v.reflectorOffset);
    // 8, 9: mark to mark, and the slope distance for the new zenith.
    const double zenithAtInstrument = zenith;
    zenith = math_.MarkToMarkZenith(s, Rad(zenith), v.instrumentHeight, v.targetHeight);
    s = math_.SlopeDistanceForZenith(s, Rad(zenithAtInstrument), Rad(zenith));
    // 10, 11: collimation, by face.
    const double verticalCollimation = Deg(v.verticalCollimation),
                 horizontalCollimation = Deg(v.horizontalCollimation);
    zenith = v.face ? Norm(zenith - verticalCollimation) : Norm(zenith + verticalCollimation);
    angle = v.face ? Norm(angle - horizontalCollimation) : Norm(angle + horizontalCollimation);
    // 12: orientation.
    const double azimuth = Norm(angle + Deg(v.backsightAzimuth) - Deg(v.backsightReading));
    // 13, 14: atmosphere, curvature and refraction.
    if (v.atmosphereCorrection) s = math_.ApplyPPM(s, v.ppm);
    if (v.curvatureRefractionCorrection)
        zenith = math_.CurvatureRefractionZenith(s, Rad(zenith), v.refractionConstant);
    v.zenithAngle = Rad(zenith);
    v.horizontalAngle = Rad(angle);
    v.azimuth = Rad(azimuth);
    v.slopeDistance = s;
}

void CReducer::ReduceDistances() {
    ReducerValues& v = values_;
    v.horizontalDistance = math_.HorizontalComponent(v.slopeDistance, v.zenithAngle);
    v.verticalDistance = math_.VerticalComponent(v.slopeDistance, v.zenithAngle);
    if (v.seaLevelCorrection) {
        v.horizontalDistance =
            math_.SeaLevelReduce(v.horizontalDistance, v.station.elevation, v.verticalDistance);
        v.horizontalDistance = math_.ArcFromChord(v.horizontalDistance);
    }
    v.horizontalDistance = v.horizontalDistance * v.scaleFactor;
}

void CReducer::ReduceGpsObservation() {
    ReducerValues& v = values_;
    const double zenithAtStation = v.zenithAngle;
    const double zenith =
        math_.MarkToMarkZenith(v.slopeDistance, v.zenithAngle, v.stationAntennaHeight, v.targetAntennaHeight);
    v.zenithAngle = Rad(zenith);
    v.slopeDistance = math_.SlopeDistanceForZenith(v.slopeDistance, zenithAtStation, v.zenithAngle);
    v.horizontalDistance = math_.HorizontalComponent(v.slopeDistance, v.zenithAngle);
    v.verticalDistance = math_.VerticalComponent(v.slopeDistance, v.zenithAngle);
}

void CReducer::ComputeTarget() {
    math_.PolarPoint(values_.station, values_.target, values_.horizontalDistance, values_.azimuth,
                     values_.verticalDistance);
}

bool CReducer::FindTargetHeight() {
    return FindTargetHeightAt(values_.currentRecordNumber);
}

// The nearest target record before the record gives the target height: the first pass fills
// the table from the last record back.
bool CReducer::FindTargetHeightAt(uint32_t recordNumber) {
    const TargetEntry* entry = Targets().FirstBelow(recordNumber);
    values_.targetHeight = entry ? entry->targetHeight : 0;
    return true;
}
