// CRecGPSStation: GSTN, a GPS station (class 0x431B, record type 15) on the point record base.
//
// Stored form: the point record base's (record base, working id, northing, easting,
// elevation, recorded id), then the horizontal distance, horizontal angle and height offsets
// and the antenna height (8 bytes each), the feature code (string), quality and method (4
// bytes each). The line is laid out in recschema/recgpspoints.h.
#include "recschema/recgpspoints.h"
#include "server/strings.h"

#include "gps/gpsfields.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "base/neebase.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSStationData : PlainMembers {
    double horizDistOffset;  // metres
    double horizAngleOffset; // radians
    double heightOffset;     // metres
    double antennaHeight;    // metres
    VString* featureCode;
    uint32_t quality; // Quality_Type index
    uint32_t method;  // Method_Type index

    template <class Visit>
    void Members(Visit&& visit) {
        visit(horizDistOffset);
        visit(horizAngleOffset);
        visit(heightOffset);
        visit(antennaHeight);
        visit(featureCode);
        visit(quality);
        visit(method);
    }
};

constexpr PropDescriptor kProperties[RecGPSStationProp::Count] = {
    {"Horiz Dist Offset", RS_HORIZ_DIST_OFFSET, vtHDist, 0, offsetof(GPSStationData, horizDistOffset), 0},
    {"Horiz Angle Offset", RS_HORIZ_ANGLE_OFFSET, vtHAng, 0, offsetof(GPSStationData, horizAngleOffset), 0},
    {"Height Offset", RS_HEIGHT_OFFSET, vtVDist, 0, offsetof(GPSStationData, heightOffset), 0},
    {"Antenna Height", RS_ANTENNA_HEIGHT, vtInstrHt, 0, offsetof(GPSStationData, antennaHeight), 0},
    {"Feat Code", RS_FEAT_CODE, vtString, 0, offsetof(GPSStationData, featureCode), 0},
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSStationData, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSStationData, method), 0},
};
constexpr auto kTable = LevelTable<GPSStationData, kProperties>();

const int kHeightDecimals = 3;

using GPSStationLevels = Level<NEEBaseLevel<VRecGPSStation>, GPSStationData, ClassId::VRecGPSStation>;

class CRecGPSStation final : public Record<CRecGPSStation, GPSStationLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSStation;
    static constexpr int32_t kRecordType = RecordType::RecGPSStation;
    static constexpr bool kLive = true;

    // No quality and no method until a line or the editor gives them.
    explicit CRecGPSStation(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.quality = kNullEnumValue;
        own_.method = kNullEnumValue;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.horizDistOffset, kDistance);
        fields.Number(own_.horizAngleOffset, kAngle);
        fields.Number(own_.heightOffset, kDistance);
        fields.Number(own_.antennaHeight, {NumberKind::Distance, kNumberWidth, kHeightDecimals, Fit::Cut});
        GpsFields::CodeQualityAndMethod(fields, own_.featureCode, own_.quality, own_.method);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSStation>(CRecGPSStation::kClassId, kTable));

} // namespace
