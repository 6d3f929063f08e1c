// CRecStation: the station record STN (class 0x4306, record type 2).
#include "conventional/station.h"
#include "server/strings.h"

#include "conventional/fieldforms.h"

namespace {

// Rows follow the order of StationData's members. The four rows in kComputedCategory are the ones
// StationData::Line leaves out. A row too many fails to compile, but a missing one leaves a zeroed
// entry at the end.
constexpr PropDescriptor kStationDescriptors[RecStationProp::Count] = {
    {"Theodolite Height", RS_THEO_HT, vtInstrHt, 0, offsetof(StationData, theodoliteHeight), 0},
    {"Station Description", RS_FEAT_CODE, vtString, 0, offsetof(StationData, description), 0},
    {"Calc", RS_CALC, vtBool, kComputedCategory, offsetof(StationData, calc), 0},
    {"Calc Northing", RS_CALC_NORTHING, vtNorth, kComputedCategory, offsetof(StationData, calcNorthing), 0},
    {"Calc Easting", RS_CALC_EASTING, vtEast, kComputedCategory, offsetof(StationData, calcEasting), 0},
    {"Calc Elevation", RS_CALC_ELEVATION, vtElev, kComputedCategory, offsetof(StationData, calcElevation), 0},
};
// Built at compile time; the offsets above hold only for StationData, so both arguments must
// change together.
constexpr auto kStationTable = LevelTable<StationData, kStationDescriptors>();

// A new station record has Live Record set.
using CRecStation =
    RecordClass::PlainRecord<StationLevel<VRecStation>, ClassId::VRecStation, RecordType::RecStation, true>;

// Constructed during static initialisation; the unnamed namespace lets other sources reuse the
// name gRegistration.
SchemaClassRegistration gRegistration(BindingOf<CRecStation>(ClassId::VRecStation, kStationTable));

} // namespace
