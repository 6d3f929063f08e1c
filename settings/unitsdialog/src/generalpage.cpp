// The General page: distance unit, antenna/target heights, coordinate order, temperature and
// pressure units, and the distance formatters' suffix and separator switches.
#include "resource_ids.h"
#include "unitpages.h"

#include "formatterprops.h"

using namespace unitprops;

namespace {

// The distance formatters a distance choice is written to, in this order.
const uint32_t kDistanceKinds[] = {vtDist,  vtEast,  vtElev,  vtHDist,   vtInstrHt,
                                   vtNorth, vtSDist, vtVDist, vtChainage};

// The distance buttons and the suffix element each shows in its label.
const struct {
    int id;
    // Doubles as the index at which GetDistanceSuffix reads the suffix.
    uint32_t unit;
} kDistanceButtons[] = {{IDC_INTL_FEET, duFeet}, {IDC_US_FEET, duUSFeet}, {IDC_METERS, duMeters}};

} // namespace

// Formatters and use flags are fetched once and stay fixed for the life of the page, so
// SetupWindow, Load and Store agree on which groups exist. The coordinate order needs only one of
// latitude and longitude in use, the heights group needs both heights.
GeneralUnitsDlg::GeneralUnitsDlg(TWindow* owner, VFmtParseAll* working)
    : UnitsPage(owner, IDD_GENERAL, working), pressure_(Formatter(vtPress)), temperature_(Formatter(vtTemp)),
      distance_(Formatter(vtDist)), targetHeight_(Formatter(vtTargHt)),
      instrumentHeight_(Formatter(vtInstrHt)), chainage_(Formatter(vtChainage)), distanceUsed_(Used(vtDist)),
      orderUsed_(Used(vtLat) || Used(vtLon)), heightsUsed_(Used(vtTargHt) && Used(vtInstrHt)),
      temperatureUsed_(Used(vtTemp)), pressureUsed_(Used(vtPress)) {}

// Hides the controls of each group whose kinds are not in use.
void GeneralUnitsDlg::SetupWindow() {
    UnitsPage::SetupWindow();
    if (!distanceUsed_) {
        Hide({IDC_DISTANCE_GROUP, IDC_INTL_FEET, IDC_US_FEET, IDC_METERS});
    } else {
        // Built once: a reload keeps these labels.
        for (const auto& button : kDistanceButtons) {
            char text[128] = "";
            GetDlgItemTextA(GetHandle(), button.id, text, sizeof text);
            // A button labelled "Meters" with the suffix "m" becomes "Meters (m)". The suffix is
            // appended to the current label, so running this twice would append it twice.
            std::string label = std::string(text) + " (" + GetDistanceSuffix(distance_, button.unit) + ")";
            SetDlgItemTextA(GetHandle(), button.id, label.c_str());
        }
    }
    if (!orderUsed_) Hide({IDC_ORDER_GROUP, IDC_ORDER_NE, IDC_ORDER_EN});
    if (!heightsUsed_) Hide({IDC_HEIGHT_GROUP, IDC_HEIGHT_FEET, IDC_HEIGHT_METERS});
    if (!temperatureUsed_) Hide({IDC_TEMPERATURE_GROUP, IDC_FAHRENHEIT, IDC_CELSIUS});
    if (!pressureUsed_) Hide({IDC_PRESSURE_GROUP, IDC_INCHHG, IDC_MILLIBARS, IDC_MMHG, IDC_HPA});
    // The two check boxes serve several groups, so each goes only when every group it applies to
    // is hidden. Separators also apply to pressure, suffixes do not.
    if (!distanceUsed_ && !heightsUsed_) Hide({IDC_SHOW_SUFFIX});
    if (!distanceUsed_ && !heightsUsed_ && !pressureUsed_) Hide({IDC_SHOW_SEPARATORS});
}

// A distance or height unit the page does not offer (yards, kilometres and the others) shows
// no button: Store keeps it until the user chooses one.
void GeneralUnitsDlg::Load() {
    // Radio choices are passed as the button's index within its group, and -1 leaves the group
    // without a selection.
    if (distanceUsed_) {
        uint32_t unit = GetEnum(distance_, ClassId::VFPDistance, FmtProp::UnitUnit);
        ShowRadio(IDC_INTL_FEET, unit == duFeet ? 0 : unit == duUSFeet ? 1 : unit == duMeters ? 2 : -1);
    }
    if (heightsUsed_) {
        uint32_t unit = GetEnum(targetHeight_, ClassId::VFPDistance, FmtProp::UnitUnit);
        ShowRadio(IDC_HEIGHT_FEET, unit == duFeet ? 0 : unit == duMeters ? 1 : -1);
    }
    if (orderUsed_)
        ShowRadio(IDC_ORDER_NE, GetBool(working_, ClassId::VFmtParseAll, FmtProp::NorthFirst) ? 0 : 1);
    if (temperatureUsed_) {
        uint32_t unit = GetEnum(temperature_, ClassId::VFPTemperature, FmtProp::UnitUnit);
        // Any unit other than Fahrenheit shows as Celsius.
        ShowRadio(IDC_FAHRENHEIT, unit == tuFahrenheit ? 0 : 1);
    }
    if (pressureUsed_) {
        uint32_t unit = GetEnum(pressure_, ClassId::VFPPressure, FmtProp::PressureUnit);
        // The indices follow the button order inHg, millibar, mmHg, hPa. An unknown unit falls to
        // mmHg, index 2, and is not written back unless the choice changes.
        ShowRadio(IDC_INCHHG, unit == puInHg ? 0 : unit == puMillibar ? 1 : unit == puHPa ? 3 : 2);
    }
    // The distance formatter supplies the state of both check boxes, even when only the heights or
    // the pressure group is shown.
    if (distanceUsed_ || heightsUsed_)
        ShowCheck(IDC_SHOW_SUFFIX, GetBool(distance_, ClassId::VFPDistance, FmtProp::UnitShowSuffix));
    if (distanceUsed_ || heightsUsed_ || pressureUsed_)
        ShowCheck(IDC_SHOW_SEPARATORS, GetBool(distance_, ClassId::VFPReal, FmtProp::RealHasSeparators));
}

// Writes only the parts marked as changed. Formatters that differ in unit, suffix or separators
// therefore keep their differences when the user touches just one of these settings.
void GeneralUnitsDlg::WriteDistanceChoice(VFmtParse* formatter, const DistanceChoice& choice) {
    if (choice.unitChanged) SetEnum(formatter, ClassId::VFPDistance, FmtProp::UnitUnit, choice.unit);
    if (choice.suffixChanged)
        SetBool(formatter, ClassId::VFPDistance, FmtProp::UnitShowSuffix, choice.showSuffix);
    if (choice.separatorsChanged)
        SetBool(formatter, ClassId::VFPReal, FmtProp::RealHasSeparators, choice.separators);
}

// Each group is written only when its choice changed. While the heights are shown, the
// instrument height follows the height choice alone.
void GeneralUnitsDlg::Store() {
    // Holds the check box results common to the distance and height groups. Each group copies it
    // and adds its own unit, so one click on a check box reaches the formatters of both.
    DistanceChoice choice;
    choice.suffixChanged = (distanceUsed_ || heightsUsed_) && CheckChanged(IDC_SHOW_SUFFIX);
    choice.showSuffix = IsChecked(IDC_SHOW_SUFFIX);
    choice.separatorsChanged =
        (distanceUsed_ || heightsUsed_ || pressureUsed_) && CheckChanged(IDC_SHOW_SEPARATORS);
    choice.separators = IsChecked(IDC_SHOW_SEPARATORS);
    if (distanceUsed_) {
        DistanceChoice distance = choice;
        distance.unitChanged = RadioChanged(IDC_INTL_FEET);
        // Meters is also the result when no button is selected, so the value counts only together
        // with unitChanged.
        distance.unit = IsChecked(IDC_INTL_FEET) ? duFeet : IsChecked(IDC_US_FEET) ? duUSFeet : duMeters;
        // The instrument height is left out while its own group is shown; otherwise a new distance
        // unit would overwrite it even when the height choice is untouched.
        for (uint32_t kind : kDistanceKinds)
            if (!(heightsUsed_ && kind == vtInstrHt)) WriteDistanceChoice(Formatter(kind), distance);
    }
    if (heightsUsed_) {
        DistanceChoice heights = choice;
        heights.unitChanged = RadioChanged(IDC_HEIGHT_FEET);
        heights.unit = IsChecked(IDC_HEIGHT_FEET) ? duFeet : duMeters;
        WriteDistanceChoice(targetHeight_, heights);
        WriteDistanceChoice(instrumentHeight_, heights);
    }
    if (orderUsed_ && RadioChanged(IDC_ORDER_NE))
        SetBool(working_, ClassId::VFmtParseAll, FmtProp::NorthFirst, IsChecked(IDC_ORDER_NE));
    if (temperatureUsed_ && RadioChanged(IDC_FAHRENHEIT))
        SetEnum(temperature_, ClassId::VFPTemperature, FmtProp::UnitUnit,
                IsChecked(IDC_FAHRENHEIT) ? tuFahrenheit : tuCelsius);
    if (pressureUsed_) {
        // As with the distances, the last unit is what remains when no other button is checked, so
        // it is written only after a change.
        uint32_t unit = IsChecked(IDC_INCHHG)      ? puInHg
                        : IsChecked(IDC_MILLIBARS) ? puMillibar
                        : IsChecked(IDC_MMHG)      ? puMmHg
                                                   : puHPa;
        if (RadioChanged(IDC_INCHHG)) SetEnum(pressure_, ClassId::VFPPressure, FmtProp::PressureUnit, unit);
        // Pressure is not among the distance kinds, so the separator switch has to be passed on to
        // it here.
        if (choice.separatorsChanged)
            SetBool(pressure_, ClassId::VFPReal, FmtProp::RealHasSeparators, choice.separators);
    }
}
