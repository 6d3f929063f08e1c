// CRecGPSObs: GOBS, a GPS vector observation between two points (class 0x431C, record type 16).
//
// Stored form after the record base: the two working ids, slope distance, vertical and
// horizontal observation, antenna height, feature code, the two recorded ids, then quality,
// method and record view (4 bytes each). The line is laid out in recschema/recgpsobs.h.
#include "recschema/recgpsobs.h"
#include "server/strings.h"

#include "gps/gpsfields.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSObsData : PlainMembers {
    VString* reducedSourceId;
    VString* reducedTargetId;
    double slopeDistance; // metres
    double verticalObs;   // radians
    double horizontalObs; // radians
    double antennaHeight; // metres
    VString* featureCode;
    VString* sourceId; // as recorded
    VString* targetId;
    uint32_t quality;    // Quality_Type index
    uint32_t method;     // Method_Type index
    uint32_t recordView; // RecViewGPS index; not part of the line

    template <class Visit>
    void Members(Visit&& visit) {
        visit(reducedSourceId);
        visit(reducedTargetId);
        visit(slopeDistance);
        visit(verticalObs);
        visit(horizontalObs);
        visit(antennaHeight);
        visit(featureCode);
        visit(sourceId);
        visit(targetId);
        visit(quality);
        visit(method);
        visit(recordView);
    }
};

constexpr PropDescriptor kProperties[RecGPSObsProp::Count] = {
    {"Source Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory, offsetof(GPSObsData, reducedSourceId),
     0},
    {"Target Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory, offsetof(GPSObsData, reducedTargetId),
     0},
    {"Slope Distance", RS_SLP_DIST, vtSDist, 0, offsetof(GPSObsData, slopeDistance), 0},
    {"Vertical GPSObs", RS_VERT_OBS, vtVAng, 0, offsetof(GPSObsData, verticalObs), 0},
    {"Horizontal GPSObs", RS_HOR_OBS, vtHAng, 0, offsetof(GPSObsData, horizontalObs), 0},
    {"Antenna Height", RS_ANTENNA_HEIGHT, vtTargHt, 0, offsetof(GPSObsData, antennaHeight), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(GPSObsData, featureCode), 0},
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSObsData, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSObsData, method), 0},
    {"Record View", RS_RECORD_VIEW, SchemaEnum::RecViewGPS, kEnumProperty, offsetof(GPSObsData, recordView),
     0},
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(GPSObsData, sourceId), 0},
    {"Target Point ID", RS_TRGT_PT_ID, vtString, 0, offsetof(GPSObsData, targetId), 0},
};
constexpr auto kTable = LevelTable<GPSObsData, kProperties>();

const int kHeightDecimals = 3;

using GPSObsLevels = Level<RecBaseLevel<VRecGPSObs>, GPSObsData, ClassId::VRecGPSObs>;

class CRecGPSObs final : public Record<CRecGPSObs, GPSObsLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSObs;
    static constexpr int32_t kRecordType = RecordType::RecGPSObs;
    static constexpr bool kLive = false;

    // A new observation has no quality and no method until a line or the editor gives them,
    // and shows as a vector observation.
    explicit CRecGPSObs(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.quality = kNullEnumValue;
        own_.method = kNullEnumValue;
        own_.recordView = 0;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.PointId(own_.reducedSourceId, own_.sourceId, kIdWidth);
        fields.PointId(own_.reducedTargetId, own_.targetId, kIdWidth);
        fields.Number(own_.slopeDistance, kDistance);
        fields.Number(own_.verticalObs, kAngle);
        fields.Number(own_.horizontalObs, kAngle);
        fields.Number(own_.antennaHeight, {NumberKind::Distance, kNumberWidth, kHeightDecimals, Fit::Cut});
        GpsFields::CodeQualityAndMethod(fields, own_.featureCode, own_.quality, own_.method);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSObs>(CRecGPSObs::kClassId, kTable));

} // namespace
