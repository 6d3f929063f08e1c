// One change on one page, then OK: every value kind shows its sample as before but the kinds
// that change is for, over a set with a project's display precisions (angles with 6 decimals
// of a second, horizontal angles with 2, scale factors with 12). What the sheet shows before
// OK is what the set holds after it; nothing else moves (the angles keep their sign
// character, the instrument height its unit, the scale factor its decimals).
#include "support.h"

#include "formatterprops.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace udtest;
using namespace unitprops;

constexpr double kPi = 3.14159265358979323846;

// The sample text of every kind of REAL value the set formats, and the "North first" choice.
std::map<uint32_t, std::string> Shown(VFmtParseAll* set) {
    std::map<uint32_t, std::string> shown;
    for (uint32_t type = 1; type < 52; ++type) {
        if (!set->GetFormatter(type) || !TyIsBaseTypeOf(vtReal, type)) continue;
        const bool angle = TyIsBaseTypeOf(vtAngle, type);
        const double value = angle                                    ? 30.5 * kPi / 180
                             : type == vtGrade || type == vtSideSlope ? 0.05
                                                                      : 1234.56789;
        char text[128] = "";
        set->Format(type, &value, text, sizeof text);
        shown[type] = text;
    }
    shown[0] = GetBool(set, ClassId::VFmtParseAll, FmtProp::NorthFirst) ? "N-E" : "E-N";
    return shown;
}

struct OneChange {
    const char* name;
    char tab;                   // the page's mnemonic
    int control;                // the button clicked
    std::set<uint32_t> changed; // the kinds whose text the change is for (0: the coordinate order)
};

const std::set<uint32_t> kDistances = {vtDist,  vtEast,  vtElev,  vtHDist,
                                       vtNorth, vtSDist, vtVDist, vtChainage};
// Azimuths are the Orientation page's.
const std::set<uint32_t> kAngles = {vtAngle, vtHAng, vtVAng, vtElevMask};

std::set<uint32_t> Plus(std::set<uint32_t> kinds, std::initializer_list<uint32_t> more) {
    kinds.insert(more);
    return kinds;
}

const OneChange kChanges[] = {
    {"DistanceInUSFeet", 'G', IDC_US_FEET, kDistances},
    {"HeightsInFeet", 'G', IDC_HEIGHT_FEET, {vtTargHt, vtInstrHt}},
    {"Fahrenheit", 'G', IDC_FAHRENHEIT, {vtTemp}},
    {"Hectopascals", 'G', IDC_HPA, {vtPress}},
    {"EastFirst", 'G', IDC_ORDER_EN, {0}},
    {"DistanceSuffix", 'G', IDC_SHOW_SUFFIX, Plus(kDistances, {vtTargHt, vtInstrHt})},
    {"AnglesInGons", 'A', IDC_ANGLE_GONS, kAngles},
    {"AzimuthsFromSouth", 'O', IDC_AZIMUTH_SOUTH, {vtAzimuth}},
    {"LatitudesInDecimalDegrees", 'L', IDC_LATLONG_DD, {vtLat, vtLon}},
    {"PlainStations", 'R', IDC_STATION_PLAIN, {vtChainage}},
    {"GradesAsRatios", 'R', IDC_GRADE_RATIO, {vtGrade}},
};

class OneChangeTest : public ::testing::TestWithParam<OneChange> {};

TEST_P(OneChangeTest, ChangesOnlyTheKindsItIsFor) {
    const OneChange& change = GetParam();
    FormatterSet set;
    // The display precisions a project gives its set.
    ASSERT_TRUE(set->SetPrecision(vtAngle, 6));
    ASSERT_TRUE(set->SetPrecision(vtHAng, 2));
    ASSERT_TRUE(set->SetPrecision(vtScaleF, 12));
    const std::map<uint32_t, std::string> before = Shown(set.get());
    EXPECT_EQ("+ 30\xB0 30' 00.00\"", before.at(vtHAng));
    EXPECT_EQ("1234.567890000000", before.at(vtScaleF));
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) { SelectTab(s, change.tab); },
                                 [&](HWND s) {
                                     HWND page = PageWith(s, change.control);
                                     ASSERT_NE(nullptr, page);
                                     Click(page, change.control);
                                 },
                                 [](HWND s) { PostMessageA(s, WM_COMMAND, IDOK, 0); }}));
    const std::map<uint32_t, std::string> after = Shown(set.get());
    for (const auto& [type, text] : before) {
        if (change.changed.count(type))
            EXPECT_NE(text, after.at(type)) << "kind " << type << " should change";
        else
            EXPECT_EQ(text, after.at(type)) << "kind " << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, OneChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<OneChange>& info) { return info.param.name; });

// The sheet itself changes nothing: OK without a click keeps every text, the scale factor's
// twelve decimals and the horizontal angle's sign character and two decimals among them.
TEST(OneChange, OkWithoutAChangeKeepsEveryText) {
    FormatterSet set;
    ASSERT_TRUE(set->SetPrecision(vtHAng, 2));
    ASSERT_TRUE(set->SetPrecision(vtScaleF, 12));
    const std::map<uint32_t, std::string> before = Shown(set.get());
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[](HWND s) { SelectTab(s, 'A'); }, [](HWND s) { SelectTab(s, 'L'); },
                                 [](HWND s) { SelectTab(s, 'O'); }, [](HWND s) { SelectTab(s, 'R'); },
                                 [](HWND s) { PostMessageA(s, WM_COMMAND, IDOK, 0); }}));
    EXPECT_EQ(before, Shown(set.get()));
    EXPECT_EQ("+ 30\xB0 30' 00.00\"", Shown(set.get()).at(vtHAng));
    EXPECT_EQ("1234.567890000000", Shown(set.get()).at(vtScaleF));
}

} // namespace
