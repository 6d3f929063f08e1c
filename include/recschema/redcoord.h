// VRedCoord (class 0x4319): one reduced coordinate of a project's point list: the point's
// id, its coordinates, latitude, longitude and height, its feature code, two output flags
// and the name and object id of the field book it was reduced from. The reducer creates it
// through the store with a VRedCoord::Ctor record; the reduced point view sets its output
// flags; the reduced-coordinate exports read it. It has no line: its ParseLine changes
// nothing and its FormatLine leaves the caller's buffer as it was.
#pragma once

#include "objserver/valuetypes.h"
#include "recschema/recbase.h"

#include <stddef.h>

// Local property indexes of the VRedCoord level.
struct RedCoordProp {
    enum : uint16_t {
        PointId,       // "Point ID", STRING, category 8: the point list's key
        XYZ,           // "XYZ", XYZ: northing, easting, elevation in metres
        FeatureCode,   // "FeatureCode", STRING
        IncludeOutput, // "Include Output", BOOL, category 8; true in a new record
        ExcludeOutput, // "Exclude Output", BOOL, category 8; false in a new record
        Name,          // "Name", STRING: the field book's name
        RecordedId,    // "Point ID", STRING: the id as the field book recorded it
        FieldBookOid,  // "FB OID", SINT32: object id of the field book
        LLH,           // "LLH", LLH: latitude, longitude (radians), height (metres)
        Count
    };
};

class VRedCoord : public VRecBase {
public:
    // The creation record the reducer fills. The record's string references stay the
    // caller's: the new record takes references of its own. A null string gives no text.
    struct Ctor {
        VObject::Ctor header; // not read
        VString* pointId;
        double xyz[3];
        VString* featureCode;
        int32_t fieldBookOid;
        uint32_t recordNumber; // the record base's "Record Number"
        VString* recordedId;
        VString* fieldBookName;
        double llh[3];
    };
};

static_assert(offsetof(VRedCoord::Ctor, pointId) == 4 && offsetof(VRedCoord::Ctor, xyz) == 8 &&
                  offsetof(VRedCoord::Ctor, featureCode) == 32 &&
                  offsetof(VRedCoord::Ctor, fieldBookOid) == 36 &&
                  offsetof(VRedCoord::Ctor, recordNumber) == 40 &&
                  offsetof(VRedCoord::Ctor, recordedId) == 44 &&
                  offsetof(VRedCoord::Ctor, fieldBookName) == 48 && offsetof(VRedCoord::Ctor, llh) == 56 &&
                  sizeof(VRedCoord::Ctor) == 80,
              "VRedCoord::Ctor layout");
