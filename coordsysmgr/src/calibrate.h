// Plane Helmert calibration: a horizontal similarity (scale k, rotation θ, shifts tE and tN
// about a chosen origin) and a vertical inclined plane (constant C and slopes SE, SN about the
// origin) fitted to at most 8 common points. The routines keep no state, allocate nothing and
// show nothing; the Helmert dialog fills the records and turns the result codes into messages.
//
// Units: plane coordinates and shifts in metres, θ in radians, k a plain factor, slopes in
// metres per metre.
//
// Horizontal model, with E' = E − E0, N' = N − N0, u = E'·cos θ − N'·sin θ and
// v = N'·cos θ + E'·sin θ: east' = k·u + tE + E0, north' = k·v + tN + N0. Start values come from
// the first two distinct source points and their destinations; three or more points are fitted
// by Gauss–Newton passes (4 × 4 normal equations solved by Cramer's rule), ending when
// |δk| < 5e-8, |δθ| < 2.4e-8 rad and both shift increments are below T (1 mm for passes 1-4,
// 3 mm from pass 5, 5 mm from pass 7); the last increments are not added, so the parameters are
// within those increments of the least-squares optimum.
//
// Vertical model: elevation' − elevation = SE·E' + SN·N' + C, fitted by linear least squares
// (3 × 3 normal equations, Cramer's rule); the increments' test is 1e-6.
#pragma once

#include <stdint.h>

enum CalibrationResult : int32_t {
    kCalibrationDone = 1,
    kCalibrationNoPoints = 2003,
    kCalibrationTwoPoints = 2004, // the vertical fit cannot use exactly two points
    kCalibrationTooManyPasses = 2005,
    kCalibrationSingular = 2006,
};

constexpr int kCalibrationMaxPoints = 8;
constexpr int kCalibrationMaxPasses = 10;

// The constants the fits share: a null real of −9e99 and a zero, with helpers to clear results.
class Calibrate {
public:
    const double nullValue = -9e99;
    const double zero = 0.0;

    void SetNull(double* a, double* b = nullptr, double* c = nullptr, double* d = nullptr) const;
    void SetZero(double* a, double* b = nullptr, double* c = nullptr, double* d = nullptr) const;
    void SetNullRun(double* values, int count) const;
    void SetZeroRun(double* values, int count) const;
    bool IsNull(double value) const { return value == nullValue; }
    bool IsZero(double value) const { return value == zero; }
};

struct HorizontalPoints {
    int32_t nPts;
    double sourceEast[kCalibrationMaxPoints];
    double sourceNorth[kCalibrationMaxPoints];
    double destEast[kCalibrationMaxPoints];
    double destNorth[kCalibrationMaxPoints];
    double eastResidual[kCalibrationMaxPoints];  // written by the fit
    double northResidual[kCalibrationMaxPoints]; // written by the fit
    double sumOfSquares;                         // written by the fit
    uint8_t passes;                              // written by the fit
};

struct HorizontalParameters {
    double k, theta, tE, tN; // written by the fit
    double E0, N0;           // the origin, supplied by the caller
};

struct VerticalPoints {
    uint8_t nPts;
    double sourceEast[kCalibrationMaxPoints];
    double sourceNorth[kCalibrationMaxPoints];
    double sourceElev[kCalibrationMaxPoints];
    double destElev[kCalibrationMaxPoints];
    double residual[kCalibrationMaxPoints]; // written by the fit
    double sumOfSquares;                    // written by the fit
    uint8_t passes;                         // written by the fit
};

struct VerticalParameters {
    double C, SE, SN; // written by the fit
    double E0, N0;    // the origin, supplied by the caller
};

int32_t CalibrateHorizontalAboutOrigin(const Calibrate& constants, HorizontalPoints& points,
                                       HorizontalParameters& params);
int32_t CalibrateVerticalAboutOrigin(const Calibrate& constants, VerticalPoints& points,
                                     VerticalParameters& params);
