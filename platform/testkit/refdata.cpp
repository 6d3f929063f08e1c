/*
 * Supplies tests with expected numbers and angle arithmetic: tables are read into rows of doubles,
 * and the angle helpers work in radians, so a result of Dms can go straight into GroundDistance or
 * Params.
 */
#include "refdata.h"
#include "baselib/angles.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace reftest {

std::vector<std::vector<double>> ReadTableFile(const std::string& path) {
    std::vector<std::vector<double>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<double> row;
        std::string field;
        while (fields >> field)
            row.push_back(strtod(field.c_str(), nullptr));
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

double Dms(double degrees, double minutes, double seconds) {
    const double sign = degrees < 0 ? -1.0 : 1.0;
    return sign * (fabs(degrees) + minutes / 60.0 + seconds / 3600.0) * kDeg;
}

double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
    const double r = 6371000.0;
    const double dLat = lat2 - lat1;
    // remainder brings the difference into -pi to pi, so longitudes of 179.9 and -179.9 degrees
    // lie 0.2 degrees apart, not 359.8.
    const double dLon = remainder(lon2 - lon1, baselib::kTwoPi) * cos(0.5 * (lat1 + lat2));
    return r * sqrt(dLat * dLat + dLon * dLon);
}

XfProjParams Params(double fe, double fn, double lat0, double lon0, double field4, double field5) {
    XfProjParams p = {};
    p.falseEasting = fe;
    p.falseNorthing = fn;
    p.originLatitude = lat0;
    p.originLongitude = lon0;
    p.scaleFactor = field4;
    p.skewAzimuth = field5;
    return p;
}

} // namespace reftest
