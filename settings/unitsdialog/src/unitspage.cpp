// The pages' common base and the unit mappings that several pages share.
#include "unitpages.h"

#include <ctype.h>

UnitsPage::UnitsPage(TWindow* owner, int resourceId, VFmtParseAll* working)
    : SPropertyPage(owner, resourceId), working_(working) {}

void UnitsPage::Hide(std::initializer_list<int> ids) {
    for (int id : ids)
        ShowWindow(GetDlgItem(id), SW_HIDE);
}

bool UnitsPage::IsChecked(int id) const {
    return ::SendMessageA(GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void UnitsPage::SetChecked(int id, bool checked) {
    ::SendMessageA(GetDlgItem(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A group that Load never showed counts as changed, so its choice is written.
bool UnitsPage::Changed(int id, int now) const {
    auto shown = shown_.find(id);
    return shown == shown_.end() || shown->second != now;
}

void UnitsPage::ShowRadio(int firstId, int index) {
    SetRadioIndex(firstId, index);
    RememberShown(firstId, index);
}

// A group left without a choice (a unit the page does not offer) has not changed.
bool UnitsPage::RadioChanged(int firstId) const {
    const int now = GetRadioIndex(firstId);
    return now >= 0 && Changed(firstId, now);
}

void UnitsPage::ShowCheck(int id, bool checked) {
    SetChecked(id, checked);
    RememberShown(id, checked);
}

bool UnitsPage::CheckChanged(int id) const {
    return Changed(id, IsChecked(id));
}

namespace {

// By unit index: Degrees (by format), Gons, Mils, Radians.
const uint32_t kDegreeUnits[] = {auSDMS, auSDDMS, auSDM, auSDD};
// Starts at unit index 1, as index 0 is Degrees and is resolved by kDegreeUnits.
const uint32_t kOtherUnits[] = {auSGON, auSMIL, auSRAD};

} // namespace

// For units 1 to 3 the format is ignored: 2 gives auSMIL whatever the format. Any other unit index
// counts as degrees, and a format outside 0 to 3, such as -1 for no button, counts as format 0.
uint32_t AngleUnitOfChoice(int unitIndex, int formatIndex) {
    if (unitIndex >= 1 && unitIndex <= 3) return kOtherUnits[unitIndex - 1];
    return kDegreeUnits[formatIndex >= 0 && formatIndex <= 3 ? formatIndex : 0];
}

// Not a full inverse of AngleUnitOfChoice: auNDMS becomes 0 and 0, which would turn back into
// auSDMS. Writing a choice that has not changed would therefore lose the N member.
void AngleChoiceOfUnit(uint32_t unit, int* unitIndex, int* formatIndex) {
    *unitIndex = 0;
    *formatIndex = 0;
    switch (unit) {
    case auSRAD:
        *unitIndex = 3;
        break;
    case auSGON:
        *unitIndex = 1;
        break;
    case auSMIL:
        *unitIndex = 2;
        break;
    case auSDDMS:
        *formatIndex = 1;
        break;
    case auSDM:
        *formatIndex = 2;
        break;
    case auSDD:
        *formatIndex = 3;
        break;
    default: // auSDMS and every N member: degrees with the DMS label
        break;
    }
}

// Relies on each N member being one less than its S member: format 1 with direction is auSDDMS -
// 1, which is auNDDMS.
uint32_t LatLongUnitOfChoice(int formatIndex, bool showDirection) {
    uint32_t unit = kDegreeUnits[formatIndex >= 0 && formatIndex <= 3 ? formatIndex : 0];
    return showDirection ? unit - 1 : unit;
}

void LatLongChoiceOfUnit(uint32_t unit, int* formatIndex, bool* showDirection) {
    // The arithmetic needs these values to be consecutive from an odd auSDMS. auNDM is 3 above it,
    // so (3 + 1) / 2 gives format 2, and its even value means the direction is shown; auSDM, 4
    // above, gives 5 / 2 = 2 and is odd.
    switch (unit) {
    case auSDMS:
    case auNDDMS:
    case auSDDMS:
    case auNDM:
    case auSDM:
    case auNDD:
    case auSDD:
        *formatIndex = int(unit - auSDMS + 1) / 2;
        *showDirection = (unit % 2) == 0;
        break;
    default: // auNDMS and every unit that is not in degrees
        *formatIndex = 0;
        *showDirection = true;
    }
}

// Reading stops at the first character that is not a digit. The unsigned arithmetic wraps: "-1"
// becomes 0xFFFFFFFF and is offered as 255, "256" is offered as 0.
uint8_t PrecisionOffered(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;
    while (isdigit(static_cast<unsigned char>(*p)))
        value = value * 10 + uint32_t(*p++ - '0');
    if (negative) value = 0u - value;
    return uint8_t(value & 0xFF);
}
