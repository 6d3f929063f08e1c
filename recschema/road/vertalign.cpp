// The vertical alignment records (recschema/recvertalign.h), all on the Vertical Curve (class
// 0x4334), which keeps a station and an elevation: VERT ALIGN (0x4335, record type 34) and VERT
// POINT (0x4338, 37) add nothing but their class id and record type; CIRCULAR VC (0x4336, 35)
// and PARABOLIC VC (0x4337, 36) add a radius or a length as the third number of the row.
// Stored form after the record base: station, elevation, then the radius or length. A
// Vertical Curve made by itself has no record type.
#include "recschema/recvertalign.h"
#include "server/strings.h"

#include "recschema/recordtypes.h"
#include "road/numberrow.h"

using namespace RecordLine;
using namespace RecordClass;
using RoadFields::NumberRowLevel;
using RoadFields::RowOffset;

namespace {

// The unit kinds of the rows' numbers.
constexpr NumberKind kLength = NumberKind::Distance;

constexpr PropDescriptor kVertCurveProperties[RecVertCurveProp::Count] = {
    {"Station", RS_STATION, vtChainage, 0, RowOffset<2>(RecVertCurveProp::Station), 0},
    {"Elevation", RS_ELEV, vtElev, 0, RowOffset<2>(RecVertCurveProp::Elevation), 0},
};
constexpr auto kVertCurveTable = LevelTable<RoadFields::NumberRowData<2>, kVertCurveProperties>();

constexpr PropDescriptor kCircVCProperties[RecCircVCProp::Count] = {
    {"Radius", RS_RADIUS, vtHDist, 0, RowOffset<1>(RecCircVCProp::Radius), 0},
};
constexpr auto kCircVCTable = LevelTable<RoadFields::NumberRowData<1>, kCircVCProperties>();

constexpr PropDescriptor kParabVCProperties[RecParabVCProp::Count] = {
    {"Length", RS_LENGTH, vtHDist, 0, RowOffset<1>(RecParabVCProp::Length), 0},
};
constexpr auto kParabVCTable = LevelTable<RoadFields::NumberRowData<1>, kParabVCProperties>();

// The curve's level: station and elevation, for the curve itself and every record on it.
template <class I>
using VertCurveLevel = NumberRowLevel<RecBaseLevel<I>, ClassId::VRecVertCurve, kLength, kLength>;
// The level of a curve's third number, after the station and the elevation.
template <class I, uint32_t LevelId>
using ThirdValueLevel = NumberRowLevel<VertCurveLevel<I>, LevelId, kLength>;

using CRecVertCurve = PlainRecord<VertCurveLevel<VRecVertCurve>, ClassId::VRecVertCurve, 0>;
using CRecVertAlign =
    PlainRecord<VertCurveLevel<VRecVertAlign>, ClassId::VRecVertAlign, RecordType::RecVertAlign>;
using CRecVertPoint =
    PlainRecord<VertCurveLevel<VRecVertPoint>, ClassId::VRecVertPoint, RecordType::RecVertPoint>;
using CRecCircVC =
    PlainRecord<ThirdValueLevel<VRecCircVC, ClassId::VRecCircVC>, ClassId::VRecCircVC, RecordType::RecCircVC>;
using CRecParabVC = PlainRecord<ThirdValueLevel<VRecParabVC, ClassId::VRecParabVC>, ClassId::VRecParabVC,
                                RecordType::RecParabVC>;

SchemaClassRegistration gVertCurve(BindingOf<CRecVertCurve>(ClassId::VRecVertCurve, kVertCurveTable));
SchemaClassRegistration gVertAlign(BindingOf<CRecVertAlign>(ClassId::VRecVertAlign));
SchemaClassRegistration gVertPoint(BindingOf<CRecVertPoint>(ClassId::VRecVertPoint));
SchemaClassRegistration gCircVC(BindingOf<CRecCircVC>(ClassId::VRecCircVC, kCircVCTable));
SchemaClassRegistration gParabVC(BindingOf<CRecParabVC>(ClassId::VRecParabVC, kParabVCTable));

} // namespace
