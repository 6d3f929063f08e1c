// The level observation records LOBS1W (CRecLevelObs1, class 0x4327, record type 63), a
// reading with one wire, and LOBS3W (CRecLevelObs3, class 0x4328, record type 64), which
// builds on it and adds the top and low wire readings (reclevelling.h gives the lines).
//
// LOBS3W stores, copies, reads and writes the whole LOBS1W level first; its two wires are
// read from fixed columns and written after whatever the LOBS1W level wrote.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kFeatureCodeWidth = 16;
const int kIntegerDigits = 5;

// The members of the LOBS1W level in property order; its data block and stored order.
struct LevelObs1Data : PlainMembers {
    VString* pointId;
    double distance; // metres
    double midWire;  // metres
    VString* featureCode;
    int32_t stationNumber;
    int32_t isABs;     // marks a backsight
    int32_t isATP;     // marks a turning point
    double vertOffset; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(pointId);
        visit(distance);
        visit(midWire);
        visit(featureCode);
        visit(stationNumber);
        visit(isABs);
        visit(isATP);
        visit(vertOffset);
    }
    // 99 columns in the long layout, 69 in the short one.
    void Line(LineFields& fields) {
        fields.RightText(pointId, kIdWidth);
        fields.Number(distance, kDistance);
        fields.Number(midWire, kDistance);
        fields.LeftText(featureCode, Columns(kFeatureCodeWidth));
        fields.ZeroPadded(stationNumber, kIntegerDigits);
        fields.ZeroPadded(isABs, kIntegerDigits);
        fields.ZeroPadded(isATP, kIntegerDigits);
        fields.Number(vertOffset, kDistance);
    }
};

// The members of the LOBS3W level, after the LOBS1W fields.
struct LevelObs3Data : PlainMembers {
    double topWire; // metres
    double lowWire;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(topWire);
        visit(lowWire);
    }
    void Line(LineFields& fields) {
        fields.Number(topWire, kDistance);
        fields.Number(lowWire, kDistance);
    }
};

constexpr PropDescriptor kLevelObs1Descriptors[RecLevelObs1Prop::Count] = {
    {"Point ID", RS_POINTID, vtString, 0, offsetof(LevelObs1Data, pointId), 0},
    {"Distance", RS_DISTANCE, vtHDist, 0, offsetof(LevelObs1Data, distance), 0},
    {"Mid Wire", RS_MID_WIRE, vtVDist, 0, offsetof(LevelObs1Data, midWire), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(LevelObs1Data, featureCode), 0},
    {"Station Number", RS_STN_NUMBER, vtInt, 0, offsetof(LevelObs1Data, stationNumber), 0},
    {"IsABs", RS_ISABS, vtInt, 0, offsetof(LevelObs1Data, isABs), 0},
    {"IsATP", RS_ISATP, vtInt, 0, offsetof(LevelObs1Data, isATP), 0},
    {"Vert Offset", RS_VERT_OFFSET, vtVDist, 0, offsetof(LevelObs1Data, vertOffset), 0},
};
constexpr auto kLevelObs1Table = LevelTable<LevelObs1Data, kLevelObs1Descriptors>();

constexpr PropDescriptor kLevelObs3Descriptors[RecLevelObs3Prop::Count] = {
    {"Top Wire", RS_TOP_WIRE, vtVDist, 0, offsetof(LevelObs3Data, topWire), 0},
    {"Low Wire", RS_LOW_WIRE, vtVDist, 0, offsetof(LevelObs3Data, lowWire), 0},
};
constexpr auto kLevelObs3Table = LevelTable<LevelObs3Data, kLevelObs3Descriptors>();

// The LOBS1W level, for LOBS1W itself and for LOBS3W. The station number and both marks of a
// new record start at 0.
template <class I>
using LevelObs1Level = Level<RecBaseLevel<I>, LevelObs1Data, ClassId::VRecLevelObs1>;

using CRecLevelObs1 =
    PlainRecord<LevelObs1Level<VRecLevelObs1>, ClassId::VRecLevelObs1, RecordType::RecLevelObs1>;
using CRecLevelObs3 = PlainRecord<Level<LevelObs1Level<VRecLevelObs3>, LevelObs3Data, ClassId::VRecLevelObs3>,
                                  ClassId::VRecLevelObs3, RecordType::RecLevelObs3>;

SchemaClassRegistration gLevelObs1(BindingOf<CRecLevelObs1>(ClassId::VRecLevelObs1, kLevelObs1Table));
SchemaClassRegistration gLevelObs3(BindingOf<CRecLevelObs3>(ClassId::VRecLevelObs3, kLevelObs3Table));

} // namespace
