// The road design record editors: the road name, road stations, positions and checks, the
// horizontal and vertical alignments and the cross sections. Everything but the road name
// goes below a road name record, a road check below a road station; the road station carries
// its point id to the observations after it.
#include "bookedit/fbinterface.h"
#include "editorfamilies.h"
#include "objserver/classids.h"
#include "tableeditor.h"

namespace {

namespace Ed = ClassId;

constexpr unsigned kStringAfterRoadStation = 1031;
constexpr unsigned kStringAfterRoadName = 1032;

constexpr uint32_t kNEE = ClassId::VNEEBase, kStation = ClassId::VRecStation,
                   kPosition = ClassId::VRecPosition, kRoadStation = ClassId::VRecRoadStation,
                   kRoadPosition = ClassId::VRecRoadPosition, kCheck = ClassId::VRecRoadCheck,
                   kName = ClassId::VRecRoadName, kCurve = ClassId::VRecHorizCurve,
                   kVertCurve = ClassId::VRecVertCurve;

const LineCell kRoadStationCells[] = {
    {0, kNEE, 0 /* reduced Point ID */, 0, N},
    DerivationCode(0),
    {0, kNEE, 4 /* Point ID */, 3, VE},
    {0, kStation, 0 /* Theodolite Height */, 4, VE},
    {0, kRoadStation, 2 /* Road Name */, 5, VE},
    {0, kStation, 1 /* Station Description */, 6, E},
    {1, kNEE, 1 /* Northing */, kNorthColumn, VE},
    {1, kNEE, 2 /* Easting */, kEastColumn, VE},
    {1, kNEE, 3 /* Elevation */, 5, VE},
    {2, kRoadStation, 0 /* Station */, 3, VE},
    {2, kRoadStation, 1 /* Offset */, 4, VE},
};
const LineCell kRoadPositionCells[] = {
    {0, kNEE, 0 /* reduced Point ID */, 0, N},
    DerivationCode(0),
    {0, kNEE, 4 /* Point ID */, 3, VE},
    {0, kPosition, 0 /* FeatCode */, 6, E},
    {1, kNEE, 1 /* Northing */, kNorthColumn, VE},
    {1, kNEE, 2 /* Easting */, kEastColumn, VE},
    {1, kNEE, 3 /* Elevation */, 5, VE},
    {2, kRoadPosition, 0 /* Station */, 3, VE},
    {2, kRoadPosition, 1 /* Offset */, 4, VE},
};
const LineCell kCheckCells[] = {
    DerivationCode(0),
    {0, kCheck, 0 /* Point ID */, 3, VE},
    {0, kCheck, 7 /* FeatCode */, 6, E},
    {1, kCheck, 1 /* Station */, 3, VE},
    {1, kCheck, 2 /* Offset */, 4, VE},
    {1, kCheck, 3 /* Elevation */, 5, VE},
    {2, kCheck, 4 /* Delta Station */, 3, VE},
    {2, kCheck, 5 /* Delta Offset */, 4, VE},
    {2, kCheck, 6 /* Delta Elevation */, 5, VE},
};
const LineCell kNameCells[] = {
    DerivationCode(0), {0, kName, 0 /* Road Name */, 3, VE}, {0, kName, 1 /* Point ID Type */, 4, VE}};
const LineCell kHorizAlignCells[] = {
    DerivationCode(0),
    {0, ClassId::VRecHorizAlign, 0 /* Start Station */, 3, VE},
    {0, ClassId::VRecHorizAlign, 1 /* Start Azimuth */, 4, VE},
    {1, ClassId::VRecHorizAlign, 2 /* Start Northing */, 3, VE},
    {1, ClassId::VRecHorizAlign, 3 /* Start Easting */, 4, VE},
};
const LineCell kHorizPointCells[] = {
    DerivationCode(0),
    {0, ClassId::VRecHorizPoint, 0 /* Northing */, kNorthColumn, VE},
    {0, ClassId::VRecHorizPoint, 1 /* Easting */, kEastColumn, VE},
};
const LineCell kHorizStrtCells[] = {
    DerivationCode(0),
    {0, ClassId::VRecHorizStrt, 0 /* Azimuth */, 3, VE},
    {0, ClassId::VRecHorizStrt, 1 /* Distance */, 4, VE},
};
// Arcs and spirals show the levels of the horizontal curve they inherit.
const LineCell kCurveCells[] = {
    DerivationCode(0), {0, kCurve, 0 /* Distance */, 3, VE}, {0, kCurve, 1 /* Radius */, 4, VE}};
// The vertical alignment, curves and points show the vertical curve level they inherit.
const LineCell kVertCells[] = {
    DerivationCode(0), {0, kVertCurve, 0 /* Station */, 3, VE}, {0, kVertCurve, 1 /* Elevation */, 4, VE}};
const LineCell kCircVCCells[] = {
    DerivationCode(0),
    {0, kVertCurve, 0 /* Station */, 3, VE},
    {0, kVertCurve, 1 /* Elevation */, 4, VE},
    {0, ClassId::VRecCircVC, 0 /* Radius */, 5, VE},
};
const LineCell kParabVCCells[] = {
    DerivationCode(0),
    {0, kVertCurve, 0 /* Station */, 3, VE},
    {0, kVertCurve, 1 /* Elevation */, 4, VE},
    {0, ClassId::VRecParabVC, 0 /* Length */, 5, VE},
};
const LineCell kCrossSectCells[] = {
    DerivationCode(0),
    {0, ClassId::VRecCrossSect, 0 /* Station */, 3, VE},
    {1, ClassId::VRecCrossSect, 1 /* LeftTemplate */, 3, VE},
    {1, ClassId::VRecCrossSect, 2 /* RightTemplate */, 4, VE},
};

bool RoadAbove(CFBInterface& editor) {
    return editor.AnyEarlierRowIs(Ed::VFBRoadName);
}

bool RoadStationAbove(CFBInterface& editor) {
    return editor.AnyEarlierRowIs(Ed::VFBRoadStation);
}

constexpr uint32_t kAtCurrent = InsertPlacement::AfterCurrent;

// An alignment or cross-section editor: below a road name, no point id.
constexpr EditorRowDef Alignment(uint32_t editorClass, uint32_t recordClass, const char* name,
                                 CellTable cells) {
    return {editorClass, recordClass, name,  kStringAfterRoadName,
            kAtCurrent,  RoadAbove,   false, false,
            {},          {},          {},    0,
            cells,       nullptr};
}

const EditorRowDef kRoadDesignDefs[] = {
    {Ed::VFBRoadStation,
     kRoadStation,
     "VFBRoadStation",
     kStringAfterRoadName,
     kAtCurrent,
     RoadAbove,
     false,
     true,
     {kNEE, 4},
     {kNEE, 0},
     {kNEE, 4},
     2,
     Cells(kRoadStationCells),
     nullptr},
    {Ed::VFBRoadPosition,
     kRoadPosition,
     "VFBRoadPosition",
     kStringAfterRoadName,
     InsertPlacement::AfterCurrentToo,
     RoadAbove,
     false,
     true,
     {kNEE, 4},
     {kNEE, 0},
     {},
     9,
     Cells(kRoadPositionCells),
     nullptr},
    {Ed::VFBRoadCheck,
     kCheck,
     "VFBRoadCheck",
     kStringAfterRoadStation,
     kAtCurrent,
     RoadStationAbove,
     false,
     false,
     {},
     {},
     {},
     0,
     Cells(kCheckCells),
     nullptr},
    {Ed::VFBRoadName,
     kName,
     "VFBRoadName",
     1008,
     InsertPlacement::AfterLast,
     nullptr,
     true,
     false,
     {},
     {},
     {},
     0,
     Cells(kNameCells),
     nullptr},
    Alignment(Ed::VFBHorizAlign, ClassId::VRecHorizAlign, "VFBHorizAlign", Cells(kHorizAlignCells)),
    Alignment(Ed::VFBHorizPoint, ClassId::VRecHorizPoint, "VFBHorizPoint", Cells(kHorizPointCells)),
    Alignment(Ed::VFBHorizStrt, ClassId::VRecHorizStrt, "VFBHorizStrt", Cells(kHorizStrtCells)),
    Alignment(Ed::VFBHorizArc, ClassId::VRecHorizArc, "VFBHorizArc", Cells(kCurveCells)),
    Alignment(Ed::VFBHorizSpiral, ClassId::VRecHorizSpiral, "VFBHorizSpiral", Cells(kCurveCells)),
    Alignment(Ed::VFBVertAlign, ClassId::VRecVertAlign, "VFBVertAlign", Cells(kVertCells)),
    Alignment(Ed::VFBCircVC, ClassId::VRecCircVC, "VFBCircVC", Cells(kCircVCCells)),
    Alignment(Ed::VFBParabVC, ClassId::VRecParabVC, "VFBParabVC", Cells(kParabVCCells)),
    Alignment(Ed::VFBVertPoint, ClassId::VRecVertPoint, "VFBVertPoint", Cells(kVertCells)),
    Alignment(Ed::VFBCrossSect, ClassId::VRecCrossSect, "VFBCrossSect", Cells(kCrossSectCells)),
};

EditorFamily<kRoadDesignDefs> gRoadDesign;

} // namespace

void LinkRoadDesignEditors(SvrRegistrationLists& lists) {
    gRoadDesign.Link(lists);
}
