// The corrections of the Point table after the passes: GPS-derived points through the field
// book's calibration (ConvertGpsPoints, with ApplyGpsAdjustments) and levelled elevations
// (AddLeveling).
#include "creducer.h"

#include "percent.h"
#include "recordaccess.h"
#include "strings.h"
#include "texts.h"

#include "objserver/classids.h"
#include "recschema/project.h"

using namespace reducer;

void CReducer::ApplyGpsAdjustments() {
    NEE& target = values_.target;
    const NEE origin = {values_.adjustmentOrigin[0], values_.adjustmentOrigin[1],
                        values_.adjustmentOrigin[2]};
    // Plane curvature is measured from the adjustment origin, so it applies only where a
    // projection or adjustment record gave one: from the grid's 0,0 it would grow with the
    // coordinates.
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    if (values_.planeCurvatureCorrection && values_.adjustmentOriginGiven &&
        ReadU32(project, ClassId::VProject, ProjectProp::XFM) == 0) {
        double d = math_.SpatialDistance(origin, target);
        if (!IsNull(target.north) && !IsNull(target.east) && !IsNull(target.elevation)) {
            values_.slopeDistance = d;
            math_.CurvatureCorrectElevation(target, d);
        }
    }
    if (values_.verticalAdjustmentSeen && values_.calibrated)
        math_.ApplyVerticalAdjustment(target, origin, values_.slopeNorth, values_.slopeEast,
                                      values_.heightConstant);
    if (values_.horizontalAdjustmentSeen && values_.calibrated) {
        const NEE translation = {values_.adjustmentTranslation[0], values_.adjustmentTranslation[1],
                                 values_.adjustmentTranslation[2]};
        math_.ApplyHorizontalAdjustment(target, origin, translation, values_.adjustmentRotation,
                                        values_.adjustmentScale);
    }
}

uint32_t CReducer::ConvertGpsPoints() {
    if (!values_.gpsPointsAdded || !Points().HasArray()) return kReduceDone;
    if (Report(ReducerString::kConvertingGps, 0)) return kReduceCancelled;
    const size_t n = Points().Count();
    for (size_t i = 0; i < n; ++i) {
        const PointEntry& entry = Points().At(i);
        if (entry.gpsFlag) {
            values_.target = {entry.position[0], entry.position[1], entry.position[2]};
            ApplyGpsAdjustments();
            PointValues values = ValuesOf(entry);
            values.position[0] = values_.target.north;
            values.position[1] = values_.target.east;
            values.position[2] = values_.target.elevation;
            UpdatePoint(static_cast<int32_t>(i), values);
        }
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
        if (found < 0) {
            ShowText(TextOfId(ReducerString::kNoPoint) + " " + TrimmedText(level.pointId) + ".");
            return kReduceFailed;
        }
        const PointEntry& entry = Points().At(found);
        PointValues values = ValuesOf(entry);
        values.position[2] = level.elevation;
        UpdatePoint(found, values);
        if (Report(ReducerString::kAddingLeveling, StepPercent(i + 1, n))) return kReduceCancelled;
    }
    return kReduceDone;
}
