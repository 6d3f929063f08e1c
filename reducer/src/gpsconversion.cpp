// The corrections of the Point table after the passes: GPS-derived points through the field
// book's calibration (ConvertGpsPoints, with ApplyGpsAdjustments of reduction.h) and levelled
// elevations (AddLeveling).
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

using namespace reducer;

uint32_t CReducer::ConvertGpsPoints() {
    // The locate methods set gpsPointsAdded_ when they enter a flagged point; without it the scan
    // and its progress report are skipped.
    if (!gpsPointsAdded_ || !Points().HasArray()) return kReduceDone;
    if (Report(ReducerString::kConvertingGps, 0)) return kReduceCancelled;
    const size_t n = Points().Count();
    for (size_t i = 0; i < n; ++i) {
        const PointEntry& entry = Points().At(i);
        // A point that ReduceFound has already adjusted is entered with flag 0, so testing the
        // flag keeps the calibration from being applied to it twice.
        if (entry.gpsFlag) {
            const NEE adjusted =
                ApplyGpsAdjustments({entry.position[0], entry.position[1], entry.position[2]});
            PointValues values = ValuesOf(entry);
            values.position[0] = adjusted.north;
            values.position[1] = adjusted.east;
            values.position[2] = adjusted.elevation;
            UpdatePoint(static_cast<int32_t>(i), values);
        }
        // Cancelling here leaves the points up to i converted and the later ones as they were;
        // nothing is rolled back.
        if (Report(ReducerString::kConvertingGps, StepPercent(i + 1, n))) return kReduceCancelled;
    }
    return kReduceDone;
}

uint32_t CReducer::AddLeveling() {
    if (Levels().Count() == 0) return kReduceDone;
    if (Report(ReducerString::kAddingLeveling, 0)) return kReduceCancelled;
    const size_t n = Levels().Count();
    for (size_t i = 0; i < n; ++i) {
        const LevelEntry& level = Levels().At(i);
        int32_t found = FindPoint(level.pointId);
        // One level whose point is not in the table ends the whole step as failed, though
        // elevations set by earlier levels stay.
        if (found < 0) {
            ShowText(TextOfId(ReducerString::kNoPoint) + " " + TrimmedText(level.pointId) + ".");
            return kReduceFailed;
        }
        const PointEntry& entry = Points().At(found);
        PointValues values = ValuesOf(entry);
        // Northing and easting are kept; when two levels name the same point, the later one wins.
        values.position[2] = level.elevation;
        UpdatePoint(found, values);
        if (Report(ReducerString::kAddingLeveling, StepPercent(i + 1, n))) return kReduceCancelled;
    }
    return kReduceDone;
}
