// The export passes run for real over fixture definitions and the record schema's classes:
// the classes offered by the definition's kind, the one-pass rule with its user-defined
// exception, and the renumbering after a delete.
#include "exportdialog.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "resource_ids.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Drives the export pass dialog over a temporary definition and checks both what its controls show
// and what it leaves in the definition. A test first calls Make to write and open its fixture,
// then Run with steps that act on the dialog's window; checks on the stored sections come after
// Run and read the same open definition. Expected classes are named by id and compared by the
// description the object server gives for them.
std::string Description(uint32_t id) {
    VMetaClass* meta = SvrGetMetaClass(id);
    return meta ? meta->GetDescription() : std::string();
}

class ExportPasses : public ::testing::Test {
protected:
    void Make(const char* fileType, const std::function<void(HINIFILE)>& change = nullptr) {
        // The optional change runs after "File Type" is written, so it sees the kind already set;
        // an empty function is skipped.
        MakeDefinition(path_, tdf::ftRawData, [&](HINIFILE document) {
            ini_CreateEntryString(ini_FindSection(document, "TDF Description"), "File Type", fileType);
            if (change) change(document);
        });
        // Opened only once MakeDefinition has written the file, and kept open so that a test can
        // still read the sections after the dialog has closed.
        current_.reset(new CurrentDefinition(path_));
    }
    int Run(std::vector<Step> steps) {
        return RunDialog(
            [](TWindow* owner) {
                DefineExportDlg dialog(owner);
                return dialog.Execute();
            },
            std::move(steps));
    }
    // The order of these members matters: path_ is built from folder_, and destruction in reverse
    // order releases current_ before the folder goes.
    testkit::TempFolder folder_{"fdexp"};
    std::string path_ = folder_.File("X.TDF");
    std::unique_ptr<CurrentDefinition> current_;
};

TEST_F(ExportPasses, ACoordinateDefinitionOffersTheReducedPointAndUserDefinedClassesOnly) {
    Make("Coordinate");
    Names expected = {Description(ClassId::VRedCoord), Description(ClassId::VRecUserDefined)};
    // ListItems is compared position by position, so the pair needs the same case-insensitive
    // order as the list box.
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
    Run({[&](HWND dialog) {
        EXPECT_EQ("Define Export", Caption(dialog));
        EXPECT_EQ(expected, ListItems(dialog, IDC_EXPORT_CLASSES));
        Press(dialog, IDOK);
    }});
}

TEST_F(ExportPasses, ACoordinateWrittenInOtherLettersCountsAsRawData) {
    Make("coordinate");
    Run({[](HWND dialog) {
        Names items = ListItems(dialog, IDC_EXPORT_CLASSES);
        // The coordinate list has exactly two classes, so a longer one shows that "coordinate" did
        // not select it.
        EXPECT_GT(items.size(), 2u);
        EXPECT_EQ(items.end(), std::find(items.begin(), items.end(), Description(ClassId::VRedCoord)));
        EXPECT_NE(items.end(), std::find(items.begin(), items.end(), Description(ClassId::VRecUserDefined)));
        Press(dialog, IDOK);
    }});
}

TEST_F(ExportPasses, UserDefinedGoesIntoEveryPassOnceAndOtherClassesIntoOne) {
    const std::string userDefined = Description(ClassId::VRecUserDefined);
    Make("Raw Data", [&](HINIFILE document) {
        ini_CreateSection(document, "Export::1");
        ini_CreateSection(document, "Export::2");
        ini_CreateSection(document, "Export::3");
    });
    std::string other;
    Run({[&](HWND dialog) {
        EXPECT_EQ((Names{"1", "2", "3"}), TreeLines(dialog, IDC_EXPORT_PASSES));
        auto select = [&](int row, const std::string& item) {
            // Rows count every visible line, classes as well as passes, so a pass's row moves down
            // as classes are added above it.
            SendDlgItemMessageA(dialog, IDC_EXPORT_PASSES, TKM_SETSELECTEDROW, WPARAM(row), 0);
            SendDlgItemMessageA(dialog, IDC_EXPORT_CLASSES, LB_SELECTSTRING, WPARAM(-1),
                                LPARAM(item.c_str()));
        };
        auto add = [&](int row, const std::string& item) {
            select(row, item);
            Command(dialog, IDC_EXPORT_ADD);
        };
        auto refused = [&](int row, const std::string& item) {
            select(row, item);
            // The command goes in as a callable because the box is modal: the command does not
            // return until the box has been answered.
            return AnswerBox("Duplicate Record Add", IDOK, [&] { Command(dialog, IDC_EXPORT_ADD); }).found;
        };
        Names items = ListItems(dialog, IDC_EXPORT_CLASSES);
        // The user-defined class may itself be first in the list; then the second one serves as
        // the ordinary class.
        other = items[0] == userDefined ? items[1] : items[0];
        add(0, userDefined);
        EXPECT_TRUE(refused(0, userDefined)); // twice in pass 1
        add(0, other);
        // The rows are now 0 "1", 1 and 2 its classes, 3 "2" and 4 "3", which is why the next add
        // aims at row 3.
        EXPECT_EQ((Names{"1", "  " + other, "  " + userDefined, "2", "3"}),
                  TreeLines(dialog, IDC_EXPORT_PASSES));
        add(3, userDefined);            // pass 2 too
        // Row 4 is now the user-defined line under pass 2, so this add reaches pass 2 through one
        // of its classes rather than its own line.
        EXPECT_TRUE(refused(4, other)); // another class only in one pass
        Shoot(dialog, "fmtdefs_export");
        // Deleting pass 2 makes pass 3 pass 2.
        SendDlgItemMessageA(dialog, IDC_EXPORT_PASSES, TKM_SETSELECTEDROW, 3, 0);
        // Row 3 is still the line of pass 2. Its class goes with it, and the empty pass left at
        // the end is the former 3.
        Command(dialog, IDC_EXPORT_DELETE);
        EXPECT_EQ((Names{"1", "  " + other, "  " + userDefined, "2"}), TreeLines(dialog, IDC_EXPORT_PASSES));
        Press(dialog, IDOK);
    }});
    // The stored sections are renumbered too: a plain removal would have left "1" and "3".
    EXPECT_EQ((Names{"1", "2"}), tdf::SubSectionNames(ini_FindSection(current_->get(), "Export")));
    // The stored list ends every name with a comma, the last one included.
    EXPECT_EQ(other + "," + userDefined + ",",
              tdf::IniReadEntry(ini_FindSection(current_->get(), "Export::1"), "Pass Records"));
}

} // namespace
