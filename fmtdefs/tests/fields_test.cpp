// The field dialogs and commands run for real over a fixture definition: a new field copied
// from another, the properties written in their order with the normalising of OK, the
// terminator tree choosing groups, the name checks and the delete of a field in use.
#include <string.h>

#include "fieldcommands.h"
#include "fielddialogs.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"
#include "winlib/window.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Separators Comma and Tab; group Ends (Tab, Comma); field Code (tagged "C", terminated by
// Comma) laid out by records R1 and R2; field Spare laid out by none.
class Fields : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture is written to disk first and opened afterwards, so each test starts from a
        // definition that was really read from a file.
        MakeDefinition(path_, tdf::ftRawData, [this](HINIFILE document) {
            tdf::WriteFlag(ini_FindSection(document, "Field"), tdf::kFieldsTagged, tagged_);
            // Separator values are character codes in three decimal digits: 044 is the comma, 009
            // the tab.
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Tab"), "Value", "009");
            // The members keep this order in the terminator tree, whose rows are 0 Comma, 1 Tab, 2
            // Ends, 3 Tab and 4 Comma. The row numbers in the tests depend on it.
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Ends"), "Seperators", "Tab,Comma,");
            HINISECTION code = ini_CreateSection(document, "Field::Code");
            ini_CreateEntryString(code, "Tag", "C");
            ini_CreateEntryString(code, "FieldProp", "Terminated by");
            ini_CreateEntryString(code, "Terminatedby", "Comma");
            ini_CreateEntryString(code, "Data Type", "String");
            // Spare stores a length and nothing else, so the dialog has to fill in every other
            // property itself.
            ini_CreateEntryString(ini_CreateSection(document, "Field::Spare"), "Fixed Length", "4");
            ini_CreateEntryString(ini_CreateSection(document, "Record::R1"), "Record Layout", "Code,Comma,");
            // Both records lay out Code, so a refusal that concerns Code has to list R1 and then
            // R2.
            ini_CreateEntryString(ini_CreateSection(document, "Record::R2"), "Record Layout", "Spare,Code,");
        });
        current_.reset(new CurrentDefinition(path_));
    }
    // Looks the section up anew at each call, so a handle is not held across a rename or delete. A
    // null result means there is no such field, which the tests use to check that one is gone.
    HINISECTION Field(const char* name) {
        return ini_FindSection(current_->get(), ("Field::" + std::string(name)).c_str());
    }
    std::string Entry(const char* field, const char* entry) { return tdf::IniReadEntry(Field(field), entry); }
    Names EntryNames(const char* field) {
        Names names;
        // Walks the entries in stored order, so comparing the result checks their sequence as well
        // as their presence.
        for (HINIENTRY entry = ini_GetFirstEntry(Field(field)); entry; entry = ini_GetNextEntry(entry)) {
            char name[256] = {};
            ini_GetEntryName(entry, name, sizeof name);
            names.push_back(name);
        }
        return names;
    }
    // Runs the properties dialog on one field and returns what Execute gave. The section is looked
    // up inside the callback, in the definition that current_ holds open, so the test can read the
    // written entries straight afterwards.
    int RunProperties(const char* field, bool tagged, std::vector<Step> steps) {
        return RunDialog(
            [&](TWindow* owner) {
                FieldPropDlg dialog(owner, Field(field), tagged);
                return dialog.Execute();
            },
            std::move(steps));
    }

    // Stored in the definition by SetUp. RunProperties takes its own tagged argument, so a test
    // can open the dialog as untagged although the stored flag is 1.
    int tagged_ = 1;
    // path_ needs folder_ to exist first, and current_ comes last so that it is destroyed before
    // the folder is removed.
    testkit::TempFolder folder_{"fdfld"};
    std::string path_ = folder_.File("F.TDF");
    std::unique_ptr<CurrentDefinition> current_;
};

// Clicks the tree's row the way the mouse does (the kit notifies only the user's input).
void ClickTreeRow(HWND dialog, int row) {
    HWND tree = GetDlgItem(dialog, IDC_FIELD_TERMINATORS);
    RECT cell = {};
    // A fatal assertion returns from the function, which is why this helper is void; without a
    // cell there is no point to click.
    ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLRECT, WPARAM(row), LPARAM(&cell)));
    // The click goes to the middle of the cell: edges 10 and 50 give 30.
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // Both messages are sent, not posted, so the tree has handled the whole click when the helper
    // returns.
    SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tree, WM_LBUTTONUP, 0, at);
}

// Gives the text of the selected row, or an empty string when no row is selected.
std::string SelectedTreeText(HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_FIELD_TERMINATORS);
    int row = int(SendMessageA(tree, TKM_GETSELECTEDROW, 0, 0));
    // One more than the longest text, for the terminating null.
    char text[TREEKIT_TEXT_MAX + 1] = {};
    if (row >= 0) SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
    return text;
}

TEST_F(Fields, ShowTheStoredPropertiesAndWriteTheEntriesInTheirOrder) {
    int result = RunProperties(
        "Spare", true, {[](HWND dialog) {
            EXPECT_EQ("New/Edit Field", Caption(dialog));
            EXPECT_EQ("Spare", Text(dialog, IDC_FIELD_NAME));
            // The fixture gives Spare no "FieldProp", so the choice of fixed length shown here
            // does not come from a stored choice.
            EXPECT_TRUE(Checked(dialog, IDC_FIELD_FIXED));
            EXPECT_EQ("4", Text(dialog, IDC_FIELD_LENGTH));
            EXPECT_FALSE(Enabled(dialog, IDC_FIELD_TERMINATORS));
            EXPECT_TRUE(Checked(dialog, IDC_FIELD_ALIGN_LEFT));
            EXPECT_TRUE(Checked(dialog, IDC_FIELD_MISSING_NULL));
            EXPECT_EQ(52u, ComboItems(dialog, IDC_FIELD_TYPE).size());
            // No "Data Type" is stored, so the list is filled but nothing in it is selected.
            EXPECT_EQ("", ComboSelection(dialog, IDC_FIELD_TYPE));
            // Required values: a tag and a type.
            AnsweredBox box = AnswerBox("Tag is required", IDOK, [&] { Command(dialog, IDOK); });
            // One box reports both missing values: it was found by the tag's text and must hold
            // the type's text as well.
            EXPECT_NE(std::string::npos, box.text.find("Data Type is required")) << box.text;
            SetText(dialog, IDC_FIELD_TAG, "S");
            // Starting at -1 searches the list from its top for an item that begins with the text.
            SendDlgItemMessageA(dialog, IDC_FIELD_TYPE, CB_SELECTSTRING, WPARAM(-1), LPARAM("String"));
            SetText(dialog, IDC_FIELD_FULL, "0");
            Click(dialog, IDC_FIELD_ALIGN_RIGHT);
            Click(dialog, IDC_FIELD_NULL_VALUE);
            SetText(dialog, IDC_FIELD_EXPORT_VALUE, "-");
            Shoot(dialog, "fmtdefs_field");
            Press(dialog, IDOK);
        }});
    EXPECT_EQ(IDOK, result);
    // "Fixed Length" comes first because the fixture already held it: a rewritten entry keeps its
    // place and the new ones follow. In a field without entries it comes fourth, after
    // "FieldProp".
    EXPECT_EQ(
        (Names{"Fixed Length", "Tag", "Ignorecase", "FieldProp", "Terminatedby", "Data Type", "Full", "Right",
               "Left", "Alignment", "Setmissingto", "Value", "Decimals", "IfnullExport", "ExportValue"}),
        EntryNames("Spare"));
    EXPECT_EQ("S", Entry("Spare", "Tag"));
    EXPECT_EQ("Fixed Length", Entry("Spare", "FieldProp"));
    EXPECT_EQ("4", Entry("Spare", "Fixed Length"));
    // The terminator's entry is written even for a fixed length field, with an empty value.
    EXPECT_EQ("", Entry("Spare", "Terminatedby"));
    EXPECT_EQ("String", Entry("Spare", "Data Type"));
    EXPECT_EQ("0", Entry("Spare", "Full"));
    EXPECT_EQ("Right", Entry("Spare", "Alignment"));
    // This choice was not touched in the dialog, so its preset is what gets stored.
    EXPECT_EQ("Null", Entry("Spare", "Setmissingto"));
    // Clicking the null value button stores the word "Value" here, while the typed text goes into
    // "ExportValue".
    EXPECT_EQ("Value", Entry("Spare", "IfnullExport"));
    EXPECT_EQ("-", Entry("Spare", "ExportValue"));
}

TEST_F(Fields, ANewFieldWritesEveryEntryInTheOrderOfOk) {
    // The section has no entries, so the sequence found afterwards is entirely the one OK writes.
    HINISECTION fresh = ini_CreateSection(current_->get(), "Field::Fresh");
    ASSERT_NE(nullptr, fresh);
    // With tagged false the dialog accepts the field without a tag, so no box has to be answered
    // here.
    RunProperties("Fresh", false, {[](HWND dialog) {
                      SetText(dialog, IDC_FIELD_LENGTH, "6");
                      // CB_SETCURSEL does not notify the dialog, so the type has to be read from
                      // the list itself when OK is pressed.
                      SendDlgItemMessageA(dialog, IDC_FIELD_TYPE, CB_SETCURSEL, 1, 0);
                      Press(dialog, IDOK);
                  }});
    // There is no "IfnullExport" here, since no export value was chosen; the test on Spare, which
    // clicks that choice, finds the entry.
    EXPECT_EQ((Names{"Tag", "Ignorecase", "FieldProp", "Fixed Length", "Terminatedby", "Data Type", "Full",
                     "Right", "Left", "Alignment", "Setmissingto", "Value", "Decimals", "ExportValue"}),
              EntryNames("Fresh"));
}

TEST_F(Fields, FixedLengthEmptiesTheTerminatorAndTerminatedByTheLength) {
    // The first run turns a terminated field into a fixed one, and the second run starts from what
    // the first one stored and turns it back.
    RunProperties("Code", true, {[](HWND dialog) {
                      EXPECT_TRUE(Checked(dialog, IDC_FIELD_TERMINATED));
                      EXPECT_EQ("Comma", SelectedTreeText(dialog));
                      EXPECT_EQ("String", ComboSelection(dialog, IDC_FIELD_TYPE));
                      Click(dialog, IDC_FIELD_FIXED);
                      SetText(dialog, IDC_FIELD_LENGTH, "3");
                      Press(dialog, IDOK);
                  }});
    EXPECT_EQ("3", Entry("Code", "Fixed Length"));
    EXPECT_EQ("", Entry("Code", "Terminatedby"));
    RunProperties("Code", true, {[](HWND dialog) {
                      EXPECT_TRUE(Checked(dialog, IDC_FIELD_FIXED));
                      // The first run emptied the stored terminator, so switching back leaves no
                      // row selected and OK has to ask for one.
                      Click(dialog, IDC_FIELD_TERMINATED);
                      AnsweredBox box =
                          AnswerBox("Terminator Selection is required", IDOK, [&] { Command(dialog, IDOK); });
                      EXPECT_TRUE(box.found);
                      ClickTreeRow(dialog, 0); // Comma
                      Press(dialog, IDOK);
                  }});
    // The length is emptied in turn, so the field never keeps a length and a terminator together.
    EXPECT_EQ("", Entry("Code", "Fixed Length"));
    EXPECT_EQ("Comma", Entry("Code", "Terminatedby"));
}

TEST_F(Fields, AMemberLineChoosesItsGroup) {
    RunProperties("Code", true,
                  {
                      [](HWND dialog) { Press(dialog, IDC_FIELD_NAME); },
                      [](HWND dialog) {
                          // The rows are Comma, Tab, Ends and then the members of Ends, so row 3
                          // is the Tab inside the group and not the separator of its own in row 1.
                          ClickTreeRow(dialog, 3); // Tab under Ends
                          // The selection moves from the member up to its group, so the stored
                          // terminator is "Ends" and not "Tab".
                          EXPECT_EQ("Ends", SelectedTreeText(dialog));
                          Press(dialog, IDOK);
                      },
                  });
    EXPECT_EQ("Ends", Entry("Code", "Terminatedby"));
}

TEST_F(Fields, AnUntaggedDefinitionWritesAnEmptyTagAndIgnorecaseZero) {
    // The flag starts at 1, so a 0 found after OK must have been written by the dialog.
    tdf::WriteFlag(Field("Code"), tdf::kIgnoreCase, 1);
    RunProperties("Code", false, {[](HWND dialog) {
                      EXPECT_FALSE(Enabled(dialog, IDC_FIELD_TAG));
                      // The stored tag "C" is not shown, and OK then replaces it with an empty
                      // one.
                      EXPECT_EQ("", Text(dialog, IDC_FIELD_TAG));
                      EXPECT_FALSE(Checked(dialog, IDC_FIELD_IGNORE_CASE));
                      Press(dialog, IDOK);
                  }});
    EXPECT_EQ("", Entry("Code", "Tag"));
    // The default of -1 tells a missing flag from a stored 0.
    EXPECT_EQ(0, tdf::ReadFlag(Field("Code"), tdf::kIgnoreCase, -1));
}

TEST_F(Fields, RenamesAreCheckedAgainstNamesAndRecords) {
    // The dialog stays open through two refused names, so one step can try both; the second step
    // only looks at the buttons and cancels.
    RunProperties("Code", true,
                  {[](HWND dialog) {
                       SetText(dialog, IDC_FIELD_NAME, "Comma");
                       AnsweredBox box = AnswerBox("Duplicate name", IDOK, [&] { Command(dialog, IDOK); });
                       // The whole message is compared here, line breaks and repeated words
                       // included.
                       EXPECT_EQ("\nDuplicate nameDuplicate name - Comma\n used as seperator name\n",
                                 box.text);
                       // No other item has this name; the refusal comes from the records that lay
                       // out Code, and they are listed in the box.
                       SetText(dialog, IDC_FIELD_NAME, "Other");
                       box = AnswerBox("Change not allowed", IDOK, [&] { Command(dialog, IDOK); });
                       EXPECT_NE(std::string::npos, box.text.find("\n R1\n R2")) << box.text;
                       // The OK button follows the name only when the dialog is idle, so the step
                       // ends here and the button is checked in the next one.
                       SetText(dialog, IDC_FIELD_NAME, "");
                       Press(dialog, IDC_FIELD_NAME); // an idle round
                   },
                   [](HWND dialog) {
                       EXPECT_FALSE(Enabled(dialog, IDOK)); // no name, no OK
                       Press(dialog, IDCANCEL);
                   }});
    // Neither the refused names nor the cancel may have renamed the section.
    EXPECT_NE(nullptr, Field("Code"));
    EXPECT_EQ(nullptr, Field("Other"));
}

TEST_F(Fields, ANewFieldCopiesItsSourceAndOpensWithItsValues) {
    // Declared outside the callback because RunDialog passes on only an int; the callback fills it
    // by reference.
    fmtdefs::NewFieldResult result;
    RunDialog(
        [&](TWindow* owner) {
            result = fmtdefs::NewField(owner);
            return 0;
        },
        {
            [](HWND naming) {
                ASSERT_EQ("New Field", Caption(naming));
                // The list offers no copy first and then the definition's own fields.
                EXPECT_EQ((Names{"(none)", "Code", "Spare"}), ComboItems(naming, IDC_NEW_FIELD_COPY));
                EXPECT_FALSE(Enabled(naming, IDOK));
                // Tab is a separator in the fixture, so a new field may not take its name, though
                // no field has it.
                SetText(naming, IDC_NEW_FIELD_NAME, "Tab");
                SendDlgItemMessageA(naming, IDC_NEW_FIELD_COPY, CB_SELECTSTRING, WPARAM(-1), LPARAM("Code"));
                AnsweredBox box = AnswerBox("used as seperator name", IDOK, [&] { Command(naming, IDOK); });
                EXPECT_EQ("ERROR", box.caption);
                // The refusal keeps the naming dialog open, so the name is corrected in the same
                // step.
                SetText(naming, IDC_NEW_FIELD_NAME, "Code2");
                Press(naming, IDOK);
            },
            [](HWND properties) {
                ASSERT_EQ("New/Edit Field", Caption(properties));
                EXPECT_EQ("Code2", Text(properties, IDC_FIELD_NAME));
                // Tag and terminator already hold Code's values before anything is typed, which
                // shows that the copy was made before this dialog opened.
                EXPECT_EQ("C", Text(properties, IDC_FIELD_TAG));
                EXPECT_EQ("Comma", SelectedTreeText(properties));
                SetText(properties, IDC_FIELD_TAG, "D");
                Press(properties, IDOK);
            },
        });
    EXPECT_TRUE(result.saved);
    EXPECT_EQ("Code2", result.savedName);
    EXPECT_EQ("D", Entry("Code2", "Tag"));
    // The terminator was not touched in the dialog, so it must have come from the source field
    // through the copy and the OK.
    EXPECT_EQ("Comma", Entry("Code2", "Terminatedby"));
    // Flushed: the file on disk holds the new field.
    EXPECT_NE(std::string::npos, testkit::ReadFileBytes(path_).find("[Field::Code2]"));
}

// Cancel in "New/Edit Field" gives the new field up, copied or not, and leaves an edited
// field as it was.
TEST_F(Fields, CancelInThePropertiesKeepsNoNewFieldAndChangesNoOldOne) {
    const struct {
        const char* name;
        const char* copyFrom; // null: "(none)"
    } cases[] = {{"Copy", "Code"}, {"Plain", nullptr}};
    for (const auto& c : cases) {
        fmtdefs::NewFieldResult result;
        // Set only inside the second step, so a run in which the properties never opened fails
        // instead of passing unnoticed.
        bool propertiesShown = false;
        RunDialog(
            [&](TWindow* owner) {
                result = fmtdefs::NewField(owner);
                return 0;
            },
            {
                [&](HWND naming) {
                    SetText(naming, IDC_NEW_FIELD_NAME, c.name);
                    if (c.copyFrom)
                        SendDlgItemMessageA(naming, IDC_NEW_FIELD_COPY, CB_SELECTSTRING, WPARAM(-1),
                                            LPARAM(c.copyFrom));
                    Press(naming, IDOK);
                },
                [&](HWND properties) {
                    propertiesShown =
                        Caption(properties) == "New/Edit Field" && Text(properties, IDC_FIELD_NAME) == c.name;
                    // An edit is made before the cancel, so that there is something to discard.
                    SetText(properties, IDC_FIELD_TAG, "Z");
                    Press(properties, IDCANCEL);
                },
            });
        EXPECT_TRUE(propertiesShown) << c.name;
        EXPECT_FALSE(result.saved) << c.name;
        // The whole section has to be gone, not just the typed tag.
        EXPECT_EQ(nullptr, Field(c.name)) << c.name;
    }
    EXPECT_EQ("C", Entry("Code", "Tag"));
    // The size of EditField's result only gives the callback an int to return; the test reads the
    // stored field instead.
    RunDialog([&](TWindow* owner) { return int(fmtdefs::EditField(owner, "Code").size()); },
              {[](HWND properties) {
                  SetText(properties, IDC_FIELD_TAG, "Z");
                  SetText(properties, IDC_FIELD_NAME, "Renamed");
                  Press(properties, IDCANCEL);
              }});
    EXPECT_EQ("C", Entry("Code", "Tag"));
    EXPECT_EQ(nullptr, Field("Renamed"));
}

TEST_F(Fields, AFieldRecordsUseIsNotDeletedAndAnotherIsAfterTheQuestion) {
    // No record's layout names this field, so only the question stands between it and its
    // deletion.
    ini_CreateSection(current_->get(), "Field::Unused");
    RunDialog(
        [&](TWindow* owner) {
            AnsweredBox box = AnswerBox("Deletion not allowed", IDOK,
                                        [&] { EXPECT_FALSE(fmtdefs::DeleteField(owner, "Code")); });
            EXPECT_NE(std::string::npos, box.text.find("\n R1\n R2")) << box.text;
            // Answering No must leave the field in place; the second call for the same name then
            // asks again and deletes it.
            box = AnswerBox("cannot be undone", IDNO,
                            [&] { EXPECT_FALSE(fmtdefs::DeleteField(owner, "Unused")); });
            EXPECT_TRUE(box.found);
            box = AnswerBox("cannot be undone", IDYES,
                            [&] { EXPECT_TRUE(fmtdefs::DeleteField(owner, "Unused")); });
            EXPECT_TRUE(box.found);
            // The callback needs no dialog steps: each box is answered inside its own AnswerBox
            // call.
            return 0;
        },
        {});
    EXPECT_NE(nullptr, Field("Code"));
    EXPECT_EQ(nullptr, Field("Unused"));
}

} // namespace
