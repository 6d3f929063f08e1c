// The reduction's settings and the constants of the book: what the run reads once and then only
// looks at. ReductionSettings are the field book's properties, read at the start of the first
// pass; BookConstants are what the first pass collects from the instrument, collimation, GPS
// instrument, projection and adjustment records. Every reduction step takes the ones it needs.
// Angles are radians, lengths metres unless a field says otherwise.
#pragma once

#include "rcmath.h"

#include <stdint.h>

class VFieldBook;

struct ReductionSettings {
    bool calibrated = true;
    double prismConstant = 0; // metres; 0 unless "Apply Prism Constant"
    int32_t ppm = 0;          // parts per million; 0 unless "Apply PPM Correction"
    bool atmosphereCorrection = false;
    bool curvatureRefractionCorrection = false;
    bool seaLevelCorrection = false;
    double scaleFactor = 1.0; // 1 unless "Apply Scale Factor"
    bool planeCurvatureCorrection = true;
    int32_t horizontalAngleDirection = 0; // 1: circle readings to the left
    double refractionConstant = 0.14;
};

// The settings of the field book. A setting whose box is cleared keeps its old value in the
// book, so each value counts only while its box is on; a null prism constant or scale factor
// is none.
ReductionSettings ReadReductionSettings(VFieldBook* fieldBook);

// The instrument constants in force: those of the record nearest the start of the book.
struct InstrumentConstants {
    double edmOffset = 0, reflectorOffset = 0;
    int32_t mountingType = 0;           // 0 offset target, 1 offsets on both
    int32_t verticalAngleReference = 0; // 1: vertical angles from the horizon
    double horizontalCollimation = 0, verticalCollimation = 0;
    bool collimationSeen = false;
};

// The base receiver's antenna, from the GPS instrument record nearest the start of the book.
struct AntennaSetup {
    int32_t measurementMethod = 0; // 0 vertical, other slant
    int32_t radius = 0;            // millimetres
    int32_t verticalOffset = 0;    // millimetres
};

// The book's GPS calibration: the projection and adjustment records met first by the first pass
// (the last of the book).
struct GpsCalibration {
    bool projectionSeen = false, verticalSeen = false, horizontalSeen = false;
    bool verticalKeyedIn = false, horizontalKeyedIn = false;
    // A projection or adjustment record gave the adjustment origin, from which the plane
    // curvature of GPS points is measured.
    bool originGiven = false;
    NEE origin = {0, 0, 0};                 // adjustment origin
    double projectionOrigin[3] = {0, 0, 0}; // latitude, longitude, height
    double rotation = 0, scale = 1.0;
    NEE translation = {0, 0, 0};
    double heightConstant = 0, slopeNorth = 0, slopeEast = 0;
};

struct BookConstants {
    InstrumentConstants instrument;
    AntennaSetup antenna;
    GpsCalibration calibration;
};
