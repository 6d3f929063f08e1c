// The layout and units of a record line, and the mapping of the line layout context's
// enumerated values onto the unit codes of the run-time library's conversions.
//
// Values inside records are in internal units (metres, radians, mmHg, degrees Celsius); a
// line carries them in the units its layout names:
//
//   distance unit (Distance_Type)      0 metres, 1 international feet, 2 US survey feet;
//                                      any other value metres
//   angle unit (Angle_Type)            0 decimal degrees, 1 gons, 2 mils; any other radians
//   pressure unit (Pressure_Type)      0 mmHg, 1 inches of mercury; any other millibars
//   temperature unit (Temperature_Type) 1 Fahrenheit; any other Celsius
//
// Angles are decimal numbers of the angle unit, never degrees-minutes-seconds. The layout is
// long (16-column point ids and numbers) for VQX type 1 and short (4-column point ids,
// 10-column numbers) for any other value.
#pragma once

#include <stdint.h>

namespace RecordLine {

// The settings of one file that the line fields are read and written with.
struct LineUnits {
    int32_t vqxType = 0;
    int32_t coordOrder = 0; // 0 northing before easting, any other value easting first
    int32_t distanceUnit = 0;
    int32_t angleUnit = 0;
    int32_t pressureUnit = 0;
    int32_t temperatureUnit = 0;

    bool IsLong() const { return vqxType == 1; }
    bool NorthFirst() const { return coordOrder == 0; }
    uint32_t PointIdWidth() const { return IsLong() ? 16 : 4; }
    uint32_t NumberWidth() const { return IsLong() ? 16 : 10; }
};

// Unit codes of XebConvToMeters and its kin for the line layout context's values.
uint32_t DistanceUnitCode(int32_t distanceUnit);
uint32_t AngleUnitCode(int32_t angleUnit);
uint32_t PressureUnitCode(int32_t pressureUnit);
uint32_t TemperatureUnitCode(int32_t temperatureUnit);

// The conversion code of decimal degrees, for the fields that hold latitudes and longitudes
// in degrees whatever the file's angle unit.
const uint32_t kDecimalDegreesCode = 1;

// The kinds of numbers whose unit the line layout names.
enum class LineQuantity { Distance, Angle, Pressure, Temperature };

// Between the line's unit and the internal unit; the REAL null passes unchanged. A line
// value whose internal value is beyond the range of a double reads as 0, as a number field
// beyond that range does. ToLine may answer an infinity (above about 5.5e307 m in feet): the
// writers put a value that is no finite number as the field's null (line/linewriter.h).
double FromLine(LineQuantity quantity, double value, const LineUnits& units);
double ToLine(LineQuantity quantity, double value, const LineUnits& units);

} // namespace RecordLine
