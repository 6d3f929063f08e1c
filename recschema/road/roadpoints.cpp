// The road records on conventional ones: RSTN (class 0x4320, record type 25) on the station
// record and RPOS (0x4321, 26) on the position record. Each keeps its station and offset (and
// RSTN the road name) after every value of its base, stores them after the base's stored form
// (8 bytes a real, then the road name's string) and appends them to the base's line
// (recschema/recroad.h), read at fixed columns whatever the base wrote before them. Unlike a
// plain station, a new road station is not a live record.
#include "recschema/recroad.h"
#include "server/strings.h"

#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "conventional/position.h"
#include "conventional/station.h"
#include "recschema/recordtypes.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kRoadNameWidth = 16;

struct RoadStationData : PlainMembers {
    double station; // metres
    double offset;
    VString* roadName;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(station);
        visit(offset);
        visit(roadName);
    }
};

constexpr PropDescriptor kRoadStationProperties[RecRoadStationProp::Count] = {
    {"Station", RS_STATION, vtChainage, 0, offsetof(RoadStationData, station), 0},
    {"Offset", RS_OFFSET, vtHDist, 0, offsetof(RoadStationData, offset), 0},
    {"Road Name", RS_ROAD_NAME, vtString, 0, offsetof(RoadStationData, roadName), 0},
};
constexpr auto kRoadStationTable = LevelTable<RoadStationData, kRoadStationProperties>();

class CRecRoadStation final
    : public Record<CRecRoadStation,
                    Level<StationLevel<VRecRoadStation>, RoadStationData, ClassId::VRecRoadStation>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecRoadStation;
    static constexpr int32_t kRecordType = RecordType::RecRoadStation;
    static constexpr bool kLive = false;

    explicit CRecRoadStation(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.station, kDistance);
        fields.Number(own_.offset, kDistance);
        fields.LeftText(own_.roadName, Columns(kRoadNameWidth));
    }
};

SchemaClassRegistration gRoadStation(BindingOf<CRecRoadStation>(CRecRoadStation::kClassId,
                                                                kRoadStationTable));

struct RoadPositionData : PlainMembers {
    double station; // metres
    double offset;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(station);
        visit(offset);
    }
};

constexpr PropDescriptor kRoadPositionProperties[RecRoadPositionProp::Count] = {
    {"Station", RS_STATION, vtChainage, 0, offsetof(RoadPositionData, station), 0},
    {"Offset", RS_OFFSET, vtHDist, 0, offsetof(RoadPositionData, offset), 0},
};
constexpr auto kRoadPositionTable = LevelTable<RoadPositionData, kRoadPositionProperties>();

class CRecRoadPosition final
    : public Record<CRecRoadPosition,
                    Level<PositionLevel<VRecRoadPosition>, RoadPositionData, ClassId::VRecRoadPosition>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecRoadPosition;
    static constexpr int32_t kRecordType = RecordType::RecRoadPosition;
    static constexpr bool kLive = false;

    explicit CRecRoadPosition(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.station, kDistance);
        fields.Number(own_.offset, kDistance);
    }
};

SchemaClassRegistration gRoadPosition(BindingOf<CRecRoadPosition>(CRecRoadPosition::kClassId,
                                                                  kRoadPositionTable));

} // namespace
