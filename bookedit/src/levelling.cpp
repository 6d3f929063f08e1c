// The levelling record editors: level instrument, level elevation, level station, one- and
// three-wire observations and the vertical offset of an observation. An observation needs a
// level station at or above it; an offset also needs an observation at the insert position.
#include "bookedit/fbinterface.h"
#include "editorfamilies.h"
#include "objserver/classids.h"
#include "tableeditor.h"

namespace {

namespace Ed = ClassId;

constexpr unsigned kStringAfterLevelStation = 1034;
constexpr unsigned kStringAfterLevelObservation = 1035;

constexpr uint32_t kInst = ClassId::VRecLevelInst, kElev = ClassId::VRecLevelElev,
                   kStn = ClassId::VRecLevelStn, kObs1 = ClassId::VRecLevelObs1,
                   kObs3 = ClassId::VRecLevelObs3, kOffset = ClassId::VRecLevelOffset;

const LineCell kInstCells[] = {
    DerivationCode(0),
    {0, kInst, 0 /* LevelType */, 3, VE},
    {1, kInst, 2 /* SerialNum */, 3, VE},
    {1, kInst, 1 /* Description */, 4, VE},
    {1, kInst, 3 /* Stadia */, 5, VE},
};
const LineCell kElevCells[] = {
    {0, kElev, 0 /* reduced Point ID */, 0, N}, DerivationCode(0),
    {0, kElev, 3 /* Point ID */, 3, VE},        {0, kElev, 1 /* FeatCode */, 6, E},
    {1, kElev, 2 /* Elevation */, 3, VE},
};
const LineCell kStnCells[] = {
    DerivationCode(0),
    {0, kStn, 0 /* Station Number */, 3, VE},
    {1, kStn, 1 /* BS Point ID */, 3, VE},
    {1, kStn, 2 /* Turning Pt Count */, 4, VE},
};
// The three-wire record inherits the one-wire properties.
const LineCell kObs1Cells[] = {
    DerivationCode(0),
    {0, kObs1, 0 /* Point ID */, 3, VE},
    {0, kObs1, 4 /* Station Number */, 4, VE},
    {0, kObs1, 3 /* FeatCode */, 6, E},
    {1, kObs1, 1 /* Distance */, 3, VE},
    {1, kObs1, 2 /* Mid Wire */, 4, VE},
    {1, kObs1, 7 /* Vert Offset */, 5, VE},
    {2, kObs1, 5 /* IsABs */, 3, VE},
    {2, kObs1, 6 /* IsATP */, 4, VE},
};
const LineCell kObs3Cells[] = {
    DerivationCode(0),
    {0, kObs1, 0 /* Point ID */, 3, VE},
    {0, kObs1, 4 /* Station Number */, 4, VE},
    {0, kObs1, 3 /* FeatCode */, 6, E},
    {1, kObs1, 1 /* Distance */, 3, VE},
    {1, kObs1, 7 /* Vert Offset */, 5, VE},
    {2, kObs3, 1 /* Low Wire */, 3, VE},
    {2, kObs1, 2 /* Mid Wire */, 4, VE},
    {2, kObs3, 0 /* Top Wire */, 5, VE},
    {3, kObs1, 5 /* IsABs */, 3, VE},
    {3, kObs1, 6 /* IsATP */, 4, VE},
};
const LineCell kOffsetCells[] = {DerivationCode(0), {0, kOffset, 0 /* Vert Offset */, 3, VE}};

bool LevelStationAbove(CFBInterface& editor) {
    return editor.AnyEarlierRowIs(Ed::VFBLevelStn);
}

bool ObservationAtPosition(CFBInterface& editor) {
    return editor.AnyEarlierRowIs(Ed::VFBLevelStn) &&
           (editor.PrecedingRowIs(Ed::VFBLevelObs1) || editor.PrecedingRowIs(Ed::VFBLevelObs3));
}

const EditorRowDef kLevellingDefs[] = {
    {Ed::VFBLevelInst,
     kInst,
     "VFBLevelInst",
     1008,
     InsertPlacement::AfterLast,
     nullptr,
     true,
     false,
     {},
     {},
     {},
     0,
     Cells(kInstCells),
     nullptr},
    {Ed::VFBLevelElev,
     kElev,
     "VFBLevelElev",
     1008,
     InsertPlacement::AfterCurrentToo,
     nullptr,
     false,
     true,
     {kElev, 3},
     {kElev, 0},
     {},
     0,
     Cells(kElevCells),
     nullptr},
    {Ed::VFBLevelStn,
     kStn,
     "VFBLevelStn",
     1008,
     InsertPlacement::AfterCurrent,
     nullptr,
     false,
     false,
     {},
     {},
     {},
     2,
     Cells(kStnCells),
     nullptr},
    {Ed::VFBLevelObs1,
     kObs1,
     "VFBLevelObs1",
     kStringAfterLevelStation,
     InsertPlacement::AfterCurrent,
     LevelStationAbove,
     false,
     false,
     {},
     {},
     {},
     6,
     Cells(kObs1Cells),
     nullptr},
    {Ed::VFBLevelObs3,
     kObs3,
     "VFBLevelObs3",
     kStringAfterLevelStation,
     InsertPlacement::AfterCurrent,
     LevelStationAbove,
     false,
     false,
     {},
     {},
     {},
     6,
     Cells(kObs3Cells),
     nullptr},
    {Ed::VFBLevelOffset,
     kOffset,
     "VFBLevelOffset",
     kStringAfterLevelObservation,
     InsertPlacement::AfterCurrent,
     ObservationAtPosition,
     false,
     false,
     {},
     {},
     {},
     0,
     Cells(kOffsetCells),
     nullptr},
};

EditorFamily<kLevellingDefs> gLevelling;

} // namespace

void LinkLevellingEditors(SvrRegistrationLists& lists) {
    gLevelling.Link(lists);
}
