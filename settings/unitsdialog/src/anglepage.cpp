// The Angle page: the unit of angles, horizontal and vertical angles, azimuths and elevation
// masks.
#include "resource_ids.h"
#include "unitpages.h"

#include "formatterprops.h"
#include "winlib/enabler.h"

using namespace unitprops;

namespace {

// Written in this order. Azimuths are the Orientation page's while it is shown (azimuths in
// use): there they keep the unit that page shows.
const uint32_t kAngleKinds[] = {vtAngle, vtAzimuth, vtHAng, vtVAng, vtElevMask};

} // namespace

const TResponse AngleUnitsDlg::Responses[] = {
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DMS),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DDMMSS),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DDMM),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DD),
};

AngleUnitsDlg::AngleUnitsDlg(TWindow* owner, VFmtParseAll* working) : UnitsPage(owner, IDD_ANGLE, working) {}

bool AngleUnitsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || UnitsPage::Find(event);
}

uint32_t AngleUnitsDlg::ChosenUnit() const {
    return AngleUnitOfChoice(GetRadioIndex(IDC_ANGLE_DEGREES), GetRadioIndex(IDC_ANGLE_DMS));
}

void AngleUnitsDlg::Load() {
    int unit, format;
    AngleChoiceOfUnit(GetEnum(Formatter(vtAngle), ClassId::VFPAngle, FmtProp::AngleUnit), &unit, &format);
    SetRadioIndex(IDC_ANGLE_DEGREES, unit);
    SetRadioIndex(IDC_ANGLE_DMS, format);
    RememberShown(IDC_ANGLE_DEGREES, int(ChosenUnit()));
}

// An unchanged choice keeps every angle formatter's own unit (the factory N member with its
// sign character, a unit the page does not offer).
void AngleUnitsDlg::Store() {
    const uint32_t unit = ChosenUnit();
    if (!Changed(IDC_ANGLE_DEGREES, int(unit))) return;
    for (uint32_t kind : kAngleKinds)
        if (kind != vtAzimuth || !Used(vtAzimuth))
            SetEnum(Formatter(kind), ClassId::VFPAngle, FmtProp::AngleUnit, unit);
}

void AngleUnitsDlg::CeDegreeFormat(TCommandEnabler& enabler) {
    enabler.Enable(GetRadioIndex(IDC_ANGLE_DEGREES) == 0);
}
