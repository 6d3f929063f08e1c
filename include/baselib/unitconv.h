// Conversions between the internal units (metres, square metres, cubic metres, radians,
// millimetres of mercury, degrees Celsius) and the units users choose. Each works in place on
// a double; the unit codes are the value indices of the formatters' unit enumerations:
//
//   length   0 metres, 1 feet, 2 yards, 3 inches, 4 miles, 5 US survey feet, 6 US survey
//            yards, 7 US survey inches, 8 US survey miles, 9 centimetres, 10 millimetres,
//            11 kilometres, 12 nautical miles
//   area     0 square metres, 1 hectares, 2 acres (4046.856 m2)
//   volume   0 cubic metres, 1 litres, 2 cubic yards (0.7645549 m3), 3 cubic feet (0.02831685 m3)
//   pressure 0 mmHg, 1 inches of mercury (25.4 mmHg), 2 millibars, 3 hectopascals (0.75006 mmHg)
//   angle    0 radians, 1 degrees, 2 gons, 3 mils (6400 to the circle), 4 semicircles
//   temperature 0 Fahrenheit, 1 Celsius; any code but 1 is taken as Fahrenheit
//
// The length and angle factors are exact to double rounding; the area, volume and pressure
// factors are the rounded values above, which stored figures were made with. A null value
// or a length, area, volume, pressure or angle code outside these lists leaves the
// value as it is.
#pragma once

#include "baselib/xebdefs.h"

XEBAPI void XebConvFromMeters(double* v, uint32_t unit);
XEBAPI void XebConvToMeters(double* v, uint32_t unit);
XEBAPI void XebConvFromMeters2(double* v, uint32_t unit);
XEBAPI void XebConvToMeters2(double* v, uint32_t unit);
XEBAPI void XebConvFromMeters3(double* v, uint32_t unit);
XEBAPI void XebConvToMeters3(double* v, uint32_t unit);
XEBAPI void XebConvFromMMHg(double* v, uint32_t unit);
XEBAPI void XebConvToMMHg(double* v, uint32_t unit);
XEBAPI void XebConvFromRadians(double* v, uint32_t unit);
XEBAPI void XebConvToRadians(double* v, uint32_t unit);
XEBAPI void XebConvFromCelsius(double* v, uint32_t unit);
XEBAPI void XebConvToCelsius(double* v, uint32_t unit);
