// VNEEBase (class 0x431F, base VRecBase): the point record base of the records that carry one
// point with plane coordinates (position, station and GPS station records).
//
// Its line part: record type, derivation code, the point id (4 columns short, 16 long) and
// three numbers of 10 (short) or 16 (long) columns in the file's distance unit: the northing
// and easting in the order the layout's coordinate order gives, then the elevation. The
// derived records' fields follow at column 38 (short) or 68 (long).
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VNEEBase level.
struct NEEBaseProp {
    enum : uint16_t {
        ReducedPointId, // "Point ID", label "Reduced Point", STRING, category 8: the working id
        Northing,       // "Northing", NORTH, metres
        Easting,        // "Easting", EAST, metres
        Elevation,      // "Elevation", ELEV, metres
        PointId,        // "Point ID", label "PointID", STRING: the id as recorded; lines are written from it
        Count
    };
};

class VNEEBase : public VRecBase {};
