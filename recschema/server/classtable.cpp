// The record schema's 77 classes in registration order, with their identities.
//
// Every class has version 0 and expects its base at version 0; none is public, so classes of
// other libraries cannot derive from them. The schema's bases in other libraries are VObject
// (0x0100), VDBObject (0x4401) and VDBContainer (0x4402): the database store is registered
// before this library. Each node goes to the head of the class list in table order, so the
// list the object server receives starts with VViewList and ends with VFBList.
//
// Factories, property tables and metaclass places come from the class files (registration.h).
#include "server/registration.h"
#include "server/strings.h"

namespace {

// The class id, base, interface name and description string id of each row; the rest is
// bound by the class files.
#define SCHEMA_ROW(Name, Base, Description)                                                                  \
    DescribeClass(ClassId::Name, ClassId::Base, #Name, Description, nullptr)

ClassDescriptor gClassDescriptors[kSchemaClassCount] = {
    SCHEMA_ROW(VFBList, VSchemaContainer, 0),
    SCHEMA_ROW(VFieldBook, VSchemaObject, 0),
    SCHEMA_ROW(VMruString, VSchemaObject, 0),
    SCHEMA_ROW(VMru, VSchemaContainer, RS_MRU), // "MRU"
    SCHEMA_ROW(VNEEBase, VRecBase, 0),
    SCHEMA_ROW(VProject, VSchemaContainer, 0),
    SCHEMA_ROW(VPointList, VSchemaContainer, 0),
    SCHEMA_ROW(VRawDataList, VSchemaContainer, 0),
    SCHEMA_ROW(VRecLLHStation, VRecBase, RS_LLHSTN_LOCAL_DATUM_STATION), // "LLHStn - Local Datum Station"
    SCHEMA_ROW(VRecAtmosphere, VRecBase, RS_ATMOS_ENVIRONMENT),          // "ATMOS - Environment"
    SCHEMA_ROW(VRecBase, VSchemaObject, RS_RECBASE),                     // "RecBase"
    SCHEMA_ROW(VRecBackBearing, VRecBase, RS_BKB_BACK_BEARING_DETAILS),  // "BKB - Back bearing details"
    SCHEMA_ROW(VRecCollimation, VRecBase, RS_COL_COLLIMATION_VALUES),    // "COL - Collimation values"
    SCHEMA_ROW(VRecGPSAntenna, VRecBase, RS_ANTHT_GPS_ANTENNA_HEIGHT),   // "ANTHT - GPS Antenna Height"
    SCHEMA_ROW(VRecGPSHorizAdj, VRecBase,
               RS_HORZADJ_GPS_HORIZONTAL_ADJUST),                    // "HORZADJ - GPS Horizontal Adjust"
    SCHEMA_ROW(VRecGPSInst, VRecBase, RS_GPSINSTR_GPS_INSTRUMENT),   // "GPSINSTR - GPS Instrument"
    SCHEMA_ROW(VRecGPSObs, VRecBase, RS_GOBS_GPS_OBSERVATION),       // "GOBS - GPS Observation"
    SCHEMA_ROW(VRecGPSPosition, VRecPosition, RS_GPOS_GPS_POSITION), // "GPOS - GPS Position"
    SCHEMA_ROW(VRecGPSProj, VRecBase, RS_PROJ_GPS_PROJECTION),       // "PROJ - GPS Projection"
    SCHEMA_ROW(VRecGPS, VRecBase, RS_GPS_GLOBAL_POSITIONING_SYSTEM), // "GPS - Global Positioning System"
    SCHEMA_ROW(VRecGPSRedMeas, VRecReducedMeas,
               RS_GRED_GPS_REDUCED_MEASUREMENTS),                         // "GRED - GPS Reduced Measurements"
    SCHEMA_ROW(VRecGPSRObs, VRecBase, RS_GROBS_GPS_RAW_OBSERVATION),      // "GROBS - GPS Raw Observation"
    SCHEMA_ROW(VRecGPSStation, VNEEBase, RS_GSTN_GPS_STATION),            // "GSTN - GPS Station"
    SCHEMA_ROW(VRecGPSVertAdj, VRecBase, RS_VERTADJ_GPS_VERT_ADJUSTMENT), // "VERTADJ - GPS Vert. Adjustment"
    SCHEMA_ROW(VRecHorizAlign, VRecBase, RS_HORZ_ALIGN_HORIZONTAL_ALIGN), // "HORZ ALIGN - Horizontal align"
    SCHEMA_ROW(VRecHorizArc, VRecHorizCurve, RS_HORZ_ARC_HORIZONTAL_ARC), // "HORZ ARC - Horizontal arc"
    SCHEMA_ROW(VRecHorizCurve, VRecBase, RS_HORIZONTAL_CURVE),            // "Horizontal Curve"
    SCHEMA_ROW(VRecHeader, VRecBase, RS_HEADER_RECORD),                   // "Header Record"
    SCHEMA_ROW(VRecHorizPoint, VRecBase, RS_HORZ_POINT_HORIZONTAL_POINT), // "HORZ POINT - Horizontal point"
    SCHEMA_ROW(VRecHorizSpiral, VRecHorizCurve,
               RS_HORZ_SPIRAL_HORIZONTAL_SPIRAL),                         // "HORZ SPIRAL - Horizontal spiral"
    SCHEMA_ROW(VRecHorizStrt, VRecBase, RS_HORZ_STRAIGHT_HORIZ_STRAIGHT), // "HORZ STRAIGHT - Horiz. straight"
    SCHEMA_ROW(VRecInstrument, VRecBase, RS_INSTR_INSTRUMENT_DETAILS),    // "INSTR - Instrument details"
    SCHEMA_ROW(VRecJob, VRecBase, RS_JOB_JOB_IDENTIFIER),                 // "JOB - Job Identifier"
    SCHEMA_ROW(VRecLevelElev, VRecBase, RS_LELEV_LEVEL_ELEVATION),        // "LELEV - Level Elevation"
    SCHEMA_ROW(VRecLevelInst, VRecBase, RS_LINSTR_LEVEL_INSTRUMENT),      // "LINSTR - Level Instrument"
    SCHEMA_ROW(VRecLevelObs1, VRecBase,
               RS_LOBS1W_LEVEL_OBSERVATION_1_WIRE), // "LOBS1W - Level Observation 1 Wire"
    SCHEMA_ROW(VRecLevelObs3, VRecLevelObs1,
               RS_LOBS3W_LEVEL_OBSERVATION_3_WIRE), // "LOBS3W - Level Observation 3 Wire"
    SCHEMA_ROW(VRecLocalLLH, VRecBase, RS_LOCALLLH_LOCAL_DATUM_LATLONG), // "LocalLLH - Local Datum LatLong"
    SCHEMA_ROW(VRecLevelOffset, VRecBase, RS_OFFSET_LEVEL_OFFSET),       // "OFFSET - Level Offset"
    SCHEMA_ROW(VRecLevelStn, VRecBase, RS_LSTN_LEVEL_STATION),           // "LSTN - Level Station"
    SCHEMA_ROW(VRecNote, VRecBase, RS_NOTE_RECORD),                      // "NOTE"
    SCHEMA_ROW(VRecObservation, VRecBase, RS_OBS_OBSERVATION),           // "OBS - Observation"
    SCHEMA_ROW(VRecObservationMC, VRecBase,
               RS_OBS_MC_MEASURED_AND_CORRECTED),                       // "OBS MC - Measured and Corrected"
    SCHEMA_ROW(VRecPosition, VNEEBase, RS_POS_COORDINATES),             // "POS - Coordinates"
    SCHEMA_ROW(VRecRoadCheck, VRecBase, RS_RCHK_ROAD_CHECK),            // "RCHK - Road check"
    SCHEMA_ROW(VRecReducedMeas, VRecBase, RS_RED_REDUCED_MEASUREMENTS), // "RED - Reduced measurements"
    SCHEMA_ROW(VRecRoadName, VRecBase, RS_ROAD_ROAD_NAME),              // "ROAD - Road Name"
    SCHEMA_ROW(VRecRoadPosition, VRecPosition, RS_RPOS_ROAD_POSITION),  // "RPOS - Road position"
    SCHEMA_ROW(VRecRoadStation, VRecStation, RS_RSTN_ROAD_STATION),     // "RSTN - Road station"
    SCHEMA_ROW(VRecScale, VRecBase, RS_SCALE_SCALE_FACTOR),             // "SCALE - Scale factor"
    SCHEMA_ROW(VRecSetObservations, VRecBase, RS_SET_SET_OF_OBSERVATIONS), // "SET - Set of Observations"
    SCHEMA_ROW(VRecAppSuperElev, VRecBase,
               RS_APPLY_SUPER_APPLY_SUPER_ELEV), // "APPLY SUPER - Apply super-elev."
    SCHEMA_ROW(VRecDefSuperElev, VRecBase,
               RS_DEFINE_SUPER_DEFINE_SUPER_ELEV),             // "DEFINE SUPER - Define super-elev."
    SCHEMA_ROW(VRecStation, VNEEBase, RS_STN_STATION_DETAILS), // "STN - Station details"
    SCHEMA_ROW(VRecTemplElement, VRecBase,
               RS_TEMP_ELEMENT_TEMPLATE_ELEMENT),                       // "TEMP-ELEMENT - Template element"
    SCHEMA_ROW(VRecTemplate, VRecBase, RS_TEMP_TEMPLATE),               // "TEMP - Template"
    SCHEMA_ROW(VRecTemplGrade, VRecBase, RS_TEMP_GRADE_TEMPLATE_GRADE), // "TEMP-GRADE - Template grade"
    SCHEMA_ROW(VRecTarget, VRecBase, RS_TARGET_TARGET_DETAILS),         // "TARGET - Target details"
    SCHEMA_ROW(VRecTemplOffset, VRecBase, RS_TEMP_OFS_TEMPLATE_OFFSET), // "TEMP-OFS - Template offset"
    SCHEMA_ROW(VRecTemplSlope, VRecBase, RS_TEMP_SIDESLOPE_GRADE),      // "TEMP-SIDESLOPE(grade)"
    SCHEMA_ROW(VRecTemplSSlope, VRecBase, RS_TEMP_SIDESLOPE_BATTER),    // "TEMP-SIDESLOPE(batter)"
    SCHEMA_ROW(VRecUserDefined, VRecBase, RS_USER_DEFINED),             // "User Defined"
    SCHEMA_ROW(VRecVertAlign, VRecVertCurve, RS_VERT_ALIGN_VERTICAL_ALIGN), // "VERT ALIGN - Vertical align"
    SCHEMA_ROW(VRecCircVC, VRecVertCurve, RS_CIRCULAR_VC_VERT_CIRCULAR),    // "CIRCULAR VC - Vert. circular"
    SCHEMA_ROW(VRecVertCurve, VRecBase, RS_VERTICAL_CURVE),                 // "Vertical Curve"
    SCHEMA_ROW(VRecParabVC, VRecVertCurve,
               RS_PARABOLIC_VC_VERT_PARABOLIC), // "PARABOLIC VC - Vert. parabolic"
    SCHEMA_ROW(VRecVertPoint, VRecVertCurve, RS_VERT_POINT_VERTICAL_POINT), // "VERT POINT - Vertical point"
    SCHEMA_ROW(VRecWGS84LLH, VRecBase, RS_WGS84LLH_WGS84_LATLONG),          // "WGS84LLH - WGS84 LatLong"
    SCHEMA_ROW(VRecTransform, VRecBase, RS_XFORM_TRANSFORMATION),           // "XFORM - Transformation"
    SCHEMA_ROW(VRecCrossSect, VRecBase, RS_XSEC_CROSS_SECTION),             // "XSEC - Cross section"
    SCHEMA_ROW(VRedCoord, VRecBase, RS_RED),                                // "Red"
    SCHEMA_ROW(VVantorSchema, VObject, 0),
    SCHEMA_ROW(VSchemaContainer, VDBContainer, 0),
    SCHEMA_ROW(VSchemaObject, VDBObject, 0),
    SCHEMA_ROW(VVQXInfo, VObject, RS_VQXINFO),         // "VQXInfo"
    SCHEMA_ROW(VViewInfo, VSchemaObject, RS_VIEWINFO), // "ViewInfo"
    SCHEMA_ROW(VViewList, VSchemaContainer, 0),
};

#undef SCHEMA_ROW

} // namespace

ClassRegNode gSchemaClassNodes[kSchemaClassCount] = {
    {nullptr, nullptr, &gClassDescriptors[0]},  {nullptr, nullptr, &gClassDescriptors[1]},
    {nullptr, nullptr, &gClassDescriptors[2]},  {nullptr, nullptr, &gClassDescriptors[3]},
    {nullptr, nullptr, &gClassDescriptors[4]},  {nullptr, nullptr, &gClassDescriptors[5]},
    {nullptr, nullptr, &gClassDescriptors[6]},  {nullptr, nullptr, &gClassDescriptors[7]},
    {nullptr, nullptr, &gClassDescriptors[8]},  {nullptr, nullptr, &gClassDescriptors[9]},
    {nullptr, nullptr, &gClassDescriptors[10]}, {nullptr, nullptr, &gClassDescriptors[11]},
    {nullptr, nullptr, &gClassDescriptors[12]}, {nullptr, nullptr, &gClassDescriptors[13]},
    {nullptr, nullptr, &gClassDescriptors[14]}, {nullptr, nullptr, &gClassDescriptors[15]},
    {nullptr, nullptr, &gClassDescriptors[16]}, {nullptr, nullptr, &gClassDescriptors[17]},
    {nullptr, nullptr, &gClassDescriptors[18]}, {nullptr, nullptr, &gClassDescriptors[19]},
    {nullptr, nullptr, &gClassDescriptors[20]}, {nullptr, nullptr, &gClassDescriptors[21]},
    {nullptr, nullptr, &gClassDescriptors[22]}, {nullptr, nullptr, &gClassDescriptors[23]},
    {nullptr, nullptr, &gClassDescriptors[24]}, {nullptr, nullptr, &gClassDescriptors[25]},
    {nullptr, nullptr, &gClassDescriptors[26]}, {nullptr, nullptr, &gClassDescriptors[27]},
    {nullptr, nullptr, &gClassDescriptors[28]}, {nullptr, nullptr, &gClassDescriptors[29]},
    {nullptr, nullptr, &gClassDescriptors[30]}, {nullptr, nullptr, &gClassDescriptors[31]},
    {nullptr, nullptr, &gClassDescriptors[32]}, {nullptr, nullptr, &gClassDescriptors[33]},
    {nullptr, nullptr, &gClassDescriptors[34]}, {nullptr, nullptr, &gClassDescriptors[35]},
    {nullptr, nullptr, &gClassDescriptors[36]}, {nullptr, nullptr, &gClassDescriptors[37]},
    {nullptr, nullptr, &gClassDescriptors[38]}, {nullptr, nullptr, &gClassDescriptors[39]},
    {nullptr, nullptr, &gClassDescriptors[40]}, {nullptr, nullptr, &gClassDescriptors[41]},
    {nullptr, nullptr, &gClassDescriptors[42]}, {nullptr, nullptr, &gClassDescriptors[43]},
    {nullptr, nullptr, &gClassDescriptors[44]}, {nullptr, nullptr, &gClassDescriptors[45]},
    {nullptr, nullptr, &gClassDescriptors[46]}, {nullptr, nullptr, &gClassDescriptors[47]},
    {nullptr, nullptr, &gClassDescriptors[48]}, {nullptr, nullptr, &gClassDescriptors[49]},
    {nullptr, nullptr, &gClassDescriptors[50]}, {nullptr, nullptr, &gClassDescriptors[51]},
    {nullptr, nullptr, &gClassDescriptors[52]}, {nullptr, nullptr, &gClassDescriptors[53]},
    {nullptr, nullptr, &gClassDescriptors[54]}, {nullptr, nullptr, &gClassDescriptors[55]},
    {nullptr, nullptr, &gClassDescriptors[56]}, {nullptr, nullptr, &gClassDescriptors[57]},
    {nullptr, nullptr, &gClassDescriptors[58]}, {nullptr, nullptr, &gClassDescriptors[59]},
    {nullptr, nullptr, &gClassDescriptors[60]}, {nullptr, nullptr, &gClassDescriptors[61]},
    {nullptr, nullptr, &gClassDescriptors[62]}, {nullptr, nullptr, &gClassDescriptors[63]},
    {nullptr, nullptr, &gClassDescriptors[64]}, {nullptr, nullptr, &gClassDescriptors[65]},
    {nullptr, nullptr, &gClassDescriptors[66]}, {nullptr, nullptr, &gClassDescriptors[67]},
    {nullptr, nullptr, &gClassDescriptors[68]}, {nullptr, nullptr, &gClassDescriptors[69]},
    {nullptr, nullptr, &gClassDescriptors[70]}, {nullptr, nullptr, &gClassDescriptors[71]},
    {nullptr, nullptr, &gClassDescriptors[72]}, {nullptr, nullptr, &gClassDescriptors[73]},
    {nullptr, nullptr, &gClassDescriptors[74]}, {nullptr, nullptr, &gClassDescriptors[75]},
    {nullptr, nullptr, &gClassDescriptors[76]},
};

SchemaClassRegistration::SchemaClassRegistration(const SchemaClassBinding& binding) {
    for (size_t i = 0; i < kSchemaClassCount; ++i) {
        ClassDescriptor& descriptor = gClassDescriptors[i];
        if (descriptor.ClassId != binding.classId) continue;
        descriptor.Factory = binding.factory;
        descriptor.Properties = binding.properties;
        descriptor.PropertyCount = binding.propertyCount;
        gSchemaClassNodes[i].MetaClassSlot = binding.metaClassSlot;
        return;
    }
}
