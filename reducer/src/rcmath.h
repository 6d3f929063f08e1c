// CRCMath: the reducer's small survey computations on nullable reals (the object server's
// REAL null). It has no state; one instance serves a run.
//
// Units: lengths in metres, angles in radians on input; results marked "degrees" are degrees
// in [0, 360] after Norm360 (the callers turn them back into radians). The earth radius is
// R = 6370000 m, with 1/(2R) = 7.849293563579278e-8 and 1/R = 1.5698587127158556e-7, and the
// inverse computations take 57.29577950560105 degrees a radian: these constants are part of
// the reductions' stored results and are kept as they are, not recomputed.
//
// Null inputs: each operation says what it answers; most answer 0, not null. A square root
// of a negative number (offsets longer than the distance, say) answers the REAL null; it never
// stops a run.
//
// Accuracy: each operation is a closed formula evaluated once in double precision; the
// results are exact to a few units in the last place of their inputs' scale (sub-micrometre
// for survey distances below 100 km).
#pragma once

#include <stdint.h>

struct NEE {
    double north, east, elevation; // metres
};

class CRCMath {
public:
    static constexpr double kEarthRadius = 6370000.0;                  // metres
    static constexpr double kHalfInverseRadius = 7.849293563579278e-8; // 1 / (2R), per metre

    // Norm360(x), degrees: fmod(x, 360) for x >= 0, else 360 - fmod(|x|, 360) (so -360 gives 360).
    static double Norm360(double degrees);
    // deg(a): radians to degrees by the run-time library's angle conversion.
    static double Degrees(double radians);
    // Degrees back to radians by the same conversion.
    static double Radians(double degrees);

    // point.elevation += d sin(d / 2R); a null leaves the point.
    void CurvatureCorrectElevation(NEE& point, double d) const;
    void ApplyHorizontalAdjustment(NEE& point, const NEE& origin, const NEE& translation, double rotation,
                                   double scale) const;
    void ApplyVerticalAdjustment(NEE& point, const NEE& origin, double slopeNorth, double slopeEast,
                                 double heightConstant) const;
    // The exact inverses of the two adjustments (a scale of 0 puts every point on the origin); a
    // null leaves the point.
    void InverseHorizontalAdjustment(NEE& point, const NEE& origin, const NEE& translation, double rotation,
                                     double scale) const;
    void InverseVerticalAdjustment(NEE& point, const NEE& origin, double slopeNorth, double slopeEast,
                                   double heightConstant) const;
    // Q from P: a null hd, az or vd nulls all of Q; a null component of P nulls that of Q.
    void PolarPoint(const NEE& from, NEE& to, double hd, double azimuth, double vd) const;
    double SpatialDistance(const NEE& a, const NEE& b) const;
    double AzimuthFromBacksight(double a, double b, double c) const; // degrees
    double CombineAngles(double q, double r, bool subtract) const;   // degrees
    double ReverseAzimuth(double a, int32_t flag) const;             // degrees
    double NegateAngle(double a) const;                              // degrees
    double MirrorAngle(double a, int32_t flag) const;                // degrees
    double ZenithFromElevationAngle(double a) const;                 // degrees
    int32_t IsFaceTwo(double zenith) const;
    double SlopeDistanceForZenith(double d, double z1, double z2) const;
    double ApplyPPM(double d, int32_t ppm) const;
    double AddMillimetres(double d, double millimetres) const;
    double DistanceBetweenOffsets(double q, double theta, double r, double s) const;
    double DistanceFromOffsetTarget(double q, double theta, double r, double s) const;
    double CurvatureRefractionZenith(double d, double zenith, double k) const; // degrees
    // The refraction part alone, for a line laid off on the ellipsoid, which carries the
    // earth's curvature itself: the ray bends down by k d / 2R, so the line of sight runs
    // below the reading: Norm360(deg zenith + d k / 2R).
    double RefractionZenith(double d, double zenith, double k) const;             // degrees
    double MarkToMarkZenith(double q, double zenith, double h1, double h2) const; // degrees
    // Steps 8 and 9 of an observation's reduction in one: the zenith (degrees) and slope
    // distance between the marks from a reading at the instrument h1 above its mark to a target
    // h2 above its own. The horizontal distance q sin z and the height difference
    // f = h1 + q cos z - h2 are kept whatever the direction: the formulas of MarkToMarkZenith
    // and SlopeDistanceForZenith where they hold, and for a line that is vertical (or of no
    // length) between the marks the slope distance |f|, for one that is level the zenith of
    // atan2(q sin z, f). Nulls: 0 and 0.
    struct MarkToMarkLine {
        double zenith; // degrees
        double slopeDistance;
    };
    MarkToMarkLine MarkToMark(double q, double zenith, double h1, double h2) const;
    double Multiply(double a, double b) const;
    double SeaLevelReduce(double d, double elevation, double heightDifference) const;
    double HorizontalComponent(double d, double zenith) const;
    double VerticalComponent(double d, double zenith) const;
    double ArcFromChord(double d) const;
    // The sea-level distance of a line of slope distance d at the zenith (in the station's
    // horizon) from a station at that elevation: the arc R atan2(d sin z, R + H + d cos z) on
    // the sphere of radius R under the line, exact for the sphere whatever the slope. Null: 0.
    double SeaLevelArc(double d, double zenith, double elevation) const;
    // The inverse between two known points: distance (reduced by the mean height and the
    // scale s), azimuth and zenith in radians. False, outputs untouched, when a coordinate is
    // null.
    bool TwoPointGeometry(const NEE& a, const NEE& b, double scale, double* distance, double* azimuth,
                          double* zenith) const;
};
