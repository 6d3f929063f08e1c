// Reference tables stored beside the tests (tests/data), each with the command that made it in
// its '#' header lines, and small helpers that the tests of the transformation kernels and of
// the coordinate system manager share.
#pragma once

#include "geoxform/kernel/xftypes.h"
#include "baselib/angles.h"

#include <string>
#include <vector>

namespace reftest {

// The numeric rows of a whitespace-separated table file; '#' lines are skipped. An unreadable
// file gives no rows.
std::vector<std::vector<double>> ReadTableFile(const std::string& path);

#ifdef TEST_DATA_DIR
// The same of a table in the data folder of the test program that includes this.
inline std::vector<std::vector<double>> ReadTable(const std::string& name) {
    return ReadTableFile(std::string(TEST_DATA_DIR) + "\\" + name);
}
#endif

constexpr double kDeg = baselib::kRadiansPerDegree;

// Degrees, minutes and seconds to radians (the sign of degrees applies to the whole angle).
double Dms(double degrees, double minutes, double seconds);

// The distance on the ground, in metres, between two geodetic positions close to each other
// (latitude and longitude in radians), on a sphere of the earth's mean radius.
double GroundDistance(double lat1, double lon1, double lat2, double lon2);

// A projection parameter block: false easting and northing, origin latitude and longitude
// (radians), field 4 (scale factor or northern parallel) and field 5 (skew azimuth or southern
// parallel).
XfProjParams Params(double fe, double fn, double lat0, double lon0, double field4, double field5 = 0.0);

} // namespace reftest
