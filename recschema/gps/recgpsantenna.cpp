// CRecGPSAntenna: ANTHT, a GPS antenna height (class 0x432D, record type 57).
//
// Two heights: both receive the height a line gives, the line is written from the first.
// Stored form after the record base: the two heights (8 bytes each). Line: the height from
// column 4 in w columns (16 long, 10 short), distance unit, 3 decimals, written whole.
#include "recschema/recgpssetup.h"
#include "server/strings.h"

#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct GPSAntennaData : PlainMembers {
    double antennaHeight; // metres
    double secondAntennaHeight;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(antennaHeight);
        visit(secondAntennaHeight);
    }
};

constexpr PropDescriptor kProperties[RecGPSAntennaProp::Count] = {
    {"Antenna Height", RS_ANTENNA_HEIGHT, vtTargHt, 0, offsetof(GPSAntennaData, antennaHeight), 0},
    {"Antenna Height", RS_ANTENNA_HEIGHT, vtTargHt, 0, offsetof(GPSAntennaData, secondAntennaHeight), 0},
};
constexpr auto kTable = LevelTable<GPSAntennaData, kProperties>();

using GPSAntennaLevels = Level<RecBaseLevel<VRecGPSAntenna>, GPSAntennaData, ClassId::VRecGPSAntenna>;

class CRecGPSAntenna final : public Record<CRecGPSAntenna, GPSAntennaLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSAntenna;
    static constexpr int32_t kRecordType = RecordType::RecGPSAntenna;
    static constexpr bool kLive = true;

    explicit CRecGPSAntenna(bool forLoading) : Record(forLoading) {}

protected:
    // The line holds one height: read into both, written from the first.
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.antennaHeight, {NumberKind::Distance, kNumberWidth, 3, Fit::Whole});
        if (fields.IsReading()) own_.secondAntennaHeight = own_.antennaHeight;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSAntenna>(CRecGPSAntenna::kClassId, kTable));

} // namespace
