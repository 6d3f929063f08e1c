// Coordinate records shared by the run-time library's geodesy, the object server's value
// types and the transformations: three doubles each, 24 bytes.
#pragma once

struct LLH {
    double latitude;  // radians, north positive
    double longitude; // radians, east positive
    double height;    // metres above the ellipsoid
};

struct XYZ {
    double x; // metres, earth-centred: X towards longitude 0 on the equator
    double y; // metres, towards longitude 90 degrees east
    double z; // metres, towards the north pole
};

static_assert(sizeof(LLH) == 24 && sizeof(XYZ) == 24, "three packed doubles");
