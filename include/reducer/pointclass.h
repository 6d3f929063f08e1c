// The ranks of a reduced point's coordinates. The reducer's Point table keeps a point's class
// and replaces an entry only by one of a higher class, so the order of the values is their
// meaning: a station or a given position outranks a GPS position of a calibrated book, which
// outranks a reduced measurement, an observation measured and corrected, an observation, and
// the GPS classes of a book that is not calibrated. The LLH table of a geodetic reduction
// ranks its entries on a scale of its own.
#pragma once

#include <stdint.h>

namespace reducer {

enum PointClass : int32_t {
    kGpsVectorClass = 0,         // a GPS vector (observation), book not calibrated
    kGpsReducedClass = 1,        // a GPS reduced measurement, book not calibrated
    kGpsPositionClass = 2,       // a GPS position or GPS station, book not calibrated
    kObservationClass = 3,       // an observation (a GPS vector in a calibrated book)
    kMeasuredCorrectedClass = 4, // an observation measured and corrected
    kReducedClass = 5,           // a reduced measurement (a GPS one in a calibrated book)
    kCalibratedGpsClass = 6,     // a GPS position or GPS station in a calibrated book
    kStationClass = 7,           // a station, a position, or an observation shown as one
};

// The class of a GPS position or station: its rank depends on the book's calibration.
inline PointClass GpsPositionClass(bool calibrated) {
    return calibrated ? kCalibratedGpsClass : kGpsPositionClass;
}

// The classes of the LLH table (latitude, longitude and height of a geodetic reduction).
enum LLHClass : int32_t {
    kLLHVectorClass = 0,       // reduced from a GPS vector
    kLLHObservationClass = 1,  // reduced from a conventional observation
    kLLHDatumStationClass = 2, // a local datum station or local datum position of the book
};

} // namespace reducer
