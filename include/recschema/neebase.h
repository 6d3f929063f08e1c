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
enum NEEBaseProp : uint16_t {
    neReducedPointId, // "Point ID", label "Reduced Point", STRING, category 8: the working id
    neNorthing,       // "Northing", NORTH, metres
    neEasting,        // "Easting", EAST, metres
    neElevation,      // "Elevation", ELEV, metres
    nePointId,        // "Point ID", label "PointID", STRING: the id as recorded; lines are written from it
    kNEEBasePropCount
};

class VNEEBase : public VRecBase {};
