// The record dialogs run for real over a fixture definition: the record list, New Record with
// its name rules and copies, the layout editor's buttons, its refusals and its preview.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "recorddialog.h"
#include "recordsdialog.h"
#include "resource_ids.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// The layout tree's lines, a member's with two blanks before it, and "alias|field" for fields.
Names LayoutLines(HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_RECORD_LAYOUT);
    Names lines;
    int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        char alias[TREEKIT_TEXT_MAX + 1] = {}, field[TREEKIT_TEXT_MAX + 1] = {};
        // The column is a setting of the tree that the next TKM_GETTEXT reads by, so it must be
        // set before each text. The loop reads the field from column 1 first and the alias last,
        // which leaves the tree on column 0.
        SendMessageA(tree, TKM_SETTEXTCOLUMN, 1, 0);
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(field));
        SendMessageA(tree, TKM_SETTEXTCOLUMN, 0, 0);
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(alias));
        // Level 1 is a line below a group, that is, one of the group's separators; the elements of
        // the layout are at level 0.
        bool member = SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0) == 1;
        // Separators and groups have an empty second column and so get no bar, which is how a line
        // tells a field from the rest.
        lines.push_back((member ? "  " : "") + std::string(alias) + (*field ? "|" + std::string(field) : ""));
    }
    return lines;
}

void SelectLayoutRow(HWND dialog, int row) {
    SendDlgItemMessageA(dialog, IDC_RECORD_LAYOUT, TKM_SETSELECTEDROW, WPARAM(row), 0);
}

// For this fixture the rows are 0 Comma, 1 Tab, 2 the group Ends and 3 its member Tab. The tests
// use these numbers directly, so another separator in SetUp would shift them.
void SelectSeparatorRow(HWND dialog, int row) {
    SendDlgItemMessageA(dialog, IDC_RECORD_SEPARATORS, TKM_SETSELECTEDROW, WPARAM(row), 0);
}

void SelectField(HWND dialog, const char* name) {
    // Matches the beginning of a name, as LB_SELECTSTRING does; the fields A and B cannot be
    // confused.
    SendDlgItemMessageA(dialog, IDC_RECORD_FIELDS, LB_SELECTSTRING, WPARAM(-1), LPARAM(name));
}

// Fields A and B; separators Comma and Tab; group Ends (Tab); records R (layout A, Comma)
// and S (identifier S1, listed by import pass 1).
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDefinition(path_, tdf::ftRawData, [](HINIFILE document) {
            ini_CreateEntryString(ini_CreateSection(document, "Field::A"), "Fixed Length", "2");
            ini_CreateEntryString(ini_CreateSection(document, "Field::B"), "Fixed Length", "2");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Tab"), "Value", "009");
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Ends"), "Seperators", "Tab,");
            // R has an identifier, a layout and the Live flag so that a copy has something to
            // bring along. No pass lists it, so it may be deleted, unlike S.
            HINISECTION r = ini_CreateSection(document, "Record::R");
            ini_CreateEntryString(r, "Identifier", "R1");
            tdf::WriteFlag(r, "Live", 1);
            ini_CreateEntryString(r, "Record Layout", "A,Comma,");
            ini_CreateEntryString(r, "Field Alias Layout", "A,Comma,");
            ini_CreateEntryString(ini_CreateSection(document, "Record::S"), "Identifier", "S1");
            ini_CreateEntryString(ini_CreateSection(document, "Import::1"), "Pass Records", "S,");
        });
        current_.reset(new CurrentDefinition(path_));
    }
    // Looks the section up by name at each call and gives null when there is none, so it also
    // serves to check that a record is gone.
    HINISECTION Record(const std::string& name) {
        return ini_FindSection(current_->get(), ("Record::" + name).c_str());
    }
    // The steps are handed the windows in turn: the list, then whatever dialog the previous step
    // opened, then the list again after that one closes.
    int RunRecords(std::vector<Step> steps) {
        return RunDialog(
            [](TWindow* owner) {
                DefineRecordsDlg dialog(owner);
                return dialog.Execute();
            },
            std::move(steps));
    }
    // Opens the editor directly on one record, without the list. The section is looked up when the
    // dialog is built; the captured references stay good because RunDialog returns only after the
    // dialog has closed.
    int RunEditor(const char* record, std::vector<Step> steps) {
        return RunDialog(
            [&](TWindow* owner) {
                RecordDefDlg dialog(owner, RecordDefDlg::EditMode, Record(record));
                return dialog.Execute();
            },
            std::move(steps));
    }

    // Declared before path_, which is made from it, and destroyed after current_.
    testkit::TempFolder folder_{"fdrec"};
    std::string path_ = folder_.File("R.TDF");
    std::unique_ptr<CurrentDefinition> current_;
};

TEST_F(Records, ANewRecordTakesTheFirst29CharactersAndStartsWithItsFlags) {
    // Six characters more than the 29 that are kept, so the cut is sure to show.
    const std::string typed(35, 'N');
    RunRecords({
        [](HWND list) {
            EXPECT_EQ((Names{"R", "S"}), ListItems(list, IDC_RECORDS_LIST));
            // Nothing is selected when the list opens, so there is no record to edit yet.
            EXPECT_FALSE(Enabled(list, IDC_RECORDS_EDIT));
            Press(list, IDC_RECORDS_NEW);
        },
        [&](HWND naming) {
            // A failed ASSERT leaves only this step, not the whole test.
            ASSERT_EQ("New Record", Caption(naming));
            SetText(naming, IDC_NEW_RECORD_NAME, "r");
            // The record R differs only in case. The refused name leaves the dialog open, and the
            // same window takes the next attempt.
            AnsweredBox box = AnswerBox("has that name already", IDOK, [&] { Command(naming, IDOK); });
            EXPECT_TRUE(box.found); // another record's name, in other letters too
            SetText(naming, IDC_NEW_RECORD_NAME, typed);
            Press(naming, IDOK);
        },
        [&](HWND editor) {
            ASSERT_EQ("Edit Record", Caption(editor));
            EXPECT_EQ(std::string(29, 'N'), Text(editor, IDC_RECORD_NAME));
            SetText(editor, IDC_RECORD_IDENTIFIER, "N1");
            Press(editor, IDOK);
        },
        [](HWND list) {
            EXPECT_EQ(3u, ListItems(list, IDC_RECORDS_LIST).size());
            // Coming back from the editor leaves no record selected, not even the new one.
            EXPECT_EQ(LB_ERR, SendDlgItemMessageA(list, IDC_RECORDS_LIST, LB_GETCURSEL, 0, 0));
            Press(list, IDOK);
        },
    });
    HINISECTION made = Record(std::string(29, 'N'));
    ASSERT_NE(nullptr, made);
    // The default of -1 tells a missing entry from a stored 0: the flag must really have been
    // written.
    EXPECT_EQ(0, tdf::ReadFlag(made, "Variablefieldorder", -1));
    EXPECT_EQ("N1", tdf::IniReadEntry(made, "Identifier"));
}

TEST_F(Records, ACopyBringsLayoutIdentifierAndOptions) {
    RunRecords({
        [](HWND list) { Press(list, IDC_RECORDS_NEW); },
        [](HWND naming) {
            SetText(naming, IDC_NEW_RECORD_NAME, "Copy");
            // Finds the first entry beginning with "R"; a second record with that beginning could
            // be picked instead.
            SendDlgItemMessageA(naming, IDC_NEW_RECORD_COPY, CB_SELECTSTRING, WPARAM(-1), LPARAM("R"));
            Press(naming, IDOK);
        },
        [](HWND editor) {
            EXPECT_EQ("R1", Text(editor, IDC_RECORD_IDENTIFIER));
            EXPECT_TRUE(Checked(editor, IDC_RECORD_LIVE));
            EXPECT_EQ((Names{"A|A", "Comma"}), LayoutLines(editor));
            // Cancelling the editor does not undo the new record. It was made, with its copied
            // entries, before the editor opened, which the last check reads from the document.
            Press(editor, IDCANCEL);
        },
        [](HWND list) { Press(list, IDOK); },
    });
    EXPECT_EQ("A,Comma,", tdf::IniReadEntry(Record("Copy"), "Record Layout"));
}

TEST_F(Records, ARecordThatAPassListsIsNeitherDeletedNorRenamed) {
    RunRecords({
        [](HWND list) {
            ASSERT_TRUE(SelectListItem(list, IDC_RECORDS_LIST, "S"));
            AnsweredBox box =
                AnswerBox("these passes use it", IDOK, [&] { Command(list, IDC_RECORDS_DELETE); });
            EXPECT_NE(std::string::npos, box.text.find("Import 1")) << box.text;
            Press(list, IDC_RECORDS_EDIT);
        },
        [](HWND editor) {
            SetText(editor, IDC_RECORD_NAME, "S2");
            // Renaming goes by the same rule as deleting: the pass lists the record by name, and a
            // new name would leave that entry pointing at nothing.
            AnswerBox("these passes use it", IDOK, [&] { Command(editor, IDOK); });
            EXPECT_EQ("Edit Record", Caption(editor)); // the refused store keeps it open
            Press(editor, IDCANCEL);
        },
        [](HWND list) {
            ASSERT_TRUE(SelectListItem(list, IDC_RECORDS_LIST, "R"));
            AnsweredBox box =
                AnswerBox("cannot be undone", IDYES, [&] { Command(list, IDC_RECORDS_DELETE); });
            EXPECT_TRUE(box.found);
            EXPECT_EQ((Names{"S"}), ListItems(list, IDC_RECORDS_LIST));
            Press(list, IDOK);
        },
    });
    EXPECT_NE(nullptr, Record("S"));
    EXPECT_EQ(nullptr, Record("R"));
}

TEST_F(Records, TheEditorAddsMovesAndRemovesElements) {
    RunEditor("R", {[](HWND editor) {
                  EXPECT_EQ((Names{"A|A", "Comma"}), LayoutLines(editor));
                  SelectField(editor, "A");
                  // Row 1 is the Comma. The field goes behind the selected element, and as its
                  // alias A is taken it becomes "A - 1".
                  SelectLayoutRow(editor, 1);
                  Command(editor, IDC_RECORD_ADD_FIELD);
                  EXPECT_EQ((Names{"A|A", "Comma", "A - 1|A"}), LayoutLines(editor));
                  SelectSeparatorRow(editor, 2); // the group Ends
                  Command(editor, IDC_RECORD_ADD_SEPARATOR);
                  // Adding the group adds one element but two lines, as the member Tab is shown
                  // below it. From here on the rows and the positions in the layout no longer
                  // agree.
                  EXPECT_EQ((Names{"A|A", "Comma", "A - 1|A", "Ends", "  Tab"}), LayoutLines(editor));
                  SelectSeparatorRow(editor, 3); // a member line
                  AnsweredBox box = AnswerBox("Not an addable Item", IDOK,
                                              [&] { Command(editor, IDC_RECORD_ADD_SEPARATOR); });
                  EXPECT_TRUE(box.found);
                  // Row 4 is the member Tab. It is not an element of its own and cannot be moved
                  // out of its group.
                  SelectLayoutRow(editor, 4);
                  box = AnswerBox("Invalid move requested", IDOK, [&] { Command(editor, IDC_RECORD_UP); });
                  EXPECT_TRUE(box.found);
                  // Row 3 is the group itself. It goes up past "A - 1" and takes its member line
                  // with it.
                  SelectLayoutRow(editor, 3);
                  Command(editor, IDC_RECORD_UP);
                  EXPECT_EQ((Names{"A|A", "Comma", "Ends", "  Tab", "A - 1|A"}), LayoutLines(editor));
                  SelectLayoutRow(editor, 0);
                  Command(editor, IDC_RECORD_UP); // the first: nothing
                  // Row 1 is still the Comma, since the move above changed only the lines below
                  // it.
                  SelectLayoutRow(editor, 1);
                  Command(editor, IDC_RECORD_REMOVE);
                  EXPECT_EQ((Names{"A|A", "Ends", "  Tab", "A - 1|A"}), LayoutLines(editor));
                  Shoot(editor, "fmtdefs_record");
                  Press(editor, IDOK);
              }});
    // Only the group's name is stored, not its member Tab; the members are kept in the group's own
    // section.
    EXPECT_EQ("A,Ends,A,", tdf::IniReadEntry(Record("R"), "Record Layout"));
    EXPECT_EQ("A,Ends,A - 1,", tdf::IniReadEntry(Record("R"), "Field Alias Layout"));
}

TEST_F(Records, RenameFieldGoesThroughTheTextInputDialog) {
    RunEditor("R", {
                       [](HWND editor) {
                           SelectLayoutRow(editor, 0);
                           Press(editor, IDC_RECORD_RENAME);
                       },
                       [](HWND input) {
                           ASSERT_EQ("Rename Field", Caption(input));
                           // The wanted alias belongs to a separator, not a field. Aliases are
                           // unique over the whole layout, so the field becomes "Comma - 1".
                           SetText(input, 4092, "Comma");
                           Press(input, IDOK);
                       },
                       [](HWND editor) {
                           ASSERT_EQ("Edit Record", Caption(editor));
                           EXPECT_EQ((Names{"Comma - 1|A", "Comma"}), LayoutLines(editor));
                           // Row 1 is the separator, whose alias cannot be changed; the box
                           // refuses before any input dialog opens.
                           SelectLayoutRow(editor, 1);
                           AnsweredBox box = AnswerBox("Rename allowed only for fields", IDOK,
                                                       [&] { Command(editor, IDC_RECORD_RENAME); });
                           EXPECT_TRUE(box.found);
                           Press(editor, IDOK);
                       },
                   });
    EXPECT_EQ("Comma - 1,Comma,", tdf::IniReadEntry(Record("R"), "Field Alias Layout"));
}

TEST_F(Records, TheAliasIsEditedInPlaceOnTheSelectedFieldLine) {
    auto clickAlias = [](HWND editor) {
        HWND tree = GetDlgItem(editor, IDC_RECORD_LAYOUT);
        RECT cell = {};
        // Asks the tree for the cell instead of assuming pixels, so the click lands in its middle
        // whatever the font or screen resolution.
        ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLRECT, 0, LPARAM(&cell)));
        LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(tree, WM_LBUTTONUP, 0, at);
    };
    RunEditor("R",
              {
                  [&](HWND editor) {
                      // The line is selected first, because the click opens the edit only on a
                      // line that is already selected.
                      SelectLayoutRow(editor, 0);
                      clickAlias(editor);
                      // The edit is a child of the tree and not of the dialog, hence the two
                      // nested lookups.
                      HWND edit = GetDlgItem(GetDlgItem(editor, IDC_RECORD_LAYOUT), IDC_RECORD_ALIAS_EDIT);
                      ASSERT_NE(nullptr, edit);
                      EXPECT_EQ("A", testkit::WindowText(edit));
                      SetWindowTextA(edit, "First");
                      // Escape must drop "First". The check waits for the next step, where the
                      // edit has to be gone and the old alias back.
                      SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
                  },
                  [&](HWND editor) {
                      EXPECT_EQ(nullptr,
                                GetDlgItem(GetDlgItem(editor, IDC_RECORD_LAYOUT), IDC_RECORD_ALIAS_EDIT));
                      EXPECT_EQ((Names{"A|A", "Comma"}), LayoutLines(editor));
                      clickAlias(editor);
                      HWND edit = GetDlgItem(GetDlgItem(editor, IDC_RECORD_LAYOUT), IDC_RECORD_ALIAS_EDIT);
                      ASSERT_NE(nullptr, edit);
                      SetWindowTextA(edit, "Comma");
                      // Return takes the text over, and the collision with the separator is
                      // settled in the same way as in the rename dialog.
                      SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
                  },
                  [](HWND editor) {
                      // Made unique as Rename makes it.
                      EXPECT_EQ((Names{"Comma - 1|A", "Comma"}), LayoutLines(editor));
                      Press(editor, IDOK);
                  },
              });
    EXPECT_EQ("Comma - 1,Comma,", tdf::IniReadEntry(Record("R"), "Field Alias Layout"));
}

TEST_F(Records, AGroupShowsItsNewMembersAfterTheSeparatorEditor) {
    RunEditor("R",
              {
                  [](HWND editor) {
                      SelectSeparatorRow(editor, 2);
                      // The Comma is the last line, so the group is added at the end of the
                      // layout.
                      SelectLayoutRow(editor, 1);
                      Command(editor, IDC_RECORD_ADD_SEPARATOR);
                      EXPECT_EQ((Names{"A|A", "Comma", "Ends", "  Tab"}), LayoutLines(editor));
                      // The layout with the new group is not confirmed by OK yet; the editor
                      // stores it on the way to the separator dialog.
                      Press(editor, IDC_RECORD_DEFINE_SEPARATORS);
                  },
                  [](HWND separators) {
                      ASSERT_EQ("Define Separators", Caption(separators));
                      SendDlgItemMessageA(separators, IDC_SEPS_LIST, LB_SELECTSTRING, WPARAM(-1),
                                          LPARAM("Comma"));
                      // Row 0 is the only group, Ends, and the Comma selected above becomes its
                      // second member.
                      SendDlgItemMessageA(separators, IDC_SEPS_GROUPS, TKM_SETSELECTEDROW, 0, 0);
                      Command(separators, IDC_SEPS_ADD_TO_GROUP);
                      Press(separators, IDOK);
                  },
                  [](HWND editor) {
                      ASSERT_EQ("Edit Record", Caption(editor));
                      // The same editor is still open. Its tree must have been filled again after
                      // the other dialog closed, or the line for the Comma would be missing.
                      EXPECT_EQ((Names{"A|A", "Comma", "Ends", "  Tab", "  Comma"}), LayoutLines(editor));
                      Press(editor, IDOK);
                  },
              });
    // The editor stored before the separator editor ran, and the group's list was flushed.
    EXPECT_NE(std::string::npos, testkit::ReadFileBytes(path_).find("Tab,Comma,"));
}

// The preview runs a loop of its own: a timer of this thread finds it, keeps a screenshot and
// closes it with its button.
HWND gPreview = nullptr;
// A timer callback gets no pointer of its own, so what it needs and what it finds pass through
// these globals.
std::string gPreviewButton;
// FindWindow compares the whole title. A test that opens the preview for another record must set
// this first and put it back afterwards.
std::string gPreviewTitle = "Layout Preview for Record R";
const char* gPreviewShot = "fmtdefs_preview";
// Kept from the callback because the preview is already destroyed when the test comes to check its
// size.
RECT gPreviewWindow = {}, gPreviewClient = {};

// A timer without a window is called from whichever message loop this thread is running, and so
// from the preview's own loop too, where the steps of the editor cannot reach.
void CALLBACK ShootPreview(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND preview = FindWindowA(nullptr, gPreviewTitle.c_str());
    // Until the preview is visible the callback just returns, and the timer tries again after its
    // interval.
    if (!preview || !IsWindowVisible(preview)) return;
    // Stopped before anything else happens, so that no later tick finds the window a second time
    // while it is being captured or closed.
    KillTimer(nullptr, timer);
    gPreview = preview;
    gPreviewButton = testkit::WindowText(GetDlgItem(preview, 2));
    // Both rectangles must be read before the button is pressed, as the handle is of no use after
    // that.
    GetWindowRect(preview, &gPreviewWindow);
    GetClientRect(preview, &gPreviewClient);
    Shoot(preview, gPreviewShot);
    // Sends the dialog the same message as a click on its button, which has the control number 2.
    SendMessageA(preview, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), LPARAM(GetDlgItem(preview, 2)));
}

// A text's width in a font.
int TextWidth(HFONT font, const std::string& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size = {};
    GetTextExtentPoint32A(screen, text.c_str(), int(text.size()), &size);
    // The old font goes back into the device context before release, so the caller can delete its
    // own font afterwards.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

TEST_F(Records, ThePreviewOpensOverTheEditorAndCloses) {
    // Cleared so that a preview found by an earlier test cannot make this one pass.
    gPreview = nullptr;
    RunEditor("R", {
                       [](HWND editor) {
                           // Must be started before the press, because the preview then runs its
                           // own loop and the step gets no further chance to act.
                           SetTimer(nullptr, 0, 50, ShootPreview);
                           Press(editor, IDC_RECORD_PREVIEW);
                       },
                       [](HWND editor) {
                           EXPECT_NE(nullptr, gPreview);
                           EXPECT_EQ("&Close", gPreviewButton);
                           // The handle was valid in the callback; here it must no longer name a
                           // window, which shows that the preview was destroyed and not merely
                           // hidden.
                           EXPECT_FALSE(IsWindow(gPreview));
                           Press(editor, IDCANCEL);
                       },
                   });
}

// A long record name and a long layout: the caption is not cut, and the last box stands whole
// inside the window.
TEST_F(Records, ThePreviewShowsTheWholeCaptionAndEveryBox) {
    // Added to the definition already open, so the editor finds the record without a new file.
    HINISECTION record = ini_CreateSection(current_->get(), "Record::Observation");
    std::string layout, aliases;
    const char* names[] = {"Target", "Slope", "Horizontal", "Vertical", "Height", "Code", "Note", "Time"};
    for (const char* alias : names) {
        // Each element is the same field A; the eight different aliases are what make the row of
        // boxes wide.
        layout += "A,";
        aliases += std::string(alias) + ",";
    }
    ini_CreateEntryString(record, "Record Layout", layout.c_str());
    ini_CreateEntryString(record, "Field Alias Layout", aliases.c_str());
    gPreview = nullptr;
    gPreviewTitle = "Layout Preview for Record Observation";
    gPreviewShot = "fmtdefs_preview_observation";
    RunEditor("Observation", {
                                 [](HWND editor) {
                                     SetTimer(nullptr, 0, 50, ShootPreview);
                                     Press(editor, IDC_RECORD_PREVIEW);
                                 },
                                 [](HWND editor) { Press(editor, IDCANCEL); },
                             });
    // Put back before the first ASSERT, since a failed one returns at once and would leave the
    // wrong title and picture name to later tests.
    gPreviewTitle = "Layout Preview for Record R";
    gPreviewShot = "fmtdefs_preview";
    ASSERT_NE(nullptr, gPreview);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    // The caption font depends on the system's settings, so the title is measured with the real
    // one rather than with a fixed width.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT caption = CreateFontIndirectA(&metrics.lfCaptionFont);
    const int titleWidth = TextWidth(caption, "Layout Preview for Record Observation");
    DeleteObject(caption);
    const int windowWidth = gPreviewWindow.right - gPreviewWindow.left;
    // A client rectangle starts at 0, so its right side is its width, and the difference is what
    // both borders take together.
    const int borders = windowWidth - gPreviewClient.right;
    // The caption's text runs between the left border and the close button.
    EXPECT_GE(windowWidth - borders - GetSystemMetrics(SM_CXSIZE) - 8, titleWidth);
    // The boxes in the window's font: each alias and a blank, 5 pixels of margin in the
    // measure and 5 apart, from 20 on; the last one's frame ends 2 pixels beyond.
    HFONT font = CreateFontA(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "ms sans serif");
    int right = 20;
    for (const char* alias : names)
        right += TextWidth(font, std::string(alias) + " ") + 5 + 5;
    DeleteObject(font);
    // The loop also counted a gap after the last box: it is taken off again, then 2 for the frame
    // and 20 for the margin are added.
    EXPECT_GE(gPreviewClient.right, right - 5 + 2 + 20);
}

} // namespace
