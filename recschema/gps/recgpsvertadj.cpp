// CRecGPSVertAdj: VERTADJ, a vertical adjustment of GPS results by an inclined plane (class
// 0x432B, record type 21): origin, height constant and the slopes to north and east.
//
// Stored form after the record base: adjustment type (4 bytes), then origin north and east,
// height constant, slope north and slope east (8 bytes each). The line is laid out in
// recschema/recgpsadjust.h; the slopes are plain ratios, never converted.
#include "recschema/recgpsadjust.h"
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
struct GPSVertAdjData : PlainMembers {
    uint32_t adjustType; // VertAdjust_Type index
    double originNorth;  // metres
    double originEast;
    double heightConstant; // metres
    double slopeNorth;
    double slopeEast;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(adjustType);
        visit(originNorth);
        visit(originEast);
        visit(heightConstant);
        visit(slopeNorth);
        visit(slopeEast);
    }
};

constexpr PropDescriptor kProperties[RecGPSVertAdjProp::Count] = {
    {"Vert Adjust Type", RS_VERT_ADJUST_TYPE, SchemaEnum::VertAdjust_Type, kEnumProperty,
     offsetof(GPSVertAdjData, adjustType), 0},
    {"Origin North", RS_ORIGIN_NORTH, vtNorth, 0, offsetof(GPSVertAdjData, originNorth), 0},
    {"Origin East", RS_ORIGIN_EAST, vtEast, 0, offsetof(GPSVertAdjData, originEast), 0},
    {"Height Constant", RS_HEIGHT_CONSTANT, vtVDist, 0, offsetof(GPSVertAdjData, heightConstant), 0},
    {"Slope North", RS_SLOPE_NORTH, vtScaleF, 0, offsetof(GPSVertAdjData, slopeNorth), 0},
    {"Slope East", RS_SLOPE_EAST, vtScaleF, 0, offsetof(GPSVertAdjData, slopeEast), 0},
};
constexpr auto kTable = LevelTable<GPSVertAdjData, kProperties>();

const uint32_t kSlopeWidth = 16; // both layouts
const int kLongSlopeDecimals = 8;
const int kShortSlopeDecimals = 12;

using GPSVertAdjLevels = Level<RecBaseLevel<VRecGPSVertAdj>, GPSVertAdjData, ClassId::VRecGPSVertAdj>;

class CRecGPSVertAdj final : public Record<CRecGPSVertAdj, GPSVertAdjLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSVertAdj;
    static constexpr int32_t kRecordType = RecordType::RecGPSVertAdj;
    static constexpr bool kLive = true;

    // The one adjustment there is: an inclined plane.
    explicit CRecGPSVertAdj(bool forLoading) : Record(forLoading) {
        if (!forLoading) own_.adjustType = 0;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        int decimals = fields.Units().IsLong() ? kLongSlopeDecimals : kShortSlopeDecimals;
        fields.EnumDigit(own_.adjustType);
        if (VVQXInfo* context = fields.ContextRead())
            context->SetVertAdjustType(static_cast<int32_t>(own_.adjustType));
        fields.NorthEast(own_.originNorth, own_.originEast, kDistance);
        fields.Number(own_.heightConstant, kDistance);
        fields.NorthEast(own_.slopeNorth, own_.slopeEast,
                         {NumberKind::Plain, Columns(kSlopeWidth), decimals, Fit::Cut});
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSVertAdj>(CRecGPSVertAdj::kClassId, kTable));

} // namespace
