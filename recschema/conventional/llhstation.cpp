// CRecLLHStation: the local datum station record LLHStn (class 0x434C, record type 96), a
// station by latitude, longitude and height on the local datum with its collection height,
// a description and its GPS quality and method (recllhstation.h gives the line).
#include "conventional/latlongpoint.h"
#include "recschema/recllhstation.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

namespace {

const PropDescriptor kLLHStationDescriptors[kRecLLHStationPropCount] = {
    {"Point ID", 9049, vtString, pfPointIdCategory, offsetof(LatLongPointData<true>, pointId), 0},
    {"Latitude", 9396, vtLat, 0, offsetof(LatLongPointData<true>, latitude), 0},
    {"Longitude", 9397, vtLon, 0, offsetof(LatLongPointData<true>, longitude), 0},
    {"Height", 9398, vtElev, 0, offsetof(LatLongPointData<true>, height), 0},
    {"Collection Height", 9399, vtInstrHt, 0, offsetof(LatLongPointData<true>, collectionHeight), 0},
    {"Description", 9373, vtString, 0, offsetof(LatLongPointData<true>, description), 0},
    {"Quality", 9120, SchemaEnum::Quality_Type, pfEnum | pfNotNull, offsetof(LatLongPointData<true>, quality),
     0},
    {"Method", 9121, SchemaEnum::Method_Type, pfEnum | pfNotNull, offsetof(LatLongPointData<true>, method),
     0},
    {"Original Point ID", 9400, vtString, 0, offsetof(LatLongPointData<true>, originalPointId), 0},
};
constexpr PropertyTable<kRecLLHStationPropCount> kLLHStationTable(kLLHStationDescriptors);

using CRecLLHStation =
    LatLongRecord<VRecLLHStation, ClassId::VRecLLHStation, RecordType::RecLLHStation, true>;

SchemaClassRegistration gRegistration(BindingOf<CRecLLHStation>(ClassId::VRecLLHStation, kLLHStationTable));

} // namespace
