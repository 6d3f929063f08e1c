// VRecInstrument (class 0x430D, record type 1): the EDM and theodolite of a set-up, their
// offsets and the prism constant.
//
//   columns (long / short)   width      content
//   0-3                                 record type "01", derivation code
//   4                        1          EDM type as one code character
//   5-20                     16         EDM description, left-aligned (a longer one whole)
//   21-26                    6          EDM serial number, zero-padded
//   27-42                    16         theodolite description, left-aligned
//   43-48                    6          theodolite serial number, zero-padded
//   49                       1          mounting type (value + 1)
//   50                       1          vertical angle reference (value + 1)
//   51-66 / 51-60            16 / 10    EDM offset, distance unit
//   67-82 / 61-70            16 / 10    reflector offset, distance unit
//   83-98 / 71-80            16 / 10    prism constant, always metres
//
// The three numbers are written with three decimals, left-aligned and not cut. Reading the
// line stores the mounting type and the vertical angle reference into the line layout
// context.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecInstrument level.
struct RecInstrumentProp {
    enum : uint16_t {
        EdmType,                // "EDM Type", EDM_Type (31 "Unknown Type")
        EdmDescription,         // "EDM Description", STRING
        EdmSerialNumber,        // "EDM Serial Number", INT
        TheodoliteDescription,  // "Theodolite Description", STRING
        TheodoliteSerialNumber, // "Theodolite Serial Number", INT
        MountingType,           // "Mounting Type", Mounting_Type
        VertAngleReference,     // "Vertical Angle Reference", VertAngle_Type
        EdmOffset,              // "EDM Offset", DIST, metres
        ReflectorOffset,        // "Reflector Offset", DIST, metres
        PrismConstant,          // "Prism Constant", PRISMCONST, metres
        Count
    };
};

class VRecInstrument : public VRecBase {};
