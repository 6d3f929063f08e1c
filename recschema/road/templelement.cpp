// CRecTemplElement: TEMP-ELEMENT, a full road template element (class 0x4340, record type
// 46), with the same columns in both layouts (recschema/rectemplate.h).
//
// Stored form after the record base: grade (8 bytes) and its code (4), horizontal distance,
// vertical distance, offset, height difference (8 bytes each), super elevation and widening
// (4 bytes each), feature code (string).
#include "recschema/rectemplate.h"

#include "records/codedmember.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"
#include "road/roadfields.h"

using namespace RecordLine;
using namespace RecordClass;
using RoadFields::kWholeNumberWidth;
using RoadFields::WriteWholeDistance;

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

const PropDescriptor kProperties[kRecTemplElementPropCount] = {
    {"Grade", 9181, vtGrade, 0, offsetof(TemplElementData, grade), 0},
    {"Horizontal Distance", 9182, vtHDist, 0, offsetof(TemplElementData, horizontalDistance), 0},
    {"Vertical Distance", 9197, vtVDist, 0, offsetof(TemplElementData, verticalDistance), 0},
    {"Offset", 9091, vtHDist, 0, offsetof(TemplElementData, offset), 0},
    {"Height Difference", 9179, vtVDist, 0, offsetof(TemplElementData, heightDifference), 0},
    {"Super Elevation", 9198, SchemaEnum::Use_Type, kEnumProperty, offsetof(TemplElementData, superElevation),
     0},
    {"Widening", 9199, SchemaEnum::Use_Type, kEnumProperty, offsetof(TemplElementData, widening), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(TemplElementData, featureCode), 0},
};
constexpr PropertyTable<kRecTemplElementPropCount> kTable(kProperties);

const uint32_t kGradeColumn = 4;
const uint32_t kGradeWidth = 17;
const uint32_t kLengthsColumn = 21;
const uint32_t kSuperElevationColumn = 85;
const uint32_t kWideningColumn = 86;
const uint32_t kFeatureCodeColumn = 87;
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
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        ReadCoded(line.Field(kGradeColumn, kGradeWidth), own_.grade, own_.gradeCode, own_.gradeCodedFor);
        ReadNumbers(line, kLengthsColumn, kWholeNumberWidth, units,
                    {{&own_.horizontalDistance, LineQuantity::Distance},
                     {&own_.verticalDistance, LineQuantity::Distance},
                     {&own_.offset, LineQuantity::Distance},
                     {&own_.heightDifference, LineQuantity::Distance}});
        own_.superElevation = RoadFields::ReadFlagDigit(line.Field(kSuperElevationColumn, 1));
        own_.widening = RoadFields::ReadFlagDigit(line.Field(kWideningColumn, 1));
        StoreText(&own_.featureCode, line.Field(kFeatureCodeColumn, kFeatureCodeWidth));
        if (!layout) return;
        layout->SetSuperElevation(static_cast<int32_t>(own_.superElevation));
        layout->SetWidening(static_cast<int32_t>(own_.widening));
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteCodedValue(line, kGradeWidth, own_.grade,
                        CurrentCode(own_.grade, own_.gradeCode, own_.gradeCodedFor), units.IsLong());
        WriteWholeDistance(line, own_.horizontalDistance, units);
        WriteWholeDistance(line, own_.verticalDistance, units);
        WriteWholeDistance(line, own_.offset, units);
        WriteWholeDistance(line, own_.heightDifference, units);
        line.EnumDigit(own_.superElevation);
        line.EnumDigit(own_.widening);
        line.LeftAligned(TextOf(own_.featureCode), kFeatureCodeWidth);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecTemplElement>(CRecTemplElement::kClassId, kTable));

} // namespace
