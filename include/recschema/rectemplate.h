// The road template records: TEMP (VRecTemplate, class 0x433A, record type 39) opens and
// names a template; TEMP-OFS (VRecTemplOffset, 0x433B, 40) a point by offset and height
// difference; TEMP-GRADE (VRecTemplGrade, 0x433C, 41) a part by grade and horizontal
// distance; TEMP-SIDESLOPE(grade) (VRecTemplSlope, 0x433D, 42) and TEMP-SIDESLOPE(batter)
// (VRecTemplSSlope, 0x4341, 47) the cut and fill slopes; TEMP-ELEMENT (VRecTemplElement,
// 0x4340, 46) a full element.
//
// Lines (w: 16 long, 10 short):
//   TEMP           4-19 name ("%-16s"); long layout only: 20 the point id type digit
//   TEMP-OFS       offset, height difference: numbers of w columns from 4
//   TEMP-GRADE     grade (coded, w columns), horizontal distance (number, w columns)
//   TEMP-SIDESLOPE(grade)   cut grade, fill grade: coded fields of w columns from 4
//   TEMP-SIDESLOPE(batter)  cut batter 4-20, fill batter 21-37: coded fields of 17 columns
//   TEMP-ELEMENT   4-20 grade (coded, 17), 21-36 horizontal distance, 37-52 vertical distance,
//                  53-68 offset, 69-84 height difference (numbers written whole), 85 super
//                  elevation and 86 widening (flag digits: "1" no, "2" yes), 87-102 feature code
// Lengths are in the distance unit with 4 decimals; grades and slopes are stored as the line
// gives them, with a hidden code beside each (see recsuperelev.h). Reading a long TEMP line
// stores its point id type into the layout context, and a TEMP-ELEMENT line its two flags.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecTemplate level.
enum RecTemplateProp : uint16_t {
    tmTemplateName, // "Template Name", STRING
    tmPointIdType,  // "Point ID Type", PointID_Type (33)
    kRecTemplatePropCount
};

// Local property indexes of the VRecTemplOffset level.
enum RecTemplOffsetProp : uint16_t {
    toOffset,           // "Offset", HDIST, metres
    toHeightDifference, // "Height Difference", VDIST, metres
    kRecTemplOffsetPropCount
};

// Local property indexes of the VRecTemplGrade level.
enum RecTemplGradeProp : uint16_t {
    tgGrade,              // "Grade", GRADE
    tgHorizontalDistance, // "Horizontal Distance", HDIST, metres
    kRecTemplGradePropCount
};

// Local property indexes of the VRecTemplSlope level.
enum RecTemplSlopeProp : uint16_t {
    tsCutGrade,  // "Cut Grade", SIDESLOPE
    tsFillGrade, // "Fill Grade", SIDESLOPE
    kRecTemplSlopePropCount
};

// Local property indexes of the VRecTemplSSlope level.
enum RecTemplSSlopeProp : uint16_t {
    tbCutBatter,  // "Cut Batter", SIDESLOPE
    tbFillBatter, // "Fill Batter", SIDESLOPE
    kRecTemplSSlopePropCount
};

// Local property indexes of the VRecTemplElement level.
enum RecTemplElementProp : uint16_t {
    teGrade,              // "Grade", GRADE
    teHorizontalDistance, // "Horizontal Distance", HDIST, metres
    teVerticalDistance,   // "Vertical Distance", VDIST, metres
    teOffset,             // "Offset", HDIST, metres
    teHeightDifference,   // "Height Difference", VDIST, metres
    teSuperElevation,     // "Super Elevation", Use_Type (40)
    teWidening,           // "Widening", Use_Type (40)
    teFeatureCode,        // "FeatCode", STRING
    kRecTemplElementPropCount
};

class VRecTemplate : public VRecBase {};
class VRecTemplOffset : public VRecBase {};
class VRecTemplGrade : public VRecBase {};
class VRecTemplSlope : public VRecBase {};
class VRecTemplSSlope : public VRecBase {};
class VRecTemplElement : public VRecBase {};
