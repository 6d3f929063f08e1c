// The unit settings of a text-format export.
#include "exportformatting.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "objserver/fmtparse.h"
#include "objserver/valuetypes.h"

namespace xchange {

namespace {

// What the export changes on the formatter of a kind: a plain number ("DecimalChar" "." and
// "HasSeparators" off), no unit suffix ("ShowSuffix" off), or the time's decimal character.
struct KindSwitch {
    uint32_t type;
    bool plainNumber, noSuffix, timeDecimal;
};

// A row with no switch set, such as the angles and the date, leaves its formatter as the user has
// it. A vtHDist formatter, by contrast, can get three changes: decimal character, separators and
// suffix.
constexpr KindSwitch kKinds[] = {
    {vtReal, true, false, false},         {vtDist, false, true, false},
    {vtHDist, true, true, false},         {vtVDist, true, true, false},
    {vtSDist, true, true, false},         {vtNorth, true, true, false},
    {vtEast, true, true, false},          {vtElev, true, true, false},
    {vtTargHt, true, true, false},        {vtInstrHt, true, true, false},
    {vtPrismConst, true, true, false},    {vtAngle, false, false, false},
    {vtScaleF, true, false, false},       {vtHAng, false, false, false},
    {vtVAng, false, false, false},        {vtLat, false, false, false},
    {vtLon, false, false, false},         {vtAzimuth, false, false, false},
    {vtChainage, true, true, false},      {vtDate, false, false, false},
    {vtTime, false, false, true},         {vtArea, true, true, false},
    {vtVolume, true, true, false},        {vtPress, true, true, false},
    {vtTemp, true, true, false},          {vtHumidity, true, false, false},
    {vtSemiMajorAxis, true, true, false}, {vtFlattening, true, false, false},
    {vtElevMask, false, false, false},    {vtRatio, true, false, false},
    {vtGrade, true, false, false},        {vtSideSlope, true, false, false},
    {vtResidual, true, false, false},
};

// Where a formatter keeps its "ShowSuffix": the unit level it is a kind of; false for none.
bool SuffixOf(VFmtParse* formatter, uint32_t& level, uint16_t& index) {
    // A property is addressed by the class that declares it together with its index there, so the
    // level returned is that class and not the formatter's own. Pressure is handled apart because
    // its suffix has an index of its own; the other four unit classes share one.
    VMetaClass* meta = formatter->GetMetaClass();
    if (!meta) return false;
    if (meta->IsKindOf(ClassId::VFPPressure)) {
        level = ClassId::VFPPressure;
        index = FmtProp::PressureShowSuffix;
        return true;
    }
    for (uint32_t unitLevel :
         {ClassId::VFPDistance, ClassId::VFPArea, ClassId::VFPVolume, ClassId::VFPTemperature})
        if (meta->IsKindOf(unitLevel)) {
            level = unitLevel;
            index = FmtProp::UnitShowSuffix;
            return true;
        }
    return false;
}

bool IsReal(VFmtParse* formatter) {
    VMetaClass* meta = formatter->GetMetaClass();
    return meta && meta->IsKindOf(ClassId::VFPReal);
}

} // namespace

// Without a set nothing is saved, and the destructor then has nothing to do. A kind without a
// formatter is skipped. The formatters are kept by plain pointer, so they must outlive this
// object.
ExportFormatting::ExportFormatting(VFmtParseAll* units) {
    if (!units) return;
    for (const KindSwitch& kind : kKinds) {
        VFmtParse* formatter = units->GetFormatter(kind.type);
        if (!formatter) continue;
        // The table only states a wish: the number properties are touched only on a formatter that
        // really is a VFPReal, and the suffix only where SuffixOf finds one.
        if (kind.plainNumber && IsReal(formatter)) {
            Change(formatter, ClassId::VFPReal, FmtProp::RealDecimalChar, '.');
            Change(formatter, ClassId::VFPReal, FmtProp::RealHasSeparators, 0);
        }
        uint32_t level = 0;
        uint16_t index = 0;
        if (kind.noSuffix && SuffixOf(formatter, level, index)) Change(formatter, level, index, 0);
        if (kind.timeDecimal) Change(formatter, ClassId::VFPTime, FmtProp::TimeDecimalChar, '.');
    }
}

// The reverse order matters if two kinds share a formatter. The second save then holds the already
// switched value, say '.', and the first the user's ','; undoing the last one first ends on ','.
ExportFormatting::~ExportFormatting() {
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved)
        SvrSetPropValue(saved->formatter, saved->level, saved->index, &saved->value);
}

void ExportFormatting::Change(VFmtParse* formatter, uint32_t level, uint16_t index, uint32_t value) {
    // The value starts at 0 because a character property may fill only the low byte, and the
    // remaining bytes must not be left undefined.
    Saved saved = {formatter, level, index, 0};
    // A setting that cannot be read is left alone, since it could not be put back. The old value
    // is stored before the new one is set, so no change goes unrecorded.
    if (!SvrGetPropValue(formatter, level, index, &saved.value)) return;
    saved_.push_back(saved);
    SvrSetPropValue(formatter, level, index, &value);
}

} // namespace xchange
