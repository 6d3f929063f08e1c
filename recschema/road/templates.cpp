// The road template records (recschema/rectemplate.h gives their lines): TEMP (class 0x433A,
// record type 39), TEMP-OFS (0x433B, 40), TEMP-GRADE (0x433C, 41), TEMP-SIDESLOPE(grade)
// (0x433D, 42) and TEMP-SIDESLOPE(batter) (0x4341, 47). TEMP-ELEMENT has a file of its own.
//
// Stored forms after the record base (8 bytes a real, 4 bytes a code or index):
//   TEMP           template name (string), point id type
//   TEMP-OFS       offset, height difference
//   TEMP-GRADE     grade, horizontal distance, the grade's code
//   side slopes    cut value, its code, fill value, its code
#include "recschema/rectemplate.h"
#include "server/strings.h"

#include "records/codedmember.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"
#include "road/namerecord.h"
#include "road/numberrow.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// TEMP and TEMP-OFS ---------------------------------------------------------------------------

constexpr PropDescriptor kTemplateProperties[RecTemplateProp::Count] = {
    {"Template Name", RS_TEMPLATE_NAME, vtString, 0, offsetof(RoadFields::NameRecordData, name), 0},
    {"Point ID Type", RS_PT_TYPE, SchemaEnum::PointID_Type, kEnumProperty,
     offsetof(RoadFields::NameRecordData, pointIdType), 0},
};
constexpr auto kTemplateTable = LevelTable<RoadFields::NameRecordData, kTemplateProperties>();

using CRecTemplate = RoadFields::NameRecord<VRecTemplate, ClassId::VRecTemplate, RecordType::RecTemplate>;
// The constructor looks up the class id in the descriptor table and fills that row's factory,
// properties and metaclass slot. An id without a row changes nothing and reports nothing, so a new
// record class needs its row in classtable.cpp too.
SchemaClassRegistration gTemplate(BindingOf<CRecTemplate>(ClassId::VRecTemplate, kTemplateTable));

// Each offset is worked out from the property's own index, so the order of RecTemplOffsetProp must
// stay the order of the numbers in the row: the offset, then the height difference.
constexpr PropDescriptor kTemplOffsetProperties[RecTemplOffsetProp::Count] = {
    {"Offset", RS_OFFSET, vtHDist, 0, RoadFields::RowOffset<2>(RecTemplOffsetProp::Offset), 0},
    {"Height Difference", RS_HEIGHT_DIFFERENCE, vtVDist, 0,
     RoadFields::RowOffset<2>(RecTemplOffsetProp::HeightDifference), 0},
};
constexpr auto kTemplOffsetTable = LevelTable<RoadFields::NumberRowData<2>, kTemplOffsetProperties>();

using CRecTemplOffset =
    PlainRecord<RoadFields::NumberRowLevel<RecBaseLevel<VRecTemplOffset>, ClassId::VRecTemplOffset,
                                           NumberKind::Distance, NumberKind::Distance>,
                ClassId::VRecTemplOffset, RecordType::RecTemplOffset>;
SchemaClassRegistration gTemplOffset(BindingOf<CRecTemplOffset>(ClassId::VRecTemplOffset, kTemplOffsetTable));

// TEMP-GRADE ----------------------------------------------------------------------------------

// The grade's code is stored after the horizontal distance.
struct TemplGradeData : PlainMembers {
    double grade;              // as the line gives it
    double horizontalDistance; // metres
    uint32_t gradeCode;
    // The grade that gradeCode belongs to. Members does not visit it, so it has to be set again in
    // memory through KeepCodedValues.
    double gradeCodedFor; // not stored

    // The order of the visits is the stored order: 8 bytes of grade, 8 of distance and 4 of code,
    // 20 in all. Moving a visit changes the stored form and breaks records already saved.
    template <class Visit>
    void Members(Visit&& visit) {
        visit(grade);
        visit(horizontalDistance);
        visit(gradeCode);
    }
    // Hands the grade, its code and the remembered grade over together, so that the code can be
    // brought into line with a grade that has changed since KeepCodedValues.
    void SettleCodes() { SettleCode(grade, gradeCode, gradeCodedFor); }
    void KeepCodedValues() { KeepCodedValue(grade, gradeCodedFor); }
};

// The code is stored but has no row here, so a grade set through this table does not bring a code
// with it; SettleCodes deals with the pair.
constexpr PropDescriptor kTemplGradeProperties[RecTemplGradeProp::Count] = {
    {"Grade", RS_GRADE, vtGrade, 0, offsetof(TemplGradeData, grade), 0},
    {"Horizontal Distance", RS_HORIZONTAL_DISTANCE, vtHDist, 0, offsetof(TemplGradeData, horizontalDistance),
     0},
};
constexpr auto kTemplGradeTable = LevelTable<TemplGradeData, kTemplGradeProperties>();

class CRecTemplGrade final
    : public Record<CRecTemplGrade,
                    Level<RecBaseLevel<VRecTemplGrade>, TemplGradeData, ClassId::VRecTemplGrade>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecTemplGrade;
    static constexpr int32_t kRecordType = RecordType::RecTemplGrade;
    static constexpr bool kLive = false;

    explicit CRecTemplGrade(bool forLoading) : Record(forLoading) {
        // A record made for loading skips the defaults, as its members come from the stored form.
        if (forLoading) return;
        own_.gradeCode = cvNumber;
        // Comes after the code is set, so that the starting grade is remembered as the one
        // cvNumber belongs to.
        own_.KeepCodedValues();
    }

protected:
    // No column positions are passed, so the order of the calls lays out the line: base fields,
    // grade with its code, then distance. The stored form differs, with the code last.
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Coded(own_.grade, own_.gradeCode, own_.gradeCodedFor, kNumberWidth);
        fields.Number(own_.horizontalDistance, kDistance);
    }
};

SchemaClassRegistration gTemplGrade(BindingOf<CRecTemplGrade>(CRecTemplGrade::kClassId, kTemplGradeTable));

// TEMP-SIDESLOPE(grade) and TEMP-SIDESLOPE(batter) ----------------------------------------------

// A cut and a fill slope, each with its code.
struct SideSlopeData : PlainMembers {
    double cut;
    uint32_t cutCode;
    double fill;
    uint32_t fillCode;
    double cutCodedFor; // not stored
    double fillCodedFor;

    // Here each code follows its own slope, unlike in TemplGradeData: 8 + 4 + 8 + 4 = 24 bytes.
    // The two remembered values are left out.
    template <class Visit>
    void Members(Visit&& visit) {
        visit(cut);
        visit(cutCode);
        visit(fill);
        visit(fillCode);
    }
    // Cut and fill are settled separately, each against its own code and remembered value, so a
    // change to one slope leaves the other's code alone.
    void SettleCodes() {
        SettleCode(cut, cutCode, cutCodedFor);
        SettleCode(fill, fillCode, fillCodedFor);
    }
    void KeepCodedValues() {
        KeepCodedValue(cut, cutCodedFor);
        KeepCodedValue(fill, fillCodedFor);
    }
};

constexpr PropDescriptor kTemplSlopeProperties[RecTemplSlopeProp::Count] = {
    {"Cut Grade", RS_CUT_GRADE, vtSideSlope, 0, offsetof(SideSlopeData, cut), 0},
    {"Fill Grade", RS_FILL_GRADE, vtSideSlope, 0, offsetof(SideSlopeData, fill), 0},
};
constexpr auto kTemplSlopeTable = LevelTable<SideSlopeData, kTemplSlopeProperties>();
// Same members and offsets as the grade form's table; the property names and string ids are what
// differ.
constexpr PropDescriptor kTemplSSlopeProperties[RecTemplSSlopeProp::Count] = {
    {"Cut Batter", RS_CUT_BATTER, vtSideSlope, 0, offsetof(SideSlopeData, cut), 0},
    {"Fill Batter", RS_FILL_BATTER, vtSideSlope, 0, offsetof(SideSlopeData, fill), 0},
};
constexpr auto kTemplSSlopeTable = LevelTable<SideSlopeData, kTemplSSlopeProperties>();

// The grade form takes the layout's number width; the batter form 17 columns in both layouts.
const uint32_t kBatterWidth = 17;

// One class body serves both side slope records. The interface, class id and record type tell them
// apart, and FixedWidth sets the columns of both slopes.
template <class I, uint32_t ClassIdV, int32_t RecordTypeV, uint32_t FixedWidth>
class SideSlopeRecord final : public Record<SideSlopeRecord<I, ClassIdV, RecordTypeV, FixedWidth>,
                                            Level<RecBaseLevel<I>, SideSlopeData, ClassIdV>> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = false;

    explicit SideSlopeRecord(bool forLoading) : SideSlopeRecord::Record(forLoading) {
        if (forLoading) return;
        // The base class depends on the template parameters, so own_ must be reached through this;
        // the bare name would not be looked up there.
        this->own_.cutCode = cvNumber;
        this->own_.fillCode = cvNumber;
        this->own_.KeepCodedValues();
    }

protected:
    using SlopeBase = typename SideSlopeRecord::Record;

    // Zero stands for no fixed width: CRecTemplSlope passes 0 and gets kNumberWidth, while
    // CRecTemplSSlope passes 17 and gets Columns(17).
    static constexpr RecordLine::Width kSlopeWidth = FixedWidth ? Columns(FixedWidth) : kNumberWidth;

    // The base fields go first, then cut before fill, each slope taking its code and remembered
    // value with it at the same width.
    void Line(LineFields& fields) override {
        SlopeBase::Line(fields);
        SideSlopeData& own = this->own_;
        fields.Coded(own.cut, own.cutCode, own.cutCodedFor, kSlopeWidth);
        fields.Coded(own.fill, own.fillCode, own.fillCodedFor, kSlopeWidth);
    }
};

using CRecTemplSlope = SideSlopeRecord<VRecTemplSlope, ClassId::VRecTemplSlope, RecordType::RecTemplSlope, 0>;
using CRecTemplSSlope =
    SideSlopeRecord<VRecTemplSSlope, ClassId::VRecTemplSSlope, RecordType::RecTemplSSlope, kBatterWidth>;

// Both records keep SideSlopeData, so each class id must be paired with its own table; swapped
// tables would still point at valid members but show the other form's names.
SchemaClassRegistration gTemplSlope(BindingOf<CRecTemplSlope>(ClassId::VRecTemplSlope, kTemplSlopeTable));
SchemaClassRegistration gTemplSSlope(BindingOf<CRecTemplSSlope>(ClassId::VRecTemplSSlope, kTemplSSlopeTable));

} // namespace
