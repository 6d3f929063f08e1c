// The benchmark's pipeline, shared with host.sh's cct command line: geodetic WGS84 → earth-
// centred → seven-parameter coordinate-frame shift → geodetic International 1924 → UTM zone 31
// north on International 1924. host.sh spells the same parameters for PROJ.
#pragma once

constexpr double kShiftX = -89.5, kShiftY = -93.8, kShiftZ = -123.1; // metres
constexpr double kRotXSeconds = 0.0, kRotYSeconds = 0.0, kRotZSeconds = -0.156;
constexpr double kScalePpm = -1.2;
constexpr int kUtmZone = 31;
constexpr int kInternational1924 = 18; // ellipsoid table index
