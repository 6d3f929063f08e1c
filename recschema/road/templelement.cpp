// CRecTemplElement: TEMP-ELEMENT, a full road template element (class 0x4340, record type
// 46), with the same columns in both layouts (recschema/rectemplate.h).
//
// Stored form after the record base: grade (8 bytes) and its code (4), horizontal distance,
// vertical distance, offset, height difference (8 bytes each), super elevation and widening
// (4 bytes each), feature code (string).
#include "recschema/rectemplate.h"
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

struct TemplElementData : PlainMembers {
    double grade; // as the line gives it
    uint32_t gradeCode;
    double horizontalDistance; // metres
    double verticalDistance;
    double offset;
    double heightDifference;
    uint32_t superElevation; // Use_Type index
    uint32_t widening;       // Use_Type index
    VString* featureCode;
    double gradeCodedFor; // not stored

    template <class Visit>
    void Members(Visit&& visit) {
        visit(grade);
        visit(gradeCode);
        visit(horizontalDistance);
        visit(verticalDistance);
        visit(offset);
        visit(heightDifference);
        visit(superElevation);
        visit(widening);
        visit(featureCode);
    }
    void SettleCodes() { SettleCode(grade, gradeCode, gradeCodedFor); }
    void KeepCodedValues() { KeepCodedValue(grade, gradeCodedFor); }
};

constexpr PropDescriptor kProperties[RecTemplElementProp::Count] = {
    {"Grade", RS_GRADE, vtGrade, 0, offsetof(TemplElementData, grade), 0},
    {"Horizontal Distance", RS_HORIZONTAL_DISTANCE, vtHDist, 0,
     offsetof(TemplElementData, horizontalDistance), 0},
    {"Vertical Distance", RS_VERTICAL_DISTANCE, vtVDist, 0, offsetof(TemplElementData, verticalDistance), 0},
    {"Offset", RS_OFFSET, vtHDist, 0, offsetof(TemplElementData, offset), 0},
    {"Height Difference", RS_HEIGHT_DIFFERENCE, vtVDist, 0, offsetof(TemplElementData, heightDifference), 0},
    {"Super Elevation", RS_SUPER_ELEVATION, SchemaEnum::Use_Type, kEnumProperty,
     offsetof(TemplElementData, superElevation), 0},
    {"Widening", RS_WIDENING, SchemaEnum::Use_Type, kEnumProperty, offsetof(TemplElementData, widening), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(TemplElementData, featureCode), 0},
};
constexpr auto kTable = LevelTable<TemplElementData, kProperties>();

const uint32_t kGradeWidth = 17;
const uint32_t kFeatureCodeWidth = 16;

class CRecTemplElement final
    : public Record<CRecTemplElement,
                    Level<RecBaseLevel<VRecTemplElement>, TemplElementData, ClassId::VRecTemplElement>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecTemplElement;
    static constexpr int32_t kRecordType = RecordType::RecTemplElement;
    static constexpr bool kLive = false;

    // A new element: code 3 for its grade, neither super-elevated nor widened.
    explicit CRecTemplElement(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.gradeCode = cvNumber;
        own_.superElevation = 0;
        own_.widening = 0;
        own_.KeepCodedValues();
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        fields.Coded(own_.grade, own_.gradeCode, own_.gradeCodedFor, Columns(kGradeWidth));
        fields.Number(own_.horizontalDistance, kWholeDistance);
        fields.Number(own_.verticalDistance, kWholeDistance);
        fields.Number(own_.offset, kWholeDistance);
        fields.Number(own_.heightDifference, kWholeDistance);
        // Flag digits: "1" no, "2" yes, "0" or a blank the null value.
        fields.EnumDigit(own_.superElevation);
        fields.EnumDigit(own_.widening);
        fields.LeftText(own_.featureCode, Columns(kFeatureCodeWidth));
        VVQXInfo* context = fields.ContextRead();
        if (!context) return;
        context->SetSuperElevation(static_cast<int32_t>(own_.superElevation));
        context->SetWidening(static_cast<int32_t>(own_.widening));
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecTemplElement>(CRecTemplElement::kClassId, kTable));

} // namespace
