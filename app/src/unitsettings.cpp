// Creation of the application's unit settings and their default precisions.
#include "unitsettings.h"

#include <stdint.h>

#include "objserver/objserver.h"

#if __has_include("objserver/fmtparse.h")
#include "objserver/fmtparse.h"
#define TESSARUN_HAVE_FORMATTERS 1
#endif

namespace {

const char kUnitSettingsSection[] = "UnitSettings";

#ifdef TESSARUN_HAVE_FORMATTERS
// Display precisions (decimal places) of the program's defaults, by value type, with the
// formatter level and property that holds each.
struct DefaultPrecision {
    uint32_t typeId;
    uint32_t formatterClass;
    uint16_t property;
    uint8_t precision;
};
const DefaultPrecision kDefaultPrecisions[] = {
    {38, ClassId::VFPAngle, 2, 4},  // AZIMUTH
    {25, ClassId::VFPAngle, 2, 6},  // ANGLE
    {29, ClassId::VFPReal, 0, 12},  // SCALEF
    {39, ClassId::VFPAngle, 2, 11}, // LAT
    {40, ClassId::VFPAngle, 2, 11}, // LON
    {20, ClassId::VFPReal, 0, 12},  // LLH: the collection hands out no formatter for it
};
#endif

} // namespace

VFmtParseAll* CreateApplicationUnitSettings(const char* profileFile) {
#ifdef TESSARUN_HAVE_FORMATTERS
    VFmtParseAll::Ctor record = {{0}, 1}; // northing before easting
    auto* units = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, &record));
    if (!units) return nullptr;
    for (const DefaultPrecision& entry : kDefaultPrecisions)
        if (VFmtParse* formatter = units->GetFormatter(entry.typeId))
            SvrSetPropValue(formatter, entry.formatterClass, entry.property, &entry.precision);
    units->ReadSettings(profileFile, kUnitSettingsSection);
    return units;
#else
    return nullptr;
#endif
}

void DeleteUnitSettings(VFmtParseAll* units) {
#ifdef TESSARUN_HAVE_FORMATTERS
    SvrDeleteObject(units);
#endif
}

void ReadRegionalUnitSettings(VFmtParseAll* units) {
#ifdef TESSARUN_HAVE_FORMATTERS
    if (units) units->ReadRegionalSettings();
#endif
}
