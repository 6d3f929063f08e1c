// CRecGPS: GPS, a point with its geodetic position (class 0x430F, record type 24).
//
// Stored form after the record base: the working point id (string), the LLH value (24 bytes:
// latitude, longitude, height), the feature code and the recorded point id (strings). The line
// is laid out in recschema/recgpspoints.h.
//
// Accuracy of the line: latitude and longitude carry 12 decimals of the angle unit, 1e-12
// degree or about 1e-7 m on the ground (11 decimals, about 1e-6 m, when a longitude of -100
// degrees or less needs the column of its third digit); the height 12 decimals in the long
// layout and 8 in the short one, fewer as its integer digits need room (1234.5678 m keeps 11
// and 5), so a value is always written as finely as its field allows.
#include "recschema/recgpspoints.h"
#include "server/strings.h"

#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSData : PlainMembers {
    VString* reducedPointId;
    TyLLH llh; // radians, radians, metres; each part null by itself
    VString* featureCode;
    VString* pointId; // as recorded

    template <class Visit>
    void Members(Visit&& visit) {
        visit(reducedPointId);
        visit(llh);
        visit(featureCode);
        visit(pointId);
    }
};

constexpr PropDescriptor kProperties[RecGPSProp::Count] = {
    {"Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory, offsetof(GPSData, reducedPointId), 0},
    {"LLH", RS_LLH, vtLLH, 0, offsetof(GPSData, llh), 0},
    {"FeatureCode", RS_FEAT_CODE, vtString, 0, offsetof(GPSData, featureCode), 0},
    {"Point ID", RS_POINTID, vtString, 0, offsetof(GPSData, pointId), 0},
};
constexpr auto kTable = LevelTable<GPSData, kProperties>();

const uint32_t kGeodeticWidth = 16; // latitude and longitude in both layouts
const int kGeodeticDecimals = 12;
const int kShortHeightDecimals = 8;
const uint32_t kFeatureCodeWidth = 16;

using GPSLevels = Level<RecBaseLevel<VRecGPS>, GPSData, ClassId::VRecGPS>;

class CRecGPS final : public Record<CRecGPS, GPSLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPS;
    static constexpr int32_t kRecordType = RecordType::RecGPS;
    static constexpr bool kLive = false;

    explicit CRecGPS(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        const NumberForm geodetic{NumberKind::Angle, Columns(kGeodeticWidth), kGeodeticDecimals, Fit::Room};
        int heightDecimals = fields.Units().IsLong() ? kGeodeticDecimals : kShortHeightDecimals;
        fields.PointId(own_.reducedPointId, own_.pointId, kIdWidth);
        fields.Number(own_.llh.lat, geodetic);
        fields.Number(own_.llh.lon, geodetic);
        fields.Number(own_.llh.height, {NumberKind::Distance, kNumberWidth, heightDecimals, Fit::Room});
        fields.LeftText(own_.featureCode, Columns(kFeatureCodeWidth));
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPS>(CRecGPS::kClassId, kTable));

} // namespace
