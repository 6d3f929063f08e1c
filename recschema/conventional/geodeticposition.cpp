// The geodetic position records WGS84LLH (CRecWGS84LLH, class 0x434E, record type 98) and
// LocalLLH (CRecLocalLLH, class 0x434F, record type 99): one point by latitude, longitude
// and height on WGS84 or on the local datum (recgeodetic.h gives the line). The two classes
// differ only in their identity.
#include "conventional/latlongpoint.h"
#include "server/strings.h"
#include "recschema/recgeodetic.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

namespace {

constexpr PropDescriptor kGeodeticDescriptors[RecGeodeticProp::Count] = {
    {"Point ID", RS_POINTID, vtString, pfPointIdCategory, offsetof(LatLongPointData<false>, pointId), 0},
    {"Latitude", RS_LATITUDE, vtLat, 0, offsetof(LatLongPointData<false>, latitude), 0},
    {"Longitude", RS_LONGITUDE, vtLon, 0, offsetof(LatLongPointData<false>, longitude), 0},
    {"Height", RS_HEIGHT, vtElev, 0, offsetof(LatLongPointData<false>, height), 0},
    {"Description", RS_DESCRIPTION, vtString, 0, offsetof(LatLongPointData<false>, description), 0},
    {"Quality", RS_QUALITY, SchemaEnum::Quality_Type, pfEnum | pfNotNull,
     offsetof(LatLongPointData<false>, quality), 0},
    {"Method", RS_METHOD, SchemaEnum::Method_Type, pfEnum | pfNotNull,
     offsetof(LatLongPointData<false>, method), 0},
    {"Original Point ID", RS_ORIGINAL_POINT_ID, vtString, 0,
     offsetof(LatLongPointData<false>, originalPointId), 0},
};
constexpr auto kGeodeticTable = LevelTable<LatLongPointData<false>, kGeodeticDescriptors>();

using CRecWGS84LLH = LatLongRecord<VRecWGS84LLH, ClassId::VRecWGS84LLH, RecordType::RecWGS84LLH, false>;
using CRecLocalLLH = LatLongRecord<VRecLocalLLH, ClassId::VRecLocalLLH, RecordType::RecLocalLLH, false>;

SchemaClassRegistration gWGS84LLH(BindingOf<CRecWGS84LLH>(ClassId::VRecWGS84LLH, kGeodeticTable));
SchemaClassRegistration gLocalLLH(BindingOf<CRecLocalLLH>(ClassId::VRecLocalLLH, kGeodeticTable));

} // namespace
