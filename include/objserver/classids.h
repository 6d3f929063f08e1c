// The class-id registry: the contract between the deliverables. Modules never link each
// other's classes; they create objects and address properties by these ids. Ids are 32-bit;
// the system's classes use 16-bit values grouped in blocks by deliverable, all with version 0
// and base version 0. Public classes (the only ones another deliverable may derive from):
// VObject, VPersistent, VRtti, VView, VDBObject, VDBContainer, VXchange, VImport, VExport.
//
// Every class id is written here once, in the list below: one row a class, with its interface
// name (the name its class descriptor registers), its id and the deliverable that registers it
// (the library's file name without ".dll"; the object server registers its root classes and
// its formatters itself). The constants ClassId::<name> and the table ClassId::kRegistry are
// made from that list; the registry test (objserver/tests/registry) loads the program folder's
// class servers and compares what they register with the table, row by row.
#pragma once

#include <stdint.h>

// CLASS(interface name, class id, deliverable), in blocks by deliverable.
// clang-format off
#define TESSARUN_CLASSES(CLASS)                     \
    /* objserver */                                 \
    CLASS(VObject, 0x0100, objserver)               \
    CLASS(VPersistent, 0x0101, objserver)           \
    CLASS(VRtti, 0x0102, objserver)                 \
    CLASS(VFmtParse, 0x0110, objserver)             \
    CLASS(VFPAngle, 0x0111, objserver)              \
    CLASS(VFPReal, 0x0112, objserver)               \
    CLASS(VFPDistance, 0x0113, objserver)           \
    CLASS(VFPAzimuth, 0x0114, objserver)            \
    CLASS(VFmtParseAll, 0x0115, objserver)          \
    CLASS(VFPVolume, 0x0116, objserver)             \
    CLASS(VFPDate, 0x0117, objserver)               \
    CLASS(VFPTime, 0x0118, objserver)               \
    CLASS(VFPTemperature, 0x0119, objserver)        \
    CLASS(VFPPressure, 0x011A, objserver)           \
    CLASS(VFPArea, 0x011B, objserver)               \
    CLASS(VFPChainage, 0x011C, objserver)           \
    CLASS(VFPInteger, 0x011D, objserver)            \
    CLASS(VFPHumidity, 0x011E, objserver)           \
    CLASS(VFPRatio, 0x011F, objserver)              \
    CLASS(VFPBool, 0x0121, objserver)               \
    /* apptools */                                  \
    CLASS(VView, 0x0700, apptools)                  \
    CLASS(VFileLink, 0x0701, apptools)              \
    CLASS(VUndoList, 0x0702, apptools)              \
    CLASS(VPrinter, 0x0703, apptools)               \
    CLASS(VAboutDlg, 0x0704, apptools)              \
    /* geoxform */                                  \
    CLASS(VXFormBase, 0x1000, geoxform)             \
    CLASS(VEllipsoid, 0x1001, geoxform)             \
    CLASS(VTransform, 0x1002, geoxform)             \
    CLASS(VDatum, 0x1003, geoxform)                 \
    CLASS(VProjectionBase, 0x1004, geoxform)        \
    CLASS(VProjection, 0x1005, geoxform)            \
    CLASS(VXFormStream, 0x1006, geoxform)           \
    CLASS(VTransformSequence, 0x1007, geoxform)     \
    CLASS(VShiftRotateScaleXForm, 0x1020, geoxform) \
    CLASS(VShiftRotateXForm, 0x1021, geoxform)      \
    CLASS(VShiftXForm, 0x1022, geoxform)            \
    CLASS(VHongKongXForm, 0x1023, geoxform)         \
    CLASS(VDatumAndEllipsoid, 0x1400, geoxform)     \
    CLASS(VDatumShiftRotateScale, 0x1401, geoxform) \
    CLASS(VDatumShiftRotate, 0x1402, geoxform)      \
    CLASS(VDatumShift, 0x1403, geoxform)            \
    CLASS(VUserDatum, 0x1404, geoxform)             \
    CLASS(VCalculatedDatum, 0x1405, geoxform)       \
    CLASS(VTransverseMercator, 0x1801, geoxform)    \
    CLASS(VUTM, 0x1802, geoxform)                   \
    CLASS(VObliqueMercator, 0x1803, geoxform)       \
    CLASS(VLambert2Parallel, 0x1804, geoxform)      \
    CLASS(VDoubleStereoGraphic, 0x1808, geoxform)   \
    CLASS(VPlaneProjection, 0x180B, geoxform)       \
    CLASS(VXFormHelm, 0x2014, geoxform)             \
    /* coordsysmgr */                               \
    CLASS(VCoordSys, 0x2010, coordsysmgr)           \
    CLASS(VHelmTranDlg, 0x2013, coordsysmgr)        \
    /* bookedit */                                  \
    CLASS(VBookeditWin, 0x2011, bookedit)           \
    CLASS(VFBInterface, 0x4B00, bookedit)           \
    CLASS(VFBStation, 0x4B01, bookedit)             \
    CLASS(VFBTarget, 0x4B02, bookedit)              \
    CLASS(VFBCollimation, 0x4B03, bookedit)         \
    CLASS(VFBAtmosphere, 0x4B04, bookedit)          \
    CLASS(VFBScale, 0x4B05, bookedit)               \
    CLASS(VFBBackBearing, 0x4B06, bookedit)         \
    CLASS(VFBPosition, 0x4B07, bookedit)            \
    CLASS(VFBObservation, 0x4B08, bookedit)         \
    CLASS(VFBJob, 0x4B09, bookedit)                 \
    CLASS(VFBReducedMeas, 0x4B0A, bookedit)         \
    CLASS(VFBSetObservations, 0x4B0B, bookedit)     \
    CLASS(VFBNote, 0x4B0C, bookedit)                \
    CLASS(VFBGPS, 0x4B0D, bookedit)                 \
    CLASS(VFBGPSInst, 0x4B0E, bookedit)             \
    CLASS(VFBGPSStation, 0x4B0F, bookedit)          \
    CLASS(VFBGPSObs, 0x4B10, bookedit)              \
    CLASS(VFBGPSPosition, 0x4B11, bookedit)         \
    CLASS(VFBGPSProj, 0x4B12, bookedit)             \
    CLASS(VFBGPSVertAdj, 0x4B13, bookedit)          \
    CLASS(VFBGPSHorizAdj, 0x4B14, bookedit)         \
    CLASS(VFBGPSAntenna, 0x4B15, bookedit)          \
    CLASS(VFBRoadStation, 0x4B16, bookedit)         \
    CLASS(VFBRoadPosition, 0x4B17, bookedit)        \
    CLASS(VFBRoadCheck, 0x4B18, bookedit)           \
    CLASS(VFBRoadName, 0x4B19, bookedit)            \
    CLASS(VFBLevelInst, 0x4B1A, bookedit)           \
    CLASS(VFBLevelElev, 0x4B1B, bookedit)           \
    CLASS(VFBLevelStn, 0x4B1C, bookedit)            \
    CLASS(VFBLevelObs1, 0x4B1D, bookedit)           \
    CLASS(VFBLevelObs3, 0x4B1E, bookedit)           \
    CLASS(VFBLevelOffset, 0x4B1F, bookedit)         \
    CLASS(VFBHorizAlign, 0x4B20, bookedit)          \
    CLASS(VFBHorizPoint, 0x4B21, bookedit)          \
    CLASS(VFBHorizStrt, 0x4B22, bookedit)           \
    CLASS(VFBHorizArc, 0x4B23, bookedit)            \
    CLASS(VFBVertAlign, 0x4B24, bookedit)           \
    CLASS(VFBCrossSect, 0x4B25, bookedit)           \
    CLASS(VFBTemplate, 0x4B26, bookedit)            \
    CLASS(VFBTemplOffset, 0x4B27, bookedit)         \
    CLASS(VFBTemplGrade, 0x4B28, bookedit)          \
    CLASS(VFBTemplSlope, 0x4B29, bookedit)          \
    CLASS(VFBAppSuperElev, 0x4B2A, bookedit)        \
    CLASS(VFBDefSuperElev, 0x4B2B, bookedit)        \
    CLASS(VFBTemplElement, 0x4B2C, bookedit)        \
    CLASS(VFBTemplSSlope, 0x4B2D, bookedit)         \
    CLASS(VFBInstrument, 0x4B2E, bookedit)          \
    CLASS(VFBHorizSpiral, 0x4B2F, bookedit)         \
    CLASS(VFBCircVC, 0x4B30, bookedit)              \
    CLASS(VFBParabVC, 0x4B31, bookedit)             \
    CLASS(VFBVertPoint, 0x4B32, bookedit)           \
    CLASS(VFBGPSRedMeas, 0x4B33, bookedit)          \
    CLASS(VFBHeader, 0x4B34, bookedit)              \
    CLASS(VFBObservationMC, 0x4B35, bookedit)       \
    CLASS(VFBGPSRObs, 0x4B36, bookedit)             \
    CLASS(VFBTransform, 0x4B37, bookedit)           \
    CLASS(VFBWGS84LLH, 0x4B38, bookedit)            \
    CLASS(VFBLocalLLH, 0x4B39, bookedit)            \
    CLASS(VFBLLHStation, 0x4B3A, bookedit)          \
    /* unitsdialog */                               \
    CLASS(VusUnitsDlg, 0x4000, unitsdialog)         \
    /* recschema */                                 \
    CLASS(VVantorSchema, 0x4300, recschema)         \
    CLASS(VVQXInfo, 0x4301, recschema)              \
    CLASS(VSchemaObject, 0x4302, recschema)         \
    CLASS(VSchemaContainer, 0x4303, recschema)      \
    CLASS(VRecTarget, 0x4304, recschema)            \
    CLASS(VRecPosition, 0x4305, recschema)          \
    CLASS(VRecStation, 0x4306, recschema)           \
    CLASS(VRecSetObservations, 0x4307, recschema)   \
    CLASS(VRecScale, 0x4308, recschema)             \
    CLASS(VRecReducedMeas, 0x4309, recschema)       \
    CLASS(VRecObservation, 0x430A, recschema)       \
    CLASS(VRecNote, 0x430B, recschema)              \
    CLASS(VRecJob, 0x430C, recschema)               \
    CLASS(VRecInstrument, 0x430D, recschema)        \
    CLASS(VRecHeader, 0x430E, recschema)            \
    CLASS(VRecGPS, 0x430F, recschema)               \
    CLASS(VRecCollimation, 0x4310, recschema)       \
    CLASS(VRecBackBearing, 0x4311, recschema)       \
    CLASS(VRecBase, 0x4312, recschema)              \
    CLASS(VRecAtmosphere, 0x4313, recschema)        \
    CLASS(VRawDataList, 0x4314, recschema)          \
    CLASS(VPointList, 0x4315, recschema)            \
    CLASS(VProject, 0x4316, recschema)              \
    CLASS(VFieldBook, 0x4317, recschema)            \
    CLASS(VFBList, 0x4318, recschema)               \
    CLASS(VRedCoord, 0x4319, recschema)             \
    CLASS(VRecGPSInst, 0x431A, recschema)           \
    CLASS(VRecGPSStation, 0x431B, recschema)        \
    CLASS(VRecGPSObs, 0x431C, recschema)            \
    CLASS(VRecGPSRedMeas, 0x431D, recschema)        \
    CLASS(VRecGPSPosition, 0x431E, recschema)       \
    CLASS(VNEEBase, 0x431F, recschema)              \
    CLASS(VRecRoadStation, 0x4320, recschema)       \
    CLASS(VRecRoadPosition, 0x4321, recschema)      \
    CLASS(VRecRoadCheck, 0x4322, recschema)         \
    CLASS(VRecRoadName, 0x4323, recschema)          \
    CLASS(VRecLevelInst, 0x4324, recschema)         \
    CLASS(VRecLevelElev, 0x4325, recschema)         \
    CLASS(VRecLevelStn, 0x4326, recschema)          \
    CLASS(VRecLevelObs1, 0x4327, recschema)         \
    CLASS(VRecLevelObs3, 0x4328, recschema)         \
    CLASS(VRecLevelOffset, 0x4329, recschema)       \
    CLASS(VRecGPSProj, 0x432A, recschema)           \
    CLASS(VRecGPSVertAdj, 0x432B, recschema)        \
    CLASS(VRecGPSHorizAdj, 0x432C, recschema)       \
    CLASS(VRecGPSAntenna, 0x432D, recschema)        \
    CLASS(VRecHorizAlign, 0x432E, recschema)        \
    CLASS(VRecHorizPoint, 0x432F, recschema)        \
    CLASS(VRecHorizStrt, 0x4330, recschema)         \
    CLASS(VRecHorizCurve, 0x4331, recschema)        \
    CLASS(VRecHorizArc, 0x4332, recschema)          \
    CLASS(VRecHorizSpiral, 0x4333, recschema)       \
    CLASS(VRecVertCurve, 0x4334, recschema)         \
    CLASS(VRecVertAlign, 0x4335, recschema)         \
    CLASS(VRecCircVC, 0x4336, recschema)            \
    CLASS(VRecParabVC, 0x4337, recschema)           \
    CLASS(VRecVertPoint, 0x4338, recschema)         \
    CLASS(VRecCrossSect, 0x4339, recschema)         \
    CLASS(VRecTemplate, 0x433A, recschema)          \
    CLASS(VRecTemplOffset, 0x433B, recschema)       \
    CLASS(VRecTemplGrade, 0x433C, recschema)        \
    CLASS(VRecTemplSlope, 0x433D, recschema)        \
    CLASS(VRecDefSuperElev, 0x433E, recschema)      \
    CLASS(VRecAppSuperElev, 0x433F, recschema)      \
    CLASS(VRecTemplElement, 0x4340, recschema)      \
    CLASS(VRecTemplSSlope, 0x4341, recschema)       \
    CLASS(VRecGPSRObs, 0x4342, recschema)           \
    CLASS(VRecObservationMC, 0x4343, recschema)     \
    CLASS(VViewList, 0x4344, recschema)             \
    CLASS(VViewInfo, 0x4345, recschema)             \
    CLASS(VRecUserDefined, 0x4346, recschema)       \
    CLASS(VMru, 0x434A, recschema)                  \
    CLASS(VMruString, 0x434B, recschema)            \
    CLASS(VRecLLHStation, 0x434C, recschema)        \
    CLASS(VRecTransform, 0x434D, recschema)         \
    CLASS(VRecWGS84LLH, 0x434E, recschema)          \
    CLASS(VRecLocalLLH, 0x434F, recschema)          \
    /* dbstore */                                   \
    CLASS(VDB, 0x4400, dbstore)                     \
    CLASS(VDBObject, 0x4401, dbstore)               \
    CLASS(VDBContainer, 0x4402, dbstore)            \
    /* xchange */                                   \
    CLASS(VXchange, 0x4500, xchange)                \
    CLASS(VImport, 0x4501, xchange)                 \
    CLASS(VExport, 0x4502, xchange)                 \
    CLASS(VImpVQX, 0x4503, xchange)                 \
    CLASS(VExpVQX, 0x4504, xchange)                 \
    CLASS(VImpTDF, 0x4505, xchange)                 \
    CLASS(VExpTDF, 0x4506, xchange)                 \
    CLASS(VExpRedTDF, 0x4507, xchange)              \
    CLASS(VExpRED41, 0x450A, xchange)               \
    CLASS(VExpRED57, 0x450B, xchange)               \
    CLASS(VExpVQX57, 0x450D, xchange)               \
    CLASS(VImpZKC, 0x450E, xchange)                 \
    /* fmtdefs */                                   \
    CLASS(VFMTDEFSDLG, 0x4508, fmtdefs)             \
    /* reducer */                                   \
    CLASS(VReducer, 0x4600, reducer)                \
    /* pointview */                                 \
    CLASS(VPointview, 0x4700, pointview)            \
    /* booksettings */                              \
    CLASS(VFBSettingsDlg, 0x4800, booksettings)     \
    /* bookusage */                                 \
    CLASS(VFBUsageDlg, 0x4A00, bookusage)
// clang-format on

namespace ClassId {

// A descriptor with class id 0 receives the next fresh id, counted up from here.
constexpr uint32_t kFirstFresh = 0x7FFF0000;
// Fresh ids run out above this value (the descriptor keeps 0 and is not registered).
constexpr uint32_t kLastFresh = 0x7FFFFFFE;

// Turns one row of the class list into one constant: CLASS(VDB, 0x4400, dbstore) becomes constexpr
// uint32_t VDB = 0x4400; and the deliverable is dropped. The macro must take all three arguments
// because every row passes three. It must also bring its own semicolon, since the rows stand side
// by side with no separator. The name is pasted in as an identifier, so a class entered twice
// under the same name stops the build as a redefinition. Two different names with the same id
// compile without complaint, so check that a new id is free before adding a row.
#define TESSARUN_CLASS_ID(name, id, deliverable) constexpr uint32_t name = id;
// The macro name goes in without parentheses, so it is not expanded as an argument; the
// preprocessor applies it to every row when it rescans the list. The whole list is one logical
// line joined by backslashes, so a heading in it has to be a block comment: a // comment would
// swallow all rows after it. Constants at namespace scope have internal linkage, so several source
// files can include this header without clashing at link time. Inside this namespace a name such
// as VObject means the number, not the class type that SvrFactory returns.
TESSARUN_CLASSES(TESSARUN_CLASS_ID)
#undef TESSARUN_CLASS_ID

// One row of the registry: a class, its id and the library that registers it.
struct Entry {
    // The same number as the constant of that name, since both come from one row. Ids in the list
    // run from 0x0100 to 0x4B3A, so none is 0, which would ask for a fresh id, and none reaches
    // kFirstFresh. The value does not tell which library owns the class: VXFormHelm is 0x2014 in
    // geoxform, while 0x2010 and 0x2013 belong to coordsysmgr and 0x2011 to bookedit. Read the
    // deliverable field instead of testing a range. A duplicate would matter at registration,
    // where an id keeps the first class registered under it.
    uint32_t id;
    // The row's name as text, without the ClassId:: prefix and with its case kept, as in
    // "VFMTDEFSDLG". It points to a string literal, so it is never null, lives as long as the
    // module and must not be freed. Compare it by content: a class descriptor carries its own
    // literal, usually in another library, at another address. Renaming a row changes this text
    // and the constant together, and code using the old constant then fails to compile, but the
    // name string typed in the class's descriptor has to be changed by hand.
    const char* name;
    // Also a string literal, holding the bare library name, such as "geoxform".
    // VClassServer::GetFileName gives a full module file name, so the folder and the extension
    // have to come off before the two can be compared. The compiler does not check this column:
    // the constants ignore it, and here any spelling simply becomes text, so a typing mistake
    // builds and shows up only when the table is compared with what is registered. Rows of one
    // library hold equal text, but equal pointers are not guaranteed, so group rows by comparing
    // characters.
    const char* deliverable;
};

// Makes one initializer for Entry and changes the order on the way: the list gives name, id,
// deliverable, while Entry begins with the id. CLASS(VUTM, 0x1802, geoxform) becomes {0x1802,
// "VUTM", "geoxform"}, with its own comma, and the comma left after the last row is allowed in a
// braced list. The values are matched by position, so a change to the field order of Entry needs
// the same change here; swapping the two text fields would still compile. The braces also reject
// an id that does not fit in 32 bits, which the plain constant would silently cut down.
#define TESSARUN_CLASS_ENTRY(name, id, deliverable) {id, #name, #deliverable},
// The array takes its length from the list, so a new row needs no count changed; there is no
// closing null row, so walk it with a range-based for or take the length from the array type. Rows
// keep the order of the list, which is not ascending by id: VXFormHelm (0x2014) comes before
// VCoordSys (0x2010), and VFMTDEFSDLG (0x4508) after VImpZKC (0x450E). A lookup by id therefore
// has to scan and cannot use a binary search. The table is a compile-time constant, so it can be
// read during static initialization and in a static_assert. Fresh ids given out at registration do
// not appear in it.
constexpr Entry kRegistry[] = {TESSARUN_CLASSES(TESSARUN_CLASS_ENTRY)};
#undef TESSARUN_CLASS_ENTRY

} // namespace ClassId
