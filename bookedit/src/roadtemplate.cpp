// The road template record editors: the template name and the offsets, grades, side slopes
// and elements that shape it, and the super-elevation definitions and applications. Every
// record but the template name goes below a template name record; none carries a point id.
#include "bookedit/fbinterface.h"
#include "editorfamilies.h"
#include "objserver/classids.h"
#include "tableeditor.h"

namespace {

namespace Ed = ClassId;

constexpr unsigned kStringAfterTemplate = 1033;

constexpr uint32_t kElement = ClassId::VRecTemplElement, kApply = ClassId::VRecAppSuperElev;

// The one-line records: derivation code and two values in columns 3 and 4.
const LineCell kTemplateCells[] = {DerivationCode(0),
                                   {0, ClassId::VRecTemplate, 0 /* Template Name */, 3, VE},
                                   {0, ClassId::VRecTemplate, 1 /* Point ID Type */, 4, VE}};
const LineCell kOffsetCells[] = {DerivationCode(0),
                                 {0, ClassId::VRecTemplOffset, 0 /* Offset */, 3, VE},
                                 {0, ClassId::VRecTemplOffset, 1 /* Height Difference */, 4, VE}};
const LineCell kGradeCells[] = {DerivationCode(0),
                                {0, ClassId::VRecTemplGrade, 0 /* Grade */, 3, VE},
                                {0, ClassId::VRecTemplGrade, 1 /* Horizontal Distance */, 4, VE}};
const LineCell kSlopeCells[] = {DerivationCode(0),
                                {0, ClassId::VRecTemplSlope, 0 /* Cut Grade */, 3, VE},
                                {0, ClassId::VRecTemplSlope, 1 /* Fill Grade */, 4, VE}};
const LineCell kBatterCells[] = {DerivationCode(0),
                                 {0, ClassId::VRecTemplSSlope, 0 /* Cut Batter */, 3, VE},
                                 {0, ClassId::VRecTemplSSlope, 1 /* Fill Batter */, 4, VE}};
const LineCell kDefineCells[] = {DerivationCode(0),
                                 {0, ClassId::VRecDefSuperElev, 0 /* Start Station */, 3, VE},
                                 {0, ClassId::VRecDefSuperElev, 1 /* End Station */, 4, VE}};

// Only the first line carries the derivation code.
const LineCell kElementCells[] = {
    DerivationCode(0),
    {0, kElement, 0 /* Grade */, 3, VE},
    {0, kElement, 1 /* Horizontal Distance */, 4, VE},
    {0, kElement, 2 /* Vertical Distance */, 5, VE},
    {0, kElement, 7 /* FeatCode */, 6, E},
    {1, kElement, 3 /* Offset */, 3, VE},
    {1, kElement, 4 /* Height Difference */, 4, VE},
    {2, kElement, 5 /* Super Elevation */, 3, VE},
    {2, kElement, 6 /* Widening */, 4, VE},
};
const LineCell kApplyCells[] = {
    DerivationCode(0),
    {0, kApply, 0 /* Station */, 3, VE},
    {1, kApply, 1 /* Left Super */, 3, VE},
    {1, kApply, 2 /* Right Super */, 4, VE},
    {2, kApply, 3 /* Left Widen */, 3, VE},
    {2, kApply, 4 /* Right Widen */, 4, VE},
    {2, kApply, 5 /* Pivot Position */, 5, VE},
};

bool TemplateAbove(CFBInterface& editor) {
    return editor.AnyEarlierRowIs(Ed::VFBTemplate);
}

constexpr EditorRowDef SubRecord(uint32_t editorClass, uint32_t recordClass, const char* name,
                                 CellTable cells) {
    return {editorClass,
            recordClass,
            name,
            kStringAfterTemplate,
            InsertPlacement::AfterCurrent,
            TemplateAbove,
            false,
            false,
            {},
            {},
            {},
            0,
            cells,
            nullptr};
}

const EditorRowDef kRoadTemplateDefs[] = {
    {Ed::VFBTemplate,
     ClassId::VRecTemplate,
     "VFBTemplate",
     1008,
     InsertPlacement::AfterLast,
     nullptr,
     true,
     false,
     {},
     {},
     {},
     0,
     Cells(kTemplateCells),
     nullptr},
    SubRecord(Ed::VFBTemplOffset, ClassId::VRecTemplOffset, "VFBTemplOffset", Cells(kOffsetCells)),
    SubRecord(Ed::VFBTemplGrade, ClassId::VRecTemplGrade, "VFBTemplGrade", Cells(kGradeCells)),
    SubRecord(Ed::VFBTemplSlope, ClassId::VRecTemplSlope, "VFBTemplSlope", Cells(kSlopeCells)),
    SubRecord(Ed::VFBTemplElement, kElement, "VFBTemplElement", Cells(kElementCells)),
    SubRecord(Ed::VFBTemplSSlope, ClassId::VRecTemplSSlope, "VFBTemplSSlope", Cells(kBatterCells)),
    SubRecord(Ed::VFBAppSuperElev, kApply, "VFBAppSuperElev", Cells(kApplyCells)),
    SubRecord(Ed::VFBDefSuperElev, ClassId::VRecDefSuperElev, "VFBDefSuperElev", Cells(kDefineCells)),
};

EditorFamily<kRoadTemplateDefs> gRoadTemplate;

} // namespace

void LinkRoadTemplateEditors(SvrRegistrationLists& lists) {
    gRoadTemplate.Link(lists);
}
