// The horizontal alignment records with lines of their own: HORZ ALIGN (class 0x432E, record
// type 29), HORZ POINT (0x432F, 30) and HORZ STRAIGHT (0x4330, 31). Each keeps its reals in
// property order, which is also its stored form after the record base; the lines are laid out
// in recschema/rechorizalign.h.
#include "recschema/rechorizalign.h"

#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;
using RoadFields::ReadNumbers;
using RoadFields::WriteNumbers;

namespace {

const uint32_t kFirstColumn = 4;
const LineQuantity kDistance = LineQuantity::Distance;
const LineQuantity kAngle = LineQuantity::Angle;

struct HorizAlignData : PlainMembers {
    double startStation;  // metres
    double startAzimuth;  // radians
    double startNorthing; // metres
    double startEasting;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(startStation);
        visit(startAzimuth);
        visit(startNorthing);
        visit(startEasting);
    }
};

const PropDescriptor kHorizAlignProperties[kRecHorizAlignPropCount] = {
    {"Start Station", 9158, vtChainage, 0, offsetof(HorizAlignData, startStation), 0},
    {"Start Azimuth", 9159, vtAzimuth, 0, offsetof(HorizAlignData, startAzimuth), 0},
    {"Start Northing", 9160, vtNorth, 0, offsetof(HorizAlignData, startNorthing), 0},
    {"Start Easting", 9161, vtEast, 0, offsetof(HorizAlignData, startEasting), 0},
};
constexpr PropertyTable<kRecHorizAlignPropCount> kHorizAlignTable(kHorizAlignProperties);

class CRecHorizAlign final
    : public Record<CRecHorizAlign,
                    Level<RecBaseLevel<VRecHorizAlign>, HorizAlignData, ClassId::VRecHorizAlign>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecHorizAlign;
    static constexpr int32_t kRecordType = RecordType::RecHorizAlign;
    static constexpr bool kLive = false;

    explicit CRecHorizAlign(bool forLoading) : Record(forLoading) {}

protected:
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        ReadNumbers(line, kFirstColumn, units.NumberWidth(), units,
                    {{&own_.startStation, kDistance},
                     {&own_.startAzimuth, kAngle},
                     {&own_.startNorthing, kDistance},
                     {&own_.startEasting, kDistance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteNumbers(line, units.NumberWidth(), units,
                     {{own_.startStation, kDistance},
                      {own_.startAzimuth, kAngle},
                      {own_.startNorthing, kDistance},
                      {own_.startEasting, kDistance}});
    }
};

SchemaClassRegistration gHorizAlign(BindingOf<CRecHorizAlign>(CRecHorizAlign::kClassId, kHorizAlignTable));

struct HorizPointData : PlainMembers {
    double northing; // metres
    double easting;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(northing);
        visit(easting);
    }
};

const PropDescriptor kHorizPointProperties[kRecHorizPointPropCount] = {
    {"Northing", 9056, vtNorth, 0, offsetof(HorizPointData, northing), 0},
    {"Easting", 9057, vtEast, 0, offsetof(HorizPointData, easting), 0},
};
constexpr PropertyTable<kRecHorizPointPropCount> kHorizPointTable(kHorizPointProperties);

// The northing comes first whatever the layout's coordinate order.
class CRecHorizPoint final
    : public Record<CRecHorizPoint,
                    Level<RecBaseLevel<VRecHorizPoint>, HorizPointData, ClassId::VRecHorizPoint>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecHorizPoint;
    static constexpr int32_t kRecordType = RecordType::RecHorizPoint;
    static constexpr bool kLive = false;

    explicit CRecHorizPoint(bool forLoading) : Record(forLoading) {}

protected:
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        ReadNumbers(line, kFirstColumn, units.NumberWidth(), units,
                    {{&own_.northing, kDistance}, {&own_.easting, kDistance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteNumbers(line, units.NumberWidth(), units,
                     {{own_.northing, kDistance}, {own_.easting, kDistance}});
    }
};

SchemaClassRegistration gHorizPoint(BindingOf<CRecHorizPoint>(CRecHorizPoint::kClassId, kHorizPointTable));

struct HorizStrtData : PlainMembers {
    double azimuth;  // radians
    double distance; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(azimuth);
        visit(distance);
    }
};

const PropDescriptor kHorizStrtProperties[kRecHorizStrtPropCount] = {
    {"Azimuth", 9043, vtAzimuth, 0, offsetof(HorizStrtData, azimuth), 0},
    {"Distance", 9105, vtHDist, 0, offsetof(HorizStrtData, distance), 0},
};
constexpr PropertyTable<kRecHorizStrtPropCount> kHorizStrtTable(kHorizStrtProperties);

class CRecHorizStrt final
    : public Record<CRecHorizStrt,
                    Level<RecBaseLevel<VRecHorizStrt>, HorizStrtData, ClassId::VRecHorizStrt>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecHorizStrt;
    static constexpr int32_t kRecordType = RecordType::RecHorizStrt;
    static constexpr bool kLive = false;

    explicit CRecHorizStrt(bool forLoading) : Record(forLoading) {}

protected:
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        ReadNumbers(line, kFirstColumn, units.NumberWidth(), units,
                    {{&own_.azimuth, kAngle}, {&own_.distance, kDistance}});
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteNumbers(line, units.NumberWidth(), units, {{own_.azimuth, kAngle}, {own_.distance, kDistance}});
    }
};

SchemaClassRegistration gHorizStrt(BindingOf<CRecHorizStrt>(CRecHorizStrt::kClassId, kHorizStrtTable));

} // namespace
