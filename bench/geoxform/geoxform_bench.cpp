// Runs a million geodetic points through the datum shift and UTM kernels and reports the rate.
// It leaves the input points, its results and its rate in the build's bench folder, where
// host.sh (run by tools/bench after this program) feeds the same points to PROJ, in process and
// through its cct tool. A second run times the UTM projection alone on the same points.
#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/helmert3d.h"
#include "geoxform/kernel/transmerc.h"
#include "pipeline.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
constexpr double kArcSecond = baselib::kPi / (180.0 * 3600.0);

// The bench folder of the build as a Windows path (TESSARUN_BUILD is the host path).
std::string BenchFolder() {
    char build[1024];
    const DWORD length = GetEnvironmentVariableA("TESSARUN_BUILD", build, sizeof(build));
    if (length == 0 || length >= sizeof(build)) return ".";
    std::string path = std::string("Z:") + build + "/bench";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Points in and around UTM zone 31 north, 40° to 56° N, 0° to 6° E, heights 0 to 500 m, on a
// fixed pseudo-random sequence, in whole nanodegrees so that their text form is exact.
std::vector<double> MakePoints() {
    std::vector<double> points(3 * static_cast<size_t>(kPoints));
    uint32_t state = 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int i = 0; i < kPoints; ++i) {
        points[3 * i] = (40e9 + static_cast<double>(next() % 16000000000u)) * 1e-9;
        points[3 * i + 1] = static_cast<double>(next() % 6000000000u) * 1e-9;
        points[3 * i + 2] = static_cast<double>(next() % 500000u) * 1e-3;
    }
    return points;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool WriteText(const std::string& path, const std::vector<double>& values, const char* format, bool degrees) {
    FILE* file = fopen(path.c_str(), "w");
    if (!file) return false;
    std::vector<char> buffer(1 << 20);
    setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    for (int i = 0; i < kPoints; ++i) {
        const double* v = &values[3 * i];
        if (degrees)
            fprintf(file, format, v[1], v[0], v[2]); // cct reads longitude first
        else
            fprintf(file, format, v[0], v[1], v[2]);
    }
    return fclose(file) == 0;
}

} // namespace

int main() {
    const std::string folder = BenchFolder();
    std::vector<double> degrees = MakePoints();

    XfEllipsoidPair wgs84, international;
    XfDefaultEllipsoid(&wgs84);
    XfGetEllipsoid(kInternational1924, &international);
    const XfSevenParams shift = {kShiftX,
                                 kShiftY,
                                 kShiftZ,
                                 kRotXSeconds * kArcSecond,
                                 kRotYSeconds * kArcSecond,
                                 kRotZSeconds * kArcSecond,
                                 1.0 + kScalePpm * 1e-6};
    XfMatrix3 rotation;
    XfParamsRotationMatrix(&rotation, &shift);
    XfUtmZone zone = {kUtmZone, 1};
    XfUtmConsts utm;
    XfUtmSetup(&utm, &international, &zone);

    std::vector<double> grid(degrees.size());
    LARGE_INTEGER start, stop;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kPoints; ++i) {
        double llh[3] = {degrees[3 * i] * baselib::kRadiansPerDegree,
                         degrees[3 * i + 1] * baselib::kRadiansPerDegree, degrees[3 * i + 2]};
        XfDatumShiftForward(llh, &wgs84, &international, &rotation, &shift);
        XfUtmForward(&grid[3 * i], llh, &international, &utm);
    }
    QueryPerformanceCounter(&stop);
    const double seconds = Seconds(start, stop);
    const double rate = kPoints / seconds;
    printf("geoxform kernels: %d points, datum shift + UTM, %.3f s, %.0f points/s\n", kPoints, seconds, rate);

    // The projection alone: the same latitudes and longitudes taken as International 1924.
    std::vector<double> utmOnly(degrees.size());
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kPoints; ++i) {
        double llh[3] = {degrees[3 * i] * baselib::kRadiansPerDegree,
                         degrees[3 * i + 1] * baselib::kRadiansPerDegree, degrees[3 * i + 2]};
        XfUtmForward(&utmOnly[3 * i], llh, &international, &utm);
    }
    QueryPerformanceCounter(&stop);
    const double utmSeconds = Seconds(start, stop);
    const double utmRate = kPoints / utmSeconds;
    printf("geoxform kernels: %d points, UTM alone, %.3f s, %.0f points/s\n", kPoints, utmSeconds, utmRate);

    if (!WriteText(folder + "\\geoxform-points.txt", degrees, "%.9f %.9f %.3f 0\n", true) ||
        !WriteText(folder + "\\geoxform-ours.txt", grid, "%.5f %.5f %.5f\n", false) ||
        !WriteText(folder + "\\geoxform-utm-ours.txt", utmOnly, "%.5f %.5f %.5f\n", false)) {
        fprintf(stderr, "cannot write the points into %s\n", folder.c_str());
        return 1;
    }
    FILE* figures = fopen((folder + "\\geoxform-rate.txt").c_str(), "w");
    if (!figures) return 1;
    fprintf(figures, "%.1f\n%.1f\n", rate, utmRate);
    fclose(figures);
    return 0;
}
