// The node dialog under Wine on nodes of the transformation library: the rows built from the
// flat property numbering, combo boxes for enumerations that may change, read-only forms,
// storing on focus changes and on Close with the bad-value message, and Calculate on a
// calculated datum inside [calculated datum, UTM], driven through the nested Calculate
// Parameters dialog; the parameters that come back are those the typed points were made with.
#include "nodedialog.h"

#include "baselib/angles.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "objecttext.h"
#include "objserver/valuetypes.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"
#include "treepictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cstest::For;
using cstest::Make;
using testkit::PostCommand;

// Row r of the dialog uses the ids kLabel0 + r, kEdit0 + r and kCombo0 + r, so row 2 has label
// 505, edit 516 and combo box 527. The bases lie 11 apart, so the ids stay distinct only for rows
// 0 to 10.
constexpr int kLabel0 = 503, kEdit0 = 514, kCombo0 = 525, kCalculate = 502;
constexpr double kDeg = baselib::kRadiansPerDegree;
constexpr double kArcSecond = kDeg / 3600.0;

// What one visible row looks like at the moment a step runs. The equality operator lets a test
// compare a whole dialog in one EXPECT_EQ, and the stream operator below makes a mismatch
// readable. The enabled state is the edit's own and is recorded even when a combo box stands in
// front of a hidden edit.
struct RowState {
    std::string label;
    bool editShown, editEnabled, comboShown;
    std::string text; // the edit's text, or the combo box's selected entry
    bool operator==(const RowState& o) const {
        return label == o.label && editShown == o.editShown && editEnabled == o.editEnabled &&
               comboShown == o.comboShown && text == o.text;
    }
};
std::ostream& operator<<(std::ostream& out, const RowState& r) {
    return out << "{" << r.label << (r.editShown ? " edit" : "") << (r.editEnabled ? " enabled" : "")
               << (r.comboShown ? " combo" : "") << " '" << r.text << "'}";
}

// Tests the control's own style bit. IsWindowVisible would also ask whether the parents are
// visible, so it would answer no for every control of a dialog that is not on screen yet.
bool Shown(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Reads the controls themselves, so the result is what a user would see and not what the node
// holds.
std::vector<RowState> Rows(HWND dialog) {
    std::vector<RowState> rows;
    for (int row = 0; row < NodeDialog::kRows; ++row) {
        HWND label = GetDlgItem(dialog, kLabel0 + row), edit = GetDlgItem(dialog, kEdit0 + row),
             combo = GetDlgItem(dialog, kCombo0 + row);
        // A row counts as unused when its label is hidden. Skipped rows leave no gap, so an index
        // into the result equals the row number only while the used rows come first.
        if (!Shown(label)) continue;
        std::string text = testkit::WindowText(edit);
        if (Shown(combo)) {
            const auto items = cstest::ComboItems(combo);
            // CB_GETCURSEL gives a negative value when nothing is selected. That case becomes "?",
            // which no expected row contains, so a missing selection fails the comparison instead
            // of indexing out of range.
            const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
            text = selected >= 0 && size_t(selected) < items.size() ? items[size_t(selected)] : "?";
        }
        rows.push_back(
            {testkit::WindowText(label), Shown(edit), IsWindowEnabled(edit) != FALSE, Shown(combo), text});
    }
    return rows;
}

// Each test builds a fresh sequence, appends the nodes it needs and hands one of them to Run with
// a list of steps. The steps act on the live dialog and copy what they see into locals of the
// test, and the expectations follow once Run has returned. Only the sequence is deleted at the
// end; the tests never delete an appended node themselves.
class NodeDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        LoadTreePictures(GetModuleHandleA(nullptr));
        // The precision matters most to the Calculate test, which types formatted coordinates into
        // a grid: digits lost in the text are lost to the solution too. An ASSERT that fails in
        // SetUp keeps the test body from running.
        for (uint32_t type : {vtLat, vtLon})
            ASSERT_TRUE(units_->SetPrecision(type, 8));
        for (uint32_t type : {vtElev, vtNorth, vtEast})
            ASSERT_TRUE(units_->SetPrecision(type, 6));
        sequence_ = Make<VTransformSequence>(ClassId::VTransformSequence);
        ASSERT_NE(sequence_, nullptr);
    }
    void TearDown() override {
        SvrDeleteObject(sequence_);
        // Pairs with the LoadTreePictures call in SetUp.
        ReleaseTreePictures();
    }

    // Uses EXPECT because the ASSERT macros of GoogleTest return without a value and so do not
    // compile in a function that returns a pointer.
    VXFormBase* Append(uint32_t classId) {
        VXFormBase* node = Make<VXFormBase>(classId);
        EXPECT_NE(node, nullptr);
        EXPECT_TRUE(sequence_->AppendNode(node));
        return node;
    }
    // Resets the script position, so the one owner can serve any number of runs. With
    // cancelWhenDone set, a script that does not close the dialog itself ends with IDCANCEL, which
    // is the result several tests expect. Steps may capture locals by reference because they run
    // before this call returns.
    int Run(VXFormBase* node, uint16_t step, bool editable, std::vector<cstest::Step> steps) {
        owner_.steps = std::move(steps);
        owner_.next = 0;
        owner_.cancelWhenDone = true;
        return RunNodeDialog(&owner_, node, units_.get(), sequence_, step, false, editable);
    }
    // Formats through the same formatter set the dialog is given, so expected texts follow the
    // precisions chosen in SetUp instead of being spelled out in the tests.
    std::string Text(uint32_t type, double value) {
        char text[80] = "";
        units_->Format(type, &value, text, sizeof text);
        return text;
    }

    testkit::DialogScriptOwner owner_{"Node owner", 30, 30, 700, 500};
    cstest::FormatterSet units_;
    VTransformSequence* sequence_ = nullptr;
};

// Sets zone 32 south and returns the same node, so the call can wrap Append.
VXFormBase* MakeUtm(VXFormBase* utm) {
    const uint32_t zone = 32, south = nsSouth;
    SvrSetPropValue(utm, ClassId::VUTM, UtmProp::Zone, &zone);
    SvrSetPropValue(utm, ClassId::VUTM, UtmProp::Hemisphere, &south);
    return utm;
}

TEST_F(NodeDialogTest, AUtmNodeShowsNameZoneAndAHemisphereCombo) {
    VXFormBase* utm = MakeUtm(Append(ClassId::VUTM));
    std::vector<RowState> rows;
    std::string caption;
    // Starts as the opposite of the expected value, so the test fails if the step never runs.
    bool calculateShown = true;
    LONG dialogBottom = 0, lowest = 0;
    std::vector<std::string> hemispheres;
    const int result = Run(utm, 1, true,
                           {[&](HWND dialog) {
                                rows = Rows(dialog);
                                caption = testkit::WindowText(dialog);
                                calculateShown = Shown(GetDlgItem(dialog, kCalculate));
                                // Row 2 is the hemisphere, the third row after name and zone.
                                hemispheres = cstest::ComboItems(GetDlgItem(dialog, kCombo0 + 2));
                                RECT window = {}, edit = {}, calculate = {};
                                GetWindowRect(dialog, &window);
                                GetWindowRect(GetDlgItem(dialog, kEdit0 + 2), &edit);
                                GetWindowRect(GetDlgItem(dialog, kCalculate), &calculate);
                                dialogBottom = window.bottom;
                                // Both rectangles are taken although the edit of row 2 and the
                                // Calculate button are hidden here; a hidden window still has its
                                // place. With bottoms at 300 and 280 the dialog would have to end
                                // at 305.
                                lowest = std::max(edit.bottom, calculate.bottom);
                            },
                            [&](HWND dialog) { cstest::Screenshot(dialog, "coordsysmgr_node_utm"); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(caption, "Edit UTM");
    EXPECT_FALSE(calculateShown);
    // The hemisphere row has its edit hidden but still enabled, with the combo box shown in its
    // place.
    EXPECT_EQ(rows, (std::vector<RowState>{{"Name:", true, true, false, "UTM"},
                                           {"Zone:", true, true, false, "32"},
                                           {"Hemisphere:", false, true, true, "South"}}));
    EXPECT_EQ(hemispheres, (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(dialogBottom, lowest + 5);
    // The empty name became the class description before the dialog and stays so.
    EXPECT_EQ(TextProperty(utm, ClassId::VXFormBase, XFormBaseProp::Name), "UTM");
}

// With editable false no combo box appears, not even for the hemisphere. The edit takes its place
// and must show the word "South", not the stored number.
TEST_F(NodeDialogTest, AReadOnlyDialogShowsTheEnumerationLabelInADisabledEdit) {
    VXFormBase* utm = MakeUtm(Append(ClassId::VUTM));
    std::vector<RowState> rows;
    Run(utm, 1, false, {[&](HWND dialog) { rows = Rows(dialog); }});
    EXPECT_EQ(rows, (std::vector<RowState>{{"Name:", true, false, false, "UTM"},
                                           {"Zone:", true, false, false, "32"},
                                           {"Hemisphere:", true, false, false, "South"}}));
}

TEST_F(NodeDialogTest, ARowIsStoredWhenItsEditLosesTheFocusOrItsComboConfirms) {
    VXFormBase* utm = MakeUtm(Append(ClassId::VUTM));
    // Neither starting value is an expected result, so a read that leaves the variable alone
    // cannot pass.
    uint8_t zone = 0;
    uint32_t hemisphere = 9;
    std::string zoneShown;
    Run(utm, 1, true, {[&](HWND dialog) {
            // Row 1 must hold the focus before its text changes, or moving to row 0 would not be a
            // loss of focus for row 1 and nothing would trigger the store.
            SetFocus(GetDlgItem(dialog, kEdit0 + 1));
            SetDlgItemTextA(dialog, kEdit0 + 1, "17");
            SetFocus(GetDlgItem(dialog, kEdit0));
            // Read while the dialog is still open, which shows that leaving the row stored the
            // value without waiting for Close.
            SvrGetPropValue(utm, ClassId::VUTM, UtmProp::Zone, &zone);
            HWND combo = GetDlgItem(dialog, kCombo0 + 2);
            SendMessageA(combo, CB_SETCURSEL, nsNorth, 0);
            // CB_SETCURSEL changes the selection without notifying the parent, so the step sends
            // the confirmation a user's choice would have produced.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCombo0 + 2, CBN_SELENDOK), LPARAM(combo));
            SvrGetPropValue(utm, ClassId::VUTM, UtmProp::Hemisphere, &hemisphere);
            zoneShown = testkit::WindowText(GetDlgItem(dialog, kEdit0 + 1));
        }});
    EXPECT_EQ(zone, 17);
    EXPECT_EQ(hemisphere, uint32_t(nsNorth));
    EXPECT_EQ(zoneShown, "17");
}

TEST_F(NodeDialogTest, TwoBadValuesOnCloseWarnTwiceAndTheDialogStaysOpen) {
    VXFormBase* mercator = Append(ClassId::VTransverseMercator);
    // A value other than zero, so the text that comes back can be told from a field that was
    // merely reset.
    const double easting = 500000.0;
    SvrSetPropValue(mercator, ClassId::VProjectionBase, ProjectionBaseProp::FalseEasting, &easting);
    // Both answerers exist before the dialog runs, because the message boxes come up inside Run
    // and would otherwise wait for a user.
    testkit::BoxAnswerer eastingBox("Bad value for FalseEasting", IDOK);
    testkit::BoxAnswerer northingBox("Bad value for FalseNorthing", IDOK);
    std::vector<std::string> labels;
    bool stillOpen = false;
    std::string eastingShown;
    const int result = Run(mercator, 2, true,
                           {[&](HWND dialog) {
                                for (const RowState& row : Rows(dialog))
                                    labels.push_back(row.label);
                                // Rows 1 and 2 get text that is no number and row 0 a valid name.
                                // That both boxes are found shows that the first bad row does not
                                // end the check of the others.
                                SetDlgItemTextA(dialog, kEdit0 + 1, "east");
                                SetDlgItemTextA(dialog, kEdit0 + 2, "north");
                                SetDlgItemTextA(dialog, kEdit0, "Renamed");
                                PostCommand(dialog, IDOK);
                            },
                            [&](HWND dialog) {
                                stillOpen = IsWindowVisible(dialog) != FALSE;
                                eastingShown = testkit::WindowText(GetDlgItem(dialog, kEdit0 + 1));
                            }});
    EXPECT_TRUE(eastingBox.Found());
    EXPECT_TRUE(northingBox.Found());
    EXPECT_TRUE(stillOpen);
    // The IDOK command was refused, so the dialog ended only through the cancel that follows the
    // last step.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(labels, (std::vector<std::string>{"Name:", "FalseEasting:", "FalseNorthing:", "OriginLatitude:",
                                                "OriginLongitude:", "ScaleFactor:"}));
    EXPECT_EQ(eastingShown, Text(vtEast, easting)) << "the old value comes back";
    // The good row was stored even though others failed.
    EXPECT_EQ(TextProperty(mercator, ClassId::VXFormBase, XFormBaseProp::Name), "Renamed");
}

// A distance typed with a unit suffix is read in that unit, the longest suffix that ends the
// text naming it: the false easting of a transverse Mercator node, typed and left.
TEST_F(NodeDialogTest, ASuffixedDistanceIsReadInItsUnit) {
    // The cases separate units that are easily confused. "5 mm" also ends in "m" but must give
    // 0.005. "1000ft" is about 304.8006 m while "1000'" is exactly 304.8, a gap far above the 1e-9
    // tolerance. "250m" needs no space, and a bare "7" counts as metres.
    const struct {
        const char* typed;
        double metres; // from the unit definitions: 1 ft = 1200/3937 m (U.S. survey); the
                       // nautical mile is the run-time library's 1 / 0.0005399568022747156 m
    } cases[] = {
        {"500 km", 500000.0},
        {"5 mm", 0.005},
        {"12 cm", 0.12},
        {"250m", 250.0},
        {"3 nm", 3 / 0.0005399568022747156},
        {"1000ft", 1200000.0 / 3937.0},
        {"1000'", 304.8},
        {"7", 7.0},
    };
    VXFormBase* mercator = Append(ClassId::VTransverseMercator);
    std::vector<double> stored;
    std::vector<std::string> shown;
    Run(mercator, 2, true, {[&](HWND dialog) {
            for (const auto& c : cases) {
                // All cases go through the same row of one dialog, so each must take the focus
                // back to row 1 before it types.
                SetFocus(GetDlgItem(dialog, kEdit0 + 1));
                SetDlgItemTextA(dialog, kEdit0 + 1, c.typed);
                SetFocus(GetDlgItem(dialog, kEdit0 + 2)); // leaving the row stores it
                double easting = -1;
                SvrGetPropValue(mercator, ClassId::VProjectionBase, ProjectionBaseProp::FalseEasting,
                                &easting);
                stored.push_back(easting);
                // Leaving the row also rewrites its text: "500 km" must now read as 500000 metres
                // does in the formatter.
                shown.push_back(testkit::WindowText(GetDlgItem(dialog, kEdit0 + 1)));
            }
            cstest::Screenshot(dialog, "coordsysmgr_node_suffixed_distance");
        }});
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(stored[i], cases[i].metres, 1e-9) << cases[i].typed;
        EXPECT_EQ(shown[i], Text(vtEast, cases[i].metres)) << cases[i].typed;
    }
}

// The seven parameters of a calculated datum (properties 3-9 of 0x1405).
std::vector<double> DatumValues(VXFormBase* datum) {
    // Relies on the seven property numbers being consecutive from ShiftX. Indexes 0 to 2 are the
    // shifts in metres, 3 to 5 the rotations in radians and 6 the scale factor.
    std::vector<double> values(7);
    for (uint16_t i = 0; i < 7; ++i)
        SvrGetPropValue(datum, ClassId::VCalculatedDatum, uint16_t(UserDatumProp::ShiftX + i), &values[i]);
    return values;
}
// The vector must hold at least seven values in the order DatumValues returns; the index is not
// checked.
void SetDatumValues(VXFormBase* datum, const std::vector<double>& values) {
    for (uint16_t i = 0; i < 7; ++i)
        SvrSetPropValue(datum, ClassId::VCalculatedDatum, uint16_t(UserDatumProp::ShiftX + i), &values[i]);
}

// Known parameters are put into the datum, five positions are run through datum and UTM, and the
// datum is then reset. The dialog gets only the formatted points and must find the parameters
// again. The second Calculate starts from the recovered parameters instead of the neutral ones, so
// agreement both times shows that the result does not depend on what the datum held before.
TEST_F(NodeDialogTest, CalculateOnTheFirstStepRecoversTheParametersAgainAndAgain) {
    VXFormBase* datum = Append(ClassId::VCalculatedDatum);
    MakeUtm(Append(ClassId::VUTM));
    const uint32_t north = nsNorth;
    // MakeUtm leaves the zone in the southern hemisphere, but the positions lie near 47 degrees
    // north. Their longitudes, 10.40 to 11.60 degrees east, fall inside zone 32, which spans 6 to
    // 12.
    SvrSetPropValue(sequence_->GetNode(1), ClassId::VUTM, UtmProp::Hemisphere, &north);
    // tX, tY, tZ (m), rX, rY, rZ (radians), scale.
    const std::vector<double> params = {
        -87.25, 98.5, -121.75, -2.5 * kArcSecond, 1.25 * kArcSecond, 3.75 * kArcSecond, 1.000005};
    const double positions[][3] = {{47.10, 10.90, 512.0},
                                   {47.45, 11.60, 830.5},
                                   {46.80, 11.35, 1210.0},
                                   {47.30, 10.40, 450.25},
                                   {46.95, 10.65, 699.0}};
    SetDatumValues(datum, params);
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : positions) {
        double llh[3] = {p[0] * kDeg, p[1] * kDeg, p[2]}, grid[3] = {0, 0, 0};
        std::vector<std::string> row = {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])};
        sequence_->ForwardAll(llh, grid);
        // ForwardAll leaves the easting in element 0 and the northing in element 1, while the
        // grid's columns take the northing first, hence the swapped indexes.
        row.insert(row.end(), {Text(vtNorth, grid[1]), Text(vtEast, grid[0]), Text(vtElev, grid[2])});
        rows.push_back(row);
    }
    // The neutral set has a scale factor of 1, not 0. Without this reset the final check would
    // pass even if Calculate did nothing.
    SetDatumValues(datum, {0, 0, 0, 0, 0, 0, 1});

    const std::string caption = "Edit Ellipsoid: Calculated Parameters";
    // Data cells count from 1 and the column comes before the row, so rows[0][0], the first
    // latitude, goes to column 1, row 1.
    auto typePoints = [&](HWND calc) {
        HWND grid = GetDlgItem(calc, 601);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                SSSetData(grid, SS_COORD(c + 1), SS_COORD(r + 1), rows[r][c].c_str());
        PostCommand(calc, IDOK);
    };
    std::vector<double> first;
    bool calculateShown = false;
    // Five steps alternate between the two dialogs: the node dialog opens the nested one, the
    // nested one takes the points and closes with OK, and the node dialog gets control back. The
    // last step closes with OK itself, so the result is IDOK here.
    const int result = Run(datum, 1, true,
                           {For(owner_, caption,
                                [&](HWND d) {
                                    calculateShown = Shown(GetDlgItem(d, kCalculate));
                                    PostCommand(d, kCalculate);
                                }),
                            For(owner_, "Calculate Parameters", typePoints),
                            For(owner_, caption,
                                [&](HWND d) {
                                    // Taken between the two calculations with the node dialog
                                    // still open, so the datum must already hold the parameters
                                    // when the nested dialog closes.
                                    first = DatumValues(datum);
                                    PostCommand(d, kCalculate);
                                }),
                            For(owner_, "Calculate Parameters", typePoints),
                            For(owner_, caption, [&](HWND d) { PostCommand(d, IDOK); })});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(calculateShown);
    ASSERT_EQ(first.size(), 7u);
    for (const std::vector<double>& got : {first, DatumValues(datum)}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], params[i], 0.001) << "shift " << i;
            // Rotations are compared in arc-seconds and the scale below in parts per million, so
            // one tolerance of 0.001 suits them: 1.000005 is compared as 5 ppm. In radians the
            // same number would let errors of about 200 arc-seconds pass.
            EXPECT_NEAR(got[3 + i] / kArcSecond, params[3 + i] / kArcSecond, 0.001) << "rotation " << i;
        }
        EXPECT_NEAR((got[6] - 1.0) * 1e6, (params[6] - 1.0) * 1e6, 0.001) << "scale";
    }
}

} // namespace
