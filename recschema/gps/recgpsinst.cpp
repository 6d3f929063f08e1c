// CRecGPSInst: GPSINSTR, the GPS receiver set-up (class 0x431A, record type 14).
//
// Stored form after the record base: model (4 bytes), description (string), then serial
// number, receiver mode, BPS period, DBEN period, elevation mask, antenna type, antenna
// measurement method, vertical offset, radius and store OBS (4 bytes each). The line, the same
// in both layouts, is laid out in recschema/recgpssetup.h.
#include "recschema/recgpssetup.h"
#include "server/strings.h"

#include "conventional/fieldforms.h"
#include "gps/gpsfields.h"
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// Members in stored order.
struct GPSInstData : PlainMembers {
    uint32_t model; // GPSModel_Type index
    VString* description;
    int32_t serialNumber;
    uint32_t receiverMode; // GPSRcvrMode_Type index
    uint32_t bpsPeriod;    // GPSBpsPer_Type index
    int32_t dbenPeriod;
    int32_t elevationMask;
    uint32_t antennaType;       // GPSAntenna_Type index
    uint32_t antennaMeasMethod; // GPSAntMeas_Type index
    int32_t verticalOffset;
    int32_t radius;
    uint32_t storeObs; // Use_Type index

    template <class Visit>
    void Members(Visit&& visit) {
        visit(model);
        visit(description);
        visit(serialNumber);
        visit(receiverMode);
        visit(bpsPeriod);
        visit(dbenPeriod);
        visit(elevationMask);
        visit(antennaType);
        visit(antennaMeasMethod);
        visit(verticalOffset);
        visit(radius);
        visit(storeObs);
    }
};

constexpr PropDescriptor kProperties[RecGPSInstProp::Count] = {
    {"Model", RS_MODEL, SchemaEnum::GPSModel_Type, kEnumProperty, offsetof(GPSInstData, model), 0},
    {"Inst Description", RS_INST_DESCRIPTION, vtString, 0, offsetof(GPSInstData, description), 0},
    {"Serial Number", RS_SERIAL_NUMBER, vtInt, 0, offsetof(GPSInstData, serialNumber), 0},
    {"Receiver Mode", RS_RECEIVER_MODE, SchemaEnum::GPSRcvrMode_Type, kEnumProperty,
     offsetof(GPSInstData, receiverMode), 0},
    {"BPS Period", RS_BPS_PERIOD, SchemaEnum::GPSBpsPer_Type, kEnumProperty, offsetof(GPSInstData, bpsPeriod),
     0},
    {"DBEN Period", RS_DBEN_PERIOD, vtInt, 0, offsetof(GPSInstData, dbenPeriod), 0},
    {"Reference Elev Mask", RS_REFERENCE_ELEV_MASK, vtInt, 0, offsetof(GPSInstData, elevationMask), 0},
    {"Antenna Type", RS_ANTENNA_TYPE, SchemaEnum::GPSAntenna_Type, kEnumProperty,
     offsetof(GPSInstData, antennaType), 0},
    {"Antenna Meas Method", RS_ANTENNA_MEAS_METHOD, SchemaEnum::GPSAntMeas_Type, kEnumProperty,
     offsetof(GPSInstData, antennaMeasMethod), 0},
    {"Vertical Offset", RS_VERTICAL_OFFSET, vtInt, 0, offsetof(GPSInstData, verticalOffset), 0},
    {"Radius", RS_RADIUS, vtInt, 0, offsetof(GPSInstData, radius), 0},
    {"Store OBS", RS_STORE_OBS, SchemaEnum::Use_Type, kEnumProperty, offsetof(GPSInstData, storeObs), 0},
};
constexpr auto kTable = LevelTable<GPSInstData, kProperties>();

// Widths of the line's fields, the same in both layouts.
const uint32_t kDescriptionWidth = 16;
const int kSerialWidth = 6;
const int kDBENWidth = 3;
const int kElevationMaskWidth = 2;
const int kOffsetWidth = 3;

// Models 0 to 14 are the letters "A" to "O"; 15 and 16 the digits "1" and "2". A model
// outside the table (the null model among them) is written as a blank, which reads back as no
// change, so the later fields keep their columns.
const char kModelCharacters[] = "ABCDEFGHIJKLMNO12";
const int32_t kModelCount = sizeof kModelCharacters - 1;

using GPSInstLevels = Level<RecBaseLevel<VRecGPSInst>, GPSInstData, ClassId::VRecGPSInst>;

class CRecGPSInst final : public Record<CRecGPSInst, GPSInstLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecGPSInst;
    static constexpr int32_t kRecordType = RecordType::RecGPSInst;
    static constexpr bool kLive = false;

    // A new receiver: every choice unset and every number 0, until a line or the editor
    // gives them.
    explicit CRecGPSInst(bool forLoading) : Record(forLoading) {
        if (forLoading) return;
        own_.model = kNullEnumValue;
        own_.receiverMode = kNullEnumValue;
        own_.bpsPeriod = kNullEnumValue;
        own_.antennaType = kNullEnumValue;
        own_.antennaMeasMethod = kNullEnumValue;
        own_.storeObs = kNullEnumValue;
    }

protected:
    void Line(LineFields& fields) override {
        BaseLevel::Line(fields);
        int32_t model = static_cast<int32_t>(own_.model);
        fields.CodeCharacter(model, kModelCharacters, kModelCount, model);
        own_.model = static_cast<uint32_t>(model);
        fields.LeftText(own_.description, Columns(kDescriptionWidth));
        fields.ZeroPadded(own_.serialNumber, kSerialWidth);
        fields.EnumDigit(own_.receiverMode);
        fields.EnumDigit(own_.bpsPeriod);
        fields.ZeroPadded(own_.dbenPeriod, kDBENWidth);
        fields.ZeroPadded(own_.elevationMask, kElevationMaskWidth);
        // The antenna type: its index plus 1 as one hexadecimal digit.
        fields.HexDigit(own_.antennaType);
        fields.EnumDigit(own_.antennaMeasMethod);
        fields.ZeroPadded(own_.verticalOffset, kOffsetWidth);
        fields.ZeroPadded(own_.radius, kOffsetWidth);
        fields.EnumDigit(own_.storeObs);
        if (VVQXInfo* context = fields.ContextRead()) StoreSettings(context);
    }

private:
    // The receiver's settings hold for the lines of the file that follow.
    void StoreSettings(VVQXInfo* layout) const {
        layout->SetGPSModel(static_cast<int32_t>(own_.model));
        layout->SetReceiverMode(static_cast<int32_t>(own_.receiverMode));
        layout->SetBPSPeriod(static_cast<int32_t>(own_.bpsPeriod));
        layout->SetAntennaType(static_cast<int32_t>(own_.antennaType));
        layout->SetAntennaMeasMethod(static_cast<int32_t>(own_.antennaMeasMethod));
        layout->SetStoreOBS(static_cast<int32_t>(own_.storeObs));
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecGPSInst>(CRecGPSInst::kClassId, kTable));

} // namespace
