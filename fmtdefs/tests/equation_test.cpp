// The equation check over a fixture definition and the record schema's classes, the field
// blocks it hands the expression library, and the Define Equation and Define Text dialogs.
#include "boxanswerer.h"
#include "equationcallbacks.h"
#include "equationcheck.h"
#include "equationdialogs.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "support.h"
#include "testkit.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Record R: fields HD (Horz. Distance), Code (String) and H.D, HD also under the alias Dist;
// record L: field HD.
class Equations : public ::testing::Test {
protected:
    // Gives each test its own definition on disk. The file has to be complete before
    // CurrentDefinition is made from its path, so any field or record a test needs belongs inside
    // this callback.
    void SetUp() override {
        MakeDefinition(path_, tdf::ftRawData, [](HINIFILE document) {
            ini_CreateEntryString(ini_CreateSection(document, "Field::HD"), "Data Type", "Horz. Distance");
            ini_CreateEntryString(ini_CreateSection(document, "Field::Code"), "Data Type", "String");
            ini_CreateEntryString(ini_CreateSection(document, "Field::H.D"), "Data Type", "Horz. Distance");
            ini_CreateEntryString(ini_CreateSection(document, "Field::Odd"), "Data Type", "horz. distance");
            HINISECTION r = ini_CreateSection(document, "Record::R");
            // Layout and alias list pair up by position. The fourth entry of the layout is HD
            // again and the fourth alias is Dist, so {Dist} leads to field HD and its type Horz.
            // Distance. An entry added to one list needs its partner at the same place in the
            // other.
            ini_CreateEntryString(r, "Record Layout", "HD,Code,H.D,HD,Odd,");
            ini_CreateEntryString(r, "Field Alias Layout", "HD,Code,H.D,Dist,Odd,");
        });
        current_.reset(new CurrentDefinition(path_));
    }

    // Declaration order matters: path_ is built from folder_, so the folder must come first.
    // Destruction runs the other way, so the open definition goes before the folder that holds its
    // file.
    testkit::TempFolder folder_{"fdeqn"};
    std::string path_ = folder_.File("E.TDF");
    std::unique_ptr<CurrentDefinition> current_;
};

// Tab-separated, each source being the record between bars, two spaces and the field's alias.
// <Null> comes first here but the equation dialog does not list it, so its field row 0 is HD.
const char kImportSources[] = "<Null>\t|R|  HD\t|R|  Code\t|R|  H.D\t|R|  Dist\t|R|  Odd";

// The message is a fragment to be found inside the library's text, not the whole text. It is
// looked at for refused equations only, so accepted rows leave it empty.
struct ImportCase {
    const char* equation;
    bool accepted;
    const char* message;
};

// The refused rows fail for different reasons. ZZ is in no list, while H.D is a listed field with
// a valid type and is still refused as a syntax error. Code is found too, but it is a String and
// cannot be multiplied.
const ImportCase kImportCases[] = {
    {"{HD} * 2", true, ""},
    {"{HD} ^.500", true, ""},
    {"{Dist} * 2", true, ""}, // an alias of HD, found through the record's lists
    {"PI * Sin({HD})", true, ""},
    {"( {HD} * 2", false, "Mismatched Parenthesis"},
    {"{ZZ} + 1", false, "{ZZ}"},
    {"{H.D} + 1", false, "Invalid Equation Syntax"},
    {"{Code} * 2", false, "Mismatch"},
    {"{Odd} * 2", false, "{Odd}"}, // its type name is not exactly one of the types'
};

// Equations already derives from Test, so the parameter comes in through WithParamInterface. Each
// row of the table then runs with a fresh definition.
class ImportEquation : public Equations, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportEquation, IsAcceptedOrRefusedWithTheLibrarysMessage) {
    const ImportCase& c = GetParam();
    fmtdefs::EquationResult result =
        fmtdefs::CheckEquation(fmtdefs::ImportEquation, kImportSources, current_->get(), "R", c.equation);
    EXPECT_EQ(c.accepted, result.accepted) << c.equation << ": " << result.message;
    if (!c.accepted) {
        EXPECT_NE(std::string::npos, result.message.find(c.message)) << result.message;
    }
    // Every field block went back when the table was deleted.
    EXPECT_EQ(0, fmtdefs::LiveFieldTypeBlocks());
}

// Without this the parameterised test above has no rows to run.
INSTANTIATE_TEST_SUITE_P(Equations, ImportEquation, ::testing::ValuesIn(kImportCases));

// The table looks for the field's name in the message; this looks for the wording around it.
TEST_F(Equations, UnknownFieldsAreNamed) {
    fmtdefs::EquationResult result =
        fmtdefs::CheckEquation(fmtdefs::ImportEquation, kImportSources, current_->get(), "R", "{ZZ} + 1");
    EXPECT_NE(std::string::npos, result.message.find("Unknown field")) << result.message;
}

// FieldTypeBlocksMade is a running total, so the test takes its difference around a single check.
// LiveFieldTypeBlocks counts the blocks still held, and must be back at 0 at the end.
TEST_F(Equations, ExportEquationsUseTheClassesPropertiesAndWalkAClassNamedTwiceOnce) {
    VMetaClass* redCoord = SvrGetMetaClass(ClassId::VRedCoord);
    ASSERT_NE(nullptr, redCoord);
    // Sources name the class by its description.
    const std::string cls = redCoord->GetDescription();
    const std::string once = "<Null>\t|" + cls + "|  XYZ Northing";
    int before = fmtdefs::FieldTypeBlocksMade();
    fmtdefs::EquationResult result =
        fmtdefs::CheckEquation(fmtdefs::ExportEquation, once, current_->get(), cls,
                               "{XYZ Northing} + {XYZ Easting} * {XYZ Elevation}");
    EXPECT_TRUE(result.accepted) << result.message;
    const int blocksOfOne = fmtdefs::FieldTypeBlocksMade() - before;
    // The equation names three properties, so three blocks is the least that can do. The exact
    // number depends on the class and is not fixed here.
    EXPECT_GE(blocksOfOne, 3);
    before = fmtdefs::FieldTypeBlocksMade();
    // The same class is named by two sources, for Northing and for PointID. Adding its properties
    // once per source would make more blocks than the first check did; the equal count shows they
    // were added once.
    fmtdefs::CheckEquation(fmtdefs::ExportEquation, once + "\t|" + cls + "|  PointID", current_->get(), cls,
                           "{XYZ Northing}");
    EXPECT_EQ(blocksOfOne, fmtdefs::FieldTypeBlocksMade() - before);
    result = fmtdefs::CheckEquation(fmtdefs::ExportEquation, once, current_->get(), cls, "{XYZ} * 2");
    EXPECT_FALSE(result.accepted); // the label gives three fields, not one
    EXPECT_EQ(0, fmtdefs::LiveFieldTypeBlocks());
}

TEST(EquationCallbacks, FunctionsAreRealAndFieldsAnswerTheirBaseTypes) {
    // These requests pass null for both pointers, so Func_1 has to answer them without touching
    // its arguments.
    EXPECT_EQ(11, Func_1(SYM_TYPE, nullptr, nullptr));
    EXPECT_EQ(-1, Func_1(SYM_RELEASE, nullptr, nullptr));
    EXPECT_EQ(0, Func_1(SYM_EVALUATE, nullptr, nullptr));
    struct Case {
        uint32_t base;
        double value;
    };
    // The type answered is the base itself in each case. The value equals the base too, except for
    // 22, which still answers 22 as its type but evaluates to 11.0.
    for (Case c : {Case{2, 2.0}, Case{7, 7.0}, Case{11, 11.0}, Case{4, 4.0}, Case{22, 11.0}}) {
        // The first argument stays 22 while the base varies, which shows that FieldFunc answers
        // from the second one.
        unsigned long block = fmtdefs::NewFieldTypes(22, c.base);
        double value = 0;
        EXPECT_EQ(long(c.base), FieldFunc(SYM_TYPE, nullptr, block));
        EXPECT_EQ(0, FieldFunc(SYM_EVALUATE, &value, block));
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(1, fmtdefs::LiveFieldTypeBlocks());
        // SYM_RELEASE is what frees the block: the live count drops from 1 to 0, and the handle
        // must not be used afterwards.
        FieldFunc(SYM_RELEASE, nullptr, block);
        EXPECT_EQ(0, fmtdefs::LiveFieldTypeBlocks());
    }
}

// The dialog is local to the lambda, so its equation is copied out after Execute returns and
// before the lambda ends. Pass null when the text is not wanted.
int RunEquation(const std::string& cell, std::string* equation, std::vector<Step> steps) {
    return RunDialog(
        [&](TWindow* owner) {
            DefineEquationDlg dialog(owner, kImportSources, "R", fmtdefs::ImportEquation, cell);
            int result = dialog.Execute();
            if (equation) *equation = dialog.GetEquation();
            return result;
        },
        std::move(steps));
}

TEST_F(Equations, TheDialogInsertsFieldsAndFunctionsAndChecksOnOk) {
    std::string equation;
    int result = RunEquation(
        "|Eqn|  {HD} * 2", &equation, {[](HWND dialog) {
            EXPECT_EQ("Define Equation", Caption(dialog));
            EXPECT_EQ("{HD} * 2", Text(dialog, IDC_EQUATION_TEXT));
            // Row numbers used further down refer to this order, which is that of the sources less
            // <Null>.
            EXPECT_EQ((Names{"|R|  HD", "|R|  Code", "|R|  H.D", "|R|  Dist", "|R|  Odd"}),
                      ListItems(dialog, IDC_EQUATION_FIELDS));
            EXPECT_EQ(16u, ListItems(dialog, IDC_EQUATION_FUNCTIONS).size());
            EXPECT_FALSE(Enabled(dialog, IDC_EQUATION_ADD_FIELD));
            SetText(dialog, IDC_EQUATION_TEXT, "");
            // Row 0 is "|R|  HD"; adding it inserts only the field part, in braces, as {HD}.
            SendDlgItemMessageA(dialog, IDC_EQUATION_FIELDS, LB_SETCURSEL, 0, 0);
            Command(dialog, IDC_EQUATION_ADD_FIELD);
            EXPECT_EQ("{HD}", Text(dialog, IDC_EQUATION_TEXT));
            // LB_SELECTSTRING with -1 searches from the top for an item beginning with this text.
            // The function lands after {HD} with a space on either side.
            SendDlgItemMessageA(dialog, IDC_EQUATION_FUNCTIONS, LB_SELECTSTRING, WPARAM(-1), LPARAM("^.500"));
            Command(dialog, IDC_EQUATION_ADD_FUNCTION);
            EXPECT_EQ("{HD} ^.500 ", Text(dialog, IDC_EQUATION_TEXT));
            SetText(dialog, IDC_EQUATION_TEXT, "( {HD}");
            Shoot(dialog, "fmtdefs_equation");
            // The message box is modal, so whatever answers it must be in place before the OK
            // command that raises it.
            testkit::BoxAnswerer answer("Mismatched Parenthesis", IDOK);
            Command(dialog, IDOK);
            EXPECT_TRUE(answer.Found());
            EXPECT_EQ("Define Equation", Caption(dialog));            // still open
            EXPECT_FALSE(testkit::FindBox("Mismatched Parenthesis")); // shown once
            // This time the check passes and the dialog closes. GetEquation hands back the bare
            // text, without the "|Eqn|  " mark that the cell had in front.
            SetText(dialog, IDC_EQUATION_TEXT, "{Dist} * 2");
            Press(dialog, IDOK);
        }});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("{Dist} * 2", equation);
}

TEST(TextEntry, ShowsTheCellsTextAndHandsBackTheNewOne) {
    std::string text;
    RunDialog(
        [&](TWindow* owner) {
            TextEntryDlg dialog(owner, "|Txt|  North");
            int result = dialog.Execute();
            text = dialog.GetText();
            return result;
        },
        {
            [](HWND dialog) {
                EXPECT_EQ("Define Text", Caption(dialog));
                EXPECT_EQ("North", Text(dialog, IDC_TEXT_TEXT));
                SetText(dialog, IDC_TEXT_TEXT, "");
                Press(dialog, IDC_TEXT_TEXT);
            },
            [](HWND dialog) {
                // The box was emptied in the step before, and an empty text must not be accepted.
                // OK is pressed only in a later step, after the new text is in.
                EXPECT_FALSE(Enabled(dialog, IDOK));
                SetText(dialog, IDC_TEXT_TEXT, "North\r\nEast");
            },
            [](HWND dialog) { Press(dialog, IDOK); },
        });
    EXPECT_EQ("North\r\nEast", text);
}

} // namespace
