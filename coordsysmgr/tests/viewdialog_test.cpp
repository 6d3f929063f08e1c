// The coordinate system view under Wine on sequences of the transformation library: the
// steps and parameters it lists, the Add menu's items enabled by the kind of coordinates the
// sequence ends in, the six-node limit, Delete only on the last step, the name on Close, the
// read-only form, and a calculated datum added behind a datum shift and calculated from points
// made through both, driven through the node dialog and the Calculate Parameters dialog.
#include "viewdialog.h"

#include "baselib/angles.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "framework/combobutton.h"
#include "objecttext.h"
#include "objserver/valuetypes.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"
#include "treepictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cstest::For;
using cstest::Make;
using testkit::PostCommand;

// Control ids the tests use to reach the view's step list, parameter list, name field and three
// buttons. They must agree with the dialog under test, or GetDlgItem answers null.
constexpr int kSteps = 202, kParams = 203, kName = 204, kAdd = 207, kEdit = 208, kDelete = 209;
constexpr double kDeg = baselib::kRadiansPerDegree;
// One arc second in radians: multiplying by it makes radians of arc seconds, dividing a stored
// rotation by it gives arc seconds back.
constexpr double kArcSecond = kDeg / 3600.0;

// 1 enabled, 0 greyed, -1 not in the menu, for one item.
using MenuStates = std::vector<int>;

// Menu command ids, one vector per kind of node. ReadMenu answers in the same order, so position i
// of an expected MenuStates belongs to item i here; the last projection entry, for example, is
// item 166.
const std::vector<unsigned> kDatumItems = {154, 155, 156, 157, 158, 159};
const std::vector<unsigned> kProjectionItems = {161, 162, 163, 164, 165, 166};
const std::vector<unsigned> kPlaneItems = {168, 169, 170, 171, 172};

// Null when the control is not an SComboButton, since the menu belongs to the button's window
// object and not to its handle.
HMENU AddMenu(HWND dialog) {
    auto* button = dynamic_cast<SComboButton*>(TWindow::FromHandle(GetDlgItem(dialog, kAdd)));
    return button ? button->GetMenu().GetPopup() : nullptr;
}

// Opens each submenu of the Add menu as the menu loop does and reads every item's state.
MenuStates ReadMenu(HWND dialog, const std::vector<unsigned>& items) {
    HMENU popup = AddMenu(dialog);
    // The popup is never opened on screen here, so the dialog is told about each submenu by hand,
    // with its index in the low word, before any state is read.
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        SendMessageA(dialog, WM_INITMENUPOPUP, WPARAM(GetSubMenu(popup, i)), MAKELPARAM(i, FALSE));
    MenuStates states;
    for (unsigned id : items) {
        const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
        // The test for -1 must come first: an absent item answers with all bits set, which the
        // MF_GRAYED mask alone would report as greyed.
        states.push_back(state == UINT(-1) ? -1 : (state & MF_GRAYED) ? 0 : 1);
    }
    return states;
}

MenuStates All(size_t count, int state) {
    // Parentheses choose the count-and-value constructor, so All(5, 0) is five zeros; braces would
    // be taken as a list of elements.
    return MenuStates(count, state);
}

std::vector<std::string> Texts(HWND tree, int column) {
    std::vector<std::string> texts;
    const int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    // The column is a setting of the control that TKM_GETTEXT reads from, not an argument of each
    // read. It is put back to 0 at the end so that the next reader does not inherit it.
    SendMessageA(tree, TKM_SETTEXTCOLUMN, WPARAM(column), 0);
    for (int row = 0; row < count; ++row) {
        // Cleared for each row, so a row that yields nothing gives an empty string and not the
        // text of the row before.
        char text[TREEKIT_TEXT_MAX + 1] = "";
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
        texts.push_back(text);
    }
    SendMessageA(tree, TKM_SETTEXTCOLUMN, 0, 0);
    return texts;
}

// Selects a step as a click would, with the notification the dialog follows.
void ChooseStep(HWND dialog, int step) {
    HWND steps = GetDlgItem(dialog, kSteps);
    // Step 0 is the start system, so step n stands for node n - 1 of the sequence.
    SendMessageA(steps, TKM_SETSELECTEDROW, WPARAM(step), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSteps, TKN_SELCHANGE), LPARAM(steps));
}

bool Shown(HWND window) {
    // Reads the window's own style bit; IsWindowVisible would also answer false for a shown button
    // whose parent is hidden.
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

class ViewDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        LoadTreePictures(GetModuleHandleA(nullptr));
    }
    void TearDown() override {
        // The fixture owns sequence_. A test that deletes it earlier must also set it to null, or
        // it would be deleted twice.
        SvrDeleteObject(sequence_);
        ReleaseTreePictures();
    }
    void Use(const std::vector<uint32_t>& nodes, const char* name = "Test system") {
        // Replaces the pointer without deleting the sequence it held, so a test that calls this
        // repeatedly has to delete the previous one first.
        sequence_ = cstest::MakeSystem({name, nodes});
        ASSERT_NE(sequence_, nullptr);
    }
    int Run(bool editable, bool restricted, std::vector<cstest::Step> steps) {
        owner_.steps = std::move(steps);
        // The script starts from its first step again, which lets one test run the dialog twice. A
        // script that does not close the dialog itself ends in a cancel.
        owner_.next = 0;
        owner_.cancelWhenDone = true;
        ViewDialog dialog(&owner_, units_.get(), sequence_, editable, restricted);
        return dialog.Execute();
    }
    std::string Text(uint32_t type, double value) {
        char text[80] = "";
        // Formats with the same formatter set that Run hands to the dialog, so texts typed into a
        // grid follow the units and precision the dialog works with.
        units_->Format(type, &value, text, sizeof text);
        return text;
    }

    testkit::DialogScriptOwner owner_{"View owner", 30, 30, 760, 560};
    cstest::FormatterSet units_;
    VTransformSequence* sequence_ = nullptr;
};

TEST_F(ViewDialogTest, ListsTheStartSystemAndTheNodesWithTheSelectedStepsParameters) {
    Use({ClassId::VDatumShift, ClassId::VUTM});
    // Gives the node a name of its own, to show that the list takes the stored name; the UTM node
    // keeps its default one.
    SetTextProperty(sequence_->GetNode(0), ClassId::VXFormBase, XFormBaseProp::Name, "Local shift");
    std::vector<std::string> steps, labels0, labels2, values2;
    std::string caption, name;
    std::vector<bool> buttons;
    Run(true, false,
        {[&](HWND dialog) {
             steps = Texts(GetDlgItem(dialog, kSteps), 0);
             // Read before any step is chosen: the view opens with the start system selected, so
             // these are the ellipsoid's parameters.
             labels0 = Texts(GetDlgItem(dialog, kParams), 0);
             caption = testkit::WindowText(dialog);
             name = testkit::WindowText(GetDlgItem(dialog, kName));
             for (int id : {kAdd, kEdit, kDelete})
                 buttons.push_back(Shown(GetDlgItem(dialog, id)));
             ChooseStep(dialog, 2);
             labels2 = Texts(GetDlgItem(dialog, kParams), 0);
             values2 = Texts(GetDlgItem(dialog, kParams), 1);
         },
         [&](HWND dialog) { cstest::Screenshot(dialog, "coordsysmgr_view_editable"); }});
    EXPECT_EQ(steps, (std::vector<std::string>{"WGS84", "Local shift", "UTM"}));
    EXPECT_EQ(labels0, (std::vector<std::string>{
                           "Name:", "Ellipsoid:", "SemiMajorAxis:", "Flattening:", "Category:", "Type:"}));
    EXPECT_EQ(labels2, (std::vector<std::string>{"Name:", "Zone:", "Hemisphere:", "Category:", "Type:"}));
    EXPECT_EQ(values2.back(), "UTM");
    // Category and Type close the list, so they are checked from its end and the zone and
    // hemisphere values before them do not matter.
    EXPECT_EQ(values2[values2.size() - 2], "Projection");
    EXPECT_EQ(caption, "Coordinate System Editor");
    EXPECT_EQ(name, "Test system");
    EXPECT_EQ(buttons, (std::vector<bool>{true, true, true}));
}

TEST_F(ViewDialogTest, TheAddMenuFollowsTheKindOfCoordinatesTheSequenceEndsIn) {
    // The unrestricted form enables plane items only after a projection such as UTM, which in turn
    // greys datums and projections. The restricted form has no plane submenu, hence -1 and two
    // submenus, lacks item 166, and greys the datums after the first one.
    struct Case {
        const char* what;
        std::vector<uint32_t> nodes;
        bool restricted;
        MenuStates datums, projections, planes;
        int submenus;
    } cases[] = {
        {"no nodes", {}, false, All(6, 1), All(6, 1), All(5, 0), 3},
        {"after a datum", {ClassId::VDatumShift}, false, All(6, 1), All(6, 1), All(5, 0), 3},
        {"after UTM", {ClassId::VUTM}, false, All(6, 0), All(6, 0), All(5, 1), 3},
        {"restricted, no nodes", {}, true, All(6, 1), {1, 1, 1, 1, 1, -1}, All(5, -1), 2},
        {"restricted, after a datum",
         {ClassId::VDatumShift},
         true,
         All(6, 0),
         {1, 1, 1, 1, 1, -1},
         All(5, -1),
         2},
        {"restricted, after UTM", {ClassId::VUTM}, true, All(6, 0), {0, 0, 0, 0, 0, -1}, All(5, -1), 2},
    };
    for (const Case& c : cases) {
        Use(c.nodes);
        MenuStates datums, projections, planes;
        int submenus = 0;
        Run(true, c.restricted, {[&](HWND dialog) {
                // The states are copied into locals while the dialog lives and compared after Run,
                // when its menu is gone.
                datums = ReadMenu(dialog, kDatumItems);
                projections = ReadMenu(dialog, kProjectionItems);
                planes = ReadMenu(dialog, kPlaneItems);
                submenus = GetMenuItemCount(AddMenu(dialog));
            }});
        EXPECT_EQ(datums, c.datums) << c.what;
        EXPECT_EQ(projections, c.projections) << c.what;
        EXPECT_EQ(planes, c.planes) << c.what;
        EXPECT_EQ(submenus, c.submenus) << c.what;
        SvrDeleteObject(sequence_);
        // Cleared so that TearDown does not delete the last case's sequence again.
        sequence_ = nullptr;
    }
}

TEST_F(ViewDialogTest, ASeventhNodeIsRefusedAndItsObjectDestroyed) {
    // Six nodes are exactly the limit, so the one added by item 155 below would be the seventh.
    Use(std::vector<uint32_t>(6, ClassId::VDatumShift));
    cstest::DeletedClasses deleted;
    // Must exist before the command is sent, because the message box holds up the dialog until
    // something answers it.
    testkit::BoxAnswerer limit("Coordinate system definitions are limited to six nodes.", IDOK);
    Run(true, false, {[&](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(155, 0), 0); }});
    EXPECT_TRUE(limit.Found());
    EXPECT_EQ(sequence_->NodeCount(), 6);
    // Exactly one shift destroyed means the refused object went and the six in the sequence
    // stayed.
    EXPECT_EQ(deleted.Count(ClassId::VDatumShift), 1u);
}

TEST_F(ViewDialogTest, DeleteWorksOnTheLastStepOnlyAndStepZeroOpensReadOnly) {
    Use({ClassId::VDatumShift, ClassId::VUTM});
    std::vector<bool> deleteEnabled;
    // Starts as true so that the EXPECT_FALSE below cannot pass when the Edit Ellipsoid step never
    // ran.
    bool startNameEnabled = true;
    std::string startCaption;
    testkit::BoxAnswerer ask("Deleting a node cannot be undone.  Continue?", IDOK);
    std::vector<std::string> after;
    auto enabled = [&](HWND d) { deleteEnabled.push_back(IsWindowEnabled(GetDlgItem(d, kDelete)) != FALSE); };
    // Each step names the caption of the dialog it is meant for, as the script goes from the view
    // to the node dialog and back. A choice is made in one step and its effect on Delete is read
    // in the next.
    Run(true, false,
        {For(owner_, "Coordinate System Editor", [&](HWND d) { ChooseStep(d, 1); }),
         For(owner_, "Coordinate System Editor",
             [&](HWND d) {
                 enabled(d);
                 ChooseStep(d, 0);
             }),
         For(owner_, "Coordinate System Editor",
             [&](HWND d) {
                 enabled(d);
                 PostCommand(d, kEdit);
             }),
         For(owner_, "Edit Ellipsoid",
             [&](HWND d) {
                 startCaption = testkit::WindowText(d);
                 startNameEnabled = IsWindowEnabled(GetDlgItem(d, 514)) != FALSE;
                 PostCommand(d, IDCANCEL);
             }),
         For(owner_, "Coordinate System Editor", [&](HWND d) { ChooseStep(d, 2); }),
         For(owner_, "Coordinate System Editor",
             [&](HWND d) {
                 enabled(d);
                 PostCommand(d, kDelete);
             }),
         For(owner_, "Coordinate System Editor", [&](HWND d) { after = Texts(GetDlgItem(d, kSteps), 0); })});
    // In the order of the choices: step 1 has UTM behind it, step 0 is the start system, and step
    // 2 is the last node.
    EXPECT_EQ(deleteEnabled, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(startCaption, "Edit Ellipsoid");
    EXPECT_FALSE(startNameEnabled);
    EXPECT_TRUE(ask.Found());
    EXPECT_EQ(sequence_->NodeCount(), 1);
    EXPECT_EQ(after, (std::vector<std::string>{"WGS84", "Ellipsoid: Shift"}));
}

TEST_F(ViewDialogTest, CloseRefusesAnEmptyNameAndStoresATypedOne) {
    Use({ClassId::VUTM}, "Old name");
    testkit::BoxAnswerer invalid("Invalid Coordinate System name", IDOK);
    // The refused empty name leaves the dialog open, so the second step meets the same dialog and
    // its IDOK is the result returned.
    const int result = Run(true, false,
                           {[&](HWND d) {
                                SetDlgItemTextA(d, kName, "");
                                PostCommand(d, IDOK);
                            },
                            [&](HWND d) {
                                SetDlgItemTextA(d, kName, "New name");
                                PostCommand(d, IDOK);
                            }});
    EXPECT_TRUE(invalid.Found());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(TextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name), "New name");
    // Escape keeps the name.
    Run(true, false, {[&](HWND d) { SetDlgItemTextA(d, kName, "Dropped"); }});
    EXPECT_EQ(TextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name), "New name");
}

TEST_F(ViewDialogTest, TheReadOnlyViewHidesTheButtonsAndWritesTheNameBack) {
    Use({ClassId::VDatumShift}, "Kept");
    std::vector<bool> buttons;
    bool readOnly = false;
    std::string caption;
    // The script posts IDOK itself; otherwise Run would end the dialog with a cancel and the
    // result would not be that of Close.
    const int result = Run(false, false,
                           {[&](HWND d) {
                                for (int id : {kAdd, kEdit, kDelete})
                                    buttons.push_back(Shown(GetDlgItem(d, id)));
                                readOnly =
                                    (GetWindowLongA(GetDlgItem(d, kName), GWL_STYLE) & ES_READONLY) != 0;
                                caption = testkit::WindowText(d);
                            },
                            [&](HWND d) { cstest::Screenshot(d, "coordsysmgr_view_readonly"); },
                            [&](HWND d) { PostCommand(d, IDOK); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(caption, "View Coordinate System");
    EXPECT_EQ(TextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name), "Kept");
}

TEST_F(ViewDialogTest, ACalculatedDatumAddedBehindAShiftRecoversItsParameters) {
    Use({ClassId::VDatumShift});
    const double shift[3] = {35.5, -120.25, 64.0};
    for (uint16_t i = 0; i < 3; ++i)
        SvrSetPropValue(sequence_->GetNode(0), ClassId::VDatumShift, i, &shift[i]);
    // The points reach the calculation only as text, so the rounding of that text limits how well
    // the parameters can be recovered. More decimals keep it below the tolerances at the end.
    for (uint32_t type : {vtLat, vtLon})
        ASSERT_TRUE(units_->SetPrecision(type, 8));
    ASSERT_TRUE(units_->SetPrecision(vtElev, 6));
    // Three shifts, three rotations in radians and the scale factor, in the order of the
    // properties from ShiftX on; 1.000005 is a scale of 5 parts per million.
    const std::vector<double> params = {
        -87.25, 98.5, -121.75, -2.5 * kArcSecond, 1.25 * kArcSecond, 3.75 * kArcSecond, 1.000005};
    // The points go through both nodes: the shift as it stands, then the calculated datum with
    // the parameters to find.
    VTransformSequence* both =
        cstest::MakeSystem({"both", {ClassId::VDatumShift, ClassId::VCalculatedDatum}});
    // The same shift as in sequence_: any difference would end up in the calculated parameters and
    // spoil the comparison.
    for (uint16_t i = 0; i < 3; ++i)
        SvrSetPropValue(both->GetNode(0), ClassId::VDatumShift, i, &shift[i]);
    for (uint16_t i = 0; i < 7; ++i)
        SvrSetPropValue(both->GetNode(1), ClassId::VCalculatedDatum, uint16_t(UserDatumProp::ShiftX + i),
                        &params[i]);
    // Latitude and longitude in degrees, then height. Four points give twelve coordinate equations
    // for the seven unknowns.
    const double positions[][3] = {
        {-33.80, 151.10, 45.0}, {-34.20, 150.70, 310.5}, {-33.50, 150.40, 820.0}, {-33.95, 151.40, 12.25}};
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : positions) {
        double llh[3] = {p[0] * kDeg, p[1] * kDeg, p[2]}, grid[3] = {0, 0, 0};
        // The source texts must be made before ForwardAll, which overwrites llh with the
        // transformed position; the second half of the row is formatted from the same array
        // afterwards.
        std::vector<std::string> row = {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])};
        both->ForwardAll(llh, grid);
        row.insert(row.end(), {Text(vtLat, llh[0]), Text(vtLon, llh[1]), Text(vtElev, llh[2])});
        rows.push_back(row);
    }
    SvrDeleteObject(both);

    const std::string node = "New Ellipsoid: Calculated Parameters";
    std::vector<std::string> steps;
    // The dialogs nest: item 159 opens the new node's dialog, command 502 there opens the
    // calculation, and each is accepted in turn before the view lists its steps.
    Run(true, false,
        {For(owner_, "Coordinate System Editor",
             [&](HWND d) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(159, 0), 0); }),
         For(owner_, node, [&](HWND d) { PostCommand(d, 502); }),
         For(owner_, "Calculate Parameters",
             [&](HWND d) {
                 HWND grid = GetDlgItem(d, 601);
                 // Grid cells count from 1 and take the column first, so rows[0][3], the first
                 // transformed latitude, goes to column 4 of row 1.
                 for (size_t r = 0; r < rows.size(); ++r)
                     for (size_t c = 0; c < rows[r].size(); ++c)
                         SSSetData(grid, SS_COORD(c + 1), SS_COORD(r + 1), rows[r][c].c_str());
                 PostCommand(d, IDOK);
             }),
         For(owner_, node, [&](HWND d) { PostCommand(d, IDOK); }),
         For(owner_, "Coordinate System Editor", [&](HWND d) { steps = Texts(GetDlgItem(d, kSteps), 0); })});
    // Stops the test here when the node was not added, since node 1 is read below.
    ASSERT_EQ(sequence_->NodeCount(), 2);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"WGS84", "Ellipsoid: Shift", "Ellipsoid: Calculated Parameters"}));
    std::vector<double> got(7);
    for (uint16_t i = 0; i < 7; ++i)
        SvrGetPropValue(sequence_->GetNode(1), ClassId::VCalculatedDatum, uint16_t(UserDatumProp::ShiftX + i),
                        &got[i]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i], params[i], 0.001) << "shift " << i;
        // Compared in arc seconds, because 0.001 radian is about 206 arc seconds and would let any
        // of these rotations pass.
        EXPECT_NEAR(got[3 + i] / kArcSecond, params[3 + i] / kArcSecond, 0.001) << "rotation " << i;
    }
    // Compared in parts per million: 1.000005 becomes 5, and the tolerance is 1e-9 of the factor
    // itself.
    EXPECT_NEAR((got[6] - 1.0) * 1e6, (params[6] - 1.0) * 1e6, 0.001) << "scale";
}

} // namespace
