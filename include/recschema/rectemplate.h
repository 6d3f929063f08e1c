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
struct RecTemplateProp {
    enum : uint16_t {
        TemplateName, // "Template Name", STRING
        PointIdType,  // "Point ID Type", PointID_Type (33)
        Count
    };
};

// Local property indexes of the VRecTemplOffset level.
struct RecTemplOffsetProp {
    enum : uint16_t {
        Offset,           // "Offset", HDIST, metres
        HeightDifference, // "Height Difference", VDIST, metres
        Count
    };
};

// Local property indexes of the VRecTemplGrade level.
struct RecTemplGradeProp {
    enum : uint16_t {
        Grade,              // "Grade", GRADE
        HorizontalDistance, // "Horizontal Distance", HDIST, metres
        Count
    };
};

// Local property indexes of the VRecTemplSlope level.
struct RecTemplSlopeProp {
    enum : uint16_t {
        CutGrade,  // "Cut Grade", SIDESLOPE
        FillGrade, // "Fill Grade", SIDESLOPE
        Count
    };
};

// Local property indexes of the VRecTemplSSlope level.
struct RecTemplSSlopeProp {
    enum : uint16_t {
        CutBatter,  // "Cut Batter", SIDESLOPE
        FillBatter, // "Fill Batter", SIDESLOPE
        Count
    };
};

// Local property indexes of the VRecTemplElement level.
struct RecTemplElementProp {
    enum : uint16_t {
        Grade,              // "Grade", GRADE
        HorizontalDistance, // "Horizontal Distance", HDIST, metres
        VerticalDistance,   // "Vertical Distance", VDIST, metres
        Offset,             // "Offset", HDIST, metres
        HeightDifference,   // "Height Difference", VDIST, metres
        SuperElevation,     // "Super Elevation", Use_Type (40)
        Widening,           // "Widening", Use_Type (40)
        FeatureCode,        // "FeatCode", STRING
        Count
    };
};

class VRecTemplate : public VRecBase {};
class VRecTemplOffset : public VRecBase {};
class VRecTemplGrade : public VRecBase {};
class VRecTemplSlope : public VRecBase {};
class VRecTemplSSlope : public VRecBase {};
class VRecTemplElement : public VRecBase {};
