// Unit conversions: each unit's factor against the internal unit, applied in place.
#include "baselib/unitconv.h"
#include "baselib/angles.h"

#include <iterator>

namespace {

using baselib::kPi;

// Units per metre.
const double kLength[] = {
    1.0,                   // metres
    3.280839895013123,     // feet (0.3048 m)
    1.0936132983377076,    // yards
    39.370078740157474,    // inches
    0.0006213711922373339, // miles
    3.2808333333333333,    // US survey feet (1200/3937 m)
    1.093611111111111,     // US survey yards
    39.37,                 // US survey inches
    0.0006213699494949494, // US survey miles
    100.0,                 // centimetres
    1000.0,                // millimetres
    0.001,                 // kilometres
    0.0005399568022747156, // nautical miles
};
// Square metres per unit.
const double kArea[] = {1.0, 10000.0, 4046.856};
// Cubic metres per unit.
const double kVolume[] = {1.0, 0.001, 0.7645549, 0.02831685};
// Millimetres of mercury per unit.
const double kPressure[] = {1.0, 25.4, 0.75006, 0.75006};
// Units per radian.
const double kAngle[] = {1.0, 180.0 / kPi, 200.0 / kPi, 3200.0 / kPi, 1.0 / kPi};

const uint32_t kCelsius = 1;

template <size_t N>
void Multiply(double* v, uint32_t unit, const double (&factors)[N]) {
    if (v && unit < N) *v *= factors[unit];
}

template <size_t N>
void Divide(double* v, uint32_t unit, const double (&factors)[N]) {
    if (v && unit < N) *v /= factors[unit];
}

} // namespace

XEBAPI void XebConvFromMeters(double* v, uint32_t unit) {
    Multiply(v, unit, kLength);
}
XEBAPI void XebConvToMeters(double* v, uint32_t unit) {
    Divide(v, unit, kLength);
}
XEBAPI void XebConvFromMeters2(double* v, uint32_t unit) {
    Divide(v, unit, kArea);
}
XEBAPI void XebConvToMeters2(double* v, uint32_t unit) {
    Multiply(v, unit, kArea);
}
XEBAPI void XebConvFromMeters3(double* v, uint32_t unit) {
    Divide(v, unit, kVolume);
}
XEBAPI void XebConvToMeters3(double* v, uint32_t unit) {
    Multiply(v, unit, kVolume);
}
XEBAPI void XebConvFromMMHg(double* v, uint32_t unit) {
    Divide(v, unit, kPressure);
}
XEBAPI void XebConvToMMHg(double* v, uint32_t unit) {
    Multiply(v, unit, kPressure);
}
XEBAPI void XebConvFromRadians(double* v, uint32_t unit) {
    Multiply(v, unit, kAngle);
}
XEBAPI void XebConvToRadians(double* v, uint32_t unit) {
    Divide(v, unit, kAngle);
}

// Every unit but Celsius is Fahrenheit.
XEBAPI void XebConvFromCelsius(double* v, uint32_t unit) {
    if (v && unit != kCelsius) *v = *v * 1.8 + 32.0;
}
XEBAPI void XebConvToCelsius(double* v, uint32_t unit) {
    if (v && unit != kCelsius) *v = (*v - 32.0) * 0.5555555555555556;
}
