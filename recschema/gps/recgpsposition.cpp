// The GPS-derived records on conventional ones: GPOS (class 0x431E, record type 18) on the
// position record and GRED (0x431D, record type 17) on the reduced measurement. Each adds a
// quality, a method and a record view; its line is its base's line with the quality and
// method digits appended (recschema/recgpspoints.h). Stored forms: the base's, then quality,
// method and view (4 bytes each).
#include "recschema/recgpspoints.h"
#include "server/strings.h"

#include "gps/gpsfields.h"
#include "records/recordlevel.h"
#include "conventional/position.h"
#include "conventional/reducedmeas.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct GPSQualityData : PlainMembers {
    uint32_t quality; // Quality_Type index
    uint32_t method;  // Method_Type index
    uint32_t view;    // RecViewGPOS or RecViewGRED index; not part of the line

    template <class Visit>
    void Members(Visit&& visit) {
        visit(quality);
        visit(method);
        visit(view);
    }
};

constexpr PropDescriptor kGPSPositionProperties[RecGPSPositionProp::Count] = {
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSQualityData, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSQualityData, method), 0},
    {"View", RS_RECORD_VIEW, SchemaEnum::RecViewGPOS, kEnumProperty, offsetof(GPSQualityData, view), 0},
};
constexpr auto kGPSPositionTable = LevelTable<GPSQualityData, kGPSPositionProperties>();

constexpr PropDescriptor kGPSRedMeasProperties[RecGPSRedMeasProp::Count] = {
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSQualityData, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSQualityData, method), 0},
    {"Record View", RS_RECORD_VIEW, SchemaEnum::RecViewGRED, kEnumProperty, offsetof(GPSQualityData, view),
     0},
};
constexpr auto kGPSRedMeasTable = LevelTable<GPSQualityData, kGPSRedMeasProperties>();

// A conventional record with the quality and method digits after its line, which ends at the
// column LineEnd gives.
template <class I, class Base, uint32_t ClassIdV, int32_t RecordTypeV, uint32_t (*LineEnd)(const LineUnits&)>
class GPSQualityRecord final : public Record<GPSQualityRecord<I, Base, ClassIdV, RecordTypeV, LineEnd>,
                                             Level<Base, GPSQualityData, ClassIdV>> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = false;

    // No quality and no method until a line or the editor gives them; the first view.
    explicit GPSQualityRecord(bool forLoading) : GPSQualityRecord::Record(forLoading) {
        if (forLoading) return;
        this->own_.quality = kNullEnumValue;
        this->own_.method = kNullEnumValue;
        this->own_.view = 0;
    }

protected:
    using QualityBase = typename GPSQualityRecord::Record;

    void Line(LineFields& fields) override {
        QualityBase::Line(fields);
        GpsFields::QualityAndMethod(fields, this->own_.quality, this->own_.method);
    }
};

using CRecGPSPosition =
    GPSQualityRecord<VRecGPSPosition, PositionLevel<VRecGPSPosition>, ClassId::VRecGPSPosition,
                     RecordType::RecGPSPosition, PositionLineEnd>;
using CRecGPSRedMeas =
    GPSQualityRecord<VRecGPSRedMeas, ReducedMeasLevel<VRecGPSRedMeas>, ClassId::VRecGPSRedMeas,
                     RecordType::RecGPSRedMeas, ReducedMeasLineEnd>;

SchemaClassRegistration gGPSPosition(BindingOf<CRecGPSPosition>(ClassId::VRecGPSPosition, kGPSPositionTable));
SchemaClassRegistration gGPSRedMeas(BindingOf<CRecGPSRedMeas>(ClassId::VRecGPSRedMeas, kGPSRedMeasTable));

} // namespace
