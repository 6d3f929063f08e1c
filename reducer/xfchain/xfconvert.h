// Conversions of the coordinate reduction through a project's transformation chain, and the
// polar point laid off on the WGS84 ellipsoid at a station.
//
// Coordinate types: 1 the chain's input system (WGS84 for GPS work): latitude, longitude in
// radians, height in metres; 2 geodetic after the chain's datum nodes (the local datum); 3 grid
// after the projection: northing, easting, elevation in metres (the chain works easting first;
// the conversion swaps the two on the way in and out). Requests: 10 type 1, 11 type 2, 12 type 3.
//
// Nulls are the object server's REAL null: every output triple starts null and stays so unless
// the conversion gives it; a conversion that is refused, meets a null in its input or makes a
// value that is not finite answers 0 and leaves its outputs null.
//
// The polar point uses its own WGS84 (a = 6378137 m, e² = 0.0066943799901413165). Accuracy:
// geodetic to earth-centred exact to double rounding; earth-centred to geodetic by iteration to
// a latitude change below 4.85e-11 rad (0.3 mm; measured against GeographicLib below 0.1 mm,
// including the antimeridian, 1 m from the poles and 20 000 km out); the polar point within
// 0.1 mm of GeographicLib's local cartesian conversion for vectors up to 20 km.
#pragma once

#include "xfchain.h"

#include <stdint.h>

enum : int32_t {
    XF_TYPE_INPUT = 1,
    XF_TYPE_LOCAL_GEODETIC = 2,
    XF_TYPE_GRID = 3,
};

enum : int32_t {
    XF_REQUEST_INPUT = 10,
    XF_REQUEST_LOCAL_GEODETIC = 11,
    XF_REQUEST_GRID = 12,
};

struct XfConversion {
    int32_t inputType; // 1 to 3
    double input[3];   // type 1: latitude, longitude, height
    double local[3];   // type 2: latitude, longitude, height
    double grid[3];    // type 3: northing, easting, elevation
    int32_t request;   // 10 to 12
    const XfChain* chain;
    int32_t geodetic; // non-zero in a geodetic project: no grid from or to the input system
};

struct XfPolar {
    double slopeDistance; // metres
    double zenith;        // radians
    double azimuth;       // radians, from north
    double target[3];     // type 1, the result
    double station[3];    // type 1, filled by PolarOnEllipsoid
    double scaleFactor;   // the vector is divided by it
    double stationGrid[3];
    double stationLocal[3];
    const XfChain* chain;
    double instrumentHeight; // added to the station's height
    double targetHeight;     // taken off the target's height
    int16_t geodetic;        // 1: the station is given as type 2, else as type 3
    int16_t shiftWanted;
};

// Sets the three values to the REAL null.
void XfSetNull(double triple[3]);
bool XfAnyNull(const double triple[3]);

// The type reached (1 to 3), or 0.
int32_t ConvertCoordinate(XfConversion* conversion);

// The station converted to type 1, then EllipsoidPolarPoint: 1; 0 with the target null when the
// station cannot be converted.
int32_t PolarOnEllipsoid(XfPolar* polar);
// The target from the type-1 station: heights applied, the local east, north and up components
// of the vector divided by the scale factor and added to the station on the ellipsoid.
void EllipsoidPolarPoint(XfPolar* polar);

void WgsLlhToXyz(double xyz[3], const double llh[3]);
// Iterates at most 30 times, and stops on a latitude that is not finite.
void WgsXyzToLlh(double llh[3], const double xyz[3]);

// Type 1 to type 2 (the local geodetic position); false with the result null.
bool WgsToLocalGeodetic(double local[3], const double input[3], const XfChain* chain, int32_t geodetic);
// Type 2 to type 3, plus the shift (none: no shift); false with the result null.
bool LocalGeodeticToGrid(double grid[3], const double local[3], const XfChain* chain, int32_t geodetic,
                         const double shift[3]);
// The grid bearing of true north at a position of the chain's input system (type 1): the angle,
// radians clockwise, from grid north to the meridian there, which is the meridian convergence
// with its sign turned (a true azimuth plus it is the grid bearing of the same direction at the
// point). Worked from the grid images of the points 1e-7 rad (0.6 m) north and south of it on its
// meridian: the projection is conformal, and the central difference is exact to 1e-9 rad.
// False when either point cannot be brought to the grid.
bool GridBearingOfNorth(double* bearing, const double input[3], const XfChain* chain);
// The adjustment origin minus the grid position of the projection origin (type 1); false, no
// shift, when the origin cannot be converted.
bool OriginGridShift(double shift[3], const double origin[3], const double adjustmentOrigin[3],
                     const XfChain* chain);
