// The Calculate Parameters dialog under Wine: its grid set up, rows typed into it, OK pressed
// and the warnings answered by the box answerer; the datum object of the transformation
// library receives the parameters, which must come back as those the points were made with.
#include "calcdialog.h"

#include "baselib/angles.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "geoxform/kernel/geocentric.h"
#include "geoxform/kernel/helmert3d.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "objserver/valuetypes.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>
#include <math.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the real dialog on points whose answer is known. MadeRows puts kParams into the datum,
// computes destination points from fixed source positions, turns both into texts and resets the
// datum; Run then opens the dialog with scripted steps that fill the grid and press OK.
// ExpectRecovered compares what the dialog wrote into the datum with kParams. The fixture's datum
// and optional sequence are shared by all these steps, so a test must set the ellipsoid and
// complete the sequence before it makes rows.
constexpr double kDeg = baselib::kRadiansPerDegree;
constexpr double kArcSecond = kDeg / 3600.0;
constexpr int kInternational1924 = 18; // the ellipsoid table's entry

using cstest::Make;

// The seven datum values (properties 3-9 of 0x1405).
std::vector<double> DatumValues(VCalculatedDatum* datum) {
    // Relies on the seven property numbers following one another from ShiftX, in the order of
    // kParams: three shifts, three rotations, scale. Index 6 is thus the scale.
    std::vector<double> values(7);
    for (uint16_t i = 0; i < 7; ++i)
        SvrGetPropValue(datum, ClassId::VCalculatedDatum, static_cast<uint16_t>(UserDatumProp::ShiftX + i),
                        &values[i]);
    return values;
}

void SetDatumValues(VCalculatedDatum* datum, const std::vector<double>& values) {
    for (uint16_t i = 0; i < 7; ++i)
        SvrSetPropValue(datum, ClassId::VCalculatedDatum, static_cast<uint16_t>(UserDatumProp::ShiftX + i),
                        &values[i]);
}

// tX, tY, tZ (m), rX, rY, rZ (radians), scale: several arc-seconds and 5 ppm.
const std::vector<double> kParams = {
    -87.25, 98.5, -121.75, -2.5 * kArcSecond, 1.25 * kArcSecond, 3.75 * kArcSecond, 1.000005};
// The neutral transformation: no shift, no rotation, scale 1. Tests also use it as a marker, since
// a datum that still holds exactly these values was not written by the dialog.
const std::vector<double> kUnset = {0, 0, 0, 0, 0, 0, 1};

// Source positions on WGS84: latitude, longitude (degrees), height.
const double kPositions[][3] = {{47.10, 10.90, 512.0},
                                {47.45, 11.60, 830.5},
                                {46.80, 11.35, 1210.0},
                                {47.30, 10.40, 450.25},
                                {46.95, 10.65, 699.0}};

// Each test gets a fresh formatter and datum. sequence_ stays null unless the test makes one, and
// that choice decides how MadeRows computes the destination and what TearDown deletes.
class CalcDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        formatters_ = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr));
        ASSERT_NE(formatters_, nullptr);
        formatters_->ResetDefaults();
        // Texts fine enough for the millimetre: 1e-8" of arc and 1e-6 m.
        for (uint32_t type : {vtLat, vtLon})
            ASSERT_TRUE(formatters_->SetPrecision(type, 8));
        // Rounding in the texts stays far below the tolerances of ExpectRecovered: 1e-8
        // arc-seconds of latitude is about 0.3 micrometres on the ground, and 1e-6 m is one
        // micrometre.
        for (uint32_t type : {vtElev, vtNorth, vtEast})
            ASSERT_TRUE(formatters_->SetPrecision(type, 6));
        datum_ = Make<VCalculatedDatum>(ClassId::VCalculatedDatum);
        ASSERT_NE(datum_, nullptr);
    }
    // Once a sequence exists, only the sequence is deleted here. A test that makes one must
    // therefore append the datum to it or delete the datum itself.
    void TearDown() override {
        if (sequence_ != nullptr)
            SvrDeleteObject(sequence_); // owns the datum when it took it
        else
            SvrDeleteObject(datum_);
        SvrDeleteObject(formatters_);
    }

    std::string Text(uint32_t type, double value) {
        char text[80] = "";
        formatters_->Format(type, &value, text, sizeof text);
        return text;
    }

    // A row of six typed texts per position: the source on WGS84 and the destination made with
    // the transformation library from kParams, geodetic on the datum's ellipsoid or, with a
    // sequence, in its output coordinates.
    std::vector<std::vector<std::string>> MadeRows(int count) {
        // The datum holds the answer only while the rows are computed. A sequence, if there is
        // one, must already contain the datum, or its shift would be missing from the destination.
        SetDatumValues(datum_, kParams);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < count; ++i) {
            double llh[3] = {kPositions[i][0] * kDeg, kPositions[i][1] * kDeg, kPositions[i][2]};
            std::vector<std::string> row = {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])};
            if (sequence_ != nullptr) {
                double grid[3] = {0, 0, 0};
                sequence_->ForwardAll(llh, grid);
                // The sequence puts east in element 0 and north in element 1, while the dialog's
                // columns want north first, hence the swapped indices.
                row.insert(row.end(), {Text(vtNorth, grid[1]), Text(vtEast, grid[0]), Text(vtElev, grid[2])});
            } else {
                // Forward overwrites llh in place, so the source texts had to be made before this
                // call.
                datum_->Forward(nullptr, llh);
                row.insert(row.end(), {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])});
            }
            rows.push_back(row);
        }
        // Without this reset the dialog would start from the right answer, and a test could pass
        // without anything having been calculated.
        SetDatumValues(datum_, kUnset);
        return rows;
    }

    using Step = std::function<void(HWND dialog)>;
    // Executes the dialog with the given steps. The script cancels the dialog once the steps are
    // done, so IDCANCEL tells a test that no step closed it, and IDOK that the dialog accepted its
    // input. nodeIndex is the datum's place in the sequence, 0 for the first node.
    int Run(std::vector<Step> steps, uint16_t nodeIndex = 0) {
        testkit::DialogScriptOwner owner("Calculate owner", 30, 30, 700, 500);
        owner.steps = std::move(steps);
        owner.cancelWhenDone = true;
        CalcDialog dialog(&owner, formatters_, sequence_, datum_, nodeIndex);
        return dialog.Execute();
    }

    static HWND Grid(HWND dialog) { return GetDlgItem(dialog, 601); }
    // Shifts the zero-based vectors to the grid's cells, which count from 1: rows[1][4] lands in
    // column 5, row 2 when firstRow is 1.
    static void Fill(HWND dialog, const std::vector<std::vector<std::string>>& rows, int firstRow = 1) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                SSSetData(Grid(dialog), static_cast<SS_COORD>(c + 1), static_cast<SS_COORD>(firstRow + r),
                          rows[r][c].c_str());
    }
    static std::string Header(HWND dialog, int col) {
        char text[SPREADKIT_TEXT_MAX + 1] = "";
        SSGetData(Grid(dialog), col, 0, text);
        return text;
    }

    // Compares in units that suit one tolerance of 0.001: metres, arc-seconds and parts per
    // million, where a scale of 1.000005 reads as 5. The conversion matters: 0.001 radians is
    // about 206 arc-seconds, so raw rotations of a few arc-seconds would pass even if they came
    // back as zero.
    void ExpectRecovered(const char* what) {
        const std::vector<double> got = DatumValues(datum_);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], kParams[i], 0.001) << what << " shift " << i;
            EXPECT_NEAR(got[3 + i] / kArcSecond, kParams[3 + i] / kArcSecond, 0.001)
                << what << " rotation " << i;
        }
        EXPECT_NEAR((got[6] - 1.0) * 1e6, (kParams[6] - 1.0) * 1e6, 0.001) << what << " scale";
    }

    VFmtParseAll* formatters_ = nullptr;
    VCalculatedDatum* datum_ = nullptr;
    VTransformSequence* sequence_ = nullptr;
};

TEST_F(CalcDialogTest, SetsUpTheGridAndKeepsAScreenshot) {
    std::vector<std::string> headers;
    SS_COORD activeCol = 0, activeRow = 0;
    int widths[7] = {};
    RECT client = {};
    const int result = Run({
        [&](HWND dialog) {
            for (int col = 1; col <= 6; ++col)
                headers.push_back(Header(dialog, col));
            SSGetActiveCell(Grid(dialog), &activeCol, &activeRow);
            for (int col = 0; col <= 6; ++col)
                SSGetColWidthInPixels(Grid(dialog), col, &widths[col]);
            GetClientRect(Grid(dialog), &client);
            EXPECT_EQ(SSGetMaxCols(Grid(dialog)), 6);
            EXPECT_EQ(SSGetMaxRows(Grid(dialog)), 20);
            EXPECT_EQ(GetFocus(), Grid(dialog));
            for (short option : {1, 13, 15, 18, 21, 22, 23, 24})
                EXPECT_TRUE(SSGetBool(Grid(dialog), option)) << option;
            for (short option : {5, 6, 10})
                EXPECT_FALSE(SSGetBool(Grid(dialog), option)) << option;
            // The rows go in during the first step so that the picture taken in the second shows a
            // filled grid.
            Fill(dialog, MadeRows(3));
        },
        [&](HWND dialog) { testkit::SaveScreenshot(dialog, "coordsysmgr_calculate_parameters"); },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(headers, (std::vector<std::string>{"Latitude", "Longitude", "Height", "Local Lat", "Local Lon",
                                                 "Local Ht"}));
    EXPECT_EQ(activeCol, 1);
    EXPECT_EQ(activeRow, 1);
    // The last column takes the remainder of the division: a client width of 645 with a header of
    // 40 gives five columns of 100 pixels and a sixth of 105.
    const int share = (client.right - widths[0]) / 6;
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(widths[col], share) << col;
    EXPECT_EQ(widths[6], client.right - widths[0] - 5 * share);
    // MadeRows reset the datum and OK was not pressed, so a change here would mean that opening or
    // cancelling the dialog writes to it.
    EXPECT_EQ(DatumValues(datum_), kUnset);
}

TEST_F(CalcDialogTest, TabPastTheGridGoesToOkAndBackToHelp) {
    HWND next = nullptr, previous = nullptr, ok = nullptr, help = nullptr;
    Run({[&](HWND dialog) {
        ok = GetDlgItem(dialog, IDOK);
        help = GetDlgItem(dialog, IDHELP);
        // Sends the grid's notification by hand in place of a key press. SendMessage returns only
        // after the dialog has handled it, so the focus can be read on the next line.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(601, SSN_TABNEXT), LPARAM(Grid(dialog)));
        next = GetFocus();
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(601, SSN_TABPREVIOUS), LPARAM(Grid(dialog)));
        previous = GetFocus();
    }});
    EXPECT_EQ(next, ok);
    EXPECT_EQ(previous, help);
}

TEST_F(CalcDialogTest, WithoutASequenceRecoversOnTheDatumsOwnEllipsoid) {
    const uint32_t ellipsoid = kInternational1924;
    // Has to come before MadeRows: the destination latitudes, longitudes and heights refer to the
    // datum's ellipsoid, so rows made on another one would not lead back to kParams.
    ASSERT_TRUE(SvrSetPropValue(datum_, ClassId::VCalculatedDatum, UserDatumProp::Ellipsoid, &ellipsoid));
    const auto rows = MadeRows(5);
    const int result = Run({[&](HWND dialog) {
        Fill(dialog, rows);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(result, IDOK);
    ExpectRecovered("own ellipsoid");
}

// Three complete rows remain, enough for a solution, as the refusal of two rows below shows. If
// the dialog read on past the empty cell, the texts of row 5 would bring a warning instead of
// IDOK.
TEST_F(CalcDialogTest, AnEmptyFirstColumnEndsTheList) {
    auto rows = MadeRows(4);
    rows.push_back({"not", "a", "point", "at", "all", "!"});
    rows[3][0] = ""; // row 4 ends the list; rows 4 and 5 would not parse
    const int result = Run({[&](HWND dialog) {
        Fill(dialog, rows);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(result, IDOK);
    ExpectRecovered("three rows");
}

TEST_F(CalcDialogTest, PlaneOutputTakesNorthEastElevationThroughTheSequence) {
    sequence_ = Make<VTransformSequence>(ClassId::VTransformSequence);
    ASSERT_NE(sequence_, nullptr);
    // The datum goes in first, so it is node 0, the index Run passes by default, and the sequence
    // owns it from here on.
    ASSERT_TRUE(sequence_->AppendNode(datum_));
    VXFormBase* utm = Make<VXFormBase>(ClassId::VUTM);
    // Zone 32 covers 6 to 12 degrees east, which holds all source longitudes, 10.40 to 11.60.
    const uint32_t zone = 32;
    ASSERT_TRUE(SvrSetPropValue(utm, ClassId::VUTM, 0, &zone));
    ASSERT_TRUE(sequence_->AppendNode(utm));
    // Made only now, with both nodes in place, because MadeRows takes the destination from the
    // complete sequence.
    const auto rows = MadeRows(5);
    std::vector<std::string> headers;
    const int result = Run({[&](HWND dialog) {
        for (int col = 4; col <= 6; ++col)
            headers.push_back(Header(dialog, col));
        Fill(dialog, rows);
        testkit::PostCommand(dialog, IDOK);
    }});
    EXPECT_EQ(headers, (std::vector<std::string>{"North", "East", "Elevation"}));
    EXPECT_EQ(result, IDOK);
    ExpectRecovered("UTM output");
}

TEST_F(CalcDialogTest, ANodeBeingAddedTakesTheWholeSequenceOnTheSourceSide) {
    // The sequence holds one user datum on Clarke 1866; the calculated datum (on International
    // 1924) is not in it yet, at index 1: the source points go through the user datum, the
    // destination points stay geodetic on the calculated datum's ellipsoid.
    sequence_ = Make<VTransformSequence>(ClassId::VTransformSequence);
    ASSERT_NE(sequence_, nullptr);
    VDatum* user = Make<VDatum>(ClassId::VUserDatum);
    ASSERT_NE(user, nullptr);
    const uint32_t clarke1866 = 5, international = kInternational1924;
    const double userShift[3] = {120.0, -35.5, 80.25};
    ASSERT_TRUE(SvrSetPropValue(user, ClassId::VUserDatum, UserDatumProp::Ellipsoid, &clarke1866));
    for (uint16_t i = 0; i < 3; ++i)
        SvrSetPropValue(user, ClassId::VUserDatum, static_cast<uint16_t>(UserDatumProp::ShiftX + i),
                        &userShift[i]);
    ASSERT_TRUE(sequence_->AppendNode(user));
    ASSERT_TRUE(SvrSetPropValue(datum_, ClassId::VCalculatedDatum, UserDatumProp::Ellipsoid, &international));

    // The user datum's ellipsoid is needed below as the starting surface of the calculated datum's
    // shift. Positions on WGS84 pass null there instead.
    XfEllipsoidPair userPair = {};
    user->GetEllipsoidParams(&userPair);
    SetDatumValues(datum_, kParams);
    std::vector<std::vector<std::string>> rows;
    // MadeRows cannot serve here: with a sequence present it would run only the sequence, which
    // lacks the calculated datum. The loop chains the two shifts by hand, and their order must
    // match the sequence followed by the new node.
    for (const auto& position : kPositions) {
        double llh[3] = {position[0] * kDeg, position[1] * kDeg, position[2]};
        std::vector<std::string> row = {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])};
        user->Forward(nullptr, llh);     // WGS84 to Clarke 1866, as the sequence carries it
        datum_->Forward(&userPair, llh); // then the calculated datum's own shift
        row.insert(row.end(), {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])});
        rows.push_back(row);
    }
    SetDatumValues(datum_, kUnset);
    std::vector<std::string> headers;
    const int result = Run({[&](HWND dialog) {
                               for (int col = 4; col <= 6; ++col)
                                   headers.push_back(Header(dialog, col));
                               Fill(dialog, rows);
                               testkit::PostCommand(dialog, IDOK);
                           }},
                           1);
    // The output of the node being added is geodetic, so the destination columns carry the local
    // names and not north and east.
    EXPECT_EQ(headers, (std::vector<std::string>{"Local Lat", "Local Lon", "Local Ht"}));
    EXPECT_EQ(result, IDOK);
    ExpectRecovered("node being added");
    SvrDeleteObject(datum_); // the sequence owns only the user datum
    datum_ = nullptr;
}

// One case of the refusal table. The rows come from a function because most cases start from
// MadeRows, which needs the running fixture; message is the text the box answerer is given to look
// for.
struct Refusal {
    const char* what;
    std::function<std::vector<std::vector<std::string>>(CalcDialogTest&)> rows;
    const char* message;
    SS_COORD activeCol, activeRow; // 0: not checked
};

TEST_F(CalcDialogTest, RefusalsWarnAndLeaveTheDatumUnchanged) {
    const std::string equal[6] = {"N 47 00 00", "E 11 00 00", "500", "N 47 00 00", "E 11 00 00", "500"};
    // The points share latitude and longitude and differ only in height, so they lie on one
    // straight line, the ellipsoid normal. A rotation about that line moves none of them, which
    // leaves the parameters undetermined.
    const std::string onALine[3][6] = {
        {"N 47 00 00", "E 11 00 00", "500", "N 47 00 00", "E 11 00 00", "500"},
        {"N 47 00 00", "E 11 00 00", "600", "N 47 00 00", "E 11 00 00", "600"},
        {"N 47 00 00", "E 11 00 00", "800", "N 47 00 00", "E 11 00 00", "800"},
    };
    const Refusal cases[] = {
        {"two rows", [](CalcDialogTest& t) { return t.MadeRows(2); }, "Three sets of coordinates", 0, 0},
        {"41 characters",
         [](CalcDialogTest& t) {
             auto rows = t.MadeRows(3);
             // Pads with leading blanks to exactly 41 characters: a text of 15 gets 26 blanks. The
             // value itself stays the same, so the length is what the dialog has to refuse. The
             // text must not be longer than 41, or the unsigned subtraction would wrap around.
             rows[1][4] = std::string(41 - rows[1][4].size(), ' ') + rows[1][4];
             return rows;
         },
         "Invalid entry.", 5, 2},
        {"text that does not parse",
         [](CalcDialogTest& t) {
             auto rows = t.MadeRows(3);
             // Index [2][2] is column 3, row 3, the cell expected to be active after the warning.
             rows[2][2] = "tall";
             return rows;
         },
         "Invalid entry.", 3, 3},
        {"equal points",
         [&](CalcDialogTest&) {
             return std::vector<std::vector<std::string>>(3, std::vector<std::string>(equal, equal + 6));
         },
         "do not determine the parameters", 0, 0},
        {"points on one line",
         [&](CalcDialogTest&) {
             std::vector<std::vector<std::string>> rows;
             for (const auto& r : onALine)
                 rows.emplace_back(r, r + 6);
             return rows;
         },
         "do not determine the parameters", 0, 0},
    };
    for (const Refusal& c : cases) {
        // Two of the cases do not call MadeRows, so the neutral values are set here for every
        // case, and a failure in one cannot spread to the next.
        SetDatumValues(datum_, kUnset);
        const auto rows = c.rows(*this);
        // Has to exist before Run, since the warning appears while the dialog is executing.
        testkit::BoxAnswerer answerer(c.message, IDOK);
        SS_COORD col = 0, row = 0;
        bool stillOpen = false;
        const int result = Run({[&](HWND dialog) {
                                    Fill(dialog, rows);
                                    testkit::PostCommand(dialog, IDOK);
                                },
                                [&](HWND dialog) {
                                    stillOpen = IsWindowVisible(dialog) != FALSE;
                                    // Read inside the script, because the grid no longer exists
                                    // once Run has returned.
                                    SSGetActiveCell(Grid(dialog), &col, &row);
                                }});
        EXPECT_TRUE(answerer.Found()) << c.what;
        EXPECT_TRUE(answerer.Seen().hasIcon) << c.what;
        EXPECT_TRUE(stillOpen) << c.what;
        // OK was pressed, yet the result is the script's cancel: the refusal kept the dialog open.
        EXPECT_EQ(result, IDCANCEL) << c.what;
        if (c.activeCol != 0) {
            EXPECT_EQ(col, c.activeCol) << c.what;
            EXPECT_EQ(row, c.activeRow) << c.what;
        }
        // Compared exactly, without a tolerance: a refused calculation may not write even a nearly
        // neutral value.
        EXPECT_EQ(DatumValues(datum_), kUnset) << c.what;
    }
}

} // namespace
