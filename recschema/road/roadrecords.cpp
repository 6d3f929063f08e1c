// The records that name a road, check a point against it and give its cross sections: ROAD
// (class 0x4323, record type 28), RCHK (0x4322, 27) and XSEC (0x4339, 38). Their lines are
// laid out in recschema/recroad.h.
//
// Stored forms after the record base (8 bytes a real, 4 bytes an index):
//   ROAD   road name (string), point id type
//   RCHK   point id (string), station, offset, elevation, delta station, delta offset,
//          delta elevation, feature code (string)
//   XSEC   station, left template, right template (strings)
#include "recschema/recroad.h"
#include "server/strings.h"

#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"
#include "road/namerecord.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kTextWidth = 16;

// ROAD ----------------------------------------------------------------------------------------

constexpr PropDescriptor kRoadNameProperties[RecRoadNameProp::Count] = {
    {"Road Name", RS_ROAD_NAME, vtString, 0, offsetof(RoadFields::NameRecordData, name), 0},
    {"Point ID Type", RS_PT_TYPE, SchemaEnum::PointID_Type, kEnumProperty,
     offsetof(RoadFields::NameRecordData, pointIdType), 0},
};
// The offsets in the rows count from the start of NameRecordData, so the table has to be built on
// that same struct.
constexpr auto kRoadNameTable = LevelTable<RoadFields::NameRecordData, kRoadNameProperties>();

using CRecRoadName = RoadFields::NameRecord<VRecRoadName, ClassId::VRecRoadName, RecordType::RecRoadName>;
SchemaClassRegistration gRoadName(BindingOf<CRecRoadName>(ClassId::VRecRoadName, kRoadNameTable));

// RCHK ----------------------------------------------------------------------------------------

struct RoadCheckData : PlainMembers {
    // An owned reference, none when empty: the level releases it on destruction, and Copy adds a
    // reference instead of duplicating the text.
    VString* pointId;
    double station; // metres
    double offset;
    double elevation;
    double deltaStation;
    double deltaOffset;
    double deltaElevation;
    VString* featureCode;

    // One list drives clearing, releasing, copying and persisting. The six reals take 6 x 8 = 48
    // bytes between the two strings, so exchanging two of them would keep the stored size but put
    // old values into the wrong members. A string left out here would be neither cleared nor
    // released.
    template <class Visit>
    void Members(Visit&& visit) {
        visit(pointId);
        visit(station);
        visit(offset);
        visit(elevation);
        visit(deltaStation);
        visit(deltaOffset);
        visit(deltaElevation);
        visit(featureCode);
    }
};

// Rows stand in the order of RecRoadCheckProp, and more rows than its Count do not compile.
constexpr PropDescriptor kRoadCheckProperties[RecRoadCheckProp::Count] = {
    {"Point ID", RS_POINTID, vtString, 0, offsetof(RoadCheckData, pointId), 0},
    {"Station", RS_STATION, vtChainage, 0, offsetof(RoadCheckData, station), 0},
    {"Offset", RS_OFFSET, vtHDist, 0, offsetof(RoadCheckData, offset), 0},
    {"Elevation", RS_ELEV, vtElev, 0, offsetof(RoadCheckData, elevation), 0},
    {"Delta Station", RS_DELTA_STATION, vtChainage, 0, offsetof(RoadCheckData, deltaStation), 0},
    {"Delta Offset", RS_DELTA_OFFSET, vtHDist, 0, offsetof(RoadCheckData, deltaOffset), 0},
    {"Delta Elevation", RS_DELTA_ELEVATION, vtElev, 0, offsetof(RoadCheckData, deltaElevation), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(RoadCheckData, featureCode), 0},
};
constexpr auto kRoadCheckTable = LevelTable<RoadCheckData, kRoadCheckProperties>();

// The level carries the same id as the record, so LevelData answers that id with the data block,
// which the table's offsets count from. With a different level id, Record would fall back to the
// address of the whole record and the offsets would miss.
class CRecRoadCheck final
    : public Record<CRecRoadCheck,
                    Level<RecBaseLevel<VRecRoadCheck>, RoadCheckData, ClassId::VRecRoadCheck>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecRoadCheck;
    static constexpr int32_t kRecordType = RecordType::RecRoadCheck;
    static constexpr bool kLive = false;

    // The level has already cleared its members by the time this runs, so a new check starts with
    // null reals and no strings, whether or not it is made for loading.
    explicit CRecRoadCheck(bool forLoading) : Record(forLoading) {}

protected:
    // The base call comes first to keep the base's fields ahead of these. RoadCheckData inherits
    // the empty Line of PlainMembers, so that call adds none of this level's fields; giving the
    // struct its own Line as well would list them twice.
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.RightText(own_.pointId, kIdWidth);
        fields.Number(own_.station, kDistance);
        fields.Number(own_.offset, kDistance);
        fields.Number(own_.elevation, kDistance);
        fields.Number(own_.deltaStation, kDistance);
        fields.Number(own_.deltaOffset, kDistance);
        fields.Number(own_.deltaElevation, kDistance);
        fields.LeftText(own_.featureCode, Columns(kTextWidth));
    }
};

SchemaClassRegistration gRoadCheck(BindingOf<CRecRoadCheck>(CRecRoadCheck::kClassId, kRoadCheckTable));

// XSEC ----------------------------------------------------------------------------------------

struct CrossSectData : PlainMembers {
    double station; // metres
    VString* leftTemplate;
    VString* rightTemplate;

    template <class Visit>
    void Members(Visit&& visit) {
        // Stored as 8 bytes, then the left and the right string. Exchanging the strings would
        // still load old data, but with the sides swapped.
        visit(station);
        visit(leftTemplate);
        visit(rightTemplate);
    }
};

constexpr PropDescriptor kCrossSectProperties[RecCrossSectProp::Count] = {
    {"Station", RS_STATION, vtChainage, 0, offsetof(CrossSectData, station), 0},
    {"LeftTemplate", RS_LEFT_TEMPLATE, vtString, 0, offsetof(CrossSectData, leftTemplate), 0},
    {"RightTemplate", RS_RIGHT_TEMPLATE, vtString, 0, offsetof(CrossSectData, rightTemplate), 0},
};
constexpr auto kCrossSectTable = LevelTable<CrossSectData, kCrossSectProperties>();

class CRecCrossSect final
    : public Record<CRecCrossSect,
                    Level<RecBaseLevel<VRecCrossSect>, CrossSectData, ClassId::VRecCrossSect>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecCrossSect;
    static constexpr int32_t kRecordType = RecordType::RecCrossSect;
    static constexpr bool kLive = false;

    // Only a record not made for loading gets type 38 and a Live Record flag of 0 here.
    explicit CRecCrossSect(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.station, kDistance);
        // Both templates have the same width, so their order alone tells left from right on the
        // line.
        fields.LeftText(own_.leftTemplate, Columns(kTextWidth));
        fields.LeftText(own_.rightTemplate, Columns(kTextWidth));
    }
};

SchemaClassRegistration gCrossSect(BindingOf<CRecCrossSect>(CRecCrossSect::kClassId, kCrossSectTable));

} // namespace
