// The test class server of the tree grid's tests (betest_objects.dll): one class of survey
// things with a property of each kind that a grid cell shows, and one enumeration.
#pragma once

#include <stdint.h>

namespace gridtest {

constexpr uint32_t kThingClass = 0x7E00BE01;
constexpr uint32_t kMountEnum = 0x7E00BE02;
// A stored record (a kind of the database object, 0x4401): its object id at offset 4 and its
// database at offset 8 of the database level's block.
constexpr uint32_t kRecordClass = 0x7E00BE03;

// Property indexes of kRecordClass.
enum RecordProperty : uint16_t {
    rpOffset = 0,  // DIST
    rpStation = 1, // the object id of another record (class-id valued)
};

// Property indexes of kThingClass.
enum ThingProperty : uint16_t {
    tpDistance = 0, // DIST; refuses negative values
    tpName = 1,     // STRING
    tpMount = 2,    // enumeration kMountEnum: "Tripod", "Pole", "Rover"
    tpActive = 3,   // BOOL
    tpSerial = 4,   // INT, read-only
    tpPartner = 5,  // OBJECT of kThingClass
    tpHeights = 6,  // DIST[3]
    tpCode = 7,     // INT written by the object itself, which fails to store 13
    tpWhen = 8,     // DATETIME; refuses dates before 2000-01-01 (day 7300)
    tpFix = 9,      // GPSSECOND
    tpOrigin = 10,  // XYZ
};

// The first day a tpWhen value may have: 2000-01-01 (day 0 is 1980-01-06).
constexpr int32_t kFirstWhenDay = 7300;

// String ids of the labels.
constexpr uint16_t kLabelDistance = 100;
constexpr uint16_t kLabelName = 101;
constexpr uint16_t kLabelMount = 102;
constexpr uint16_t kLabelActive = 103;
constexpr uint16_t kLabelSerial = 104;
constexpr uint16_t kLabelPartner = 105;
constexpr uint16_t kLabelHeights = 106;
constexpr uint16_t kLabelCode = 107;
constexpr uint16_t kLabelOffset = 108;
constexpr uint16_t kLabelStation = 109;
constexpr uint16_t kLabelWhen = 113;
constexpr uint16_t kLabelFix = 114;
constexpr uint16_t kLabelOrigin = 115;
constexpr uint16_t kDescRecord = 112;
constexpr uint16_t kDescThing = 110;
constexpr uint16_t kDescMount = 111;
constexpr uint16_t kValueTripod = 120;
constexpr uint16_t kValuePole = 121;
constexpr uint16_t kValueRover = 122;

} // namespace gridtest
