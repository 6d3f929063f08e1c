// VRecHeader (class 0x430E): the first line of a data-collector file. It names the collector
// (its version text chooses the file's layout), its serial number, the date and time and the
// units every later line of the file is written in.
//
// Its line, the same in both layouts but for column 45:
//
//   columns  width  content
//   0-1      2      record type, "00" (the constructors store none)
//   2-3      2      derivation code
//   4-19     16     version text, right-aligned; "VQX57" and most models: the long layout,
//                   "VQX41", "VQX6", "VQX46", "VQX52": the short layout
//   20-23    4      serial number, zero-padded
//   24-39    16     date and time text, right-aligned
//   40-44    1 each angle, distance, pressure, temperature unit, coordinate order (value + 1)
//   45       1      angle direction (0 Right, 1 Left), written in the long layout only
//
// Reading the line stores the units, the coordinate order, the angle direction and the
// layout into the file's line layout context, so every later line is read with them.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecHeader level.
struct RecHeaderProp {
    enum : uint16_t {
        Version,         // "Version", STRING
        SerialNumber,    // "Serial Number", INT
        DateTime,        // "Date/Time", STRING
        AngleUnit,       // "Angle Unit", Angle_Type
        DistanceUnit,    // "Distance Unit", Distance_Type
        PressureUnit,    // "Pressure Unit", Pressure_Type
        TemperatureUnit, // "Temperature Unit", Temperature_Type
        CoordPrompt,     // "Coord Prompt", CoordPrompt_Type
        AngleLeftRight,  // "Angle Left/Right", AngleLtRt_Type
        Count
    };
};

class VRecHeader : public VRecBase {};
