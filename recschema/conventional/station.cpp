// CRecStation: the station record STN (class 0x4306, record type 2).
#include "conventional/station.h"

#include "conventional/fieldforms.h"

namespace {

const PropDescriptor kStationDescriptors[kRecStationPropCount] = {
    {"Theodolite Height", 9059, vtInstrHt, 0, offsetof(StationData, theodoliteHeight), 0},
    {"Station Description", 9051, vtString, 0, offsetof(StationData, description), 0},
    {"Calc", 9220, vtBool, kComputedCategory, offsetof(StationData, calc), 0},
    {"Calc Northing", 9222, vtNorth, kComputedCategory, offsetof(StationData, calcNorthing), 0},
    {"Calc Easting", 9223, vtEast, kComputedCategory, offsetof(StationData, calcEasting), 0},
    {"Calc Elevation", 9224, vtElev, kComputedCategory, offsetof(StationData, calcElevation), 0},
};
constexpr PropertyTable<kRecStationPropCount> kStationTable(kStationDescriptors);

// A new station record has Live Record set.
using CRecStation =
    RecordClass::PlainRecord<StationLevel<VRecStation>, ClassId::VRecStation, RecordType::RecStation, true>;

SchemaClassRegistration gRegistration(BindingOf<CRecStation>(ClassId::VRecStation, kStationTable));

} // namespace
