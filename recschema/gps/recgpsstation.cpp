// CRecGPSStation: GSTN, a GPS station (class 0x431B, record type 15) on the point record base.
//
// Stored form: the point record base's (record base, working id, northing, easting,
// elevation, recorded id), then the horizontal distance, horizontal angle and height offsets
// and the antenna height (8 bytes each), the feature code (string), quality and method (4
// bytes each). The line is laid out in recschema/recgpspoints.h.
#include "recschema/recgpspoints.h"

#include "gps/gpsfields.h"
#include "records/numberfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSStationData : PlainMembers {
    double horizDistOffset;  // metres
    double horizAngleOffset; // radians
    double heightOffset;     // metres
    double antennaHeight;    // metres
    VString* featureCode;
    uint32_t quality; // Quality_Type index
    uint32_t method;  // Method_Type index

    template <class Visit>
    void Members(Visit&& visit) {
        visit(horizDistOffset);
        visit(horizAngleOffset);
        visit(heightOffset);
        visit(antennaHeight);
        visit(featureCode);
        visit(quality);
        visit(method);
    }
};

const PropDescriptor kProperties[kRecGPSStationPropCount] = {
    {"Horiz Dist Offset", 9115, vtHDist, 0, offsetof(GPSStationData, horizDistOffset), 0},
    {"Horiz Angle Offset", 9116, vtHAng, 0, offsetof(GPSStationData, horizAngleOffset), 0},
    {"Height Offset", 9117, vtVDist, 0, offsetof(GPSStationData, heightOffset), 0},
    {"Antenna Height", 9118, vtInstrHt, 0, offsetof(GPSStationData, antennaHeight), 0},
    {"Feat Code", 9051, vtString, 0, offsetof(GPSStationData, featureCode), 0},
    {"Quality", 9120, SchemaEnum::Quality_Type, kEnumProperty, offsetof(GPSStationData, quality), 0},
    {"Method", 9121, SchemaEnum::Method_Type, kEnumProperty, offsetof(GPSStationData, method), 0},
};
constexpr PropertyTable<kRecGPSStationPropCount> kTable(kProperties);

const uint32_t kFeatureCodeWidth = 16;

using GPSStationLevels = Level<NEEBaseLevel<VRecGPSStation>, GPSStationData, ClassId::VRecGPSStation>;

class CRecGPSStation final : public Record<CRecGPSStation, GPSStationLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSStation;
    static constexpr int32_t kRecordType = RecordType::RecGPSStation;
    static constexpr bool kLive = true;

    // No quality and no method until a line or the editor gives them.
    explicit CRecGPSStation(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.quality = kNullEnumValue;
        own_.method = kNullEnumValue;
    }

protected:
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        uint32_t column = NEEBaseLineEnd(units);
        own_.horizDistOffset = ReadDistance(line.Field(column, width), units);
        own_.horizAngleOffset = ReadAngle(line.Field(column + width, width), units);
        own_.heightOffset = ReadDistance(line.Field(column + 2 * width, width), units);
        own_.antennaHeight = ReadDistance(line.Field(column + 3 * width, width), units);
        column += 4 * width;
        StoreText(&own_.featureCode, line.Field(column, kFeatureCodeWidth));
        GpsFields::ReadQualityAndMethod(line, column + kFeatureCodeWidth, &own_.quality, &own_.method,
                                        layout);
    }

    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        RecordLine::WriteDistance(line, own_.horizDistOffset, width, units);
        RecordLine::WriteAngle(line, own_.horizAngleOffset, width, units);
        RecordLine::WriteDistance(line, own_.heightOffset, width, units);
        RecordLine::WriteDistance(line, own_.antennaHeight, width, 3, Fit::Cut, units);
        line.LeftAligned(TextOf(own_.featureCode), kFeatureCodeWidth);
        GpsFields::WriteQualityAndMethod(line, own_.quality, own_.method);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSStation>(CRecGPSStation::kClassId, kTable));

} // namespace
