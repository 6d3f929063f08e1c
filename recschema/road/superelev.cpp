// The super-elevation records: DEFINE SUPER (class 0x433E, record type 45) and APPLY SUPER
// (0x433F, 44), with the same columns in both layouts (recschema/recsuperelev.h).
//
// Stored forms after the record base: DEFINE SUPER start and end station (8 bytes each);
// APPLY SUPER station, left super-elevation and its code, right super-elevation and its code,
// left and right widening, pivot (8 bytes a real, 4 bytes a code or the pivot).
#include "recschema/recsuperelev.h"
#include "server/strings.h"

#include "records/codedmember.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;
using RoadFields::kWholeDistance;

namespace {

struct DefSuperElevData : PlainMembers {
    double startStation; // metres
    double endStation;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(startStation);
        visit(endStation);
    }
};

constexpr PropDescriptor kDefSuperElevProperties[RecDefSuperElevProp::Count] = {
    {"Start Station", RS_SUPER_START_STATION, vtChainage, 0, offsetof(DefSuperElevData, startStation), 0},
    {"End Station", RS_END_STATION, vtChainage, 0, offsetof(DefSuperElevData, endStation), 0},
};
constexpr auto kDefSuperElevTable = LevelTable<DefSuperElevData, kDefSuperElevProperties>();

class CRecDefSuperElev final
    : public Record<CRecDefSuperElev,
                    Level<RecBaseLevel<VRecDefSuperElev>, DefSuperElevData, ClassId::VRecDefSuperElev>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecDefSuperElev;
    static constexpr int32_t kRecordType = RecordType::RecDefSuperElev;
    static constexpr bool kLive = false;

    explicit CRecDefSuperElev(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.startStation, kWholeDistance);
        fields.Number(own_.endStation, kWholeDistance);
    }
};

SchemaClassRegistration gDefSuperElev(BindingOf<CRecDefSuperElev>(CRecDefSuperElev::kClassId,
                                                                  kDefSuperElevTable));

// Members in stored order; each super-elevation with its code.
struct AppSuperElevData : PlainMembers {
    double station;    // metres
    double leftSuper;  // as the line gives it
    uint32_t leftCode; // 0 to 5 (records/codedmember.h)
    double rightSuper;
    uint32_t rightCode;
    double leftWiden; // metres
    double rightWiden;
    uint32_t pivot;      // Pivot_Type index
    double leftCodedFor; // the values the codes belong to; not stored
    double rightCodedFor;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(station);
        visit(leftSuper);
        visit(leftCode);
        visit(rightSuper);
        visit(rightCode);
        visit(leftWiden);
        visit(rightWiden);
        visit(pivot);
    }
    void SettleCodes() {
        SettleCode(leftSuper, leftCode, leftCodedFor);
        SettleCode(rightSuper, rightCode, rightCodedFor);
    }
    void KeepCodedValues() {
        KeepCodedValue(leftSuper, leftCodedFor);
        KeepCodedValue(rightSuper, rightCodedFor);
    }
};

constexpr PropDescriptor kAppSuperElevProperties[RecAppSuperElevProp::Count] = {
    {"Station", RS_SUPER_STATION, vtChainage, 0, offsetof(AppSuperElevData, station), 0},
    {"Left Super", RS_LEFT_SUPER, vtGrade, 0, offsetof(AppSuperElevData, leftSuper), 0},
    {"Right Super", RS_RIGHT_SUPER, vtGrade, 0, offsetof(AppSuperElevData, rightSuper), 0},
    {"Left Widen", RS_LEFT_WIDEN, vtHDist, 0, offsetof(AppSuperElevData, leftWiden), 0},
    {"Right Widen", RS_RIGHT_WIDEN, vtHDist, 0, offsetof(AppSuperElevData, rightWiden), 0},
    {"Pivot Position", RS_PIVOT_POSITION, SchemaEnum::Pivot_Type, kEnumProperty,
     offsetof(AppSuperElevData, pivot), 0},
};
constexpr auto kAppSuperElevTable = LevelTable<AppSuperElevData, kAppSuperElevProperties>();

const uint32_t kSuperWidth = 17;

class CRecAppSuperElev final
    : public Record<CRecAppSuperElev,
                    Level<RecBaseLevel<VRecAppSuperElev>, AppSuperElevData, ClassId::VRecAppSuperElev>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecAppSuperElev;
    static constexpr int32_t kRecordType = RecordType::RecAppSuperElev;
    static constexpr bool kLive = false;

    // A new record: codes 3 (the number given) and no pivot until a line or the editor gives one.
    explicit CRecAppSuperElev(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.leftCode = cvNumber;
        own_.rightCode = cvNumber;
        own_.pivot = kNullEnumValue;
        own_.KeepCodedValues();
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Number(own_.station, kWholeDistance);
        fields.Coded(own_.leftSuper, own_.leftCode, own_.leftCodedFor, Columns(kSuperWidth));
        fields.Coded(own_.rightSuper, own_.rightCode, own_.rightCodedFor, Columns(kSuperWidth));
        fields.Number(own_.leftWiden, kWholeDistance);
        fields.Number(own_.rightWiden, kWholeDistance);
        fields.EnumDigit(own_.pivot);
        if (VVQXInfo* context = fields.ContextRead())
            context->SetPivotPosition(static_cast<int32_t>(own_.pivot));
    }
};

SchemaClassRegistration gAppSuperElev(BindingOf<CRecAppSuperElev>(CRecAppSuperElev::kClassId,
                                                                  kAppSuperElevTable));

} // namespace
