// Unit mapping of the record line.
#include "line/lineunits.h"

#include "baselib/unitconv.h"

#include <math.h>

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

} // namespace

// The layout's numbering is not the library's: layout value 2 gives code 5, so a layout value must
// not be handed to a conversion directly. An unlisted value, negative ones included, falls through
// to metres.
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

// The codes are offset from the layout values: 0 gives 1, 1 gives 2 and 2 gives 3, while library
// code 0 (radians) is reached only through the default. A zero-initialised LineUnits therefore
// means decimal degrees, not radians.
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

// The numbering is reversed against the layout: layout value 1 gives code 0, and 0 or any other
// value gives code 1.
uint32_t TemperatureUnitCode(int32_t temperatureUnit) {
    return temperatureUnit == 1 ? kFahrenheit : kCelsius;
}

namespace {

// The run-time library's conversions of a quantity: to the internal unit and back.
struct Conversion {
    void (*toInternal)(double*, uint32_t);
    void (*fromInternal)(double*, uint32_t);
};

// Must choose the same quantity as UnitCodeOf, because the codes overlap: 1 is international feet,
// decimal degrees, inches of mercury or Celsius depending on the function it is passed to.
// Temperature is handled by the default in both.
Conversion ConversionOf(LineQuantity quantity) {
    switch (quantity) {
    case LineQuantity::Distance:
        return {XebConvToMeters, XebConvFromMeters};
    case LineQuantity::Angle:
        return {XebConvToRadians, XebConvFromRadians};
    case LineQuantity::Pressure:
        return {XebConvToMMHg, XebConvFromMMHg};
    default:
        return {XebConvToCelsius, XebConvFromCelsius};
    }
}

uint32_t UnitCodeOf(LineQuantity quantity, const LineUnits& units) {
    switch (quantity) {
    case LineQuantity::Distance:
        return DistanceUnitCode(units.distanceUnit);
    case LineQuantity::Angle:
        return AngleUnitCode(units.angleUnit);
    case LineQuantity::Pressure:
        return PressureUnitCode(units.pressureUnit);
    default:
        return TemperatureUnitCode(units.temperatureUnit);
    }
}

} // namespace

double FromLine(LineQuantity quantity, double value, const LineUnits& units) {
    // Returned before the conversion, so a null keeps its exact bits.
    if (!isfinite(value)) return value;
    ConversionOf(quantity).toInternal(&value, UnitCodeOf(quantity, units));
    // A finite number can still overflow when the line's unit is the larger one: 1e308 inches of
    // mercury exceeds a double in mmHg and becomes 0.
    return isfinite(value) ? value : 0.0;
}

double ToLine(LineQuantity quantity, double value, const LineUnits& units) {
    // Converts the by-value parameter in place, so the caller's number stays in internal units.
    ConversionOf(quantity).fromInternal(&value, UnitCodeOf(quantity, units));
    return value;
}

} // namespace RecordLine
