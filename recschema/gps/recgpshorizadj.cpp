// CRecGPSHorizAdj: HORZADJ, a horizontal adjustment of GPS results (class 0x432C, record type
// 50): origin, translation, rotation and scale.
//
// Stored form after the record base: origin north and east, translation north and east,
// rotation, scale factor (8 bytes each). The line is laid out in recschema/recgpsadjust.h.
#include "recschema/recgpsadjust.h"
#include "server/strings.h"

#include "gps/gpsfields.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSHorizAdjData : PlainMembers {
    double originNorth; // metres
    double originEast;
    double translationNorth;
    double translationEast;
    double rotation; // radians
    double scaleFactor;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(originNorth);
        visit(originEast);
        visit(translationNorth);
        visit(translationEast);
        visit(rotation);
        visit(scaleFactor);
    }
};

constexpr PropDescriptor kProperties[RecGPSHorizAdjProp::Count] = {
    {"Origin North", RS_ORIGIN_NORTH, vtNorth, 0, offsetof(GPSHorizAdjData, originNorth), 0},
    {"Origin East", RS_ORIGIN_EAST, vtEast, 0, offsetof(GPSHorizAdjData, originEast), 0},
    {"Translation North", RS_TRANS_NORTH, vtNorth, 0, offsetof(GPSHorizAdjData, translationNorth), 0},
    {"Translation East", RS_TRANS_EAST, vtEast, 0, offsetof(GPSHorizAdjData, translationEast), 0},
    {"Rotation", RS_ROTATION, vtAngle, 0, offsetof(GPSHorizAdjData, rotation), 0},
    {"Scale Factor", RS_S_F, vtScaleF, 0, offsetof(GPSHorizAdjData, scaleFactor), 0},
};
constexpr auto kTable = LevelTable<GPSHorizAdjData, kProperties>();

// The rotation and the scale factor take 16 columns in both layouts; the short layout gives
// them more decimals.
const uint32_t kWideWidth = 16;
const int kLongRotationDecimals = 6;
const int kLongScaleDecimals = 8;
const int kShortDecimals = 12;

using GPSHorizAdjLevels = Level<RecBaseLevel<VRecGPSHorizAdj>, GPSHorizAdjData, ClassId::VRecGPSHorizAdj>;

class CRecGPSHorizAdj final : public Record<CRecGPSHorizAdj, GPSHorizAdjLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSHorizAdj;
    static constexpr int32_t kRecordType = RecordType::RecGPSHorizAdj;
    static constexpr bool kLive = true;

    explicit CRecGPSHorizAdj(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        int rotationDecimals = fields.Units().IsLong() ? kLongRotationDecimals : kShortDecimals;
        int scaleDecimals = fields.Units().IsLong() ? kLongScaleDecimals : kShortDecimals;
        fields.NorthEast(own_.originNorth, own_.originEast, kDistance);
        fields.NorthEast(own_.translationNorth, own_.translationEast, kDistance);
        fields.Number(own_.rotation, {NumberKind::Angle, Columns(kWideWidth), rotationDecimals, Fit::Cut});
        fields.Number(own_.scaleFactor, {NumberKind::Plain, Columns(kWideWidth), scaleDecimals, Fit::Cut});
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSHorizAdj>(CRecGPSHorizAdj::kClassId, kTable));

} // namespace
