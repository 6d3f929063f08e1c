// The export link grid run for real over fixture definitions and the record schema's
// classes: the sources of a coordinate, a user-defined and a raw-data class, the rows of a
// record by alias, constant texts with line breaks shown and written back, the record chosen
// and dropped, Cancel, and the grid opened from the export passes' Link.
#include <string.h>

#include "exportdialog.h"
#include "exportlinkdialog.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "recschema/recbase.h"
#include "resource_ids.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// An id without a class gives an empty string. The descriptions matter because the definition's
// sections and the sources name classes by them.
std::string Description(uint32_t id) {
    VMetaClass* meta = SvrGetMetaClass(id);
    return meta ? meta->GetDescription() : std::string();
}

// Column comes before row, as in SSGetData, and both count from 1. Column 1 holds the field alias
// and column 2 its source. The zeroed buffer makes a cell that yields no text read as "".
std::string Cell(HWND dialog, SS_COORD col, SS_COORD row) {
    char text[SPREADKIT_TEXT_MAX + 1] = {};
    SSGetData(GetDlgItem(dialog, IDC_XLINK_GRID), col, row, text);
    return text;
}

SS_COORD Rows(HWND dialog) {
    return SSGetMaxRows(GetDlgItem(dialog, IDC_XLINK_GRID));
}

// Record R: fields A and B with the separator S between them, aliases a, s, b; record Q:
// field A as qa.
class ExportLink : public ::testing::Test {
protected:
    // Must run before Run or RecordSection, which rely on description_ and current_. The change
    // callback comes last, so it can look up sections made here, replace their entries or add link
    // sections before the definition is opened.
    void Make(const char* fileType, const std::string& description,
              const std::function<void(HINIFILE)>& change = nullptr) {
        description_ = description;
        MakeDefinition(path_, tdf::ftRawData, [&](HINIFILE document) {
            // The section is looked up, not created, so MakeDefinition has to have written it
            // already.
            ini_CreateEntryString(ini_FindSection(document, "TDF Description"), "File Type", fileType);
            ini_CreateEntryString(ini_CreateSection(document, "Field::A"), "Data Type", "String");
            ini_CreateEntryString(ini_CreateSection(document, "Field::B"), "Data Type", "String");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::S"), "Value", "044");
            HINISECTION r = ini_CreateSection(document, "Record::R");
            ini_CreateEntryString(r, "Record Layout", "A,S,B,");
            ini_CreateEntryString(r, "Field Alias Layout", "a,s,b,");
            HINISECTION q = ini_CreateSection(document, "Record::Q");
            ini_CreateEntryString(q, "Record Layout", "A,");
            ini_CreateEntryString(q, "Field Alias Layout", "qa,");
            ini_CreateEntryString(ini_CreateSection(document, "Export::1"), "Pass Records",
                                  (description + ",").c_str());
            // The class gets a section but no record subsection. A dialog opened on it therefore
            // shows no record until one is chosen; tests that want one shown at once add the
            // subsection through change.
            ini_CreateSection(document, ("Export::1::" + description).c_str());
            if (change) change(document);
        });
        current_.reset(new CurrentDefinition(path_));
    }
    // Looks the section up afresh on each call, so it reflects what the last dialog stored. The
    // result is null when the record has no link section, which is how a dropped record shows.
    HINISECTION RecordSection(const char* record = "R") {
        return ini_FindSection(current_->get(), ("Export::1::" + description_ + "::" + record).c_str());
    }
    // Opens the grid for pass 1 and the class given to Make. The sources are read after Execute
    // and before the dialog is destroyed, so they are available after Cancel as well as after OK.
    int Run(std::vector<Step> steps, std::string* sources = nullptr) {
        return RunDialog(
            [&](TWindow* owner) {
                ExportLinkDlg dialog(owner, 1, description_);
                int result = dialog.Execute();
                if (sources) *sources = dialog.Sources();
                return result;
            },
            std::move(steps));
    }

    // The folder is declared first because path_ is built from it, and it is destroyed last, after
    // the definition has gone.
    testkit::TempFolder folder_{"fdxln"};
    std::string path_ = folder_.File("L.TDF");
    std::string description_;
    std::unique_ptr<CurrentDefinition> current_;
};

TEST_F(ExportLink, TheReducedPointOffersItsCoordinatesFeatureCodeAndPointId) {
    const std::string red = Description(ClassId::VRedCoord);
    Make("Coordinate", red);
    std::string sources;
    Run({[&](HWND dialog) {
             EXPECT_EQ("Define Export Link", Caption(dialog));
             EXPECT_EQ("1", Text(dialog, IDC_XLINK_PASS));
             EXPECT_EQ(red, Text(dialog, IDC_XLINK_CLASS));
             // The list is in name order: R was created before Q in the definition.
             EXPECT_EQ((Names{"Q", "R"}), ListItems(dialog, IDC_XLINK_RECORDS));
             EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_XLINK_EQUATION)));
             // No record is shown yet, so there is no cell to put a text in. The button is checked
             // again in the next step, after R has been chosen.
             EXPECT_FALSE(Enabled(dialog, IDC_XLINK_TEXT));
             ASSERT_TRUE(SelectListItem(dialog, IDC_XLINK_RECORDS, "R"));
             Command(dialog, IDC_XLINK_CHOOSE);
             EXPECT_EQ("R", Text(dialog, IDC_XLINK_RECORD));
         },
         [&](HWND dialog) {
             EXPECT_TRUE(Enabled(dialog, IDC_XLINK_TEXT)); // once the dialog was idle
             // The separator between the fields has no row.
             ASSERT_EQ(2, Rows(dialog));
             EXPECT_EQ("a", Cell(dialog, 1, 1));
             EXPECT_EQ("b", Cell(dialog, 1, 2));
             EXPECT_EQ("<Null>", Cell(dialog, 2, 1));
             HWND grid = GetDlgItem(dialog, IDC_XLINK_GRID);
             // The combo index counts the sources from 0, with <Null> at 0. Index 5 is therefore
             // PointID and index 1 XYZ Northing, which are the values expected under a and b
             // below.
             SSComboBoxSendMessage(grid, 2, 1, CB_SETCURSEL, 5, 0);
             SSComboBoxSendMessage(grid, 2, 2, CB_SETCURSEL, 1, 0);
             Shoot(dialog, "fmtdefs_export_link");
             Press(dialog, IDOK);
         }},
        &sources);
    const std::string p = "|" + red + "|  ";
    // Each source is followed by a tab, the last one included, so the expected string ends in one.
    EXPECT_EQ("<Null>\t" + p + "XYZ Northing\t" + p + "XYZ Easting\t" + p + "XYZ Elevation\t" + p +
                  "Feat Code\t" + p + "PointID\t",
              sources);
    // Links are stored in the record's section under the field's alias, not under the field's
    // name: row 1 is written as entry a, although its field is A.
    EXPECT_EQ(p + "PointID", tdf::IniReadEntry(RecordSection(), "a"));
    EXPECT_EQ(p + "XYZ Northing", tdf::IniReadEntry(RecordSection(), "b"));
}

TEST_F(ExportLink, TheUserDefinedClassOffersConstantTextsOnly) {
    Make("Coordinate", Description(ClassId::VRecUserDefined));
    std::string sources;
    Run({[](HWND dialog) {
            // Without sources there is nothing an equation could refer to, and its button is
            // hidden rather than disabled.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_XLINK_EQUATION)));
            Press(dialog, IDCANCEL);
        }},
        &sources);
    EXPECT_EQ("<Null>\t", sources);
}

// A raw-data class offers its own properties and its bases' below category 8, then those of
// every class whose new record is a live record; a "coordinate" definition is one of these.
TEST_F(ExportLink, ARawDataClassOffersItsPropertiesThenTheLiveClasses) {
    Make("coordinate", "STN - Station details");
    std::string sources;
    Run({[](HWND dialog) { Press(dialog, IDCANCEL); }}, &sources);
    std::string expected = "<Null>\t";
    // Builds the expected sources independently of the dialog. It climbs from the class itself
    // towards its bases and stops before VRecBase, whose own properties are left out. An inherited
    // property is still listed under the description of the class that was asked for, not of the
    // base that declares it.
    auto add = [&](VMetaClass* meta) {
        for (VMetaClass* level = meta; level && strcmp(level->GetName(), "VRecBase") != 0;
             level = level->GetBase())
            for (uint16_t i = 0; i < level->GetPropCount(); ++i)
                if (level->GetPropCategory(i) < 8)
                    expected +=
                        "|" + std::string(meta->GetDescription()) + "|  " + level->GetPropLabel(i) + "\t";
    };
    VMetaClass* station = SvrGetMetaClass(ClassId::VRecStation);
    ASSERT_NE(nullptr, station);
    add(station);
    int live = 0;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        // Abstract classes cannot be created for the check below, and the station is skipped
        // because its properties were already added in front.
        if (meta->IsAbstract() || !meta->IsKindOf(ClassId::VRecBase) || meta == station) continue;
        // Whether a record is live is a property value of an object, not of its class, so one is
        // created just to be asked and then deleted. The value starts at 0, so a class whose
        // property is not filled in counts as not live.
        VObject* object = SvrCreateObject(meta->GetId(), nullptr);
        uint32_t value = 0;
        SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VRecBase, RecBaseProp::LiveRecord, &value);
        SvrDeleteObject(object);
        if (value) add(meta), ++live;
    }
    // If no live class were found, the comparison below would cover the station's properties only
    // and could pass without testing the rest.
    EXPECT_GT(live, 0);
    EXPECT_EQ(expected, sources);
}

// In the stored text ^ stands for a line feed and ~^ for carriage return and line feed. So a^b is
// shown as a, \n, b, and c~^d as c, \r\n, d. Both must come back from OK exactly as they were
// stored, which needs the two kinds of break kept apart.
TEST_F(ExportLink, ConstantTextsKeepTheirLineBreaks) {
    Make("Raw Data", "STN - Station details", [](HINIFILE document) {
        HINISECTION r = ini_CreateSection(document, "Export::1::STN - Station details::R");
        ini_CreateEntryString(r, "a", "|Txt|  a^b");
        ini_CreateEntryString(r, "b", "|Txt|  c~^d");
        // Q is created after R, so R is the first subsection in the definition, although Q comes
        // first in the list of records.
        ini_CreateSection(document, "Export::1::STN - Station details::Q");
    });
    Run({[](HWND dialog) {
        EXPECT_EQ("R", Text(dialog, IDC_XLINK_RECORD)); // the first record subsection
        ASSERT_EQ(2, Rows(dialog));
        EXPECT_EQ("|Txt|  a\nb", Cell(dialog, 2, 1));
        EXPECT_EQ("|Txt|  c\r\nd", Cell(dialog, 2, 2));
        // Choosing another record, or the one shown, does nothing while one is shown.
        ASSERT_TRUE(SelectListItem(dialog, IDC_XLINK_RECORDS, "Q"));
        Command(dialog, IDC_XLINK_CHOOSE);
        ASSERT_TRUE(SelectListItem(dialog, IDC_XLINK_RECORDS, "R"));
        Command(dialog, IDC_XLINK_CHOOSE);
        EXPECT_EQ("R", Text(dialog, IDC_XLINK_RECORD));
        EXPECT_EQ(2, Rows(dialog));
        Press(dialog, IDOK);
    }});
    EXPECT_EQ("|Txt|  a^b", tdf::IniReadEntry(RecordSection(), "a"));
    EXPECT_EQ("|Txt|  c~^d", tdf::IniReadEntry(RecordSection(), "b"));
    EXPECT_NE(nullptr, RecordSection("Q")); // only the first record subsection is the grid's
}

TEST_F(ExportLink, TextsAndEquationsComeFromTheirEditors) {
    // An empty section for R is enough for the dialog to open with R shown and both of its rows
    // ready, so no step has to choose the record.
    Make("Raw Data", "OBS - Observation",
         [](HINIFILE document) { ini_CreateSection(document, "Export::1::OBS - Observation::R"); });
    Run({
        [](HWND dialog) {
            // The active cell decides where the editor's text goes: column 2, row 1 is the source
            // of alias a. It has to be set before the button is pressed.
            SSSetActiveCell(GetDlgItem(dialog, IDC_XLINK_GRID), 2, 1);
            Press(dialog, IDC_XLINK_TEXT);
        },
        [](HWND text) {
            // The steps run in order across three windows, so each begins by checking the caption.
            // A failed ASSERT leaves only its own step, not the whole test.
            ASSERT_EQ("Define Text", Caption(text));
            SetText(text, IDC_TEXT_TEXT, "Harbour");
            Press(text, IDOK);
        },
        [](HWND dialog) {
            ASSERT_EQ("Define Export Link", Caption(dialog));
            EXPECT_EQ("|Txt|  Harbour", Cell(dialog, 2, 1));
            // Row 2 is alias b, so the equation goes beside the text without replacing it.
            SSSetActiveCell(GetDlgItem(dialog, IDC_XLINK_GRID), 2, 2);
            Press(dialog, IDC_XLINK_EQUATION);
        },
        [](HWND equation) {
            ASSERT_EQ("Define Equation", Caption(equation));
            // The editor checks the equation on OK and stays open if it is refused. The field
            // named here must therefore be one that the observation class offers as a source.
            SetText(equation, IDC_EQUATION_TEXT, "{Slp Dist} * 2");
            Press(equation, IDOK);
        },
        [](HWND dialog) {
            ASSERT_EQ("Define Export Link", Caption(dialog));
            EXPECT_EQ("|Eqn|  {Slp Dist} * 2", Cell(dialog, 2, 2));
            Press(dialog, IDOK);
        },
    });
    EXPECT_EQ("|Txt|  Harbour", tdf::IniReadEntry(RecordSection(), "a"));
    EXPECT_EQ("|Eqn|  {Slp Dist} * 2", tdf::IniReadEntry(RecordSection(), "b"));
}

// Runs the dialog twice over one definition. The first run must leave the stored link as it was,
// since the second starts from it and then removes it.
TEST_F(ExportLink, CancelLeavesTheStoredLinksAndDropRemovesThem) {
    const std::string station = "STN - Station details";
    Make("Raw Data", station, [&](HINIFILE document) {
        HINISECTION r = ini_CreateSection(document, ("Export::1::" + station + "::R").c_str());
        ini_CreateEntryString(r, "a", ("|" + station + "|  PointID").c_str());
    });
    Run({[&](HWND dialog) {
        EXPECT_EQ("|" + station + "|  PointID", Cell(dialog, 2, 1));
        // Index 0 is <Null>. The cell shows the change at once, so Cancel really has something to
        // discard.
        SSComboBoxSendMessage(GetDlgItem(dialog, IDC_XLINK_GRID), 2, 1, CB_SETCURSEL, 0, 0);
        EXPECT_EQ("<Null>", Cell(dialog, 2, 1));
        Press(dialog, IDCANCEL);
    }});
    EXPECT_EQ("|" + station + "|  PointID", tdf::IniReadEntry(RecordSection(), "a"));
    Run({[](HWND dialog) {
        // Dropping the record empties the grid and the record's name. The stored section is looked
        // for only after OK, when it must be gone altogether and not merely empty.
        Command(dialog, IDC_XLINK_DROP);
        EXPECT_EQ(0, Rows(dialog));
        EXPECT_EQ("", Text(dialog, IDC_XLINK_RECORD));
        Press(dialog, IDOK);
    }});
    EXPECT_EQ(nullptr, RecordSection());
}

// Link on a class of the export passes opens the grid of that pass and class; removing the
// class takes its link section and leaves the other class's.
TEST_F(ExportLink, TheExportPassesOpenTheGridAndRemoveOnlyTheirClassesLinks) {
    const std::string station = "STN - Station details", observation = "OBS - Observation";
    Make("Raw Data", station, [&](HINIFILE document) {
        // Puts both classes in pass 1, where Make had listed only the station. The observation
        // also gets a link section for record Q, which has to survive the removal of the station.
        ini_CreateEntryString(ini_FindSection(document, "Export::1"), "Pass Records",
                              (station + "," + observation + ",").c_str());
        ini_CreateSection(document, ("Export::1::" + observation + "::Q").c_str());
    });
    RunDialog(
        [](TWindow* owner) {
            DefineExportDlg dialog(owner);
            return dialog.Execute();
        },
        {
            [&](HWND dialog) {
                // The pass is row 0 and its classes follow, indented by two spaces, so row 1 is
                // the station in this step and in the removal step.
                EXPECT_EQ((Names{"1", "  " + station, "  " + observation}),
                          TreeLines(dialog, IDC_EXPORT_PASSES));
                SelectTreeRow(dialog, IDC_EXPORT_PASSES, 1);
                Press(dialog, IDC_EXPORT_LINK);
            },
            [&](HWND links) {
                ASSERT_EQ("Define Export Link", Caption(links));
                EXPECT_EQ(station, Text(links, IDC_XLINK_CLASS));
                // The station has no record subsection, so the grid opens without a record. The
                // command is sent without selecting anything in the list first, and still finds Q.
                Command(links, IDC_XLINK_CHOOSE); // the first record, Q
                EXPECT_EQ("Q", Text(links, IDC_XLINK_RECORD));
                Press(links, IDOK);
            },
            [&](HWND dialog) {
                ASSERT_EQ("Define Export", Caption(dialog));
                SelectTreeRow(dialog, IDC_EXPORT_PASSES, 1);
                // The command waits on a question, so it is run inside AnswerBox, which answers
                // Yes to the box with this text.
                AnswerBox("There are link definitions for this record", IDYES,
                          [&] { Command(dialog, IDC_EXPORT_REMOVE); });
                EXPECT_EQ((Names{"1", "  " + observation}), TreeLines(dialog, IDC_EXPORT_PASSES));
                Press(dialog, IDOK);
            },
        });
    // Both classes' sections begin with "Export::1::", so the removal has to match the class as
    // well as the pass. The station's section must be gone while the observation's subsection for
    // Q is still found.
    EXPECT_EQ(nullptr, ini_FindSection(current_->get(), ("Export::1::" + station).c_str()));
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), ("Export::1::" + observation + "::Q").c_str()));
}

} // namespace
