// The GPS set-up records: GPSINSTR (VRecGPSInst, class 0x431A, record type 14), the receiver
// with its model, modes, periods, elevation mask and antenna, and ANTHT (VRecGPSAntenna,
// class 0x432D, record type 57), an antenna height.
//
// GPSINSTR line, the same in both layouts:
//   4       model            "A" to "O" models 0 to 14, "1" model 15, "2" model 16; a blank
//                            for a model outside the table (a blank reads as no change)
//   5-20    description      "%-16s"
//   21-26   serial number    "%06d"
//   27      receiver mode    enumeration digit (index + 1, "0" for null)
//   28      BPS period       enumeration digit
//   29-31   DBEN period      "%03d"
//   32-33   elevation mask   "%02d"
//   34      antenna type     index + 1 as one hexadecimal digit ("%1X"; read in either case)
//   35      antenna measurement method   enumeration digit
//   36-38   vertical offset  "%03d"
//   39-41   radius           "%03d"
//   42      store OBS        enumeration digit
// Integers wider than their fields are written whole and move the later fields. Reading a
// line stores the model, receiver mode, BPS period, antenna type, antenna measurement method
// and store OBS into the layout context.
//
// ANTHT line: the antenna height from column 4 in w columns (16 long, 10 short), distance
// unit, 3 decimals, written whole; both heights receive the value read, the line is written
// from the first.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecGPSInst level.
struct RecGPSInstProp {
    enum : uint16_t {
        Model,             // "Model", GPSModel_Type (26)
        Description,       // "Inst Description", STRING
        SerialNumber,      // "Serial Number", INT
        ReceiverMode,      // "Receiver Mode", GPSRcvrMode_Type (27)
        BPSPeriod,         // "BPS Period", GPSBpsPer_Type (25)
        DBENPeriod,        // "DBEN Period", INT
        ElevationMask,     // "Reference Elev Mask", INT
        AntennaType,       // "Antenna Type", GPSAntenna_Type (23)
        AntennaMeasMethod, // "Antenna Meas Method", GPSAntMeas_Type (24)
        VerticalOffset,    // "Vertical Offset", INT
        Radius,            // "Radius", INT
        StoreOBS,          // "Store OBS", Use_Type (40)
        Count
    };
};

// Local property indexes of the VRecGPSAntenna level.
struct RecGPSAntennaProp {
    enum : uint16_t {
        AntennaHeight,       // "Antenna Height", TARGHT, metres; the line is written from it
        SecondAntennaHeight, // "Antenna Height", TARGHT, metres; receives the height read too
        Count
    };
};

class VRecGPSInst : public VRecBase {};
class VRecGPSAntenna : public VRecBase {};
