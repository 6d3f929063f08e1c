// CRecGPSRObs: GROBS, a raw GPS observation, the occupation of one point (class 0x4342,
// record type 66).
//
// Stored form after the record base: target point id, feature code, begin and end time
// (strings), epoch count and epoch rate (4 bytes), WGS84 latitude, longitude and height (8
// bytes), method (4 bytes). The line is laid out in recschema/recgpsobs.h.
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
struct GPSRObsData : PlainMembers {
    VString* targetId;
    VString* featureCode;
    VString* beginTime; // as the line gives it
    VString* endTime;
    int32_t epochCount;
    int32_t epochRate;
    double latitude;  // radians
    double longitude; // radians
    double height;    // metres
    uint32_t method;  // Method_Type index

    template <class Visit>
    void Members(Visit&& visit) {
        visit(targetId);
        visit(featureCode);
        visit(beginTime);
        visit(endTime);
        visit(epochCount);
        visit(epochRate);
        visit(latitude);
        visit(longitude);
        visit(height);
        visit(method);
    }
};

constexpr PropDescriptor kProperties[RecGPSRObsProp::Count] = {
    {"Target Point ID", RS_REDUCED_POINT, vtString, 0, offsetof(GPSRObsData, targetId), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(GPSRObsData, featureCode), 0},
    {"Begin Time", RS_BEGIN_TIME, vtString, 0, offsetof(GPSRObsData, beginTime), 0},
    {"End Time", RS_END_TIME, vtString, 0, offsetof(GPSRObsData, endTime), 0},
    {"Epoch Count", RS_EPOCH_COUNT, vtSInt32, 0, offsetof(GPSRObsData, epochCount), 0},
    {"Epoch Rate", RS_EPOCH_RATE, vtInt, 0, offsetof(GPSRObsData, epochRate), 0},
    {"WGS84 Latitude", RS_WGS84_LATITUDE, vtLat, 0, offsetof(GPSRObsData, latitude), 0},
    {"WGS84 Longitude", RS_WGS84_LONGITUDE, vtLon, 0, offsetof(GPSRObsData, longitude), 0},
    {"WGS84 Height", RS_WGS84_HEIGHT, vtVDist, 0, offsetof(GPSRObsData, height), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSRObsData, method), 0},
};
constexpr auto kTable = LevelTable<GPSRObsData, kProperties>();

const uint32_t kFeatureCodeWidth = 16;
const uint32_t kTimeWidth = 8;
const uint32_t kEpochCountWidth = 8;
const uint32_t kEpochRateWidth = 5;
const uint32_t kGeodeticWidth = 16;

using GPSRObsLevels = Level<RecBaseLevel<VRecGPSRObs>, GPSRObsData, ClassId::VRecGPSRObs>;

class CRecGPSRObs final : public Record<CRecGPSRObs, GPSRObsLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSRObs;
    static constexpr int32_t kRecordType = RecordType::RecGPSRObs;
    static constexpr bool kLive = false;

    // No epochs and no method until a line or the editor gives them.
    explicit CRecGPSRObs(bool forLoading) : Record(forLoading) {
        if (!forLoading) own_.method = kNullEnumValue;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        const NumberForm geodetic{NumberKind::Angle, Columns(kGeodeticWidth), 4, Fit::Cut};
        fields.RightText(own_.targetId, kIdWidth);
        fields.LeftText(own_.featureCode, Columns(kFeatureCodeWidth));
        fields.LeftText(own_.beginTime, Columns(kTimeWidth));
        fields.LeftText(own_.endTime, Columns(kTimeWidth));
        fields.ZeroPadded(own_.epochCount, kEpochCountWidth);
        fields.ZeroPadded(own_.epochRate, kEpochRateWidth);
        fields.Number(own_.latitude, geodetic);
        fields.Number(own_.longitude, geodetic);
        fields.Number(own_.height, kDistance);
        GpsFields::Method(fields, own_.method);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSRObs>(CRecGPSRObs::kClassId, kTable));

} // namespace
