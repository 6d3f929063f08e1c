// The import link grid run for real over a fixture definition and the record schema's
// classes: the source list, the rows of a class, stored links shown and written back, the
// equation row and the class chosen and dropped.
#include <string.h>

#include <set>

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "importlinkdialog.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "resource_ids.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// The first class the grid offers (sorted by description) and the labels of its rows, read
// from the object server: its own properties, then each base's, below category 8.
struct OfferedClass {
    // Both the text shown in the class list and the last part of the name of the section that
    // holds the links.
    std::string description;
    // In row order with repeated labels kept, so the size is the number of rows.
    Names labels;
};

// Collects the labels level by level, the class's own properties before those of its base, and so
// on upwards. A null class gives an empty list.
Names RowLabels(VMetaClass* meta) {
    Names labels;
    // The walk stops before VRecBase, whose own properties are not among the rows, or where there
    // is no further base.
    for (VMetaClass* level = meta; level && strcmp(level->GetName(), "VRecBase") != 0;
         level = level->GetBase())
        for (uint16_t i = 0; i < level->GetPropCount(); ++i)
            if (level->GetPropCategory(i) < 8) labels.push_back(level->GetPropLabel(i));
    return labels;
}

// Repeated labels count once here: rows X, Y, X are three rows but two labels. Links are stored by
// label, so this is the number of separate entries a class can have.
std::set<std::string> LabelsOf(VMetaClass* meta) {
    Names labels = RowLabels(meta);
    return std::set<std::string>(labels.begin(), labels.end());
}

// Keeps the smallest description in one pass over all classes instead of sorting them; on a tie
// the class met first stays. The result is empty when no class qualifies, so callers assert on the
// labels before using them.
OfferedClass FirstOfferedClass(bool twoLabels = false) {
    // These ids have to match the classes the grid leaves out, or the test would expect a class
    // the dialog does not offer first.
    const uint32_t excluded[] = {0x4319, 0x430E, 0x4334, 0x4346, 0x4331, 0x434C, 0x434D, 0x434E, 0x434F};
    OfferedClass first;
    VMetaClass* chosen = nullptr;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (meta->IsAbstract() || !meta->IsKindOf(ClassId::VRecBase) || !*meta->GetDescription()) continue;
        if (strcmp(meta->GetName(), "VRecBase") == 0) continue;
        bool skip = false;
        for (uint32_t id : excluded)
            skip = skip || meta->GetId() == id;
        if (skip) continue;
        // Passes over classes whose rows all share one label, for a test that needs two separate
        // stored links.
        if (twoLabels && LabelsOf(meta).size() < 2) continue;
        if (!chosen || _stricmp(meta->GetDescription(), chosen->GetDescription()) < 0) chosen = meta;
    }
    if (!chosen) return first;
    first.description = chosen->GetDescription();
    first.labels = RowLabels(chosen);
    return first;
}

// Columns and rows count from 1 here: column 1 holds the property's label and column 2 its link.
std::string Cell(HWND dialog, SS_COORD col, SS_COORD row) {
    HWND grid = GetDlgItem(dialog, IDC_LINK_GRID);
    char text[SPREADKIT_TEXT_MAX + 1] = {};
    SSGetData(grid, col, row, text);
    return text;
}

SS_COORD Rows(HWND dialog) {
    return SSGetMaxRows(GetDlgItem(dialog, IDC_LINK_GRID));
}

// Record R: fields A and B and separator S, aliases a, b, s; live record L: field A as la.
class ImportLink : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDefinition(path_, tdf::ftRawData, [](HINIFILE document) {
            ini_CreateEntryString(ini_CreateSection(document, "Field::A"), "Data Type", "Horz. Distance");
            ini_CreateEntryString(ini_CreateSection(document, "Field::B"), "Data Type", "String");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::S"), "Value", "044");
            HINISECTION r = ini_CreateSection(document, "Record::R");
            ini_CreateEntryString(r, "Record Layout", "A,B,S,");
            // Aliases belong to the layout by position: A is a, B is b and S is s.
            ini_CreateEntryString(r, "Field Alias Layout", "a,b,s,");
            HINISECTION l = ini_CreateSection(document, "Record::L");
            tdf::WriteFlag(l, "Live", 1);
            ini_CreateEntryString(l, "Record Layout", "A,");
            ini_CreateEntryString(l, "Field Alias Layout", "la,");
            ini_CreateEntryString(ini_CreateSection(document, "Import::1"), "Pass Records", "R,");
            // The pass lists R and R has its section, but no class section lies below it, so the
            // dialog opens without rows.
            ini_CreateSection(document, "Import::1::R");
        });
        current_.reset(new CurrentDefinition(path_));
        offered_ = FirstOfferedClass();
        // A fatal failure in SetUp keeps the test body from running, so the tests may index the
        // labels.
        ASSERT_FALSE(offered_.labels.empty());
    }
    // Follows offered_, so a test that replaces the class also changes the section it reads. The
    // result is null while the class has no section.
    HINISECTION ClassSection() {
        return ini_FindSection(current_->get(), ("Import::1::R::" + offered_.description).c_str());
    }
    int Run(std::vector<Step> steps, std::string* sources = nullptr) {
        return RunDialog(
            [&](TWindow* owner) {
                ImportLinkDlg dialog(owner, "R", 1);
                int result = dialog.Execute();
                // Read after Execute has returned but before the dialog object goes out of scope.
                if (sources) *sources = dialog.Sources();
                return result;
            },
            std::move(steps));
    }

    // current_ comes after the folder and the path so that it is destroyed before the folder is
    // removed.
    testkit::TempFolder folder_{"fdlnk"};
    std::string path_ = folder_.File("K.TDF");
    std::unique_ptr<CurrentDefinition> current_;
    OfferedClass offered_;
};

TEST_F(ImportLink, OffersTheRecordsFieldsThenTheLiveRecordsAndTheClassesRows) {
    std::string sources;
    Run({[&](HWND dialog) {
            EXPECT_EQ("Define Import Link", Caption(dialog));
            EXPECT_EQ("1", Text(dialog, IDC_LINK_PASS));
            EXPECT_EQ("R", Text(dialog, IDC_LINK_RECORD));
            EXPECT_EQ(0, Rows(dialog));
            EXPECT_FALSE(Enabled(dialog, IDC_LINK_EQUATION));
            Command(dialog, IDC_LINK_CHOOSE);
            EXPECT_EQ(offered_.description, Text(dialog, IDC_LINK_CLASS));
            ASSERT_EQ(SS_COORD(offered_.labels.size()), Rows(dialog));
            // Labels count from 0 and grid rows from 1, so label 0 stands in row 1.
            for (size_t i = 0; i < offered_.labels.size(); ++i) {
                EXPECT_EQ(offered_.labels[i], Cell(dialog, 1, SS_COORD(i + 1)));
                EXPECT_EQ("<Null>", Cell(dialog, 2, SS_COORD(i + 1)));
            }
            // A class while one is shown: nothing.
            SendDlgItemMessageA(dialog, IDC_LINK_CLASSES, LB_SETCURSEL, 1, 0);
            Command(dialog, IDC_LINK_CHOOSE);
            EXPECT_EQ(offered_.description, Text(dialog, IDC_LINK_CLASS));
            Shoot(dialog, "fmtdefs_import_link");
            Press(dialog, IDCANCEL);
        }},
        &sources);
    // Each source ends with a tab and carries its record's name before the alias. The alias s is
    // absent because S is a separator, not a field.
    EXPECT_EQ("<Null>\t|R|  a\t|R|  b\t|L|  la\t", sources);
    EXPECT_NE(nullptr, ClassSection()); // made at once, left by Cancel
}

TEST_F(ImportLink, StoredLinksAreShownAndOkWritesEveryRow) {
    // Replaces the class SetUp chose with one that has at least two different labels, since two
    // links are stored under separate entries.
    offered_ = FirstOfferedClass(true);
    ASSERT_FALSE(offered_.labels.empty());
    // Entries are keyed by label: take a row whose label no earlier row has.
    size_t other = 1;
    // Labels X, X, Y give 2 here, which is row 3 of the grid.
    while (other < offered_.labels.size() && offered_.labels[other] == offered_.labels[0])
        ++other;
    ASSERT_LT(other, offered_.labels.size());
    const std::string first = offered_.labels[0], second = offered_.labels[other];
    // The section exists before the dialog opens, so the class is shown at once without being
    // chosen from the list.
    HINISECTION cls =
        ini_CreateSubSection(ini_FindSection(current_->get(), "Import::1::R"), offered_.description.c_str());
    ini_CreateEntryString(cls, first.c_str(), "|Eqn|  {a} * 2");
    ini_CreateEntryString(cls, second.c_str(), "|L|  la");
    Run({
        [&](HWND dialog) {
            ASSERT_EQ(SS_COORD(offered_.labels.size()), Rows(dialog));
            EXPECT_EQ("|Eqn|  {a} * 2", Cell(dialog, 2, 1));
            HWND grid = GetDlgItem(dialog, IDC_LINK_GRID);
            EXPECT_EQ(5,
                      SSComboBoxSendMessage(grid, 2, 1, CB_GETCOUNT, 0, 0)); // four sources and the equation
            EXPECT_EQ("|L|  la", Cell(dialog, 2, SS_COORD(other + 1)));
            // The equation button works on the active cell's row, so the cell has to be set before
            // the press.
            SSSetActiveCell(grid, 2, 1);
            Press(dialog, IDC_LINK_EQUATION);
        },
        [](HWND equation) {
            ASSERT_EQ("Define Equation", Caption(equation));
            EXPECT_EQ("{a} * 2", Text(equation, IDC_EQUATION_TEXT));
            SetText(equation, IDC_EQUATION_TEXT, "{a} + 1");
            Press(equation, IDOK); // the alias a is found as field A of R
        },
        [](HWND dialog) {
            ASSERT_EQ("Define Import Link", Caption(dialog));
            EXPECT_EQ("|Eqn|  {a} + 1", Cell(dialog, 2, 1));
            Press(dialog, IDOK);
        },
    });
    // This link was not touched in the grid, so OK must write it back as it was read.
    EXPECT_EQ("|L|  la", tdf::IniReadEntry(ClassSection(), second.c_str()));
    // Every row is written: a row of its own label that shows nothing as "|None|  <Null>".
    for (size_t i = 1; i < offered_.labels.size(); ++i) {
        const std::string& label = offered_.labels[i];
        // A later row with one of these two labels shares the entry that already holds a link.
        if (label == first || label == second) continue;
        EXPECT_EQ("|None|  <Null>", tdf::IniReadEntry(ClassSection(), label.c_str())) << label;
    }
}

TEST_F(ImportLink, CancelLeavesTheStoredLinksAndDropRemovesThem) {
    HINISECTION cls =
        ini_CreateSubSection(ini_FindSection(current_->get(), "Import::1::R"), offered_.description.c_str());
    ini_CreateEntryString(cls, offered_.labels[0].c_str(), "|R|  b");
    Run({[](HWND dialog) {
        HWND grid = GetDlgItem(dialog, IDC_LINK_GRID);
        EXPECT_EQ("|R|  b", Cell(dialog, 2, 1));
        // Index 0 is "<Null>" and 1 is the first field's alias, so the cell changes from b to a
        // and Cancel has a change to discard.
        SSComboBoxSendMessage(grid, 2, 1, CB_SETCURSEL, 1, 0);
        EXPECT_EQ("|R|  a", Cell(dialog, 2, 1));
        Press(dialog, IDCANCEL);
    }});
    EXPECT_EQ("|R|  b", tdf::IniReadEntry(ClassSection(), offered_.labels[0].c_str()));
    // The second run starts from the link the cancelled one left, so there is still a class to
    // drop.
    Run({[](HWND dialog) {
        Command(dialog, IDC_LINK_DROP);
        EXPECT_EQ(0, Rows(dialog));
        EXPECT_EQ("", Text(dialog, IDC_LINK_CLASS));
        Press(dialog, IDOK);
    }});
    // Dropping the class and pressing OK removes its whole section, not only the links in it.
    EXPECT_EQ(nullptr, ClassSection());
}

} // namespace
