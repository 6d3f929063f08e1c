// Unit mapping of the record line.
#include "line/lineunits.h"

#include "baselib/unitconv.h"

namespace RecordLine {

namespace {

// Codes of the run-time library's conversions (see baselib/unitconv.h).
const uint32_t kMetres = 0;
const uint32_t kInternationalFeet = 1;
const uint32_t kUsSurveyFeet = 5;
const uint32_t kRadians = 0;
const uint32_t kGons = 2;
const uint32_t kMils = 3;
const uint32_t kMmHg = 0;
const uint32_t kInchesHg = 1;
const uint32_t kMillibars = 2;
const uint32_t kFahrenheit = 0;
const uint32_t kCelsius = 1;

double Converted(void (*convert)(double*, uint32_t), double value, uint32_t code) {
    convert(&value, code);
    return value;
}

} // namespace

uint32_t DistanceUnitCode(int32_t distanceUnit) {
    switch (distanceUnit) {
    case 1:
        return kInternationalFeet;
    case 2:
        return kUsSurveyFeet;
    default:
        return kMetres;
    }
}

uint32_t AngleUnitCode(int32_t angleUnit) {
    switch (angleUnit) {
    case 0:
        return kDecimalDegreesCode;
    case 1:
        return kGons;
    case 2:
        return kMils;
    default:
        return kRadians;
    }
}

uint32_t PressureUnitCode(int32_t pressureUnit) {
    switch (pressureUnit) {
    case 0:
        return kMmHg;
    case 1:
        return kInchesHg;
    default:
        return kMillibars;
    }
}

uint32_t TemperatureUnitCode(int32_t temperatureUnit) {
    return temperatureUnit == 1 ? kFahrenheit : kCelsius;
}

double DistanceFromLine(double value, const LineUnits& units) {
    return Converted(XebConvToMeters, value, DistanceUnitCode(units.distanceUnit));
}
double DistanceToLine(double value, const LineUnits& units) {
    return Converted(XebConvFromMeters, value, DistanceUnitCode(units.distanceUnit));
}
double AngleFromLine(double value, const LineUnits& units) {
    return Converted(XebConvToRadians, value, AngleUnitCode(units.angleUnit));
}
double AngleToLine(double value, const LineUnits& units) {
    return Converted(XebConvFromRadians, value, AngleUnitCode(units.angleUnit));
}
double PressureFromLine(double value, const LineUnits& units) {
    return Converted(XebConvToMMHg, value, PressureUnitCode(units.pressureUnit));
}
double PressureToLine(double value, const LineUnits& units) {
    return Converted(XebConvFromMMHg, value, PressureUnitCode(units.pressureUnit));
}
double TemperatureFromLine(double value, const LineUnits& units) {
    return Converted(XebConvToCelsius, value, TemperatureUnitCode(units.temperatureUnit));
}
double TemperatureToLine(double value, const LineUnits& units) {
    return Converted(XebConvFromCelsius, value, TemperatureUnitCode(units.temperatureUnit));
}

} // namespace RecordLine
