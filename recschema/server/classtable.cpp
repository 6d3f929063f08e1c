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

namespace {

// The class id, base, interface name and description string id of each row; the rest is
// bound by the class files.
#define SCHEMA_ROW(Name, Base, Description)                                                                  \
    DescribeClass(ClassId::Name, ClassId::Base, #Name, Description, nullptr)

ClassDescriptor gClassDescriptors[kSchemaClassCount] = {
    SCHEMA_ROW(VFBList, VSchemaContainer, 0),
    SCHEMA_ROW(VFieldBook, VSchemaObject, 0),
    SCHEMA_ROW(VMruString, VSchemaObject, 0),
    SCHEMA_ROW(VMru, VSchemaContainer, 9082), // "MRU"
    SCHEMA_ROW(VNEEBase, VRecBase, 0),
    SCHEMA_ROW(VProject, VSchemaContainer, 0),
    SCHEMA_ROW(VPointList, VSchemaContainer, 0),
    SCHEMA_ROW(VRawDataList, VSchemaContainer, 0),
    SCHEMA_ROW(VRecLLHStation, VRecBase, 9395),        // "LLHStn - Local Datum Station"
    SCHEMA_ROW(VRecAtmosphere, VRecBase, 9040),        // "ATMOS - Environment"
    SCHEMA_ROW(VRecBase, VSchemaObject, 9005),         // "RecBase"
    SCHEMA_ROW(VRecBackBearing, VRecBase, 9045),       // "BKB - Back bearing details"
    SCHEMA_ROW(VRecCollimation, VRecBase, 9048),       // "COL - Collimation values"
    SCHEMA_ROW(VRecGPSAntenna, VRecBase, 9125),        // "ANTHT - GPS Antenna Height"
    SCHEMA_ROW(VRecGPSHorizAdj, VRecBase, 9126),       // "HORZADJ - GPS Horizontal Adjust"
    SCHEMA_ROW(VRecGPSInst, VRecBase, 9145),           // "GPSINSTR - GPS Instrument"
    SCHEMA_ROW(VRecGPSObs, VRecBase, 9122),            // "GOBS - GPS Observation"
    SCHEMA_ROW(VRecGPSPosition, VRecPosition, 9124),   // "GPOS - GPS Position"
    SCHEMA_ROW(VRecGPSProj, VRecBase, 9137),           // "PROJ - GPS Projection"
    SCHEMA_ROW(VRecGPS, VRecBase, 9052),               // "GPS - Global Positioning System"
    SCHEMA_ROW(VRecGPSRedMeas, VRecReducedMeas, 9123), // "GRED - GPS Reduced Measurements"
    SCHEMA_ROW(VRecGPSRObs, VRecBase, 9320),           // "GROBS - GPS Raw Observation"
    SCHEMA_ROW(VRecGPSStation, VNEEBase, 9114),        // "GSTN - GPS Station"
    SCHEMA_ROW(VRecGPSVertAdj, VRecBase, 9132),        // "VERTADJ - GPS Vert. Adjustment"
    SCHEMA_ROW(VRecHorizAlign, VRecBase, 9157),        // "HORZ ALIGN - Horizontal align"
    SCHEMA_ROW(VRecHorizArc, VRecHorizCurve, 9165),    // "HORZ ARC - Horizontal arc"
    SCHEMA_ROW(VRecHorizCurve, VRecBase, 9164),        // "Horizontal Curve"
    SCHEMA_ROW(VRecHeader, VRecBase, 9016),            // "Header Record"
    SCHEMA_ROW(VRecHorizPoint, VRecBase, 9162),        // "HORZ POINT - Horizontal point"
    SCHEMA_ROW(VRecHorizSpiral, VRecHorizCurve, 9166), // "HORZ SPIRAL - Horizontal spiral"
    SCHEMA_ROW(VRecHorizStrt, VRecBase, 9163),         // "HORZ STRAIGHT - Horiz. straight"
    SCHEMA_ROW(VRecInstrument, VRecBase, 9035),        // "INSTR - Instrument details"
    SCHEMA_ROW(VRecJob, VRecBase, 9024),               // "JOB - Job Identifier"
    SCHEMA_ROW(VRecLevelElev, VRecBase, 9099),         // "LELEV - Level Elevation"
    SCHEMA_ROW(VRecLevelInst, VRecBase, 9081),         // "LINSTR - Level Instrument"
    SCHEMA_ROW(VRecLevelObs1, VRecBase, 9104),         // "LOBS1W - Level Observation 1 Wire"
    SCHEMA_ROW(VRecLevelObs3, VRecLevelObs1, 9110),    // "LOBS3W - Level Observation 3 Wire"
    SCHEMA_ROW(VRecLocalLLH, VRecBase, 9402),          // "LocalLLH - Local Datum LatLong"
    SCHEMA_ROW(VRecLevelOffset, VRecBase, 9113),       // "OFFSET - Level Offset"
    SCHEMA_ROW(VRecLevelStn, VRecBase, 9100),          // "LSTN - Level Station"
    SCHEMA_ROW(VRecNote, VRecBase, 9037),              // "NOTE"
    SCHEMA_ROW(VRecObservation, VRecBase, 9054),       // "OBS - Observation"
    SCHEMA_ROW(VRecObservationMC, VRecBase, 9331),     // "OBS MC - Measured and Corrected"
    SCHEMA_ROW(VRecPosition, VNEEBase, 9060),          // "POS - Coordinates"
    SCHEMA_ROW(VRecRoadCheck, VRecBase, 9097),         // "RCHK - Road check"
    SCHEMA_ROW(VRecReducedMeas, VRecBase, 9071),       // "RED - Reduced measurements"
    SCHEMA_ROW(VRecRoadName, VRecBase, 9098),          // "ROAD - Road Name"
    SCHEMA_ROW(VRecRoadPosition, VRecPosition, 9093),  // "RPOS - Road position"
    SCHEMA_ROW(VRecRoadStation, VRecStation, 9089),    // "RSTN - Road station"
    SCHEMA_ROW(VRecScale, VRecBase, 9068),             // "SCALE - Scale factor"
    SCHEMA_ROW(VRecSetObservations, VRecBase, 9077),   // "SET - Set of Observations"
    SCHEMA_ROW(VRecAppSuperElev, VRecBase, 9189),      // "APPLY SUPER - Apply super-elev."
    SCHEMA_ROW(VRecDefSuperElev, VRecBase, 9186),      // "DEFINE SUPER - Define super-elev."
    SCHEMA_ROW(VRecStation, VNEEBase, 9061),           // "STN - Station details"
    SCHEMA_ROW(VRecTemplElement, VRecBase, 9196),      // "TEMP-ELEMENT - Template element"
    SCHEMA_ROW(VRecTemplate, VRecBase, 9176),          // "TEMP - Template"
    SCHEMA_ROW(VRecTemplGrade, VRecBase, 9180),        // "TEMP-GRADE - Template grade"
    SCHEMA_ROW(VRecTarget, VRecBase, 9063),            // "TARGET - Target details"
    SCHEMA_ROW(VRecTemplOffset, VRecBase, 9178),       // "TEMP-OFS - Template offset"
    SCHEMA_ROW(VRecTemplSlope, VRecBase, 9183),        // "TEMP-SIDESLOPE(grade)"
    SCHEMA_ROW(VRecTemplSSlope, VRecBase, 9200),       // "TEMP-SIDESLOPE(batter)"
    SCHEMA_ROW(VRecUserDefined, VRecBase, 9375),       // "User Defined"
    SCHEMA_ROW(VRecVertAlign, VRecVertCurve, 9168),    // "VERT ALIGN - Vertical align"
    SCHEMA_ROW(VRecCircVC, VRecVertCurve, 9169),       // "CIRCULAR VC - Vert. circular"
    SCHEMA_ROW(VRecVertCurve, VRecBase, 9167),         // "Vertical Curve"
    SCHEMA_ROW(VRecParabVC, VRecVertCurve, 9170),      // "PARABOLIC VC - Vert. parabolic"
    SCHEMA_ROW(VRecVertPoint, VRecVertCurve, 9172),    // "VERT POINT - Vertical point"
    SCHEMA_ROW(VRecWGS84LLH, VRecBase, 9401),          // "WGS84LLH - WGS84 LatLong"
    SCHEMA_ROW(VRecTransform, VRecBase, 9403),         // "XFORM - Transformation"
    SCHEMA_ROW(VRecCrossSect, VRecBase, 9173),         // "XSEC - Cross section"
    SCHEMA_ROW(VRedCoord, VRecBase, 9065),             // "Red"
    SCHEMA_ROW(VVantorSchema, VObject, 0),
    SCHEMA_ROW(VSchemaContainer, VDBContainer, 0),
    SCHEMA_ROW(VSchemaObject, VDBObject, 0),
    SCHEMA_ROW(VVQXInfo, VObject, 9066),        // "VQXInfo"
    SCHEMA_ROW(VViewInfo, VSchemaObject, 9368), // "ViewInfo"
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
