// The registration of the value formatters with the object server's own class server: the
// unit and style enumerations (ids 1 to 8 and 12) and the formatter classes, in the order the
// object server introduces them.
#include "fmtclasses.h"

#include "objserver/classids.h"
#include "objserver/fmtparse.h"

namespace objsvr {
namespace fmt {

namespace {

const uint16_t kAngleUnitLabels[] = {99,  100, 101, 102, 103, 104, 105, 106,
                                     107, 108, 109, 110, 111, 112, 113, 114};
const uint16_t kDistUnitLabels[] = {67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
const uint16_t kTimeUnitLabels[] = {125, 126};
const uint16_t kTempUnitLabels[] = {156, 157};
const uint16_t kPressUnitLabels[] = {134, 135, 136, 137};
const uint16_t kAreaUnitLabels[] = {187, 188, 189};
const uint16_t kVolumeUnitLabels[] = {199, 200, 201, 202};
const uint16_t kAzimuthStyleLabels[] = {210, 211, 212};
const uint16_t kRatioUnitLabels[] = {218, 219};

const EnumDescriptor kAngleUnits = {FmtEnumId::AngleUnits,
                                    "AngleUnits",
                                    147,
                                    "auNRAD|auSRAD|auNGON|auSGON|auNMIL|auSMIL|auNSEMI|auSSEMI|auNDMS|auSDMS|"
                                    "auNDDMS|auSDDMS|auNDM|auSDM|auNDD|auSDD",
                                    kAngleUnitLabels,
                                    0};
const EnumDescriptor kDistUnits = {FmtEnumId::DistUnits,
                                   "DistUnits",
                                   148,
                                   "duMeters|duFeet|duYards|duInches|duMiles|duUSFeet|duUSYards|duUSInches|"
                                   "duUSMiles|duCentimeters|duMillimeters|duKilometers|duNauticalMiles",
                                   kDistUnitLabels,
                                   0};
const EnumDescriptor kTimeUnits = {FmtEnumId::TimeUnits, "TimeUnits",     150,
                                   "tu12Hr|tu24Hr",      kTimeUnitLabels, 0};
const EnumDescriptor kTempUnits = {FmtEnumId::TempUnits,     "TempUnits",     158,
                                   "tuFahrenheit|tuCelsius", kTempUnitLabels, 0};
const EnumDescriptor kPressUnits = {
    FmtEnumId::PressUnits, "PressUnits", 153, "puMmHg|puInHg|puMillibar|puHPa", kPressUnitLabels, 0};
const EnumDescriptor kAreaUnits = {
    FmtEnumId::AreaUnits, "AreaUnits", 186, "aruMeters2|aruHectares|aruAcres", kAreaUnitLabels, 0};
const EnumDescriptor kVolumeUnits = {
    FmtEnumId::VolumeUnits, "VolumeUnits", 198, "vuMeters3|vuLiters|vuYards3|vuFeet3", kVolumeUnitLabels, 0};
const EnumDescriptor kAzimuthStyles = {FmtEnumId::AzimuthStyles,        "AzimuthStyles",     209,
                                       "azNorth|azSouth|azQuadBearing", kAzimuthStyleLabels, 0};
const EnumDescriptor kRatioUnits = {FmtEnumId::RatioUnits, "RatioUnits",     248,
                                    "Ratio|Percent",       kRatioUnitLabels, 0};

EnumRegNode gEnumNodes[] = {
    {nullptr, &kAngleUnits},  {nullptr, &kDistUnits},     {nullptr, &kTimeUnits},
    {nullptr, &kTempUnits},   {nullptr, &kPressUnits},    {nullptr, &kAreaUnits},
    {nullptr, &kVolumeUnits}, {nullptr, &kAzimuthStyles}, {nullptr, &kRatioUnits},
};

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

void LinkFormatterRegistrations(SvrRegistrationLists& lists) {
    SvrLinkEnumTable(lists, gEnumNodes);
    SvrLinkClassTable(lists, gClassNodes);
}

} // namespace fmt
} // namespace objsvr
