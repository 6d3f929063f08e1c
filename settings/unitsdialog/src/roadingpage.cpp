// The Roading page: stationing as the chainage formatter's digit grouping, and the units of
// side slopes and other grades.
#include "resource_ids.h"
#include "unitpages.h"

#include "formatterprops.h"

using namespace unitprops;

namespace {

// By button: "1+000", "10+00", "1000".
const uint8_t kGroupSizes[] = {3, 2, 0};

} // namespace

// Side slopes and grades share one group, which appears as soon as either kind is in use.
RoadingUnitsDlg::RoadingUnitsDlg(TWindow* owner, VFmtParseAll* working)
    : UnitsPage(owner, IDD_ROADING, working), chainage_(Formatter(vtChainage)),
      sideSlope_(Formatter(vtSideSlope)), grade_(Formatter(vtGrade)), stationingUsed_(Used(vtChainage)),
      gradesUsed_(Used(vtGrade) || Used(vtSideSlope)) {}

// Hides the unused groups and then loads the rest, after the base class has set up the window.
void RoadingUnitsDlg::SetupWindow() {
    UnitsPage::SetupWindow();
    if (!stationingUsed_) Hide({IDC_STATIONING_GROUP, IDC_STATION_1000, IDC_STATION_100, IDC_STATION_PLAIN});
    if (!gradesUsed_)
        Hide({IDC_GRADES_GROUP, IDC_SIDESLOPE_PERCENT, IDC_SIDESLOPE_RATIO, IDC_SIDESLOPE_LABEL,
              IDC_GRADE_PERCENT, IDC_GRADE_RATIO, IDC_GRADE_LABEL});
    Load();
}

void RoadingUnitsDlg::Load() {
    uint8_t groupSize = GetUInt8(chainage_, ClassId::VFPReal, FmtProp::RealDigitGroupSize);
    // Group size 0 selects the plain button, 2 selects "10+00", and any other size, such as 4,
    // shows as "1+000". Store leaves such a size alone until the user picks another button.
    ShowRadio(IDC_STATION_1000, groupSize == 0 ? 2 : groupSize == 2 ? 1 : 0);
    // Only the ratio unit selects the second button; every other value shows as percent.
    bool sideSlopeRatio = GetEnum(sideSlope_, ClassId::VFPRatio, FmtProp::RatioUnit) == ruRatio;
    ShowRadio(IDC_SIDESLOPE_PERCENT, sideSlopeRatio ? 1 : 0);
    bool gradeRatio = GetEnum(grade_, ClassId::VFPRatio, FmtProp::RatioUnit) == ruRatio;
    ShowRadio(IDC_GRADE_PERCENT, gradeRatio ? 1 : 0);
}

void RoadingUnitsDlg::Store() {
    // The changed radio index picks the size from kGroupSizes: the second button has index 1 and
    // writes 2.
    if (stationingUsed_ && RadioChanged(IDC_STATION_1000))
        SetUInt8(chainage_, ClassId::VFPReal, FmtProp::RealDigitGroupSize,
                 kGroupSizes[GetRadioIndex(IDC_STATION_1000)]);
    // Stationing is handled above this return, so it is stored even when the grades group is
    // hidden.
    if (!gradesUsed_) return;
    // Side slope and grade are compared separately, so changing one leaves the other formatter
    // untouched.
    if (RadioChanged(IDC_SIDESLOPE_PERCENT))
        SetEnum(sideSlope_, ClassId::VFPRatio, FmtProp::RatioUnit,
                IsChecked(IDC_SIDESLOPE_PERCENT) ? ruPercent : ruRatio);
    if (RadioChanged(IDC_GRADE_PERCENT))
        SetEnum(grade_, ClassId::VFPRatio, FmtProp::RatioUnit,
                IsChecked(IDC_GRADE_PERCENT) ? ruPercent : ruRatio);
}
