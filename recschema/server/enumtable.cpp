// The record schema's 34 enumerations, in the order they are registered: ids 15 to 27, 29 to
// 48, then 28. Value names are the internal names (found by name); the value texts are string
// ids of this library's string table. No enumeration has a text for its null value.
#include "server/registration.h"
#include "server/strings.h"

#include "recschema/schemaenums.h"

namespace {

// Describes the record schema's enumerations as constant data, with no code that runs on it here.
// The data is built in three layers: an array of text ids for each enumeration, a descriptor that
// joins this array to the enumeration's id, name, label and value names, and a node that points to
// the descriptor. Names and texts are matched by position alone, so an added, removed or moved
// value has to change in the '|' list and in the array together. The node array has external
// linkage and is not const, since registration links its nodes into a list; the arrays and
// descriptors stay private to the file.
const uint16_t kRecViewTexts[] = {RS_OBS, RS_OBS_MC, RS_VIEW_RED, RS_POS, RS_GOBS, RS_GRED, RS_GPOS};
const uint16_t kMountingTypeTexts[] = {RS_TELESCOPE, RS_STANDARD, RS_NOT_APPLICABLE};
const uint16_t kVertAngleTypeTexts[] = {RS_ZENITH, RS_HORIZONTAL};
const uint16_t kAngleTypeTexts[] = {RS_DEGREES, RS_GONS, RS_MILS};
// Right comes before left here, while kPivotTypeTexts runs left, center, right with the same
// string ids. The order has to follow each enumeration's own name list, so the two arrays can't be
// made alike for tidiness.
const uint16_t kAngleLtRtTypeTexts[] = {RS_RIGHT, RS_LEFT};
const uint16_t kBadMarkTypeTexts[] = {RS_NOT_BAD, RS_BAD};
const uint16_t kCoordPromptTypeTexts[] = {RS_NORTH_EAST, RS_EAST_NORTH};
const uint16_t kDistanceTypeTexts[] = {RS_METERS, RS_INTL_FEET, RS_US_FEET};
// Ten texts for the ten names in kGPSAntennaType. For example, the sixth entry, RS_PELVAN_8, is
// the text of the sixth name, "Pelvan8".
const uint16_t kGPSAntennaTypeTexts[] = {RS_ANTENNA_USER, RS_FENQ6,    RS_FENQ7,  RS_PELVAN7_L1,
                                         RS_PELVAN7_L2,   RS_PELVAN_8, RS_VL_317, RS_Y370_Y380,
                                         RS_QUENOR_IS,    RS_VL_418};
const uint16_t kGPSAntMeasTypeTexts[] = {RS_VERTICAL, RS_SLANT};
const uint16_t kGPSBpsPerTypeTexts[] = {RS_BPS_0, RS_BPS_10, RS_BPS_30, RS_BPS_60, RS_BPS_120, RS_BPS_300};
// Holds two different texts for manual entry: RS_MODEL_MANUAL in sixth place pairs with
// "IDS_Manual44", and RS_MANUAL in last place pairs with "IDS_Manual". They are separate values
// and must not be merged, or the entries after the sixth would shift against their names.
const uint16_t kGPSModelTypeTexts[] = {
    RS_WRQ_3100,       RS_WRQ_4600,       RS_WRQ_4700,       RS_WRQ_4800,       RS_WRQ_4900,
    RS_MODEL_MANUAL,   RS_QUENOR_RT7,     RS_VORDA_GPS_Q400, RS_VORDA_GPS_Q500, RS_VORDA_GPS_Q510,
    RS_VORDA_GPS_Q600, RS_VORDA_GPS_Q610, RS_J400,           RS_J500,           RS_J500A,
    RS_WRQ_SERIES,     RS_MANUAL};
const uint16_t kGPSRcvrModeTypeTexts[] = {RS_BASE, RS_ROVER, RS_RECEIVER, RS_VQX};
const uint16_t kInitCoordSetupTypeTexts[] = {RS_ARBITRARY, RS_KNOWN};
// RS_MANUAL is also used by the GPS model and EDM type arrays, so a change to that one string
// shows in all three enumerations.
const uint16_t kLevelTypeTexts[] = {RS_MANUAL, RS_QN7000_8000, RS_LQN4_LQN5, RS_ZEISS_DINI_10_20, RS_LQN60};
const uint16_t kObsOrderTypeTexts[] = {RS_OBS_ORDER_123_321, RS_OBS_ORDER_123_123};
const uint16_t kMethodTypeTexts[] = {RS_OLD_POSITION, RS_METHOD_USER, RS_POINT_POSITION, RS_DGPS,
                                     RS_AMB_FLOAT,    RS_AMB_FIXED,   RS_STATIC,         RS_KINEMATIC};
const uint16_t kPivotTypeTexts[] = {RS_LEFT, RS_CENTER, RS_RIGHT};
const uint16_t kPointIDTypeTexts[] = {RS_NOT_USED, RS_LENGTH_14};
const uint16_t kPressureTypeTexts[] = {RS_MMHG, RS_INCHHG, RS_MBAR};
const uint16_t kProjMethodTypeTexts[] = {RS_PLANE};
// These texts carry the unit, millimetres, which the internal names in kQualityType leave out: the
// second entry, RS_QUALITY_26_TO_50_MM, belongs to the name "26 to 50".
const uint16_t kQualityTypeTexts[] = {RS_QUALITY_0_TO_25_MM, RS_QUALITY_26_TO_50_MM, RS_QUALITY_51_TO_100_MM,
                                      RS_QUALITY_101_TO_250_MM, RS_QUALITY_251_PLUS};
const uint16_t kRefractTypeTexts[] = {RS_REFRACTION_0_14, RS_REFRACTION_0_20};
const uint16_t kVQXTypeTexts[] = {RS_VQX41, RS_VQX57};
const uint16_t kTemperatureTypeTexts[] = {RS_CELSIUS, RS_FAHRENHEIT};
const uint16_t kUseTypeTexts[] = {RS_NO, RS_YES};
const uint16_t kVertAdjustTypeTexts[] = {RS_INC_PLANE};
// The five shorter record view arrays from here on, and kRecViewGREDTexts further down, reuse the
// string ids of kRecViewTexts, so a view reads the same whichever enumeration offers it. Its
// position does differ: RS_POS is fourth here and in kRecViewTexts, second in kRecViewREDTexts and
// third in kRecViewMCTexts. A position taken from one of these enumerations therefore can't be
// used in another.
const uint16_t kRecViewOBSTexts[] = {RS_OBS, RS_OBS_MC, RS_VIEW_RED, RS_POS};
const uint16_t kRecViewREDTexts[] = {RS_VIEW_RED, RS_POS};
// The vector views come first and the plain position last, unlike kRecViewTexts, where RS_POS
// stands before RS_GOBS.
const uint16_t kRecViewGPSTexts[] = {RS_GOBS, RS_GRED, RS_GPOS, RS_POS};
const uint16_t kRecViewGPOSTexts[] = {RS_GPOS, RS_POS};
const uint16_t kRecViewMCTexts[] = {RS_OBS_MC, RS_VIEW_RED, RS_POS};
// Thirty-two texts, one to a line so that they can be counted against the names in kEDMType.
// RS_MANUAL is first and RS_UNKNOWN_TYPE last; a new instrument put in between moves the position
// of every later entry.
const uint16_t kEDMTypeTexts[] = {RS_MANUAL,
                                  RS_QMV,
                                  RS_QMV4,
                                  RS_QMV_2_WAY,
                                  RS_QMV7A,
                                  RS_PENTAX_II_III,
                                  RS_PENTAX_III_V_PCS,
                                  RS_PENTAX_PTS_10,
                                  RS_FENQ_740_750_760,
                                  RS_ZEISS_ELTA_2_3,
                                  RS_ZEISS_ELTA_46R,
                                  RS_ZEISS_ELTA_RL,
                                  RS_ZEISS_ELTA_50,
                                  RS_TOPCON_GTS_ET1_ET2,
                                  RS_TOPCON_GTS_3,
                                  RS_TOPCON_GTS_300,
                                  RS_WILD_T1000,
                                  RS_WILD_T1000_PLUS_DI,
                                  RS_WILD_T1600,
                                  RS_WILD_T1600_PLUS_DI,
                                  RS_WILD_T2000,
                                  RS_WILD_T2000_PLUS_DI,
                                  RS_WILD_T1010_1610,
                                  RS_WILD_T1010_1610_PLUS_DI,
                                  RS_WILD_TC_TCM_SERIES,
                                  RS_NIKON_A_SERIES,
                                  RS_NIKON_D_50,
                                  RS_VELMORAN_5000,
                                  RS_BRINDAVEX,
                                  RS_HALVETOR_700,
                                  RS_HALVETOR_800,
                                  RS_UNKNOWN_TYPE};
const uint16_t kRecViewGREDTexts[] = {RS_GRED, RS_GPOS, RS_POS};

// The value list is one string: adjacent literals are joined by the compiler, so "Vector " and
// "Observation" become the single name "Vector Observation". The space before the closing quote is
// part of that name and would be lost if the lines were rewrapped without it.
const EnumDescriptor kRecView = {SchemaEnum::RecView,
                                 "RecView",
                                 RS_RECORD_VIEW,
                                 "Raw Observation|Measured and Corrected|Reduced|Position|Vector "
                                 "Observation|Vector Reduced|Vector Position",
                                 kRecViewTexts,
                                 0};
const EnumDescriptor kMountingType = {SchemaEnum::Mounting_Type,           "Mounting_Type",    RS_MNTG_TYPE,
                                      "Telescope|Standard|Not Applicable", kMountingTypeTexts, 0};
const EnumDescriptor kVertAngleType = {SchemaEnum::VertAngle_Type, "VertAngle_Type",    RS_VERT_ANG_REF,
                                       "Zenith|Horizontal",        kVertAngleTypeTexts, 0};
const EnumDescriptor kAngleType = {SchemaEnum::Angle_Type, "Angle_Type",    RS_ANGLE_TYPE,
                                   "Degrees|Gons|Mils",    kAngleTypeTexts, 0};
const EnumDescriptor kAngleLtRtType = {
    SchemaEnum::AngleLtRt_Type, "AngleLtRt_Type", RS_ANGLE_DIRECTION, "Right|Left", kAngleLtRtTypeTexts, 0};
const EnumDescriptor kBadMarkType = {
    SchemaEnum::BadMark_Type, "BadMark_Type", RS_BAD_MARKER, "Not Bad|Bad", kBadMarkTypeTexts, 0};
const EnumDescriptor kCoordPromptType = {SchemaEnum::CoordPrompt_Type, "CoordPrompt_Type",
                                         RS_COORDINATE_ORDER,          "North-East|East-North",
                                         kCoordPromptTypeTexts,        0};
const EnumDescriptor kDistanceType = {SchemaEnum::Distance_Type,   "Distance_Type",    RS_DISTANCE,
                                      "Meters|Intl. Feet|US Feet", kDistanceTypeTexts, 0};
const EnumDescriptor kGPSAntennaType = {
    SchemaEnum::GPSAntenna_Type,
    "GPSAntenna_Type",
    RS_GPS_ANTENNA_TYPE,
    "User|Fenq6|Fenq7|Pelvan7 L1|Pelvan7 L2|Pelvan8|VL-317|Y370/Y380|Quenor IS|VL-418",
    kGPSAntennaTypeTexts,
    0};
const EnumDescriptor kGPSAntMeasType = {SchemaEnum::GPSAntMeas_Type, "GPSAntMeas_Type",
                                        RS_GPS_ANTENNA_MEASUREMENT,  "Vertical|Slant",
                                        kGPSAntMeasTypeTexts,        0};
// The names are digits but still names, matched by place: "60" is the fourth name and pairs with
// RS_BPS_60, the fourth text. The number in the name is not the value's position.
const EnumDescriptor kGPSBpsPerType = {SchemaEnum::GPSBpsPer_Type, "GPSBpsPer_Type",    RS_BPS_PERIOD_TYPE,
                                       "0|10|30|60|120|300",       kGPSBpsPerTypeTexts, 0};
// The value names look like resource identifiers but are plain strings, and they don't always
// agree with the text beside them: the sixteenth, "IDS_WRQ4700_43", is shown with RS_WRQ_SERIES,
// while the third, "IDS_WRQ4700_44", has RS_WRQ_4700. The literal is also broken inside names, so
// "IDS_VordaGPS_" and "Q400" join without a space.
const EnumDescriptor kGPSModelType = {
    SchemaEnum::GPSModel_Type,
    "GPSModel_Type",
    RS_MODEL,
    "IDS_WRQ3100|IDS_WRQ4600|IDS_WRQ4700_44|IDS_WRQ4800|IDS_WRQ4900|IDS_Manual44|IDS_QuenorRT7|IDS_VordaGPS_"
    "Q400|IDS_VordaGPS_Q500|IDS_VordaGPS_Q510|IDS_VordaGPS_Q600|IDS_VordaGPS_Q610|IDS_J400|IDS_J500|IDS_"
    "J500A|IDS_WRQ4700_43|IDS_Manual",
    kGPSModelTypeTexts,
    0};
const EnumDescriptor kGPSRcvrModeType = {
    SchemaEnum::GPSRcvrMode_Type, "GPSRcvrMode_Type",    RS_RECEIVER_MODE,
    "Base|Rover|Receiver|VQX",    kGPSRcvrModeTypeTexts, 0};
// Defined in id order, between receiver mode (27) and level (29), but its node closes the node
// array. The place of a descriptor here has no effect on registration; only the place of its node
// does.
const EnumDescriptor kInitCoordSetupType = {SchemaEnum::InitCoordSetup_Type,
                                            "InitCoordSetup_Type",
                                            RS_INIT_COORD_SETUP,
                                            "Arbitrary|Known",
                                            kInitCoordSetupTypeTexts,
                                            0};
// Only '|' divides the values. The slashes in "QN7000/8000" and "LQN4/LQN5" belong to the names,
// which leaves five names for five texts.
const EnumDescriptor kLevelType = {SchemaEnum::Level_Type,
                                   "Level_Type",
                                   RS_LEVEL,
                                   "Manual|QN7000/8000|LQN4/LQN5|Zeiss DiNi 10/20|LQN60",
                                   kLevelTypeTexts,
                                   0};
// Each name has a comma inside it, so the list holds two values, "1-2-3,3-2-1" and "1-2-3,1-2-3",
// and must not be split at commas.
const EnumDescriptor kObsOrderType = {SchemaEnum::ObsOrder_Type, "ObsOrder_Type",    RS_OBS_ORDER,
                                      "1-2-3,3-2-1|1-2-3,1-2-3", kObsOrderTypeTexts, 0};
const EnumDescriptor kMethodType = {
    SchemaEnum::Method_Type,
    "Method_Type",
    RS_METHOD,
    "Old Position|User|Point Position|DGPS|AmbFloat|AmbFixed|Static|Kinematic",
    kMethodTypeTexts,
    0};
const EnumDescriptor kPivotType = {SchemaEnum::Pivot_Type, "Pivot_Type",    RS_PIVOT_POSITION,
                                   "Left|Center|Right",    kPivotTypeTexts, 0};
const EnumDescriptor kPointIDType = {SchemaEnum::PointID_Type, "PointID_Type",    RS_POINTID,
                                     "Not Used|Length 14",     kPointIDTypeTexts, 0};
const EnumDescriptor kPressureType = {SchemaEnum::Pressure_Type, "Pressure_Type",    RS_PRESS,
                                      "MmHg|InchHg|mBar",        kPressureTypeTexts, 0};
const EnumDescriptor kProjMethodType = {
    SchemaEnum::ProjMethod_Type, "ProjMethod_Type", RS_PROJ_METHOD, "Plane", kProjMethodTypeTexts, 0};
const EnumDescriptor kQualityType = {SchemaEnum::Quality_Type,
                                     "Quality_Type",
                                     RS_QUALITY,
                                     "0 to 25|26 to 50|51 to 100|101 to 250|251+",
                                     kQualityTypeTexts,
                                     0};
// The names are neutral, "Const 1" and "Const 2"; the figures 0.14 and 0.20 appear only in the ids
// of the texts, in that order.
const EnumDescriptor kRefractType = {SchemaEnum::Refract_Type, "Refract_Type",    RS_REFR_CONST,
                                     "Const 1|Const 2",        kRefractTypeTexts, 0};
const EnumDescriptor kVQXType = {SchemaEnum::VQX_Type, "VQX_Type",    RS_VQX_TYPE,
                                 "VQX41|VQX57",        kVQXTypeTexts, 0};
const EnumDescriptor kTemperatureType = {SchemaEnum::Temperature_Type, "Temperature_Type",    RS_TEMP,
                                         "Celsius|Fahrenheit",         kTemperatureTypeTexts, 0};
const EnumDescriptor kUseType = {SchemaEnum::Use_Type, "Use_Type", RS_USE, "No|Yes", kUseTypeTexts, 0};
const EnumDescriptor kVertAdjustType = {SchemaEnum::VertAdjust_Type, "VertAdjust_Type",
                                        RS_VERT_ADJUST_TYPE,         "Inc. Plane",
                                        kVertAdjustTypeTexts,        0};
// Shares the label RS_RECORD_VIEW with kRecView but not its value names: the reduced view is "RED"
// here and "Reduced" there. A name that is found in one of the two enumerations is thus not found
// in the other, although both show the same text.
const EnumDescriptor kRecViewOBS = {SchemaEnum::RecViewOBS, "RecViewOBS",     RS_RECORD_VIEW,
                                    "OBS|OBS MC|RED|POS",   kRecViewOBSTexts, 0};
const EnumDescriptor kRecViewRED = {
    SchemaEnum::RecViewRED, "RecViewRED", RS_RECORD_VIEW, "RED|POS", kRecViewREDTexts, 0};
const EnumDescriptor kRecViewGPS = {SchemaEnum::RecViewGPS, "RecViewGPS",     RS_RECORD_VIEW,
                                    "GOBS|GRED|GPOS|POS",   kRecViewGPSTexts, 0};
const EnumDescriptor kRecViewGPOS = {
    SchemaEnum::RecViewGPOS, "RecViewGPOS", RS_RECORD_VIEW, "GPOS|POS", kRecViewGPOSTexts, 0};
const EnumDescriptor kRecViewMC = {SchemaEnum::RecViewMC, "RecViewMC",     RS_RECORD_VIEW,
                                   "OBS MC|RED|POS",      kRecViewMCTexts, 0};
// Several names run across two literals, such as "Zeiss " followed by "Elta 2/3", and need the
// trailing space. The '+' in "Wild T1000+DI" is part of the name, so the instrument with and
// without it are two values, seventeenth and eighteenth in both lists.
const EnumDescriptor kEDMType = {
    SchemaEnum::EDM_Type,
    "EDM_Type",
    RS_EDM_TYPE,
    "Manual|QMV|QMV4|QMV 2-way|QMV7A|Pentax II/III|Pentax III/V/PCS|Pentax PTS-10|Fenq 740/750/760|Zeiss "
    "Elta 2/3|Zeiss Elta 46R|Zeiss Elta RL|Zeiss Elta 50|Topcon GTS/ET1/ET2|Topcon GTS-3|Topcon GTS-300|Wild "
    "T1000|Wild T1000+DI|Wild T1600|Wild T1600+DI|Wild T2000|Wild T2000+DI|Wild T1010/1610|Wild "
    "T1010/1610+DI|Wild TC/TCM series|Nikon A-series|Nikon D-50|Velmoran 5000|Brindavex|Halvetor "
    "700|Halvetor 800|Unknown Type",
    kEDMTypeTexts,
    0};
// The last descriptor by id (48), yet next to last in the node array, where InitCoordSetup_Type
// follows it. Its three values are the vector views of kRecViewGPS without "GOBS", with "POS"
// again at the end.
const EnumDescriptor kRecViewGRED = {SchemaEnum::RecViewGRED, "RecViewGRED",     RS_RECORD_VIEW,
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
