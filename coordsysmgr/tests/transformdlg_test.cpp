// The Helmert Transformation dialog under Wine, over a calculated Helmert plane of the
// transformation library: the fits from typed points, OK and Cancel, the point tables'
// columns, Select Points through a scripted selector, the cell checks driven by keys, the
// formatters' precisions, and the dialog object 0x2013 made through the object server.
#include "transformdlg.h"

#include "baselib/angles.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "objserver/valuetypes.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the real dialog with scripts and compares what it shows and writes with known fits. Run
// opens the dialog modally over the fixture's helm_ object, and its steps act on the window one
// after another. A step fills tables or posts a command, and a later step reads the outcome into
// locals that the test checks once Run has returned. Texts are made and read with the same
// formatter set the dialog uses, so the tests do not depend on a fixed number format. A script
// that does not close the dialog ends in a cancel.
constexpr int kParamGrid = 907;
constexpr int kSourceGrid = 915;
constexpr int kDestGrid = 916;

using Step = std::function<void(HWND dialog)>;
using Rows = std::vector<std::vector<std::string>>;

// Columns and rows count from 1, and row 0 holds the headers. The buffer starts empty, so a cell
// that yields nothing reads as "".
std::string CellText(HWND dialog, int grid, int col, int row) {
    char text[SPREADKIT_TEXT_MAX + 1] = "";
    SSGetData(GetDlgItem(dialog, grid), col, row, text);
    return text;
}

// Shifts the zero-based indexes to the grid's one-based cells. Cells that rows does not mention
// keep their text, and an empty list writes nothing. The text goes in directly, without the typing
// that TypeInto imitates, so even "abc" can be planted in a cell.
void FillTable(HWND dialog, int grid, const Rows& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            SSSetData(GetDlgItem(dialog, grid), static_cast<SS_COORD>(c + 1), static_cast<SS_COORD>(r + 1),
                      rows[r][c].c_str());
}

// A selector that answers fixed pairs and records its calls.
class ScriptedSelector : public VSelectPoints {
public:
    // Records what the dialog passed in before overwriting it with the answer. The answer must fit
    // into kMaxPointPairs entries, as nothing here cuts it short.
    void Select(HWND owner, PointPair pairs[kMaxPointPairs], uint16_t* count) override {
        ++calls;
        // Samples the two ends of the first eight pairs: the first field of pair 0 and an
        // elevation of pair 7. Both have to be null reals before a selection.
        sawNullPairs = objsvr::IsNullReal(pairs[0].sourceNorth) && objsvr::IsNullReal(pairs[7].destElev);
        sawCount = *count;
        sawOwner = owner;
        for (size_t i = 0; i < answer.size(); ++i)
            pairs[i] = answer[i];
        *count = static_cast<uint16_t>(answer.size());
    }
    std::vector<PointPair> answer;
    int calls = 0;
    bool sawNullPairs = false;
    // Starts at a value other than the expected 0, so a selector that was not called cannot pass
    // for one that was given an empty count.
    uint16_t sawCount = 99;
    HWND sawOwner = nullptr;
};

// Gives each test its own transformation object and its own formatter set, since the framework
// builds a new fixture per test. Changed precisions or a changed axis order therefore do not leak
// into the next test.
class TransformDlgTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        ASSERT_NE(formatters_.get(), nullptr);
        helm_ = cstest::Make<VXFormHelm>(ClassId::VXFormHelm);
        ASSERT_NE(helm_, nullptr);
    }
    void TearDown() override { SvrDeleteObject(helm_); }

    // Property ids run from 0 to Count - 1 and serve as indexes into the vector. The first seven
    // match the rows of the parameter table, and the origin's north and east follow.
    std::vector<double> HelmValues() const {
        std::vector<double> values(HelmPlaneProp::Count);
        for (uint16_t i = 0; i < HelmPlaneProp::Count; ++i)
            SvrGetPropValue(helm_, ClassId::VXFormHelm, i, &values[i]);
        return values;
    }
    // Reads Count entries, so the vector must hold at least that many: seven parameters and two
    // origin values.
    void SetHelmValues(const std::vector<double>& values) {
        for (uint16_t i = 0; i < HelmPlaneProp::Count; ++i)
            SvrSetPropValue(helm_, ClassId::VXFormHelm, i, &values[i]);
    }
    // Formats with the precision in force at the moment of the call. Tests compare its result,
    // made outside the dialog, with texts taken inside it, which works as long as the dialog
    // leaves the distance precision alone.
    std::string Dist(double value) { return FormatValue(formatters_.get(), vtDist, value); }

    // Blocks until the dialog closes, so steps may capture the test's locals by reference. When
    // the steps run out the owner cancels the dialog, and the result is IDCANCEL unless a step
    // ended it with OK. The selector may be null, which changes the caption and removes the
    // button.
    int Run(std::vector<Step> steps, VSelectPoints* selector = nullptr) {
        testkit::DialogScriptOwner owner("Helmert owner", 20, 20, 760, 560);
        owner.steps = std::move(steps);
        owner.cancelWhenDone = true;
        TransformDlg dialog(&owner, helm_, selector, formatters_.get());
        return dialog.Execute();
    }
    // The parameter table's seven texts.
    static std::vector<std::string> Params(HWND dialog) {
        std::vector<std::string> texts;
        for (int row = 1; row <= 7; ++row)
            texts.push_back(CellText(dialog, kParamGrid, 1, row));
        return texts;
    }
    // The seven texts read back as the dialog reads them (call while the dialog runs).
    std::vector<double> Parsed(const std::vector<std::string>& texts) {
        // Follows the table's row order: two shifts, the rotation, the scale factor, two plain
        // numbers and the vertical shift. The type decides how a text is parsed, so a change of
        // the rows has to be repeated here.
        const uint32_t types[7] = {vtDist, vtDist, vtAngle, vtScaleF, vtReal, vtReal, vtDist};
        // The filler differs from the 0 and 1 that most fits give, so a row that was not parsed
        // shows up in the comparison.
        std::vector<double> values(7, -1.0);
        for (int i = 0; i < 7 && i < static_cast<int>(texts.size()); ++i)
            EXPECT_TRUE(ParseValue(formatters_.get(), types[i], texts[i], &values[i])) << texts[i];
        return values;
    }
    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want,
                           const char* what) {
        // Must come first, because the loop indexes want by the size of got. A failed assertion
        // leaves this helper only, and the calling test goes on.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << what << " row " << i + 1;
    }

    cstest::FormatterSet formatters_;
    VXFormHelm* helm_ = nullptr;
};

TEST_F(TransformDlgTest, HorizontalAndVerticalFitOfAShiftThenOkWritesIt) {
    // North shift 10, east shift 20, equal elevations; north-first: north in column 1.
    const Rows source = {{Dist(1000), Dist(2000), Dist(50)},
                         {Dist(1300), Dist(2100), Dist(50)},
                         {Dist(1150), Dist(1800), Dist(50)}};
    const Rows dest = {{Dist(1010), Dist(2020), Dist(50)},
                       {Dist(1310), Dist(2120), Dist(50)},
                       {Dist(1160), Dist(1820), Dist(50)}};
    std::vector<double> shown;
    // The calibrate command is posted and not sent, so the first step returns before the fit runs.
    // The second step then finds the finished parameters.
    const int result = Run({[&](HWND dialog) {
                                FillTable(dialog, kSourceGrid, source);
                                FillTable(dialog, kDestGrid, dest);
                                PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_BOTH, 0);
                            },
                            [&](HWND dialog) {
                                // Parsed here and not after Run, because the dialog sets its own
                                // angle and scale precisions while it is open.
                                shown = Parsed(Params(dialog));
                                testkit::SaveScreenshot(dialog, "coordsysmgr_helmert_transformation");
                                testkit::PostCommand(dialog, IDOK);
                            }});
    ExpectNear(shown, {10, 20, 0, 1, 0, 0, 0}, "shown");
    EXPECT_EQ(result, IDOK);
    // The object holds exactly what the table showed, and the origin 0.
    std::vector<double> written = HelmValues();
    // Compared without a tolerance: OK stores the numbers parsed from the table, and shown came
    // from the same texts with the same formatters.
    EXPECT_EQ(std::vector<double>(written.begin(), written.begin() + 7), shown);
    EXPECT_EQ(written[HelmPlaneProp::OrigNorth], 0.0);
    EXPECT_EQ(written[HelmPlaneProp::OrigEast], 0.0);
}

TEST_F(TransformDlgTest, TwoPointsFitHorizontallyOnlyAndARowWithOnlyASourceIsSkipped) {
    // About the origin (north 2000, east 1000): the second point turned by 90° and both moved by
    // (north 7, east 5); the third row has no destination.
    const Rows source = {{Dist(2000), Dist(1000), Dist(10)},
                         {Dist(2000), Dist(1100), Dist(10)},
                         {Dist(2500), Dist(1500), Dist(10)}};
    // Taking off the shift leaves the second point at north 2100, east 1000. It lay 100 east of
    // the origin and now lies 100 north of it, which is the quarter turn expected below. The
    // elevations rise from 10 to 11, but a horizontal fit leaves the vertical shift at 0.
    const Rows dest = {{Dist(2007), Dist(1005), Dist(11)}, {Dist(2107), Dist(1005), Dist(11)}};
    std::vector<double> shown;
    const std::vector<double> before = HelmValues();
    // Set up before Run, because the message box holds up the dialog until somebody answers it.
    testkit::BoxAnswerer both("Two points situation is not resolvable.", IDOK);
    const int result =
        Run({[&](HWND dialog) {
                 FillTable(dialog, kSourceGrid, source);
                 FillTable(dialog, kDestGrid, dest);
                 SetDlgItemTextA(dialog, IDC_ORIGINNORTH, Dist(2000).c_str());
                 SetDlgItemTextA(dialog, IDC_ORIGINEAST, Dist(1000).c_str());
                 PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_BOTH, 0);
             },
             [&](HWND dialog) { PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_HORIZONTAL, 0); },
             [&](HWND dialog) { shown = Parsed(Params(dialog)); }});
    EXPECT_TRUE(both.Found());
    EXPECT_EQ(result, IDCANCEL);
    ExpectNear(shown, {7, 5, baselib::kHalfPi, 1, 0, 0, 0}, "two points");
    EXPECT_EQ(HelmValues(), before) << "Cancel writes nothing";

    // The vertical fit refuses two points with the same text, so it gets an answerer of its own.
    testkit::BoxAnswerer vertical("Two points situation is not resolvable.", IDOK);
    Run({[&](HWND dialog) {
        FillTable(dialog, kSourceGrid, source);
        FillTable(dialog, kDestGrid, dest);
        PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_VERTICAL, 0);
    }});
    EXPECT_TRUE(vertical.Found());
}

TEST_F(TransformDlgTest, EmptyTablesAreNamed) {
    // The number in the third message is the row: "abc" stands in column 2 of row 1, and the
    // message names "1".
    const struct {
        Rows source, dest;
        const char* message;
    } cases[] = {
        {{}, {{"1", "2", "3"}}, "There is no data in the Source table."},
        {{{"1", "2", "3"}}, {}, "There is no data in the Destination table."},
        {{{"1", "abc", "3"}}, {{"1", "2", "3"}}, "Wrong data enterd into the \"1\" cell."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> before, after;
        testkit::BoxAnswerer answerer(c.message, IDOK);
        Run({[&](HWND dialog) {
                 // Taken inside the same dialog as after, so both lists are formatted alike. Equal
                 // lists show that a refused fit left the parameters untouched.
                 before = Params(dialog);
                 FillTable(dialog, kSourceGrid, c.source);
                 FillTable(dialog, kDestGrid, c.dest);
                 PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_HORIZONTAL, 0);
             },
             [&](HWND dialog) { after = Params(dialog); }});
        EXPECT_TRUE(answerer.Found()) << c.message;
        EXPECT_EQ(after, before) << c.message;
    }
}

TEST_F(TransformDlgTest, OkWithABadParameterWritesNothingAndKeepsTheTexts) {
    // The seven parameters in row order, then the origin. They differ from one another, so a value
    // written to the wrong property would be noticed.
    const std::vector<double> values = {1.5, -2.25, 0.01, 1.0001, 1e-5, -2e-5, 0.125, 3000, 4000};
    SetHelmValues(values);
    testkit::BoxAnswerer answerer("Wrong data enterd into the \"3\" cell.", IDOK);
    std::vector<std::string> texts;
    SS_COORD col = 0, row = 0;
    const int result = Run({[&](HWND dialog) {
                                // Row 1 gets a good new value and row 3 a bad one. If OK stored
                                // rows as it went along, 99 would reach the object before row 3
                                // stopped it.
                                SSSetData(GetDlgItem(dialog, kParamGrid), 1, 1, Dist(99).c_str());
                                SSSetData(GetDlgItem(dialog, kParamGrid), 1, 3, "north-ish");
                                testkit::PostCommand(dialog, IDOK);
                            },
                            [&](HWND dialog) {
                                texts = Params(dialog);
                                // The dialog stays open after the refusal and moves the active
                                // cell to the bad entry, column 1 of row 3.
                                SSGetActiveCell(GetDlgItem(dialog, kParamGrid), &col, &row);
                            }});
    EXPECT_TRUE(answerer.Found());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(HelmValues(), values) << "all nine unchanged, Cancel wrote nothing";
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], Dist(99));
    EXPECT_EQ(texts[2], "north-ish");
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 3);
}

TEST_F(TransformDlgTest, EastFirstPutsEastInColumnOne) {
    const BOOL northFirst = FALSE;
    // Has to be set before Run, so the dialog opens with the swapped columns.
    ASSERT_TRUE(SvrSetPropValue(formatters_.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst));
    std::vector<std::string> headers;
    std::vector<double> shown;
    Run({[&](HWND dialog) {
             // Row 0 holds the column headers. They are collected for the source table first and
             // then for the destination.
             for (int grid : {kSourceGrid, kDestGrid})
                 for (int col = 1; col <= 3; ++col)
                     headers.push_back(CellText(dialog, grid, col, 0));
             // East 1000, north 2000 moved by east 20 and north 10.
             FillTable(dialog, kSourceGrid,
                       {{Dist(1000), Dist(2000), Dist(5)}, {Dist(1100), Dist(2300), Dist(5)}});
             FillTable(dialog, kDestGrid,
                       {{Dist(1020), Dist(2010), Dist(5)}, {Dist(1120), Dist(2310), Dist(5)}});
             PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_HORIZONTAL, 0);
         },
         [&](HWND dialog) { shown = Parsed(Params(dialog)); }});
    // Only the point tables swap their columns.
    EXPECT_EQ(headers,
              (std::vector<std::string>{"East", "North", "Elevation", "East", "North", "Elevation"}));
    // The parameter table stays north first. Column 1 moved by 20 and column 2 by 10, so a dialog
    // that ignored the setting would show 20, 10.
    ExpectNear(shown, {10, 20, 0, 1, 0, 0, 0}, "east first");
}

TEST_F(TransformDlgTest, WithoutASelectorThereIsNoSelectButton) {
    std::string caption;
    // Starts as true, so the check below also fails if the step does not run.
    bool hasButton = true;
    Run({[&](HWND dialog) {
        caption = WindowTextOf(dialog);
        hasButton = GetDlgItem(dialog, IDC_SELECTPOINTS) != nullptr;
    }});
    EXPECT_EQ(caption, "Plane: Calculated Parameters");
    EXPECT_FALSE(hasButton);
}

TEST_F(TransformDlgTest, SelectPointsFillsBothTablesFormatted) {
    ScriptedSelector selector;
    // Each entry lists source north, east and elevation, then the same three for the destination.
    selector.answer = {
        {2000, 1000, 10, 2007, 1005, 11}, {2100, 1050, 12, 2107, 1055, 13}, {2050, 1200, 14, 2057, 1205, 15}};
    Rows source, dest;
    std::string caption;
    HWND dialogWindow = nullptr;
    Run({[&](HWND dialog) {
             dialogWindow = dialog;
             caption = WindowTextOf(dialog);
             // Fills one row more than the selector answers. Row 4 must come back empty, which
             // shows that a selection replaces the old table and does not just write over its
             // first rows.
             FillTable(dialog, kSourceGrid, {{"1"}, {"2"}, {"3"}, {"4"}});
             testkit::PostCommand(dialog, IDC_SELECTPOINTS);
         },
         [&](HWND dialog) {
             for (int row = 1; row <= 4; ++row) {
                 source.push_back({});
                 dest.push_back({});
                 for (int col = 1; col <= 3; ++col) {
                     source.back().push_back(CellText(dialog, kSourceGrid, col, row));
                     dest.back().push_back(CellText(dialog, kDestGrid, col, row));
                 }
             }
         }},
        &selector);
    EXPECT_EQ(caption, "Helmert Transformation");
    EXPECT_EQ(selector.calls, 1);
    EXPECT_TRUE(selector.sawNullPairs);
    EXPECT_EQ(selector.sawCount, 0);
    // The selector gets the dialog as its owner window, not the script's owner.
    EXPECT_EQ(selector.sawOwner, dialogWindow);
    EXPECT_EQ(source, (Rows{{Dist(2000), Dist(1000), Dist(10)},
                            {Dist(2100), Dist(1050), Dist(12)},
                            {Dist(2050), Dist(1200), Dist(14)},
                            {"", "", ""}}));
    EXPECT_EQ(dest[2], (std::vector<std::string>{Dist(2057), Dist(1205), Dist(15)}));
}

// Types into a cell of the parameter table as a user does: a character starts the edit, the
// edit control takes the rest, Enter ends it.
void TypeInto(HWND dialog, int gridId, int col, int row, const std::string& typed) {
    HWND grid = GetDlgItem(dialog, gridId);
    SetFocus(grid);
    SSSetActiveCell(grid, col, row);
    // This character only opens the edit control, and the backspace below takes it out again. With
    // an empty typed text the cell therefore ends up cleared, which is how the tests check emptied
    // cells.
    SendMessageA(grid, WM_CHAR, 'x', 1);
    // The grid handles the sent character before SendMessage returns, so the focus is already on
    // the new edit control.
    HWND edit = GetFocus();
    SendMessageA(edit, WM_CHAR, VK_BACK, 1);
    // The cast to unsigned char keeps characters above 127 from turning into negative codes.
    for (char c : typed)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
}

TEST_F(TransformDlgTest, ParameterCellChecks) {
    // Nonzero shifts and a scale of 1 give the cases an old value to fall back on: the bad text in
    // row 2 must bring back -2.25.
    SetHelmValues({1.5, -2.25, 0.0, 1.0, 0, 0, 0, 0, 0});
    const struct {
        const char* what;
        int row;
        std::string typed;
        // A function and not a ready text, because the expected scale has to be formatted while
        // the dialog's own precision is in force.
        std::function<std::string(TransformDlgTest&)> shown;
        SS_COORD activeRow; // 0: not checked
    } cases[] = {
        {"cleared scale", 4, "",
         [](TransformDlgTest& t) { return FormatValue(t.formatters_.get(), vtScaleF, 1.0); }, 0},
        {"cleared shift", 1, "", [](TransformDlgTest& t) { return t.Dist(0); }, 0},
        {"bad text", 2, "east", [](TransformDlgTest& t) { return t.Dist(-2.25); }, 0},
        {"reformatted", 1, "12.5", [](TransformDlgTest& t) { return t.Dist(12.5); }, 0},
        {"too long when formatted", 7, "123456789012345678",
         [](TransformDlgTest&) { return std::string("123456789012345678"); }, 7},
    };
    // Each case opens a new dialog that ends in a cancel, so the object keeps its values and the
    // cases do not affect one another.
    for (const auto& c : cases) {
        std::string text, want;
        SS_COORD col = 0, row = 0;
        Run({[&](HWND dialog) { TypeInto(dialog, kParamGrid, 1, c.row, c.typed); },
             [&](HWND dialog) {
                 text = CellText(dialog, kParamGrid, 1, c.row);
                 want = c.shown(*this); // in the dialog's precisions
                 // Matters for the too long entry: its text stays as typed, and the active cell
                 // must still be row 7.
                 SSGetActiveCell(GetDlgItem(dialog, kParamGrid), &col, &row);
             }});
        EXPECT_EQ(text, want) << c.what;
        if (c.activeRow != 0) EXPECT_EQ(row, c.activeRow) << c.what;
    }
}

TEST_F(TransformDlgTest, PointCellChecks) {
    std::vector<std::string> texts;
    Run({[&](HWND dialog) {
             // Gives the cells an old text, which the failed entry in column 1 has to bring back.
             FillTable(dialog, kSourceGrid, {{Dist(100), Dist(200), Dist(3)}});
             TypeInto(dialog, kSourceGrid, 1, 1, "north"); // does not parse: the old text comes back
             TypeInto(dialog, kSourceGrid, 2, 1, "250.5"); // parses: formatted again
             TypeInto(dialog, kSourceGrid, 3, 1, "");      // cleared: stays empty
             TypeInto(dialog, kDestGrid, 2, 2, "  17");    // a new cell of the other table
         },
         [&](HWND dialog) {
             for (int col = 1; col <= 3; ++col)
                 texts.push_back(CellText(dialog, kSourceGrid, col, 1));
             texts.push_back(CellText(dialog, kDestGrid, 2, 2));
         }});
    // A cleared point cell stays empty, since a missing coordinate has a meaning there. A cleared
    // parameter becomes 0, or 1 for the scale.
    EXPECT_EQ(texts, (std::vector<std::string>{Dist(100), Dist(250.5), "", Dist(17)}));
}

TEST_F(TransformDlgTest, AnOriginThatDoesNotParseIsRefused) {
    const std::vector<double> values = HelmValues();
    const Rows source = {{Dist(1000), Dist(2000), Dist(5)}, {Dist(1100), Dist(2300), Dist(5)}};
    const Rows dest = {{Dist(1010), Dist(2020), Dist(5)}, {Dist(1110), Dist(2320), Dist(5)}};
    // For an origin field the message names the control's id, 918, where a table error names the
    // row.
    testkit::BoxAnswerer byCalibrate("Wrong data enterd into the \"918\" cell.", IDOK);
    // Made in the middle of the script, because its box comes second and has the same text as the
    // first.
    std::unique_ptr<testkit::BoxAnswerer> byOk;
    std::vector<std::string> before, after;
    std::string originText;
    const int result =
        Run({[&](HWND dialog) {
                 before = Params(dialog);
                 FillTable(dialog, kSourceGrid, source);
                 FillTable(dialog, kDestGrid, dest);
                 SetDlgItemTextA(dialog, IDC_ORIGINNORTH, "far north");
                 PostMessageA(dialog, WM_COMMAND, CM_CALIBRATE_HORIZONTAL, 0);
             },
             [&](HWND dialog) {
                 after = Params(dialog);
                 // Waits until the first answerer is finished. Otherwise two of them would be
                 // looking for the same text, and the first could take the box meant for the
                 // second.
                 byCalibrate.Join();
                 byOk =
                     std::make_unique<testkit::BoxAnswerer>("Wrong data enterd into the \"918\" cell.", IDOK);
                 testkit::PostCommand(dialog, IDOK);
             },
             [&](HWND dialog) { originText = WindowTextOf(GetDlgItem(dialog, IDC_ORIGINNORTH)); }});
    // Stays null if the script did not reach its second step, so this is checked before the
    // pointer is used.
    ASSERT_NE(byOk, nullptr);
    EXPECT_TRUE(byOk->Found());
    EXPECT_TRUE(byCalibrate.Found());
    EXPECT_EQ(after, before) << "the fit did not run";
    EXPECT_EQ(result, IDCANCEL) << "OK was refused";
    EXPECT_EQ(originText, "far north");
    EXPECT_EQ(HelmValues(), values);
}

// The menu looks at whether points are complete, not at how many a fit needs. Two whole points
// enable all three entries, although the combined and the vertical fit then refuse them.
TEST_F(TransformDlgTest, TheCalculateMenuFollowsThePoints) {
    // Which of H&orz/Vert, &Horizontal Only and &Vertical Only are enabled.
    const struct {
        const char* what;
        Rows source, dest;
        std::vector<bool> enabled;
    } cases[] = {
        {"empty tables", {}, {}, {false, false, false}},
        {"two whole points",
         {{Dist(1), Dist(2), Dist(3)}, {Dist(4), Dist(5), Dist(6)}},
         {{Dist(1), Dist(2), Dist(3)}, {Dist(4), Dist(5), Dist(6)}},
         {true, true, true}},
        {"an elevation missing",
         {{Dist(1), Dist(2), Dist(3)}, {Dist(4), Dist(5), ""}},
         {{Dist(1), Dist(2), Dist(3)}, {Dist(4), Dist(5), Dist(6)}},
         {false, true, false}},
        {"an east missing", {{Dist(1), "", Dist(3)}}, {{Dist(1), Dist(2), Dist(3)}}, {false, false, false}},
    };
    for (const auto& c : cases) {
        std::vector<bool> enabled;
        Run({[&](HWND dialog) {
            FillTable(dialog, kSourceGrid, c.source);
            FillTable(dialog, kDestGrid, c.dest);
            HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_CALIBRATE));
            HMENU popup = GetSubMenu(menu, 0);
            // Sends the message that Windows sends before a popup opens, so the dialog updates the
            // entries without a menu on the screen.
            SendMessageA(dialog, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(0, FALSE));
            // An entry missing from the popup gives a state with all bits set and so counts as
            // disabled.
            for (UINT id : {CM_CALIBRATE_BOTH, CM_CALIBRATE_HORIZONTAL, CM_CALIBRATE_VERTICAL})
                enabled.push_back((GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) == 0);
            // The menu belongs to no window, so nothing else would free it.
            DestroyMenu(menu);
        }});
        EXPECT_EQ(enabled, c.enabled) << c.what;
    }
}

TEST_F(TransformDlgTest, GridNotificationsAndTheOriginFields) {
    HWND afterTab = nullptr, nextItem = nullptr;
    SS_COORD col = 0, row = 0;
    std::string north, east, selection;
    Run({[&](HWND dialog) {
             HWND params = GetDlgItem(dialog, kParamGrid);
             // Asked for before the notification, while the focus has not moved yet.
             nextItem = GetNextDlgTabItem(dialog, params, FALSE);
             SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kParamGrid, SSN_TABNEXT), LPARAM(params));
             afterTab = GetFocus();
             HWND source = GetDlgItem(dialog, kSourceGrid);
             // Puts the active cell away from the corner, so the return to column 1, row 1 on the
             // focus notification can be seen.
             SSSetActiveCell(source, 2, 3);
             SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSourceGrid, SSN_SETFOCUS), LPARAM(source));
             SSGetActiveCell(source, &col, &row);
             // Leaving an origin field shows its distance formatted; a bad text stays as typed.
             SetDlgItemTextA(dialog, IDC_ORIGINNORTH, "12.5");
             SetDlgItemTextA(dialog, IDC_ORIGINEAST, "west");
             // The three focus changes make each field lose the focus once. Leaving north formats
             // "12.5", leaving east meets the bad "west", and the return to north selects its
             // text.
             SetFocus(GetDlgItem(dialog, IDC_ORIGINNORTH));
             SetFocus(GetDlgItem(dialog, IDC_ORIGINEAST));
             SetFocus(GetDlgItem(dialog, IDC_ORIGINNORTH)); // entering 918 selects its text
             DWORD first = 0, last = 0;
             SendDlgItemMessageA(dialog, IDC_ORIGINNORTH, EM_GETSEL, WPARAM(&first), LPARAM(&last));
             selection = std::to_string(first) + "-" + std::to_string(last);
             SetFocus(source);
         },
         [&](HWND dialog) {
             north = WindowTextOf(GetDlgItem(dialog, IDC_ORIGINNORTH));
             east = WindowTextOf(GetDlgItem(dialog, IDC_ORIGINEAST));
         }});
    EXPECT_NE(nextItem, nullptr);
    EXPECT_EQ(afterTab, nextItem);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(north, Dist(12.5));
    EXPECT_EQ(east, "west");
    // The selection spans the formatted text and not the four typed characters, so formatting must
    // have happened before the field was entered again.
    EXPECT_EQ(selection, "0-" + std::to_string(Dist(12.5).size()));
}

TEST_F(TransformDlgTest, PrecisionsHoldForTheDialogsLifeOnly) {
    // 2 here and 4 below differ from the 6 and 12 the dialog sets, so both the change and its
    // undoing are visible.
    ASSERT_TRUE(formatters_->SetPrecision(vtAngle, 2));
    ASSERT_TRUE(formatters_->SetPrecision(vtScaleF, 4));
    // The distance precision is read and not set, as the dialog is expected to leave it as it was.
    const uint8_t distance = formatters_->GetPrecision(vtDist);
    uint8_t during[2] = {};
    Run({[&](HWND) {
        during[0] = formatters_->GetPrecision(vtAngle);
        during[1] = formatters_->GetPrecision(vtScaleF);
    }});
    EXPECT_EQ(during[0], 6);
    EXPECT_EQ(during[1], 12);
    EXPECT_EQ(formatters_->GetPrecision(vtAngle), 2);
    EXPECT_EQ(formatters_->GetPrecision(vtScaleF), 4);
    EXPECT_EQ(formatters_->GetPrecision(vtDist), distance);
}

TEST_F(TransformDlgTest, TheDialogObjectRunsTheSameDialog) {
    // Run is not used here, because the server object opens the dialog itself and needs the
    // owner's window handle.
    testkit::DialogScriptOwner owner("Helmert object owner", 20, 20, 700, 500);
    std::string caption, shift;
    owner.steps = {[&](HWND dialog) {
        caption = WindowTextOf(dialog);
        shift = CellText(dialog, kParamGrid, 1, 1);
        // Row 2 is the east shift, which is the property checked at the end.
        SSSetData(GetDlgItem(dialog, kParamGrid), 1, 2, Dist(42).c_str());
        testkit::PostCommand(dialog, IDOK);
    }};
    owner.cancelWhenDone = true;
    // The last member is the selector. Null leads to the same caption as a plain dialog without
    // one.
    VHelmTranDlg::Ctor ctor = {{0}, owner.GetHandle(), formatters_.get(), helm_, nullptr};
    VHelmTranDlg* object = static_cast<VHelmTranDlg*>(SvrCreateObject(ClassId::VHelmTranDlg, &ctor));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetMetaClass(), nullptr);
    EXPECT_EQ(object->GetMetaClass()->GetId(), ClassId::VHelmTranDlg);
    object->Execute();
    SvrDeleteObject(object);
    EXPECT_EQ(caption, "Plane: Calculated Parameters");
    EXPECT_EQ(shift, Dist(0));
    // Read after the object is deleted, so the value must have reached helm_ itself.
    EXPECT_EQ(HelmValues()[HelmPlaneProp::ShiftE], 42.0);
}

// Needs neither the fixture nor a dialog. If the list cannot be opened the text is empty and the
// search fails, so a missing list fails the test as well.
TEST(CoordSysServer, IsListedInTheProgramsClassServerList) {
    std::ifstream list(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    std::stringstream text;
    text << list.rdbuf();
    EXPECT_NE(text.str().find("coordsysmgr.dll"), std::string::npos) << text.str();
}

} // namespace
