// The class-id registry: the contract between the deliverables. Modules never link each
// other's classes; they create objects and address properties by these ids. Ids are 32-bit;
// the system's classes use 16-bit values grouped in blocks by deliverable, all with version 0
// and base version 0. Public classes (the only ones another deliverable may derive from):
// VObject, VPersistent, VRtti, VView, VDBObject, VDBContainer, VXchange, VImport, VExport.
#pragma once

#include <stdint.h>

namespace ClassId {

// A descriptor with class id 0 receives the next fresh id, counted up from here.
constexpr uint32_t kFirstFresh = 0x7FFF0000;
// Fresh ids run out above this value (the descriptor keeps 0 and is not registered).
constexpr uint32_t kLastFresh = 0x7FFFFFFE;

// objserver
constexpr uint32_t VObject = 0x0100;
constexpr uint32_t VPersistent = 0x0101;
constexpr uint32_t VRtti = 0x0102;
constexpr uint32_t VFmtParse = 0x0110;
constexpr uint32_t VFPAngle = 0x0111;
constexpr uint32_t VFPReal = 0x0112;
constexpr uint32_t VFPDistance = 0x0113;
constexpr uint32_t VFPAzimuth = 0x0114;
constexpr uint32_t VFmtParseAll = 0x0115;
constexpr uint32_t VFPVolume = 0x0116;
constexpr uint32_t VFPDate = 0x0117;
constexpr uint32_t VFPTime = 0x0118;
constexpr uint32_t VFPTemperature = 0x0119;
constexpr uint32_t VFPPressure = 0x011A;
constexpr uint32_t VFPArea = 0x011B;
constexpr uint32_t VFPChainage = 0x011C;
constexpr uint32_t VFPInteger = 0x011D;
constexpr uint32_t VFPHumidity = 0x011E;
constexpr uint32_t VFPRatio = 0x011F;
constexpr uint32_t VFPBool = 0x0121;

// apptools
constexpr uint32_t VView = 0x0700;
constexpr uint32_t VFileLink = 0x0701;
constexpr uint32_t VUndoList = 0x0702;
constexpr uint32_t VPrinter = 0x0703;
constexpr uint32_t VAboutDlg = 0x0704;

// geoxform
constexpr uint32_t VXFormBase = 0x1000;
constexpr uint32_t VEllipsoid = 0x1001;
constexpr uint32_t VTransform = 0x1002;
constexpr uint32_t VDatum = 0x1003;
constexpr uint32_t VProjectionBase = 0x1004;
constexpr uint32_t VProjection = 0x1005;
constexpr uint32_t VXFormStream = 0x1006;
constexpr uint32_t VTransformSequence = 0x1007;
constexpr uint32_t VShiftRotateScaleXForm = 0x1020;
constexpr uint32_t VShiftRotateXForm = 0x1021;
constexpr uint32_t VShiftXForm = 0x1022;
constexpr uint32_t VHongKongXForm = 0x1023;
constexpr uint32_t VDatumAndEllipsoid = 0x1400;
constexpr uint32_t VDatumShiftRotateScale = 0x1401;
constexpr uint32_t VDatumShiftRotate = 0x1402;
constexpr uint32_t VDatumShift = 0x1403;
constexpr uint32_t VUserDatum = 0x1404;
constexpr uint32_t VCalculatedDatum = 0x1405;
constexpr uint32_t VTransverseMercator = 0x1801;
constexpr uint32_t VUTM = 0x1802;
constexpr uint32_t VObliqueMercator = 0x1803;
constexpr uint32_t VLambert2Parallel = 0x1804;
constexpr uint32_t VDoubleStereoGraphic = 0x1808;
constexpr uint32_t VPlaneProjection = 0x180B;
constexpr uint32_t VXFormHelm = 0x2014;

// coordsysmgr
constexpr uint32_t VCoordSys = 0x2010;
constexpr uint32_t VHelmTranDlg = 0x2013;

// bookedit
constexpr uint32_t VBookeditWin = 0x2011;
constexpr uint32_t VFBInterface = 0x4B00;
constexpr uint32_t VFBStation = 0x4B01;
constexpr uint32_t VFBTarget = 0x4B02;
constexpr uint32_t VFBCollimation = 0x4B03;
constexpr uint32_t VFBAtmosphere = 0x4B04;
constexpr uint32_t VFBScale = 0x4B05;
constexpr uint32_t VFBBackBearing = 0x4B06;
constexpr uint32_t VFBPosition = 0x4B07;
constexpr uint32_t VFBObservation = 0x4B08;
constexpr uint32_t VFBJob = 0x4B09;
constexpr uint32_t VFBReducedMeas = 0x4B0A;
constexpr uint32_t VFBSetObservations = 0x4B0B;
constexpr uint32_t VFBNote = 0x4B0C;
constexpr uint32_t VFBGPS = 0x4B0D;
constexpr uint32_t VFBGPSInst = 0x4B0E;
constexpr uint32_t VFBGPSStation = 0x4B0F;
constexpr uint32_t VFBGPSObs = 0x4B10;
constexpr uint32_t VFBGPSPosition = 0x4B11;
constexpr uint32_t VFBGPSProj = 0x4B12;
constexpr uint32_t VFBGPSVertAdj = 0x4B13;
constexpr uint32_t VFBGPSHorizAdj = 0x4B14;
constexpr uint32_t VFBGPSAntenna = 0x4B15;
constexpr uint32_t VFBRoadStation = 0x4B16;
constexpr uint32_t VFBRoadPosition = 0x4B17;
constexpr uint32_t VFBRoadCheck = 0x4B18;
constexpr uint32_t VFBRoadName = 0x4B19;
constexpr uint32_t VFBLevelInst = 0x4B1A;
constexpr uint32_t VFBLevelElev = 0x4B1B;
constexpr uint32_t VFBLevelStn = 0x4B1C;
constexpr uint32_t VFBLevelObs1 = 0x4B1D;
constexpr uint32_t VFBLevelObs3 = 0x4B1E;
constexpr uint32_t VFBLevelOffset = 0x4B1F;
constexpr uint32_t VFBHorizAlign = 0x4B20;
constexpr uint32_t VFBHorizPoint = 0x4B21;
constexpr uint32_t VFBHorizStrt = 0x4B22;
constexpr uint32_t VFBHorizArc = 0x4B23;
constexpr uint32_t VFBVertAlign = 0x4B24;
constexpr uint32_t VFBCrossSect = 0x4B25;
constexpr uint32_t VFBTemplate = 0x4B26;
constexpr uint32_t VFBTemplOffset = 0x4B27;
constexpr uint32_t VFBTemplGrade = 0x4B28;
constexpr uint32_t VFBTemplSlope = 0x4B29;
constexpr uint32_t VFBAppSuperElev = 0x4B2A;
constexpr uint32_t VFBDefSuperElev = 0x4B2B;
constexpr uint32_t VFBTemplElement = 0x4B2C;
constexpr uint32_t VFBTemplSSlope = 0x4B2D;
constexpr uint32_t VFBInstrument = 0x4B2E;
constexpr uint32_t VFBHorizSpiral = 0x4B2F;
constexpr uint32_t VFBCircVC = 0x4B30;
constexpr uint32_t VFBParabVC = 0x4B31;
constexpr uint32_t VFBVertPoint = 0x4B32;
constexpr uint32_t VFBGPSRedMeas = 0x4B33;
constexpr uint32_t VFBHeader = 0x4B34;
constexpr uint32_t VFBObservationMC = 0x4B35;
constexpr uint32_t VFBGPSRObs = 0x4B36;
constexpr uint32_t VFBTransform = 0x4B37;
constexpr uint32_t VFBWGS84LLH = 0x4B38;
constexpr uint32_t VFBLocalLLH = 0x4B39;
constexpr uint32_t VFBLLHStation = 0x4B3A;

// unitsdialog
constexpr uint32_t VusUnitsDlg = 0x4000;

// recschema
constexpr uint32_t VVantorSchema = 0x4300;
constexpr uint32_t VVQXInfo = 0x4301;
constexpr uint32_t VSchemaObject = 0x4302;
constexpr uint32_t VSchemaContainer = 0x4303;
constexpr uint32_t VRecTarget = 0x4304;
constexpr uint32_t VRecPosition = 0x4305;
constexpr uint32_t VRecStation = 0x4306;
constexpr uint32_t VRecSetObservations = 0x4307;
constexpr uint32_t VRecScale = 0x4308;
constexpr uint32_t VRecReducedMeas = 0x4309;
constexpr uint32_t VRecObservation = 0x430A;
constexpr uint32_t VRecNote = 0x430B;
constexpr uint32_t VRecJob = 0x430C;
constexpr uint32_t VRecInstrument = 0x430D;
constexpr uint32_t VRecHeader = 0x430E;
constexpr uint32_t VRecGPS = 0x430F;
constexpr uint32_t VRecCollimation = 0x4310;
constexpr uint32_t VRecBackBearing = 0x4311;
constexpr uint32_t VRecBase = 0x4312;
constexpr uint32_t VRecAtmosphere = 0x4313;
constexpr uint32_t VRawDataList = 0x4314;
constexpr uint32_t VPointList = 0x4315;
constexpr uint32_t VProject = 0x4316;
constexpr uint32_t VFieldBook = 0x4317;
constexpr uint32_t VFBList = 0x4318;
constexpr uint32_t VRedCoord = 0x4319;
constexpr uint32_t VRecGPSInst = 0x431A;
constexpr uint32_t VRecGPSStation = 0x431B;
constexpr uint32_t VRecGPSObs = 0x431C;
constexpr uint32_t VRecGPSRedMeas = 0x431D;
constexpr uint32_t VRecGPSPosition = 0x431E;
constexpr uint32_t VNEEBase = 0x431F;
constexpr uint32_t VRecRoadStation = 0x4320;
constexpr uint32_t VRecRoadPosition = 0x4321;
constexpr uint32_t VRecRoadCheck = 0x4322;
constexpr uint32_t VRecRoadName = 0x4323;
constexpr uint32_t VRecLevelInst = 0x4324;
constexpr uint32_t VRecLevelElev = 0x4325;
constexpr uint32_t VRecLevelStn = 0x4326;
constexpr uint32_t VRecLevelObs1 = 0x4327;
constexpr uint32_t VRecLevelObs3 = 0x4328;
constexpr uint32_t VRecLevelOffset = 0x4329;
constexpr uint32_t VRecGPSProj = 0x432A;
constexpr uint32_t VRecGPSVertAdj = 0x432B;
constexpr uint32_t VRecGPSHorizAdj = 0x432C;
constexpr uint32_t VRecGPSAntenna = 0x432D;
constexpr uint32_t VRecHorizAlign = 0x432E;
constexpr uint32_t VRecHorizPoint = 0x432F;
constexpr uint32_t VRecHorizStrt = 0x4330;
constexpr uint32_t VRecHorizCurve = 0x4331;
constexpr uint32_t VRecHorizArc = 0x4332;
constexpr uint32_t VRecHorizSpiral = 0x4333;
constexpr uint32_t VRecVertCurve = 0x4334;
constexpr uint32_t VRecVertAlign = 0x4335;
constexpr uint32_t VRecCircVC = 0x4336;
constexpr uint32_t VRecParabVC = 0x4337;
constexpr uint32_t VRecVertPoint = 0x4338;
constexpr uint32_t VRecCrossSect = 0x4339;
constexpr uint32_t VRecTemplate = 0x433A;
constexpr uint32_t VRecTemplOffset = 0x433B;
constexpr uint32_t VRecTemplGrade = 0x433C;
constexpr uint32_t VRecTemplSlope = 0x433D;
constexpr uint32_t VRecDefSuperElev = 0x433E;
constexpr uint32_t VRecAppSuperElev = 0x433F;
constexpr uint32_t VRecTemplElement = 0x4340;
constexpr uint32_t VRecTemplSSlope = 0x4341;
constexpr uint32_t VRecGPSRObs = 0x4342;
constexpr uint32_t VRecObservationMC = 0x4343;
constexpr uint32_t VViewList = 0x4344;
constexpr uint32_t VViewInfo = 0x4345;
constexpr uint32_t VRecUserDefined = 0x4346;
constexpr uint32_t VMru = 0x434A;
constexpr uint32_t VMruString = 0x434B;
constexpr uint32_t VRecLLHStation = 0x434C;
constexpr uint32_t VRecTransform = 0x434D;
constexpr uint32_t VRecWGS84LLH = 0x434E;
constexpr uint32_t VRecLocalLLH = 0x434F;

// dbstore
constexpr uint32_t VDB = 0x4400;
constexpr uint32_t VDBObject = 0x4401;
constexpr uint32_t VDBContainer = 0x4402;

// xchange
constexpr uint32_t VXchange = 0x4500;
constexpr uint32_t VImport = 0x4501;
constexpr uint32_t VExport = 0x4502;
constexpr uint32_t VImpVQX = 0x4503;
constexpr uint32_t VExpVQX = 0x4504;
constexpr uint32_t VImpTDF = 0x4505;
constexpr uint32_t VExpTDF = 0x4506;
constexpr uint32_t VExpRedTDF = 0x4507;
constexpr uint32_t VExpRED41 = 0x450A;
constexpr uint32_t VExpRED57 = 0x450B;
constexpr uint32_t VExpVQX57 = 0x450D;
constexpr uint32_t VImpZKC = 0x450E;

// fmtdefs
constexpr uint32_t VFMTDEFSDLG = 0x4508;

// reducer
constexpr uint32_t VReducer = 0x4600;

// pointview
constexpr uint32_t VPointview = 0x4700;

// booksettings
constexpr uint32_t VFBSettingsDlg = 0x4800;

// bookusage
constexpr uint32_t VFBUsageDlg = 0x4A00;
} // namespace ClassId
