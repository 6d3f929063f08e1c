// CRecGPSProj: PROJ, the plane projection in which a GPS job is worked (class 0x432A, record
// type 19): an origin given both geodetically and in plane coordinates, a scale factor and
// two orientation values.
//
// Stored form after the record base: projection method (4 bytes), then origin latitude,
// longitude, height, north, east, elevation, scale factor and the two orientations (8 bytes
// each). The line is laid out in recschema/recgpsadjust.h; its origin latitude and longitude
// are decimal degrees whatever the file's angle unit.
#include "recschema/recgpsadjust.h"
#include "server/strings.h"

#include "gps/gpsfields.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSProjData : PlainMembers {
    uint32_t projMethod;    // ProjMethod_Type index
    double originLatitude;  // radians
    double originLongitude; // radians
    double originHeight;    // metres
    double originNorth;     // metres
    double originEast;
    double originElevation;
    double scaleFactor;
    double orientation1; // metres
    double orientation2;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(projMethod);
        visit(originLatitude);
        visit(originLongitude);
        visit(originHeight);
        visit(originNorth);
        visit(originEast);
        visit(originElevation);
        visit(scaleFactor);
        visit(orientation1);
        visit(orientation2);
    }
};

constexpr PropDescriptor kProperties[RecGPSProjProp::Count] = {
    {"Proj Method", RS_PROJ_METHOD, SchemaEnum::ProjMethod_Type, kEnumProperty,
     offsetof(GPSProjData, projMethod), 0},
    {"Origin Latitude", RS_ORIGIN_LATITUDE, vtLat, 0, offsetof(GPSProjData, originLatitude), 0},
    {"Origin Longitude", RS_ORIGIN_LONGITUDE, vtLon, 0, offsetof(GPSProjData, originLongitude), 0},
    {"Origin Height", RS_ORIGIN_HEIGHT, vtVDist, 0, offsetof(GPSProjData, originHeight), 0},
    {"Origin North", RS_ORIGIN_NORTH, vtNorth, 0, offsetof(GPSProjData, originNorth), 0},
    {"Origin East", RS_ORIGIN_EAST, vtEast, 0, offsetof(GPSProjData, originEast), 0},
    {"Origin Elevation", RS_ORIGIN_ELEVATION, vtElev, 0, offsetof(GPSProjData, originElevation), 0},
    {"Scale Factor", RS_S_F, vtScaleF, 0, offsetof(GPSProjData, scaleFactor), 0},
    {"Orientation 1", RS_ORIENTATION_1, vtDist, 0, offsetof(GPSProjData, orientation1), 0},
    {"Orientation 2", RS_ORIENTATION_2, vtDist, 0, offsetof(GPSProjData, orientation2), 0},
};
constexpr auto kTable = LevelTable<GPSProjData, kProperties>();

const uint32_t kGeodeticWidth = 16;
const int kScaleDecimals = 8;

using GPSProjLevels = Level<RecBaseLevel<VRecGPSProj>, GPSProjData, ClassId::VRecGPSProj>;

class CRecGPSProj final : public Record<CRecGPSProj, GPSProjLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSProj;
    static constexpr int32_t kRecordType = RecordType::RecGPSProj;
    static constexpr bool kLive = false;

    // The one projection method there is: a plane.
    explicit CRecGPSProj(bool forLoading) : Record(forLoading) {
        if (!forLoading) own_.projMethod = 0;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        const NumberForm geodetic{NumberKind::Degrees, Columns(kGeodeticWidth), 4, Fit::Cut};
        fields.EnumDigit(own_.projMethod);
        if (VVQXInfo* context = fields.ContextRead())
            context->SetProjMethod(static_cast<int32_t>(own_.projMethod));
        fields.Number(own_.originLatitude, geodetic);
        fields.Number(own_.originLongitude, geodetic);
        fields.Number(own_.originHeight, kDistance);
        fields.NorthEast(own_.originNorth, own_.originEast, kDistance);
        fields.Number(own_.originElevation, kDistance);
        fields.Number(own_.scaleFactor, {NumberKind::Plain, kNumberWidth, kScaleDecimals, Fit::Cut});
        fields.Number(own_.orientation1, kDistance);
        fields.Number(own_.orientation2, kDistance);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSProj>(CRecGPSProj::kClassId, kTable));

} // namespace
