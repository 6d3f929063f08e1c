// The record schema's 34 enumerations, in the order they are registered: ids 15 to 27, 29 to
// 48, then 28. Value names are the internal names (found by name); the value texts are string
// ids of this library's string table. No enumeration has a text for its null value.
#include "server/registration.h"

#include "recschema/schemaenums.h"

namespace {

const uint16_t kRecViewTexts[] = {9236, 9237, 9238, 9239, 9240, 9241, 9242};
const uint16_t kMountingTypeTexts[] = {9244, 9245, 9246};
const uint16_t kVertAngleTypeTexts[] = {9247, 9248};
const uint16_t kAngleTypeTexts[] = {9249, 9250, 9251};
const uint16_t kAngleLtRtTypeTexts[] = {9255, 9256};
const uint16_t kBadMarkTypeTexts[] = {9253, 9254};
const uint16_t kCoordPromptTypeTexts[] = {9257, 9258};
const uint16_t kDistanceTypeTexts[] = {9259, 9260, 9261};
const uint16_t kGPSAntennaTypeTexts[] = {9262, 9263, 9264, 9265, 9266, 9267, 9432, 9433, 9435, 9436};
const uint16_t kGPSAntMeasTypeTexts[] = {9271, 9270};
const uint16_t kGPSBpsPerTypeTexts[] = {9273, 9274, 9275, 9276, 9277, 9278};
const uint16_t kGPSModelTypeTexts[] = {9417, 9418, 9419, 9420, 9421, 9422, 9423, 9424, 9425,
                                       9426, 9427, 9428, 9429, 9430, 9431, 9282, 9287};
const uint16_t kGPSRcvrModeTypeTexts[] = {9285, 9286, 9379, 9380};
const uint16_t kInitCoordSetupTypeTexts[] = {9408, 9409};
const uint16_t kLevelTypeTexts[] = {9287, 9288, 9376, 9377, 9378};
const uint16_t kObsOrderTypeTexts[] = {9289, 9290};
const uint16_t kMethodTypeTexts[] = {9291, 9292, 9293, 9294, 9410, 9411, 9296, 9434};
const uint16_t kPivotTypeTexts[] = {9256, 9297, 9255};
const uint16_t kPointIDTypeTexts[] = {9319, 9315};
const uint16_t kPressureTypeTexts[] = {9298, 9299, 9300};
const uint16_t kProjMethodTypeTexts[] = {9316};
const uint16_t kQualityTypeTexts[] = {9301, 9302, 9303, 9304, 9305};
const uint16_t kRefractTypeTexts[] = {9306, 9307};
const uint16_t kVQXTypeTexts[] = {9308, 9309};
const uint16_t kTemperatureTypeTexts[] = {9310, 9311};
const uint16_t kUseTypeTexts[] = {9312, 9313};
const uint16_t kVertAdjustTypeTexts[] = {9317};
const uint16_t kRecViewOBSTexts[] = {9236, 9237, 9238, 9239};
const uint16_t kRecViewREDTexts[] = {9238, 9239};
const uint16_t kRecViewGPSTexts[] = {9240, 9241, 9242, 9239};
const uint16_t kRecViewGPOSTexts[] = {9242, 9239};
const uint16_t kRecViewMCTexts[] = {9237, 9238, 9239};
const uint16_t kEDMTypeTexts[] = {9287, 9332, 9333, 9334, 9335, 9336, 9337, 9338, 9339, 9340, 9341,
                                  9342, 9343, 9344, 9345, 9346, 9347, 9348, 9349, 9350, 9351, 9352,
                                  9353, 9354, 9355, 9356, 9357, 9358, 9359, 9360, 9361, 9362};
const uint16_t kRecViewGREDTexts[] = {9241, 9242, 9239};

// 9219 "Record View"
const EnumDescriptor kRecView = {SchemaEnum::RecView,
                                 "RecView",
                                 9219,
                                 "Raw Observation|Measured and Corrected|Reduced|Position|Vector "
                                 "Observation|Vector Reduced|Vector Position",
                                 kRecViewTexts,
                                 0};
// 9030 "Mntg Type"
const EnumDescriptor kMountingType = {SchemaEnum::Mounting_Type,           "Mounting_Type",    9030,
                                      "Telescope|Standard|Not Applicable", kMountingTypeTexts, 0};
// 9031 "Vert Ang Ref"
const EnumDescriptor kVertAngleType = {SchemaEnum::VertAngle_Type, "VertAngle_Type",    9031,
                                       "Zenith|Horizontal",        kVertAngleTypeTexts, 0};
// 9252 "Angle Type"
const EnumDescriptor kAngleType = {SchemaEnum::Angle_Type, "Angle_Type",    9252,
                                   "Degrees|Gons|Mils",    kAngleTypeTexts, 0};
// 9015 "Angle Direction"
const EnumDescriptor kAngleLtRtType = {
    SchemaEnum::AngleLtRt_Type, "AngleLtRt_Type", 9015, "Right|Left", kAngleLtRtTypeTexts, 0};
// 9074 "Bad Marker"
const EnumDescriptor kBadMarkType = {
    SchemaEnum::BadMark_Type, "BadMark_Type", 9074, "Not Bad|Bad", kBadMarkTypeTexts, 0};
// 9014 "Coordinate Order"
const EnumDescriptor kCoordPromptType = {SchemaEnum::CoordPrompt_Type, "CoordPrompt_Type",    9014,
                                         "North-East|East-North",      kCoordPromptTypeTexts, 0};
// 9105 "Distance"
const EnumDescriptor kDistanceType = {SchemaEnum::Distance_Type,   "Distance_Type",    9105,
                                      "Meters|Intl. Feet|US Feet", kDistanceTypeTexts, 0};
// 9268 "GPS Antenna Type"
const EnumDescriptor kGPSAntennaType = {
    SchemaEnum::GPSAntenna_Type,
    "GPSAntenna_Type",
    9268,
    "User|Fenq6|Fenq7|Pelvan7 L1|Pelvan7 L2|Pelvan8|VL-317|Y370/Y380|Quenor IS|VL-418",
    kGPSAntennaTypeTexts,
    0};
// 9269 "GPS Antenna Measurement"
const EnumDescriptor kGPSAntMeasType = {
    SchemaEnum::GPSAntMeas_Type, "GPSAntMeas_Type", 9269, "Vertical|Slant", kGPSAntMeasTypeTexts, 0};
// 9272 "BPS Period"
const EnumDescriptor kGPSBpsPerType = {SchemaEnum::GPSBpsPer_Type, "GPSBpsPer_Type",    9272,
                                       "0|10|30|60|120|300",       kGPSBpsPerTypeTexts, 0};
// 9146 "Model"
const EnumDescriptor kGPSModelType = {
    SchemaEnum::GPSModel_Type,
    "GPSModel_Type",
    9146,
    "IDS_WRQ3100|IDS_WRQ4600|IDS_WRQ4700_44|IDS_WRQ4800|IDS_WRQ4900|IDS_Manual44|IDS_QuenorRT7|IDS_VordaGPS_"
    "Q400|IDS_VordaGPS_Q500|IDS_VordaGPS_Q510|IDS_VordaGPS_Q600|IDS_VordaGPS_Q610|IDS_J400|IDS_J500|IDS_"
    "J500A|IDS_WRQ4700_43|IDS_Manual",
    kGPSModelTypeTexts,
    0};
// 9148 "Receiver Mode"
const EnumDescriptor kGPSRcvrModeType = {SchemaEnum::GPSRcvrMode_Type, "GPSRcvrMode_Type",    9148,
                                         "Base|Rover|Receiver|VQX",    kGPSRcvrModeTypeTexts, 0};
// 9407 "Init Coord Setup"
const EnumDescriptor kInitCoordSetupType = {SchemaEnum::InitCoordSetup_Type,
                                            "InitCoordSetup_Type",
                                            9407,
                                            "Arbitrary|Known",
                                            kInitCoordSetupTypeTexts,
                                            0};
// 9078 "Level"
const EnumDescriptor kLevelType = {SchemaEnum::Level_Type,
                                   "Level_Type",
                                   9078,
                                   "Manual|QN7000/8000|LQN4/LQN5|Zeiss DiNi 10/20|LQN60",
                                   kLevelTypeTexts,
                                   0};
// 9076 "Obs Order"
const EnumDescriptor kObsOrderType = {SchemaEnum::ObsOrder_Type, "ObsOrder_Type",    9076,
                                      "1-2-3,3-2-1|1-2-3,1-2-3", kObsOrderTypeTexts, 0};
// 9121 "Method"
const EnumDescriptor kMethodType = {
    SchemaEnum::Method_Type,
    "Method_Type",
    9121,
    "Old Position|User|Point Position|DGPS|AmbFloat|AmbFixed|Static|Kinematic",
    kMethodTypeTexts,
    0};
// 9195 "Pivot Position"
const EnumDescriptor kPivotType = {SchemaEnum::Pivot_Type, "Pivot_Type",    9195,
                                   "Left|Center|Right",    kPivotTypeTexts, 0};
// 9049 "PointID"
const EnumDescriptor kPointIDType = {SchemaEnum::PointID_Type, "PointID_Type",    9049,
                                     "Not Used|Length 14",     kPointIDTypeTexts, 0};
// 9038 "Press"
const EnumDescriptor kPressureType = {SchemaEnum::Pressure_Type, "Pressure_Type",    9038,
                                      "MmHg|InchHg|mBar",        kPressureTypeTexts, 0};
// 9138 "Proj Method"
const EnumDescriptor kProjMethodType = {
    SchemaEnum::ProjMethod_Type, "ProjMethod_Type", 9138, "Plane", kProjMethodTypeTexts, 0};
// 9120 "Quality"
const EnumDescriptor kQualityType = {SchemaEnum::Quality_Type,
                                     "Quality_Type",
                                     9120,
                                     "0 to 25|26 to 50|51 to 100|101 to 250|251+",
                                     kQualityTypeTexts,
                                     0};
// 9022 "Refr Const"
const EnumDescriptor kRefractType = {SchemaEnum::Refract_Type, "Refract_Type",    9022,
                                     "Const 1|Const 2",        kRefractTypeTexts, 0};
// 9229 "VQX Type"
const EnumDescriptor kVQXType = {SchemaEnum::VQX_Type, "VQX_Type", 9229, "VQX41|VQX57", kVQXTypeTexts, 0};
// 9039 "Temp"
const EnumDescriptor kTemperatureType = {SchemaEnum::Temperature_Type, "Temperature_Type",    9039,
                                         "Celsius|Fahrenheit",         kTemperatureTypeTexts, 0};
// 9314 "Use"
const EnumDescriptor kUseType = {SchemaEnum::Use_Type, "Use_Type", 9314, "No|Yes", kUseTypeTexts, 0};
// 9133 "Vert Adjust Type"
const EnumDescriptor kVertAdjustType = {
    SchemaEnum::VertAdjust_Type, "VertAdjust_Type", 9133, "Inc. Plane", kVertAdjustTypeTexts, 0};
// 9219 "Record View"
const EnumDescriptor kRecViewOBS = {SchemaEnum::RecViewOBS, "RecViewOBS",     9219,
                                    "OBS|OBS MC|RED|POS",   kRecViewOBSTexts, 0};
// 9219 "Record View"
const EnumDescriptor kRecViewRED = {
    SchemaEnum::RecViewRED, "RecViewRED", 9219, "RED|POS", kRecViewREDTexts, 0};
// 9219 "Record View"
const EnumDescriptor kRecViewGPS = {SchemaEnum::RecViewGPS, "RecViewGPS",     9219,
                                    "GOBS|GRED|GPOS|POS",   kRecViewGPSTexts, 0};
// 9219 "Record View"
const EnumDescriptor kRecViewGPOS = {
    SchemaEnum::RecViewGPOS, "RecViewGPOS", 9219, "GPOS|POS", kRecViewGPOSTexts, 0};
// 9219 "Record View"
const EnumDescriptor kRecViewMC = {SchemaEnum::RecViewMC, "RecViewMC",     9219,
                                   "OBS MC|RED|POS",      kRecViewMCTexts, 0};
// 9025 "EDM Type"
const EnumDescriptor kEDMType = {
    SchemaEnum::EDM_Type,
    "EDM_Type",
    9025,
    "Manual|QMV|QMV4|QMV 2-way|QMV7A|Pentax II/III|Pentax III/V/PCS|Pentax PTS-10|Fenq 740/750/760|Zeiss "
    "Elta 2/3|Zeiss Elta 46R|Zeiss Elta RL|Zeiss Elta 50|Topcon GTS/ET1/ET2|Topcon GTS-3|Topcon GTS-300|Wild "
    "T1000|Wild T1000+DI|Wild T1600|Wild T1600+DI|Wild T2000|Wild T2000+DI|Wild T1010/1610|Wild "
    "T1010/1610+DI|Wild TC/TCM series|Nikon A-series|Nikon D-50|Velmoran 5000|Brindavex|Halvetor "
    "700|Halvetor 800|Unknown Type",
    kEDMTypeTexts,
    0};
// 9219 "Record View"
const EnumDescriptor kRecViewGRED = {SchemaEnum::RecViewGRED, "RecViewGRED",     9219,
                                     "GRED|GPOS|POS",         kRecViewGREDTexts, 0};

} // namespace

// Registration order; each node goes to the head of the list, so the list the object server
// receives starts with InitCoordSetup_Type (28) and ends with RecView (15).
EnumRegNode gSchemaEnumNodes[kSchemaEnumCount] = {
    {nullptr, &kRecView},         {nullptr, &kMountingType},
    {nullptr, &kVertAngleType},   {nullptr, &kAngleType},
    {nullptr, &kAngleLtRtType},   {nullptr, &kBadMarkType},
    {nullptr, &kCoordPromptType}, {nullptr, &kDistanceType},
    {nullptr, &kGPSAntennaType},  {nullptr, &kGPSAntMeasType},
    {nullptr, &kGPSBpsPerType},   {nullptr, &kGPSModelType},
    {nullptr, &kGPSRcvrModeType}, {nullptr, &kLevelType},
    {nullptr, &kObsOrderType},    {nullptr, &kMethodType},
    {nullptr, &kPivotType},       {nullptr, &kPointIDType},
    {nullptr, &kPressureType},    {nullptr, &kProjMethodType},
    {nullptr, &kQualityType},     {nullptr, &kRefractType},
    {nullptr, &kVQXType},         {nullptr, &kTemperatureType},
    {nullptr, &kUseType},         {nullptr, &kVertAdjustType},
    {nullptr, &kRecViewOBS},      {nullptr, &kRecViewRED},
    {nullptr, &kRecViewGPS},      {nullptr, &kRecViewGPOS},
    {nullptr, &kRecViewMC},       {nullptr, &kEDMType},
    {nullptr, &kRecViewGRED},     {nullptr, &kInitCoordSetupType},
};
