// The five pages under Wine: what each shows of the set (Load) and writes back on OK (Store),
// driven by clicks, typed text and focus changes on the real page windows.
#include "support.h"

#include "formatterprops.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

namespace {

using namespace udtest;
using namespace unitprops;

// The level is the class that the property index belongs to: one distance formatter is read at
// VFPDistance for its unit and at VFPReal for its separators.
uint32_t Unit(VFmtParseAll* set, uint32_t kind, uint32_t level, uint16_t index) {
    return GetEnum(set->GetFormatter(kind), level, index);
}
uint32_t AngleUnit(VFmtParseAll* set, uint32_t kind) {
    return Unit(set, kind, ClassId::VFPAngle, FmtProp::AngleUnit);
}
uint32_t DistanceUnit(VFmtParseAll* set, uint32_t kind) {
    return Unit(set, kind, ClassId::VFPDistance, FmtProp::UnitUnit);
}

// Posted, not sent: the step returns before the sheet handles OK and starts to close.
Step Ok() {
    return [](HWND s) { PostMessageA(s, WM_COMMAND, IDOK, 0); };
}

// Expects a changed format to reach the four kinds checked below as one unit: degrees with format
// 1 is auSDDMS, an S member, although the factory unit is an N member.
TEST(AnglePage, DegreesWithPackedMinutesGivesTheSUnit) {
    FormatterSet set;
    ASSERT_TRUE(
        RunUnitSettings(set.get(), "", "",
                        {[](HWND s) {
                             SelectTab(s, 'A');
                             HWND page = PageWith(s, IDC_ANGLE_DEGREES);
                             Click(page, IDC_ANGLE_GONS);
                             Click(page, IDC_ANGLE_DEGREES);
                         },
                         [](HWND s) { Click(PageWith(s, IDC_ANGLE_DEGREES), IDC_ANGLE_DDMMSS); }, Ok()}));
    for (uint32_t kind : {vtAngle, vtHAng, vtVAng, vtElevMask})
        EXPECT_EQ(uint32_t(auSDDMS), AngleUnit(set.get(), kind)) << kind;
    // The azimuths are the Orientation page's, which showed (and kept) their own unit.
    EXPECT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtAzimuth));
}

// The factory angle unit, with its sign character, shows as Degrees with the DMS label and is
// kept by an OK that does not change the choice.
TEST(AnglePage, TheFactoryNUnitReadsAsDegreesAndIsKeptUntilChanged) {
    FormatterSet set;
    ASSERT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtAngle));
    bool degrees = false, dms = false, formatsEnabled = false;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     HWND page = PageWith(s, IDC_ANGLE_DEGREES);
                                     degrees = Checked(page, IDC_ANGLE_DEGREES);
                                     dms = Checked(page, IDC_ANGLE_DMS);
                                     formatsEnabled = IsWindowEnabled(GetDlgItem(page, IDC_ANGLE_DD)) != 0;
                                 },
                                 Ok()}));
    EXPECT_TRUE(degrees);
    EXPECT_TRUE(dms);
    EXPECT_TRUE(formatsEnabled);
    // auNDMS shows as unit 0 and format 0, a choice that would be written as auSDMS. Finding
    // auNDMS still here proves that an unchanged group is not written.
    EXPECT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtAngle));
    EXPECT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtAzimuth));
    // Gons and back to the same choice changes nothing either; another format does.
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[](HWND s) {
                                     // What counts is the choice at OK, not the clicks: the unit
                                     // index goes 0, 1, 0 and so equals the one remembered when
                                     // the page was loaded.
                                     SelectTab(s, 'A');
                                     HWND page = PageWith(s, IDC_ANGLE_DEGREES);
                                     Click(page, IDC_ANGLE_GONS);
                                     Click(page, IDC_ANGLE_DEGREES);
                                 },
                                 Ok()}));
    EXPECT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtHAng));
}

// Works in steps because the page reacts between them: Gons disables the degree formats, and
// IDC_QUAD_BEARING then moves the unit to Degrees and disables the other three units. Each effect
// is read in the step after the click that causes it.
TEST(OrientationPage, AQuadBearingTurnsGonsToDegreesAtTheNextIdle) {
    FormatterSet set;
    bool gonsChosen = false, degreesAfter = false, othersDisabled = false, formatsDisabledForGons = false;
    ASSERT_TRUE(RunUnitSettings(
        set.get(), "", "",
        {[](HWND s) {
             SelectTab(s, 'O');
             Click(PageWith(s, IDC_AZIMUTH_NORTH), IDC_ORIENTATION_GONS);
         },
         [&](HWND s) {
             HWND page = PageWith(s, IDC_AZIMUTH_NORTH);
             gonsChosen = Checked(page, IDC_ORIENTATION_GONS);
             formatsDisabledForGons = !IsWindowEnabled(GetDlgItem(page, IDC_ORIENTATION_DMS));
             Click(page, IDC_QUAD_BEARING);
         },
         [&](HWND s) {
             HWND page = PageWith(s, IDC_AZIMUTH_NORTH);
             degreesAfter = Checked(page, IDC_ORIENTATION_DEGREES) && !Checked(page, IDC_ORIENTATION_GONS);
             othersDisabled = !IsWindowEnabled(GetDlgItem(page, IDC_ORIENTATION_GONS)) &&
                              !IsWindowEnabled(GetDlgItem(page, IDC_ORIENTATION_MILS)) &&
                              !IsWindowEnabled(GetDlgItem(page, IDC_ORIENTATION_RADIANS));
         },
         Ok()}));
    EXPECT_TRUE(gonsChosen);
    EXPECT_TRUE(formatsDisabledForGons);
    EXPECT_TRUE(degreesAfter);
    EXPECT_TRUE(othersDisabled);
    EXPECT_EQ(uint32_t(azQuadBearing),
              Unit(set.get(), vtAzimuth, ClassId::VFPAzimuth, FmtProp::AzimuthStyle));
    // Back at Degrees with the DMS label, as loaded: the unit stays the factory one.
    EXPECT_EQ(uint32_t(auNDMS), AngleUnit(set.get(), vtAzimuth));
    // 225 degrees lies 45 past south towards west, since 225 - 180 = 45, which is what the bearing
    // text must say. Format takes radians, hence the factor.
    const double azimuth = 225.0 * 3.14159265358979323846 / 180;
    char text[80] = "";
    ASSERT_TRUE(set->Format(vtAzimuth, &azimuth, text, sizeof text));
    EXPECT_STREQ("S 45\xB0 00' 00.0000\" W", text);
}

// Both formatters must get the same new unit while the direction box stays checked: format 1 with
// direction is auSDDMS - 1, that is auNDDMS.
TEST(LatLongPage, ShowDirectionWritesTheNMembers) {
    FormatterSet set;
    bool directionShown = false;
    std::string symbols;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     SelectTab(s, 'L');
                                     HWND page = PageWith(s, IDC_LATLONG_DMS);
                                     directionShown = Checked(page, IDC_SHOW_DIRECTION);
                                     // Read in the order north, south, east, west, so one
                                     // comparison with "NSEW" also checks that no symbol sits in
                                     // another's edit.
                                     symbols = Text(page, IDC_NORTH_SYMBOL) + Text(page, IDC_SOUTH_SYMBOL) +
                                               Text(page, IDC_EAST_SYMBOL) + Text(page, IDC_WEST_SYMBOL);
                                     Click(page, IDC_LATLONG_DDMMSS);
                                 },
                                 Ok()}));
    EXPECT_TRUE(directionShown);
    EXPECT_EQ("NSEW", symbols);
    EXPECT_EQ(uint32_t(auNDDMS), AngleUnit(set.get(), vtLat));
    EXPECT_EQ(uint32_t(auNDDMS), AngleUnit(set.get(), vtLon));
}

// One step is enough because the page answers focus changes and the format click at once. The
// first half offers a precision that is refused, the second one that is accepted and then
// converted for another unit.
TEST(LatLongPage, APrecisionOfMinusOneIsRefusedAndTheOldOneShown) {
    FormatterSet set;
    uint8_t before = GetUInt8(set->GetFormatter(vtLat), ClassId::VFPAngle, FmtProp::AnglePrecision);
    std::string shownBefore, shownAfter, shownForPacked;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     SelectTab(s, 'L');
                                     HWND page = PageWith(s, IDC_LATLONG_DMS);
                                     shownBefore = Text(page, IDC_PRECISION);
                                     // The edit must hold the focus first; moving it on is what
                                     // makes the page offer the typed text. "-1" comes out of
                                     // PrecisionOffered as 255.
                                     SetFocus(GetDlgItem(page, IDC_PRECISION));
                                     SetDlgItemTextA(page, IDC_PRECISION, "-1");
                                     SetFocus(GetDlgItem(page, IDC_NORTH_SYMBOL)); // EN_KILLFOCUS
                                     shownAfter = Text(page, IDC_PRECISION);
                                     // Two decimals of a second are six decimals of packed dd.mmss.
                                     SetDlgItemTextA(page, IDC_PRECISION, "2");
                                     // The focus is still on the north symbol from the first half,
                                     // so it has to return to the edit and leave again before the
                                     // 2 is offered.
                                     SetFocus(GetDlgItem(page, IDC_PRECISION));
                                     SetFocus(GetDlgItem(page, IDC_NORTH_SYMBOL));
                                     // The page writes the new unit and shows the precision the
                                     // latitude formatter derives for it: the 4 digits of mmss
                                     // plus 2 decimals of a second make 6.
                                     Click(page, IDC_LATLONG_DDMMSS);
                                     shownForPacked = Text(page, IDC_PRECISION);
                                 },
                                 [](HWND s) { PostMessageA(s, WM_COMMAND, IDCANCEL, 0); }}));
    EXPECT_EQ(std::to_string(before), shownBefore);
    EXPECT_EQ(shownBefore, shownAfter);
    EXPECT_EQ("6", shownForPacked);
}

TEST(LatLongPage, AnEmptyNorthEditStoresNul) {
    FormatterSet set;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[](HWND s) {
                                     HWND page = PageWith(s, IDC_LATLONG_DMS);
                                     // Only two of the four symbols are edited. The texts are set
                                     // without moving the focus, as the symbols are read when OK
                                     // stores the page.
                                     SetDlgItemTextA(page, IDC_NORTH_SYMBOL, "");
                                     SetDlgItemTextA(page, IDC_WEST_SYMBOL, "w");
                                 },
                                 Ok()}));
    // On the latitude formatter the positive character is north and the negative one south; on the
    // longitude formatter the negative one is west. The untouched S shows that an emptied edit
    // clears its own symbol alone.
    EXPECT_EQ('\0', GetChar(set->GetFormatter(vtLat), ClassId::VFPAngle, FmtProp::AnglePositiveChar));
    EXPECT_EQ('S', GetChar(set->GetFormatter(vtLat), ClassId::VFPAngle, FmtProp::AngleNegativeChar));
    EXPECT_EQ('w', GetChar(set->GetFormatter(vtLon), ClassId::VFPAngle, FmtProp::AngleNegativeChar));
}

// Two fresh sets, one with the height group shown and one with it hidden: the instrument height
// takes its unit from the heights in the first case and from the distances in the second.
TEST(GeneralPage, ShownHeightsOverrideTheInstrumentHeightAndHiddenOnesFollowTheDistance) {
    {
        FormatterSet set;
        ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                    {[](HWND s) {
                                         HWND page = PageWith(s, IDC_METERS);
                                         // Distances and heights get different feet, so the unit
                                         // found on each formatter tells which group it followed.
                                         Click(page, IDC_US_FEET);
                                         Click(page, IDC_HEIGHT_FEET);
                                         Click(page, IDC_SHOW_SUFFIX);
                                     },
                                     Ok()}));
        for (uint32_t kind : {vtDist, vtEast, vtElev, vtHDist, vtNorth, vtSDist, vtVDist, vtChainage})
            EXPECT_EQ(uint32_t(duUSFeet), DistanceUnit(set.get(), kind)) << kind;
        EXPECT_EQ(uint32_t(duFeet), DistanceUnit(set.get(), vtTargHt));
        // duFeet, not duUSFeet: the height choice wins over the distance choice for this
        // formatter.
        EXPECT_EQ(uint32_t(duFeet), DistanceUnit(set.get(), vtInstrHt));
        EXPECT_TRUE(GetBool(set->GetFormatter(vtInstrHt), ClassId::VFPDistance, FmtProp::UnitShowSuffix));
    }
    {
        FormatterSet set;
        // Disabling the target height is enough to hide the height group; the kind of the
        // instrument height is left as it was.
        set->EnableKind(vtTargHt, 0);
        bool heightsHidden = false;
        ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                    {[&](HWND s) {
                                         HWND page = PageWith(s, IDC_METERS);
                                         heightsHidden = !IsWindowVisible(GetDlgItem(page, IDC_HEIGHT_FEET));
                                         Click(page, IDC_US_FEET);
                                     },
                                     Ok()}));
        EXPECT_TRUE(heightsHidden);
        // With no height choice to follow, the instrument height goes with the distances, while
        // the target height, whose kind is off, keeps its meters.
        EXPECT_EQ(uint32_t(duUSFeet), DistanceUnit(set.get(), vtInstrHt));
        EXPECT_EQ(uint32_t(duMeters), DistanceUnit(set.get(), vtTargHt));
    }
}

// A unit the page does not offer is shown by no button and kept by OK; a choice replaces it.
TEST(GeneralPage, AYardsDistanceShowsNoChoiceAndIsKept) {
    FormatterSet set;
    // Yards have no button in either group, so both groups start without a choice.
    for (uint32_t kind : {vtDist, vtHDist, vtNorth, vtTargHt, vtInstrHt})
        SetEnum(set->GetFormatter(kind), ClassId::VFPDistance, FmtProp::UnitUnit, duYards);
    // One member of the distance group differs from the rest, so writing one common unit at OK
    // would show up here.
    SetEnum(set->GetFormatter(vtEast), ClassId::VFPDistance, FmtProp::UnitUnit, duKilometers);
    bool anyDistance = true, anyHeight = true;
    std::string labels;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     HWND page = PageWith(s, IDC_METERS);
                                     anyDistance = Checked(page, IDC_INTL_FEET) ||
                                                   Checked(page, IDC_US_FEET) || Checked(page, IDC_METERS);
                                     anyHeight =
                                         Checked(page, IDC_HEIGHT_FEET) || Checked(page, IDC_HEIGHT_METERS);
                                     labels = Text(page, IDC_INTL_FEET) + "|" + Text(page, IDC_US_FEET) +
                                              "|" + Text(page, IDC_METERS);
                                 },
                                 [](HWND s) { Shoot(s, "unitsdialog_general_yards"); }, Ok()}));
    EXPECT_FALSE(anyDistance);
    EXPECT_FALSE(anyHeight);
    EXPECT_EQ("Intl Feet (')|US Feet (ft)|Meters (m)", labels);
    // A group with no button checked has radio index -1, which RadioChanged reports as unchanged,
    // so the yards survive OK.
    for (uint32_t kind : {vtDist, vtHDist, vtNorth, vtTargHt, vtInstrHt})
        EXPECT_EQ(uint32_t(duYards), DistanceUnit(set.get(), kind)) << kind;
    EXPECT_EQ(uint32_t(duKilometers), DistanceUnit(set.get(), vtEast));
    // A second run on the same set: the group was shown with -1 and the click gives it a real
    // index, so the unit is now written to the distances, the kilometers of vtEast included.
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[](HWND s) { Click(PageWith(s, IDC_METERS), IDC_METERS); }, Ok()}));
    for (uint32_t kind : {vtDist, vtHDist, vtNorth, vtEast})
        EXPECT_EQ(uint32_t(duMeters), DistanceUnit(set.get(), kind)) << kind;
    EXPECT_EQ(uint32_t(duYards), DistanceUnit(set.get(), vtTargHt))
        << "the heights are a choice of their own";
}

TEST(GeneralPage, TemperaturePressureAndOrder) {
    FormatterSet set;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[](HWND s) {
                                     HWND page = PageWith(s, IDC_METERS);
                                     Click(page, IDC_FAHRENHEIT);
                                     Click(page, IDC_HPA);
                                     Click(page, IDC_SHOW_SEPARATORS);
                                     Click(page, IDC_ORDER_EN);
                                 },
                                 Ok()}));
    EXPECT_EQ(uint32_t(tuFahrenheit), Unit(set.get(), vtTemp, ClassId::VFPTemperature, FmtProp::UnitUnit));
    EXPECT_EQ(uint32_t(puHPa), Unit(set.get(), vtPress, ClassId::VFPPressure, FmtProp::PressureUnit));
    EXPECT_TRUE(GetBool(set->GetFormatter(vtPress), ClassId::VFPReal, FmtProp::RealHasSeparators));
    EXPECT_TRUE(GetBool(set->GetFormatter(vtDist), ClassId::VFPReal, FmtProp::RealHasSeparators));
    // The order is a property of the set itself, not of a formatter; east first is stored as
    // NorthFirst false.
    EXPECT_FALSE(GetBool(set.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst));
}

TEST(RoadingPage, StationingByDigitGroupSizeAndGradesByRatioUnit) {
    FormatterSet set;
    // Stationing is held as the chainage's digit group size: 3 for the 1000 button, 2 for the 100
    // button. Starting at 3 makes the later click on 100 a real change.
    SetUInt8(set->GetFormatter(vtChainage), ClassId::VFPReal, FmtProp::RealDigitGroupSize, 3);
    bool thousandsShown = false, sideSlopeRatio = false, gradePercent = false;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     SelectTab(s, 'R');
                                     HWND page = PageWith(s, IDC_STATION_1000);
                                     thousandsShown = Checked(page, IDC_STATION_1000);
                                     // Side slope starts as a ratio and grade as a percentage, and
                                     // the clicks swap them. Had one group written to the other's
                                     // formatter, the units found after OK would be the wrong way
                                     // round.
                                     sideSlopeRatio = Checked(page, IDC_SIDESLOPE_RATIO);
                                     gradePercent = Checked(page, IDC_GRADE_PERCENT);
                                     Click(page, IDC_STATION_100);
                                     Click(page, IDC_SIDESLOPE_PERCENT);
                                     Click(page, IDC_GRADE_RATIO);
                                 },
                                 Ok()}));
    EXPECT_TRUE(thousandsShown);
    EXPECT_TRUE(sideSlopeRatio);
    EXPECT_TRUE(gradePercent);
    // The General page stores the chainage's unit first; the group size is the Roading page's.
    EXPECT_EQ(2, GetUInt8(set->GetFormatter(vtChainage), ClassId::VFPReal, FmtProp::RealDigitGroupSize));
    EXPECT_EQ(uint32_t(ruPercent), Unit(set.get(), vtSideSlope, ClassId::VFPRatio, FmtProp::RatioUnit));
    EXPECT_EQ(uint32_t(ruRatio), Unit(set.get(), vtGrade, ClassId::VFPRatio, FmtProp::RatioUnit));
}

} // namespace
