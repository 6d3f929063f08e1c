// CRecGPSObs: GOBS, a GPS vector observation between two points (class 0x431C, record type 16).
//
// Stored form after the record base: the two working ids, slope distance, vertical and
// horizontal observation, antenna height, feature code, the two recorded ids, then quality,
// method and record view (4 bytes each). The line is laid out in recschema/recgpsobs.h.
#include "recschema/recgpsobs.h"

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

const PropDescriptor kProperties[kRecGPSObsPropCount] = {
    {"Source Point ID", 9243, vtString, pfPointIdCategory, offsetof(GPSObsData, reducedSourceId), 0},
    {"Target Point ID", 9243, vtString, pfPointIdCategory, offsetof(GPSObsData, reducedTargetId), 0},
    {"Slope Distance", 9055, vtSDist, 0, offsetof(GPSObsData, slopeDistance), 0},
    {"Vertical GPSObs", 9053, vtVAng, 0, offsetof(GPSObsData, verticalObs), 0},
    {"Horizontal GPSObs", 9044, vtHAng, 0, offsetof(GPSObsData, horizontalObs), 0},
    {"Antenna Height", 9118, vtTargHt, 0, offsetof(GPSObsData, antennaHeight), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(GPSObsData, featureCode), 0},
    {"Quality", 9120, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSObsData, quality), 0},
    {"Method", 9121, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSObsData, method), 0},
    {"Record View", 9219, SchemaEnum::RecViewGPS, kEnumProperty, offsetof(GPSObsData, recordView), 0},
    {"Source Point ID", 9041, vtString, 0, offsetof(GPSObsData, sourceId), 0},
    {"Target Point ID", 9042, vtString, 0, offsetof(GPSObsData, targetId), 0},
};
constexpr PropertyTable<kRecGPSObsPropCount> kTable(kProperties);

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
