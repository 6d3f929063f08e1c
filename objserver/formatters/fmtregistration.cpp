// The registration of the value formatters with the object server's own class server: the
// unit and style enumerations (ids 1 to 8 and 12) and the formatter classes, in the order the
// object server introduces them.
#include "fmtclasses.h"
#include "fmtstringids.h"

#include "objserver/classids.h"
#include "objserver/fmtparse.h"

namespace objsvr {
namespace fmt {

namespace {

// Labels pair with value names by position: entry i here belongs to the i-th name in the
// descriptor's string, so index 8, FS_ANGLE_UNITS_NDMS, goes with auNDMS. The order also puts each
// N unit directly before its S partner, and the angle formatter relies on that when it halves the
// unit number to find its precision rule.
const uint16_t kAngleUnitLabels[] = {
    FS_ANGLE_UNITS_NRAD, FS_ANGLE_UNITS_SRAD, FS_ANGLE_UNITS_NGON,  FS_ANGLE_UNITS_SGON,
    FS_ANGLE_UNITS_NMIL, FS_ANGLE_UNITS_SMIL, FS_ANGLE_UNITS_NSEMI, FS_ANGLE_UNITS_SSEMI,
    FS_ANGLE_UNITS_NDMS, FS_ANGLE_UNITS_SDMS, FS_ANGLE_UNITS_NDDMS, FS_ANGLE_UNITS_SDDMS,
    FS_ANGLE_UNITS_NDM,  FS_ANGLE_UNITS_SDM,  FS_ANGLE_UNITS_NDD,   FS_ANGLE_UNITS_SDD};
// Thirteen entries for the thirteen names of kDistUnits, again matched by position. The distance
// suffixes in the string table start at metres as well and number thirteen (159 to 171), so a new
// unit needs a label, a name and a suffix at the same place.
const uint16_t kDistUnitLabels[] = {
    FS_DIST_UNITS_METERS,        FS_DIST_UNITS_FEET,        FS_DIST_UNITS_YARDS,
    FS_DIST_UNITS_INCHES,        FS_DIST_UNITS_MILES,       FS_DIST_UNITS_USFEET,
    FS_DIST_UNITS_USYARDS,       FS_DIST_UNITS_USINCHES,    FS_DIST_UNITS_USMILES,
    FS_DIST_UNITS_CENTIMETERS,   FS_DIST_UNITS_MILLIMETERS, FS_DIST_UNITS_KILOMETERS,
    FS_DIST_UNITS_NAUTICAL_MILES};
const uint16_t kTimeUnitLabels[] = {FS_TIME_UNITS_12HR, FS_TIME_UNITS_24HR};
const uint16_t kTempUnitLabels[] = {FS_TEMP_UNITS_FAHRENHEIT, FS_TEMP_UNITS_CELSIUS};
const uint16_t kPressUnitLabels[] = {FS_PRESS_UNITS_MM_HG, FS_PRESS_UNITS_IN_HG, FS_PRESS_UNITS_MILLIBAR,
                                     FS_PRESS_UNITS_HPA};
const uint16_t kAreaUnitLabels[] = {FS_AREA_UNITS_METERS2, FS_AREA_UNITS_HECTARES, FS_AREA_UNITS_ACRES};
const uint16_t kVolumeUnitLabels[] = {FS_VOLUME_UNITS_METERS3, FS_VOLUME_UNITS_LITERS, FS_VOLUME_UNITS_YARDS3,
                                      FS_VOLUME_UNITS_FEET3};
// Three styles, numbered from 0. The azimuth formatter accepts a Style between 0 and 2 from a
// profile, so a fourth style needs that limit raised too.
const uint16_t kAzimuthStyleLabels[] = {FS_AZIMUTH_STYLES_NORTH, FS_AZIMUTH_STYLES_SOUTH,
                                        FS_AZIMUTH_STYLES_QUAD_BEARING};
const uint16_t kRatioUnitLabels[] = {FS_RATIO_UNITS_RATIO, FS_RATIO_UNITS_PERCENT};

// A descriptor joins the enumeration's id, its name, the string id of its own label, the value
// names separated by bars, and the label array. Inserting a name in the middle shifts the later
// ones, and units already saved as numbers would then mean something else.
const EnumDescriptor kAngleUnits = {FmtEnumId::AngleUnits,
                                    "AngleUnits",
                                    FS_ENUM_ANGLE_UNITS,
                                    "auNRAD|auSRAD|auNGON|auSGON|auNMIL|auSMIL|auNSEMI|auSSEMI|auNDMS|auSDMS|"
                                    "auNDDMS|auSDDMS|auNDM|auSDM|auNDD|auSDD",
                                    kAngleUnitLabels,
                                    0};
const EnumDescriptor kDistUnits = {FmtEnumId::DistUnits,
                                   "DistUnits",
                                   FS_ENUM_DIST_UNITS,
                                   "duMeters|duFeet|duYards|duInches|duMiles|duUSFeet|duUSYards|duUSInches|"
                                   "duUSMiles|duCentimeters|duMillimeters|duKilometers|duNauticalMiles",
                                   kDistUnitLabels,
                                   0};
const EnumDescriptor kTimeUnits = {FmtEnumId::TimeUnits, "TimeUnits",     FS_ENUM_TIME_UNITS,
                                   "tu12Hr|tu24Hr",      kTimeUnitLabels, 0};
// The tu prefix is shared with TimeUnits; the names stay distinct because the words after it
// differ.
const EnumDescriptor kTempUnits = {FmtEnumId::TempUnits,     "TempUnits",     FS_ENUM_TEMP_UNITS,
                                   "tuFahrenheit|tuCelsius", kTempUnitLabels, 0};
const EnumDescriptor kPressUnits = {FmtEnumId::PressUnits, "PressUnits",
                                    FS_ENUM_PRESS_UNITS,   "puMmHg|puInHg|puMillibar|puHPa",
                                    kPressUnitLabels,      0};
const EnumDescriptor kAreaUnits = {FmtEnumId::AreaUnits, "AreaUnits",
                                   FS_ENUM_AREA_UNITS,   "aruMeters2|aruHectares|aruAcres",
                                   kAreaUnitLabels,      0};
const EnumDescriptor kVolumeUnits = {FmtEnumId::VolumeUnits, "VolumeUnits",
                                     FS_ENUM_VOLUME_UNITS,   "vuMeters3|vuLiters|vuYards3|vuFeet3",
                                     kVolumeUnitLabels,      0};
const EnumDescriptor kAzimuthStyles = {FmtEnumId::AzimuthStyles, "AzimuthStyles",
                                       FS_ENUM_AZIMUTH_STYLES,   "azNorth|azSouth|azQuadBearing",
                                       kAzimuthStyleLabels,      0};
// These value names carry no prefix, unlike those of the other enumerations here.
const EnumDescriptor kRatioUnits = {FmtEnumId::RatioUnits, "RatioUnits",     FS_RATIO_UNIT,
                                    "Ratio|Percent",       kRatioUnitLabels, 0};

// The nodes have static storage, so they stay valid for as long as the module is loaded. They are
// writable, while the descriptors they point to are const.
EnumRegNode gEnumNodes[] = {
    {nullptr, &kAngleUnits},  {nullptr, &kDistUnits},     {nullptr, &kTimeUnits},
    {nullptr, &kTempUnits},   {nullptr, &kPressUnits},    {nullptr, &kAreaUnits},
    {nullptr, &kVolumeUnits}, {nullptr, &kAzimuthStyles}, {nullptr, &kRatioUnits},
};

// Base classes stand before the classes derived from them: VFmtParse comes first, and VFPAngle
// precedes VFPAzimuth. The array holds addresses alone, so it can name gFmtParseDescriptor,
// defined further down, and descriptors defined in other source files.
ClassRegNode gClassNodes[] = {
    {nullptr, nullptr, &gFmtParseDescriptor},   {nullptr, nullptr, &gFPAngleDescriptor},
    {nullptr, nullptr, &gFPRealDescriptor},     {nullptr, nullptr, &gFPDistanceDescriptor},
    {nullptr, nullptr, &gFPAzimuthDescriptor},  {nullptr, nullptr, &gFmtParseAllDescriptor},
    {nullptr, nullptr, &gFPVolumeDescriptor},   {nullptr, nullptr, &gFPDateDescriptor},
    {nullptr, nullptr, &gFPTimeDescriptor},     {nullptr, nullptr, &gFPTemperatureDescriptor},
    {nullptr, nullptr, &gFPPressureDescriptor}, {nullptr, nullptr, &gFPAreaDescriptor},
    {nullptr, nullptr, &gFPChainageDescriptor}, {nullptr, nullptr, &gFPIntegerDescriptor},
    {nullptr, nullptr, &gFPHumidityDescriptor}, {nullptr, nullptr, &gFPRatioDescriptor},
    {nullptr, nullptr, &gFPBoolDescriptor},
};

} // namespace

// The formatter interface: abstract, with no properties of its own.
ClassDescriptor gFmtParseDescriptor =
    DescribeClass(ClassId::VFmtParse, ClassId::VRtti, "VFmtParse", 0, nullptr);

// Enumerations are linked before classes, because property rows refer to them by id: the Unit row
// of VFPAngle has AngleUnits as its type.
void LinkFormatterRegistrations(SvrRegistrationLists& lists) {
    SvrLinkEnumTable(lists, gEnumNodes);
    SvrLinkClassTable(lists, gClassNodes);
}

} // namespace fmt
} // namespace objsvr
