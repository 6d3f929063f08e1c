// CRecLLHStation: the local datum station record LLHStn (class 0x434C, record type 96), a
// station by latitude, longitude and height on the local datum with its collection height,
// a description and its GPS quality and method (recllhstation.h gives the line).
#include "conventional/latlongpoint.h"
#include "server/strings.h"
#include "recschema/recllhstation.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

namespace {

constexpr PropDescriptor kLLHStationDescriptors[RecLLHStationProp::Count] = {
    {"Point ID", RS_POINTID, vtString, pfPointIdCategory, offsetof(LatLongPointData<true>, pointId), 0},
    {"Latitude", RS_LATITUDE, vtLat, 0, offsetof(LatLongPointData<true>, latitude), 0},
    {"Longitude", RS_LONGITUDE, vtLon, 0, offsetof(LatLongPointData<true>, longitude), 0},
    {"Height", RS_HEIGHT, vtElev, 0, offsetof(LatLongPointData<true>, height), 0},
    {"Collection Height", RS_COLLECTION_HEIGHT, vtInstrHt, 0,
     offsetof(LatLongPointData<true>, collectionHeight), 0},
    {"Description", RS_DESCRIPTION, vtString, 0, offsetof(LatLongPointData<true>, description), 0},
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, pfEnum | pfNotNull,
     offsetof(LatLongPointData<true>, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, pfEnum | pfNotNull,
     offsetof(LatLongPointData<true>, method), 0},
    {"Original Point ID", RS_ORIGINAL_POINT_ID, vtString, 0,
     offsetof(LatLongPointData<true>, originalPointId), 0},
};
constexpr auto kLLHStationTable = LevelTable<LatLongPointData<true>, kLLHStationDescriptors>();

using CRecLLHStation =
    LatLongRecord<VRecLLHStation, ClassId::VRecLLHStation, RecordType::RecLLHStation, true>;

SchemaClassRegistration gRegistration(BindingOf<CRecLLHStation>(ClassId::VRecLLHStation, kLLHStationTable));

} // namespace
