// The Vertical Curve (class 0x4334) and the four vertical alignment records on it: VERT ALIGN
// (0x4335, record type 34) and VERT POINT (0x4338, 37), which add only their class id and
// record type, and CIRCULAR VC (0x4336, 35) and PARABOLIC VC (0x4337, 36), which add a radius
// or a length as a third number of the line. Stored form after the record base: station and
// elevation, then the radius or length (8 bytes each). Lines: recschema/recvertalign.h. A
// Vertical Curve made by itself has no record type.
#include "recschema/recvertalign.h"

#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kFirstColumn = 4;

struct VertCurveData : PlainMembers {
    double station;   // metres
    double elevation; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(station);
        visit(elevation);
    }
};

const PropDescriptor kVertCurveProperties[kRecVertCurvePropCount] = {
    {"Station", 9090, vtChainage, 0, offsetof(VertCurveData, station), 0},
    {"Elevation", 9058, vtElev, 0, offsetof(VertCurveData, elevation), 0},
};
constexpr PropertyTable<kRecVertCurvePropCount> kVertCurveTable(kVertCurveProperties);

// The curve's level: station and elevation, for the curve itself and every record on it.
template <class I>
class CRecVertCurveT : public Level<RecBaseLevel<I>, VertCurveData, ClassId::VRecVertCurve> {
protected:
    using CurveBase = Level<RecBaseLevel<I>, VertCurveData, ClassId::VRecVertCurve>;

    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        CurveBase::ReadLine(line, units, layout);
        RoadFields::ReadNumbers(
            line, kFirstColumn, units.NumberWidth(), units,
            {{&this->own_.station, LineQuantity::Distance}, {&this->own_.elevation, LineQuantity::Distance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        CurveBase::WriteLine(line, units, layout);
        RoadFields::WriteNumbers(
            line, units.NumberWidth(), units,
            {{this->own_.station, LineQuantity::Distance}, {this->own_.elevation, LineQuantity::Distance}});
    }
};

// The radius of a circular curve, or the length of a parabolic one.
struct ThirdValueData : PlainMembers {
    double value; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(value);
    }
};

const PropDescriptor kCircVCProperties[kRecCircVCPropCount] = {
    {"Radius", 9155, vtHDist, 0, offsetof(ThirdValueData, value), 0},
};
constexpr PropertyTable<kRecCircVCPropCount> kCircVCTable(kCircVCProperties);
const PropDescriptor kParabVCProperties[kRecParabVCPropCount] = {
    {"Length", 9171, vtHDist, 0, offsetof(ThirdValueData, value), 0},
};
constexpr PropertyTable<kRecParabVCPropCount> kParabVCTable(kParabVCProperties);

// A level holding the third number, written after the station and the elevation.
template <class I, uint32_t LevelId>
class CThirdValueT : public Level<CRecVertCurveT<I>, ThirdValueData, LevelId> {
protected:
    using ValueBase = Level<CRecVertCurveT<I>, ThirdValueData, LevelId>;

    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        ValueBase::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        RoadFields::ReadNumbers(line, kFirstColumn + 2 * width, width, units,
                                {{&this->own_.value, LineQuantity::Distance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        ValueBase::WriteLine(line, units, layout);
        RoadFields::WriteNumbers(line, units.NumberWidth(), units,
                                 {{this->own_.value, LineQuantity::Distance}});
    }
};

template <class Levels, uint32_t ClassIdV, int32_t RecordTypeV>
class VertRecord final : public Record<VertRecord<Levels, ClassIdV, RecordTypeV>, Levels> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = false;

    explicit VertRecord(bool forLoading) : VertRecord::Record(forLoading) {}
};

using CRecVertCurve = VertRecord<CRecVertCurveT<VRecVertCurve>, ClassId::VRecVertCurve, 0>;
using CRecVertAlign =
    VertRecord<CRecVertCurveT<VRecVertAlign>, ClassId::VRecVertAlign, RecordType::RecVertAlign>;
using CRecVertPoint =
    VertRecord<CRecVertCurveT<VRecVertPoint>, ClassId::VRecVertPoint, RecordType::RecVertPoint>;
using CRecCircVC =
    VertRecord<CThirdValueT<VRecCircVC, ClassId::VRecCircVC>, ClassId::VRecCircVC, RecordType::RecCircVC>;
using CRecParabVC =
    VertRecord<CThirdValueT<VRecParabVC, ClassId::VRecParabVC>, ClassId::VRecParabVC, RecordType::RecParabVC>;

SchemaClassRegistration gVertCurve(BindingOf<CRecVertCurve>(ClassId::VRecVertCurve, kVertCurveTable));
SchemaClassRegistration gVertAlign(BindingOf<CRecVertAlign>(ClassId::VRecVertAlign));
SchemaClassRegistration gVertPoint(BindingOf<CRecVertPoint>(ClassId::VRecVertPoint));
SchemaClassRegistration gCircVC(BindingOf<CRecCircVC>(ClassId::VRecCircVC, kCircVCTable));
SchemaClassRegistration gParabVC(BindingOf<CRecParabVC>(ClassId::VRecParabVC, kParabVCTable));

} // namespace
