// The Horizontal Curve (class 0x4331) and its two kinds, HORZ ARC (0x4332, record type 32)
// and HORZ SPIRAL (0x4333, record type 33), which add nothing to it but their class id and
// record type: each keeps its distance and radius at the curve's level, stores them after the
// record base and writes them as two number fields from column 4 (see recschema/rechorizalign.h).
// A Horizontal Curve made by itself has no record type.
#include "recschema/rechorizalign.h"

#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct HorizCurveData : PlainMembers {
    double distance; // metres
    double radius;   // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(distance);
        visit(radius);
    }
};

const PropDescriptor kHorizCurveProperties[kRecHorizCurvePropCount] = {
    {"Distance", 9105, vtHDist, 0, offsetof(HorizCurveData, distance), 0},
    {"Radius", 9155, vtHDist, 0, offsetof(HorizCurveData, radius), 0},
};
constexpr PropertyTable<kRecHorizCurvePropCount> kHorizCurveTable(kHorizCurveProperties);

// The curve's level, for the curve itself and for its two kinds.
template <class I>
class CRecHorizCurveT : public Level<RecBaseLevel<I>, HorizCurveData, ClassId::VRecHorizCurve> {
protected:
    using CurveBase = Level<RecBaseLevel<I>, HorizCurveData, ClassId::VRecHorizCurve>;

    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        CurveBase::ReadLine(line, units, layout);
        RoadFields::ReadNumbers(
            line, 4, units.NumberWidth(), units,
            {{&this->own_.distance, LineQuantity::Distance}, {&this->own_.radius, LineQuantity::Distance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        CurveBase::WriteLine(line, units, layout);
        RoadFields::WriteNumbers(
            line, units.NumberWidth(), units,
            {{this->own_.distance, LineQuantity::Distance}, {this->own_.radius, LineQuantity::Distance}});
    }
};

template <class I, uint32_t ClassIdV, int32_t RecordTypeV>
class CurveRecord final : public Record<CurveRecord<I, ClassIdV, RecordTypeV>, CRecHorizCurveT<I>> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = false;

    explicit CurveRecord(bool forLoading) : CurveRecord::Record(forLoading) {}
};

using CRecHorizCurve = CurveRecord<VRecHorizCurve, ClassId::VRecHorizCurve, 0>;
using CRecHorizArc = CurveRecord<VRecHorizArc, ClassId::VRecHorizArc, RecordType::RecHorizArc>;
using CRecHorizSpiral = CurveRecord<VRecHorizSpiral, ClassId::VRecHorizSpiral, RecordType::RecHorizSpiral>;

SchemaClassRegistration gHorizCurve(BindingOf<CRecHorizCurve>(ClassId::VRecHorizCurve, kHorizCurveTable));
SchemaClassRegistration gHorizArc(BindingOf<CRecHorizArc>(ClassId::VRecHorizArc));
SchemaClassRegistration gHorizSpiral(BindingOf<CRecHorizSpiral>(ClassId::VRecHorizSpiral));

} // namespace
