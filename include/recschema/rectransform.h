// VRecTransform (XFORM, class 0x434D, record type 97): the transformation that applies to a
// field book's data, by the name of its transformation file. It holds texts and one setting
// only; it reads no transformation file.
//
//   columns  width  content (the same in both layouts)
//   0-3             record type "97", derivation code
//   4-23     20     file name, left-aligned (a longer one whole)
//   24-43    20     description, likewise
//   44-63    20     datum or zone, likewise
//   64       1      initial coordinate set-up (the value itself: 0 Arbitrary, 1 Known)
//
// Reading the line stores the initial coordinate set-up into the line layout context.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecTransform level.
struct RecTransformProp {
    enum : uint16_t {
        FileName,       // "XFM File Name", STRING
        Description,    // "XFM Description", STRING
        DatumZone,      // "XFM Datum/Zone", STRING
        InitCoordSetup, // "Init Coord Setup", InitCoordSetup_Type
        Count
    };
};

class VRecTransform : public VRecBase {};
