// Ids of the reducer's string table (reducer.rc): progress texts, messages and the name of the
// point list's index. Texts keep their trailing blanks: the progress texts are shown as they
// stand.
#pragma once

namespace ReducerString {
constexpr unsigned kDescription = 100;    // "Reduced Coordinates"
constexpr unsigned kPass1 = 101;          // "Reduction:  Reading Raw Data -- Pass 1 "
constexpr unsigned kPass2 = 102;          // "Reduction:  Reading Raw Data -- Pass 2 "
constexpr unsigned kPass3 = 103;          // "Reduction:  Reading Raw Data -- Pass 3 "
constexpr unsigned kNoRawData = 105;      // "No Raw Data to read."
constexpr unsigned kNoSourcePoint = 106;  // "Unable to locate source point"
constexpr unsigned kForTargetPoint = 107; // "for target point"
constexpr unsigned kAddingLeveling = 108; // "Reduction:  Adding Leveling "
constexpr unsigned kNoPoint = 109;        // "Unable to locate point"
constexpr unsigned kAddingPoints = 110;   // "Reduction:  Adding Points "
constexpr unsigned kNoMemoryBKB = 112;    // "Unable to allocate memory for BKB Table."
constexpr unsigned kNoMemoryLevel = 113;  // "Unable to allocate memory for Leveling Table."
constexpr unsigned kNoMemoryPoint = 114;  // "Unable to allocate memory for Point Table."
constexpr unsigned kNoMemoryTarget = 115; // "Unable to allocate memory for Target Table."
constexpr unsigned kConvertingGps = 116;  // "Reduction:  Converting GPS Points "
constexpr unsigned kRemovingOld = 120;    // "Reduction:  Removing Old Points "
constexpr unsigned kForCalcStation = 121; // "for calculated station"
constexpr unsigned kBKBAzimuth = 122;     // "BKB Azimuth with source point"
constexpr unsigned kBKBHObs = 123;        // "BKB HObs with source point"
constexpr unsigned kSetToZero = 124;      // "is set to <Null>.  It will be set to 0.0."
// "The slant antenna height is shorter than the antenna radius; it is taken as measured
// vertically at station"
constexpr unsigned kSlantBelowRadius = 125;
constexpr unsigned kRawDataIncomplete =
    126; // "Unable to read every record of the field book; it is not reduced."
constexpr unsigned kNoPointRecord = 127; // "Unable to write the reduced point"
// "Unable to load the transformation sequence" <sequence> "from the transformation file" <file>.
constexpr unsigned kNoSequence = 128;
constexpr unsigned kFromSequenceFile = 129;
// "The observation in record" <number> "to point" <id> "is not reduced: its distance is negative,
// longer than 100 km or within the instrument's offsets."
constexpr unsigned kRefusedRecord = 130;
constexpr unsigned kRefusedToPoint = 131;
constexpr unsigned kRefusedDistance = 132;
constexpr unsigned kPointIdIndex = 9049; // "PointID"
} // namespace ReducerString
