// A whole definition driven through the dialogs from the manager: a raw-data definition with
// a live station record and an observation record, fields ended by commas and a separator
// group between two of them, gets an import pass (a cross-record link to the station's field
// and an equation) and an export pass (a constant text and a cross-class link to the station
// class's point id) through the pass dialogs and the link grids; the editor saves it, and the
// file equals the fixture "survey.tdf" byte for byte, which the text-format engines' tests
// read as well.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Builds a small definition file, runs the definition manager over its folder and plays a fixed
// list of steps, each handed the dialog that is idle at that moment. The steps depend on their
// order: every one expects the dialog which the step before it opened or closed. Commands that
// open or close a dialog are posted, so they take effect after the step; commands whose result the
// same step goes on to use are sent and finish at once. The link choices build up through the
// nested dialogs until the editor and then the manager are closed with OK, and the saved bytes are
// compared with the fixture.
const char kStation[] = "STN - Station details";
const char kObservation[] = "OBS - Observation";

// The starting definition: fields, separators, the group and the two records.
void WriteRecordsAndFields(HINIFILE document) {
    // The four fields differ only in name and data type; everything else written in the loop is
    // the same for each.
    const struct {
        const char* name;
        const char* type;
    } fields[] = {{"Id", "String"}, {"Code", "String"}, {"From", "String"}, {"Sd", "Slope Distance"}};
    for (const auto& f : fields) {
        HINISECTION field = ini_CreateSection(document, (std::string("Field::") + f.name).c_str());
        ini_CreateEntryString(field, "Tag", "");
        tdf::WriteFlag(field, "Ignorecase", 0);
        ini_CreateEntryString(field, "FieldProp", "Terminated by");
        ini_CreateEntryString(field, "Fixed Length", "0");
        ini_CreateEntryString(field, "Terminatedby", "Comma");
        ini_CreateEntryString(field, "Data Type", f.type);
    }
    ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
    ini_CreateEntryString(ini_CreateSection(document, "Seperator::Semi"), "Value", "059");
    // The group lists its members by section name without the "Seperator::" prefix, with a comma
    // after the last one too. The record layouts below follow the same form, so "Id,Code," means
    // the sections Field::Id and Field::Code.
    ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Sep"), "Seperators", "Comma,Semi,");
    HINISECTION station = ini_CreateSection(document, "Record::Stn");
    ini_CreateEntryString(station, "Identifier", "S");
    // The station is the live record and the observation is not. The import link of the
    // observation relies on this when it picks the station's Id as a source.
    tdf::WriteFlag(station, "Live", 1);
    ini_CreateEntryString(station, "Record Layout", "Id,Code,");
    ini_CreateEntryString(station, "Field Alias Layout", "Id,Code,");
    HINISECTION observation = ini_CreateSection(document, "Record::Obs");
    ini_CreateEntryString(observation, "Identifier", "O");
    tdf::WriteFlag(observation, "Live", 0);
    // Sep is the separator group, not a field, although it stands in the layout like one. The
    // export grid of this record is later expected to show two rows, for From and Sd.
    ini_CreateEntryString(observation, "Record Layout", "From,Sep,Sd,");
    ini_CreateEntryString(observation, "Field Alias Layout", "From,Sep,Sd,");
}

std::string Cell(HWND dialog, int grid, SS_COORD col, SS_COORD row) {
    // Zeroed, with room for the terminator, so a read that writes nothing gives an empty string.
    char text[SPREADKIT_TEXT_MAX + 1] = {};
    SSGetData(GetDlgItem(dialog, grid), col, row, text);
    return text;
}

// The first row whose first column shows the label; 0 for none.
SS_COORD RowOf(HWND dialog, int grid, const std::string& label) {
    // Grid rows count from 1 here, which leaves 0 free to mean that no row has the label.
    const SS_COORD rows = SSGetMaxRows(GetDlgItem(dialog, grid));
    for (SS_COORD row = 1; row <= rows; ++row)
        if (Cell(dialog, grid, 1, row) == label) return row;
    return 0;
}

// Picks the source item of the row's drop-down by its text, as the user would.
void Choose(HWND dialog, int grid, const std::string& label, const std::string& source) {
    // A failed ASSERT leaves only this helper. The step that called it carries on with its next
    // line, so one missing label can be followed by further failures.
    const SS_COORD row = RowOf(dialog, grid, label);
    ASSERT_NE(0, row) << label;
    HWND control = GetDlgItem(dialog, grid);
    // Starting at -1 searches the whole list. The item must match in full, including the two
    // spaces after the second bar, and CB_ERR is negative, so a missing source stops at the check
    // below.
    const int index =
        int(SSComboBoxSendMessage(control, 2, row, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(source.c_str())));
    ASSERT_GE(index, 0) << source;
    SSComboBoxSendMessage(control, 2, row, CB_SETCURSEL, WPARAM(index), 0);
    // Reads the cell back, which shows that the selection arrived in the grid's own text and not
    // just in the drop-down.
    EXPECT_EQ(source, Cell(dialog, grid, 2, row));
}

// Makes the source cell of the labelled row the active one. The equation and text buttons take no
// row of their own, so this has to come before they are pressed.
void SelectRow(HWND dialog, int grid, const std::string& label) {
    const SS_COORD row = RowOf(dialog, grid, label);
    ASSERT_NE(0, row) << label;
    SSSetActiveCell(GetDlgItem(dialog, grid), 2, row);
}

TEST(SurveyDefinition, IsMadeThroughTheDialogsAndSavedAsTheFixture) {
    testkit::TempFolder folder("fdsur");
    // The callback fills the new definition before it is written, so the manager finds a complete
    // file in the folder.
    MakeDefinition(folder.File("Survey.TDF"), tdf::ftRawData, WriteRecordsAndFields);
    // The prefix of a class property as the export grid offers it: station + "PointID" gives "|STN
    // - Station details|  PointID". The steps capture both strings by reference, which holds
    // because RunManager returns only after the dialogs have finished.
    const std::string station = std::string("|") + kStation + "|  ";
    const std::string observation = std::string("|") + kObservation + "|  ";
    int result = RunManager(
        folder.Path(),
        {
            [](HWND manager) {
                ASSERT_TRUE(SelectListItem(manager, IDC_MANAGER_FILES, "Survey.TDF"));
                // Posted, so this step ends before the editor opens and the next step receives the
                // editor.
                Press(manager, IDC_MANAGER_EDIT);
            },
            [](HWND editor) {
                ASSERT_EQ("Conversion Definition Editor", Caption(editor));
                SetText(editor, IDC_EDITOR_NAME, "Survey");
                SetText(editor, IDC_EDITOR_EXTENSION, "txt");
                Press(editor, IDC_EDITOR_IMPORT);
            },
            // Import pass 1: the station, then the observation, each linked to its class.
            [](HWND passes) {
                ASSERT_EQ("Define Import", Caption(passes));
                // Row 0 is the pass itself. Adding with the pass selected puts Stn beneath it, and
                // adding with Stn selected puts Obs after Stn on the same level, as the tree lines
                // below confirm.
                SelectTreeRow(passes, IDC_IMPORT_PASSES, 0);
                ASSERT_TRUE(SelectListItem(passes, IDC_IMPORT_RECORDS, "Stn"));
                Command(passes, IDC_IMPORT_ADD);
                SelectTreeRow(passes, IDC_IMPORT_PASSES, 1);
                ASSERT_TRUE(SelectListItem(passes, IDC_IMPORT_RECORDS, "Obs"));
                Command(passes, IDC_IMPORT_ADD);
                EXPECT_EQ((Names{"1", "  Stn", "  Obs"}), TreeLines(passes, IDC_IMPORT_PASSES));
                // Selects Stn at row 1 again, since the link dialog is to open for the station and
                // not for the record added last.
                SelectTreeRow(passes, IDC_IMPORT_PASSES, 1);
                Press(passes, IDC_IMPORT_LINK);
            },
            [](HWND grid) {
                ASSERT_EQ("Define Import Link", Caption(grid));
                ASSERT_TRUE(SelectListItem(grid, IDC_LINK_CLASSES, kStation));
                // Sent and not posted: the rows that the next lines look up must be there before
                // this step goes on.
                Command(grid, IDC_LINK_CHOOSE);
                Choose(grid, IDC_LINK_GRID, "PointID", "|Stn|  Id");
                Choose(grid, IDC_LINK_GRID, "Feat Code", "|Stn|  Code");
                Press(grid, IDOK);
            },
            [](HWND passes) {
                // Row 2 is Obs, after the pass at 0 and Stn at 1. The next step checks the record
                // name in the link dialog to prove that the right row was taken.
                SelectTreeRow(passes, IDC_IMPORT_PASSES, 2);
                Press(passes, IDC_IMPORT_LINK);
            },
            [](HWND grid) {
                ASSERT_EQ("Obs", Text(grid, IDC_LINK_RECORD));
                ASSERT_TRUE(SelectListItem(grid, IDC_LINK_CLASSES, kObservation));
                Command(grid, IDC_LINK_CHOOSE);
                Choose(grid, IDC_LINK_GRID, "Trgt Pt ID", "|Obs|  From");
                Choose(grid, IDC_LINK_GRID, "Src Pt ID", "|Stn|  Id"); // the live station's field
                // The equation is meant for this row, so it becomes active before the equation
                // dialog opens.
                SelectRow(grid, IDC_LINK_GRID, "Slp Dist");
                Press(grid, IDC_LINK_EQUATION);
            },
            [](HWND equation) {
                ASSERT_EQ("Define Equation", Caption(equation));
                // A field is named in braces inside an equation; Sd is the slope distance field of
                // the observation record.
                SetText(equation, IDC_EQUATION_TEXT, "{Sd} * 2");
                Press(equation, IDOK);
            },
            [](HWND grid) {
                ASSERT_EQ("Define Import Link", Caption(grid));
                // Back in the same grid once the equation dialog has closed. An equation shows
                // "Eqn" between the bars where a linked field shows its record.
                EXPECT_EQ("|Eqn|  {Sd} * 2",
                          Cell(grid, IDC_LINK_GRID, 2, RowOf(grid, IDC_LINK_GRID, "Slp Dist")));
                Press(grid, IDOK);
            },
            [](HWND passes) { Press(passes, IDOK); },
            [](HWND editor) { Press(editor, IDC_EDITOR_EXPORT); },
            // Export pass 1: the station class, then the observation class.
            [](HWND passes) {
                ASSERT_EQ("Define Export", Caption(passes));
                // Same tree pattern as for import, but the entries are classes: pass at row 0,
                // station class at 1, observation class at 2.
                SelectTreeRow(passes, IDC_EXPORT_PASSES, 0);
                ASSERT_TRUE(SelectListItem(passes, IDC_EXPORT_CLASSES, kStation));
                Command(passes, IDC_EXPORT_ADD);
                SelectTreeRow(passes, IDC_EXPORT_PASSES, 1);
                ASSERT_TRUE(SelectListItem(passes, IDC_EXPORT_CLASSES, kObservation));
                Command(passes, IDC_EXPORT_ADD);
                EXPECT_EQ((Names{"1", std::string("  ") + kStation, std::string("  ") + kObservation}),
                          TreeLines(passes, IDC_EXPORT_PASSES));
                SelectTreeRow(passes, IDC_EXPORT_PASSES, 1);
                Press(passes, IDC_EXPORT_LINK);
            },
            [&](HWND grid) {
                ASSERT_EQ("Define Export Link", Caption(grid));
                ASSERT_TRUE(SelectListItem(grid, IDC_XLINK_RECORDS, "Stn"));
                Command(grid, IDC_XLINK_CHOOSE);
                Choose(grid, IDC_XLINK_GRID, "Id", station + "PointID");
                // Code gets a constant text instead of a class property, so its row is made active
                // and the text dialog opened for it.
                SelectRow(grid, IDC_XLINK_GRID, "Code");
                Press(grid, IDC_XLINK_TEXT);
            },
            [](HWND text) {
                ASSERT_EQ("Define Text", Caption(text));
                // The line break is deliberate test data: a text of two lines has to survive the
                // saving, which the comparison with the fixture covers.
                SetText(text, IDC_TEXT_TEXT, "Station\r\nset up");
                Press(text, IDOK);
            },
            [](HWND grid) {
                ASSERT_EQ("Define Export Link", Caption(grid));
                Press(grid, IDOK);
            },
            [](HWND passes) {
                SelectTreeRow(passes, IDC_EXPORT_PASSES, 2);
                Press(passes, IDC_EXPORT_LINK);
            },
            [&](HWND grid) {
                ASSERT_EQ(kObservation, Text(grid, IDC_XLINK_CLASS));
                ASSERT_TRUE(SelectListItem(grid, IDC_XLINK_RECORDS, "Obs"));
                Command(grid, IDC_XLINK_CHOOSE);
                EXPECT_EQ(2, SSGetMaxRows(GetDlgItem(grid, IDC_XLINK_GRID))); // the group has no row
                Choose(grid, IDC_XLINK_GRID, "From", station + "PointID");    // another class's property
                Choose(grid, IDC_XLINK_GRID, "Sd", observation + "Slp Dist");
                Press(grid, IDOK);
            },
            [](HWND passes) { Press(passes, IDOK); },
            [](HWND editor) {
                ASSERT_EQ("Conversion Definition Editor", Caption(editor));
                // OK in the editor comes after both pass dialogs were accepted. Only then does the
                // manager become idle again for the last step.
                Press(editor, IDOK);
            },
            [](HWND manager) { Press(manager, IDOK); },
        });
    EXPECT_EQ(IDOK, result);
    // Compares raw bytes, so the order of sections and entries, the padding and the line ends
    // count as much as the values.
    EXPECT_EQ(Fixture("survey.tdf"), testkit::ReadFileBytes(folder.File("Survey.TDF")));
}

} // namespace
