// The horizontal alignment records (recschema/rechorizalign.h): HORZ ALIGN (class 0x432E,
// record type 29), HORZ POINT (0x432F, 30), HORZ STRAIGHT (0x4330, 31), and the Horizontal
// Curve (0x4331) with its two kinds HORZ ARC (0x4332, 32) and HORZ SPIRAL (0x4333, 33), which
// add nothing to the curve but their class id and record type. Each is one row of numbers
// from column 4, stored in property order after the record base. A Horizontal Curve made by
// itself has no record type.
#include "recschema/rechorizalign.h"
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
constexpr NumberKind kDirection = NumberKind::Angle;

constexpr PropDescriptor kHorizAlignProperties[RecHorizAlignProp::Count] = {
    {"Start Station", RS_START_STATION, vtChainage, 0, RowOffset<4>(RecHorizAlignProp::StartStation), 0},
    {"Start Azimuth", RS_START_AZIMUTH, vtAzimuth, 0, RowOffset<4>(RecHorizAlignProp::StartAzimuth), 0},
    {"Start Northing", RS_START_NORTHING, vtNorth, 0, RowOffset<4>(RecHorizAlignProp::StartNorthing), 0},
    {"Start Easting", RS_START_EASTING, vtEast, 0, RowOffset<4>(RecHorizAlignProp::StartEasting), 0},
};
constexpr auto kHorizAlignTable = LevelTable<RoadFields::NumberRowData<4>, kHorizAlignProperties>();

using CRecHorizAlign = PlainRecord<NumberRowLevel<RecBaseLevel<VRecHorizAlign>, ClassId::VRecHorizAlign,
                                                  kLength, kDirection, kLength, kLength>,
                                   ClassId::VRecHorizAlign, RecordType::RecHorizAlign>;

// The northing comes first whatever the layout's coordinate order.
constexpr PropDescriptor kHorizPointProperties[RecHorizPointProp::Count] = {
    {"Northing", RS_NORTH, vtNorth, 0, RowOffset<2>(RecHorizPointProp::Northing), 0},
    {"Easting", RS_EAST, vtEast, 0, RowOffset<2>(RecHorizPointProp::Easting), 0},
};
constexpr auto kHorizPointTable = LevelTable<RoadFields::NumberRowData<2>, kHorizPointProperties>();

using CRecHorizPoint =
    PlainRecord<NumberRowLevel<RecBaseLevel<VRecHorizPoint>, ClassId::VRecHorizPoint, kLength, kLength>,
                ClassId::VRecHorizPoint, RecordType::RecHorizPoint>;

constexpr PropDescriptor kHorizStrtProperties[RecHorizStrtProp::Count] = {
    {"Azimuth", RS_AZIMUTH, vtAzimuth, 0, RowOffset<2>(RecHorizStrtProp::Azimuth), 0},
    {"Distance", RS_DISTANCE, vtHDist, 0, RowOffset<2>(RecHorizStrtProp::Distance), 0},
};
constexpr auto kHorizStrtTable = LevelTable<RoadFields::NumberRowData<2>, kHorizStrtProperties>();

using CRecHorizStrt =
    PlainRecord<NumberRowLevel<RecBaseLevel<VRecHorizStrt>, ClassId::VRecHorizStrt, kDirection, kLength>,
                ClassId::VRecHorizStrt, RecordType::RecHorizStrt>;

constexpr PropDescriptor kHorizCurveProperties[RecHorizCurveProp::Count] = {
    {"Distance", RS_DISTANCE, vtHDist, 0, RowOffset<2>(RecHorizCurveProp::Distance), 0},
    {"Radius", RS_RADIUS, vtHDist, 0, RowOffset<2>(RecHorizCurveProp::Radius), 0},
};
constexpr auto kHorizCurveTable = LevelTable<RoadFields::NumberRowData<2>, kHorizCurveProperties>();

// The curve's level: distance and radius, for the curve itself and for its two kinds.
template <class I>
using HorizCurveLevel = NumberRowLevel<RecBaseLevel<I>, ClassId::VRecHorizCurve, kLength, kLength>;

using CRecHorizCurve = PlainRecord<HorizCurveLevel<VRecHorizCurve>, ClassId::VRecHorizCurve, 0>;
using CRecHorizArc =
    PlainRecord<HorizCurveLevel<VRecHorizArc>, ClassId::VRecHorizArc, RecordType::RecHorizArc>;
using CRecHorizSpiral =
    PlainRecord<HorizCurveLevel<VRecHorizSpiral>, ClassId::VRecHorizSpiral, RecordType::RecHorizSpiral>;

SchemaClassRegistration gHorizAlign(BindingOf<CRecHorizAlign>(ClassId::VRecHorizAlign, kHorizAlignTable));
SchemaClassRegistration gHorizPoint(BindingOf<CRecHorizPoint>(ClassId::VRecHorizPoint, kHorizPointTable));
SchemaClassRegistration gHorizStrt(BindingOf<CRecHorizStrt>(ClassId::VRecHorizStrt, kHorizStrtTable));
SchemaClassRegistration gHorizCurve(BindingOf<CRecHorizCurve>(ClassId::VRecHorizCurve, kHorizCurveTable));
SchemaClassRegistration gHorizArc(BindingOf<CRecHorizArc>(ClassId::VRecHorizArc));
SchemaClassRegistration gHorizSpiral(BindingOf<CRecHorizSpiral>(ClassId::VRecHorizSpiral));

} // namespace
