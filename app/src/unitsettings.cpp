// Creation of the application's unit settings and their default precisions.
#include "unitsettings.h"

#include <stdint.h>

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

namespace {

const char kUnitSettingsSection[] = "UnitSettings";

// Display precisions (decimal places) of the program's defaults, by value type, with the
// formatter level and property that holds each.
struct DefaultPrecision {
    uint32_t typeId;
    uint32_t formatterClass;
    uint16_t property;
    uint8_t precision;
};
const DefaultPrecision kDefaultPrecisions[] = {
    {vtAzimuth, ClassId::VFPAngle, FmtProp::AnglePrecision, 4},
    {vtAngle, ClassId::VFPAngle, FmtProp::AnglePrecision, 6},
    {vtScaleF, ClassId::VFPReal, FmtProp::RealPrecision, 12},
    {vtLat, ClassId::VFPAngle, FmtProp::AnglePrecision, 11},
    {vtLon, ClassId::VFPAngle, FmtProp::AnglePrecision, 11},
    // The collection hands out no formatter for LLH.
    {vtLLH, ClassId::VFPReal, FmtProp::RealPrecision, 12},
};
} // namespace

VFmtParseAll* CreateApplicationUnitSettings(const char* profileFile) {
    VFmtParseAll::Ctor record = {{0}, 1}; // northing before easting
    auto* units = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, &record));
    if (!units) return nullptr;
    for (const DefaultPrecision& entry : kDefaultPrecisions)
        if (VFmtParse* formatter = units->GetFormatter(entry.typeId))
            SvrSetPropValue(formatter, entry.formatterClass, entry.property, &entry.precision);
    units->ReadSettings(profileFile, kUnitSettingsSection);
    return units;
}

void DeleteUnitSettings(VFmtParseAll* units) {
    SvrDeleteObject(units);
}

void ReadRegionalUnitSettings(VFmtParseAll* units) {
    if (units) units->ReadRegionalSettings();
}
