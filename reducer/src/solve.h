// The values a locate and a reduction pass between them. A locate answers a Located: whether it
// found the sought point, where (plane and grid coordinates, or the latitude, longitude and height
// of a geodetic reduction) and what its record knows of the set-up on it. A record is reduced in
// a StationSetUp: the located station with the orientation and target height in force at the record.
// A Solve is where one record's solve stands: the pass and the record it reduces (which no locate
// changes), the nesting depth and the points whose solve is under way. Lengths are metres,
// angles radians; reals may hold the REAL null.
#pragma once

#include "rcmath.h"

#include <stdint.h>

#include <string>
#include <vector>

struct Located {
    bool found;
    NEE position;            // plane and grid modes
    double llh[3];           // geodetic mode
    double instrumentHeight; // of a station record or a station's entry; 0 where none is known
    double antennaHeight;    // a GPS station's antenna height; 0 where none is known
    // The position is a GPS point's before the book's GPS conversion (plane curvature and
    // calibration), as its table entry holds it until the run's conversion step.
    bool gpsPending;
};

// Not found: nulls and no heights.
Located NotLocated();
Located LocatedAt(const NEE& position, double instrumentHeight = 0, double antennaHeight = 0);
Located LocatedAtLLH(const double llh[3], double instrumentHeight);

// A back-bearing's pair: azimuth = circle reading + backsight azimuth - backsight reading.
struct Orientation {
    double backsightAzimuth, backsightReading;
};

struct StationSetUp {
    NEE station;
    double stationLLH[3];
    double instrumentHeight, antennaHeight;
    double targetHeight;
    Orientation orientation;
};

StationSetUp SetUpOn(const Located& station, const Orientation& orientation = {0, 0},
                     double targetHeight = 0);

struct Solve {
    int32_t pass;          // 0, 1 or 2 while pass 1, 2 or 3 runs
    uint32_t recordNumber; // of the record the pass reduces
    int32_t place;         // its place in the raw list (1-based): every search goes back from it
    int32_t depth = 0;     // nesting of the locate calls
    // The points whose calculated-station solve is under way, innermost last.
    std::vector<std::string> underWay;
};
