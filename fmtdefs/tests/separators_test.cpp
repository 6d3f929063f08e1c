// The separator dialogs run for real over fixture definitions: the list and group tree of
// "Define Separators", membership kept in the tree until Close, the refusals of deletes and
// renames that records, groups or fields depend on, and the separator and group dialogs.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "separatordialog.h"
#include "separatorsdialog.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// LB_SELECTSTRING takes the first item that begins with the text, ignoring case, and -1 starts the
// search at the top. A test that adds a name starting like another one must reckon with the first
// match winning.
void SelectSeparator(HWND dialog, const std::string& name) {
    SendDlgItemMessageA(dialog, IDC_SEPS_LIST, LB_SELECTSTRING, WPARAM(-1), LPARAM(name.c_str()));
}

// The dialog lives on the stack of the callback, so it is built after its owner and gone before
// RunDialog checks that every step ran. The result is what Execute returned: IDOK after Close,
// IDCANCEL after Escape.
int RunSeparators(std::vector<Step> steps) {
    return RunDialog(
        [](TWindow* owner) {
            DefineSepsDlg dialog(owner);
            return dialog.Execute();
        },
        std::move(steps));
}

// Separators Comma, Tab and Space; groups Ends (Tab and Comma, written without the final
// comma) and Blanks (empty); record R laying out Space; field F ending with Comma.
class Separators : public ::testing::Test {
protected:
    // The definition is written and closed first, and only then opened as the current one, so the
    // dialogs work on what was read back from the file.
    void SetUp() override {
        MakeDefinition(path_, tdf::ftRawData, [](HINIFILE document) {
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Tab"), "Value", "009");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Space"), "Value", "032");
            // The order Tab, Comma differs from the sorted list on purpose of the checks: the tree
            // shows members as stored, the list box by name.
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Ends"), "Seperators", "Tab,Comma");
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Blanks"), "Seperators", "");
            ini_CreateEntryString(ini_CreateSection(document, "Record::R"), "Record Layout", "Space,");
            // Comma is used twice, by group Ends and by field F. A test of the field check alone
            // has to take it out of the group first.
            ini_CreateEntryString(ini_CreateSection(document, "Field::F"), "Terminatedby", "Comma");
            // Pipe is used by no group, record or field, which makes it the one separator that can
            // be added, renamed and deleted freely. Its value is the character itself, not three
            // digits.
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Pipe"), "Value", "|");
        });
        current_.reset(new CurrentDefinition(path_));
        // The separator dialog reads (and makes) "ascii.ini" in the current folder: this one's.
        GetCurrentDirectoryA(sizeof previousFolder_, previousFolder_);
        SetCurrentDirectoryA(folder_.Path().c_str());
    }
    // TearDown runs before the members are destroyed, so the process has left folder_ by then.
    // Windows does not remove a folder that is still a process's current one.
    void TearDown() override { SetCurrentDirectoryA(previousFolder_); }
    // Looks the section up anew in the open document on each call, so it shows what a dialog has
    // stored there, not what its tree holds.
    std::string Members(const char* group) {
        return tdf::IniReadEntry(
            ini_FindSection(current_->get(), ("SepGroups::" + std::string(group)).c_str()), "Seperators");
    }

    // The order of the members matters: path_ is built from folder_, and current_, declared after
    // both, is destroyed before them, so the document is closed while its folder still exists.
    testkit::TempFolder folder_{"fdsep"};
    std::string path_ = folder_.File("S.TDF");
    std::unique_ptr<CurrentDefinition> current_;
    char previousFolder_[MAX_PATH] = {};
};

TEST_F(Separators, ShowsTheSortedListAndTheGroupsWithTheirMembers) {
    int result = RunSeparators({
        [](HWND dialog) {
            EXPECT_EQ("Define Separators", Caption(dialog));
            EXPECT_EQ((Names{"Comma", "Pipe", "Space", "Tab"}), ListItems(dialog, IDC_SEPS_LIST));
            // Rows count from 0 over groups and members alike: Ends 0, Tab 1, Comma 2, Blanks 3.
            // The row numbers in the other tests rest on this layout and shift when the fixture
            // changes.
            EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "Blanks"}), TreeLines(dialog, IDC_SEPS_GROUPS));
            EXPECT_TRUE(Enabled(dialog, IDC_SEPS_RENAME_GROUP)); // the first line, a group
            EXPECT_FALSE(Enabled(dialog, IDC_SEPS_REMOVE_FROM_GROUP));
            SelectTreeRow(dialog, IDC_SEPS_GROUPS, 2);
            Press(dialog, IDC_SEPS_LIST); // an idle round
        },
        [](HWND dialog) {
            // Row 2 is the member line Comma, so the two buttons have changed places since the
            // first step. They are read in a step of their own, after the idle round that follows
            // the selection.
            EXPECT_FALSE(Enabled(dialog, IDC_SEPS_RENAME_GROUP));
            EXPECT_TRUE(Enabled(dialog, IDC_SEPS_REMOVE_FROM_GROUP));
            Shoot(dialog, "fmtdefs_separators");
            Press(dialog, IDOK);
        },
    });
    EXPECT_EQ(IDOK, result);
    // Close writes every group's list in the file's form.
    EXPECT_EQ("Tab,Comma,", Members("Ends"));
    // An empty group is written back as an empty string, not as a lone comma.
    EXPECT_EQ("", Members("Blanks"));
}

TEST_F(Separators, EscapeDropsMembershipAndCloseWritesIt) {
    // Shared by both runs below. It expects the fixture's tree before the addition, so its second
    // use also shows that the cancelled run left nothing behind.
    auto addPipeToBlanks = [](HWND dialog) {
        SelectSeparator(dialog, "Pipe");
        SelectTreeRow(dialog, IDC_SEPS_GROUPS, 3);
        Command(dialog, IDC_SEPS_ADD_TO_GROUP);
        EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "Blanks", "  Pipe"}),
                  TreeLines(dialog, IDC_SEPS_GROUPS));
        // Twice in one group: refused.
        AnsweredBox box = AnswerBox("exists in group", IDOK, [&] { Command(dialog, IDC_SEPS_ADD_TO_GROUP); });
        // The command was repeated without picking the separator again; the box must come up
        // inside that call for found to be set.
        EXPECT_TRUE(box.found);
    };
    int result = RunSeparators({[&](HWND dialog) {
        addPipeToBlanks(dialog);
        Press(dialog, IDCANCEL);
    }});
    // Escape leaves the document as it was: Pipe stood under Blanks in the tree, yet the stored
    // list is still empty.
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("", Members("Blanks"));
    RunSeparators({[&](HWND dialog) {
        addPipeToBlanks(dialog);
        // A member line removed: the line above is selected.
        SelectTreeRow(dialog, IDC_SEPS_GROUPS, 1);
        // Row 1 is Tab under Ends. With it gone, Ends keeps Comma alone, and Close writes "Comma,"
        // for it and "Pipe," for Blanks.
        Command(dialog, IDC_SEPS_REMOVE_FROM_GROUP);
        Press(dialog, IDOK);
    }});
    EXPECT_EQ("Pipe,", Members("Blanks"));
    EXPECT_EQ("Comma,", Members("Ends"));
}

TEST_F(Separators, ASeparatorThatAGroupOrARecordOrAFieldUsesIsNotDeleted) {
    struct Case {
        const char* name;
        const char* listed;
    };
    // Each user of a separator stands on its own line of the message after a space, hence the "\n
    // " before the name. Comma is also the end of field F, but here the group is what the message
    // must list.
    const Case cases[] = {{"Tab", "\n Ends"}, {"Space", "\n R"}, {"Comma", "\n Ends"}};
    RunSeparators({[&](HWND dialog) {
        for (const Case& c : cases) {
            SelectSeparator(dialog, c.name);
            AnsweredBox box =
                AnswerBox("Deletion not allowed", IDOK, [&] { Command(dialog, IDC_SEPS_DELETE); });
            EXPECT_TRUE(box.found) << c.name;
            EXPECT_NE(std::string::npos, box.text.find(c.listed)) << box.text;
        }
        Press(dialog, IDCANCEL);
    }});
    // These names come in the order SetUp created the sections, not sorted as in the list box. All
    // four must still be there after the three refusals.
    EXPECT_EQ((Names{"Comma", "Tab", "Space", "Pipe"}),
              tdf::SubSectionNames(ini_FindSection(current_->get(), "Seperator")));
}

TEST_F(Separators, ASeparatorTheFieldsEndWithIsNamedWhenTheDeleteIsRefused) {
    // Takes Comma out of Ends in the document before the dialog opens, which leaves field F as its
    // only user, so the refusal has to come from the field check.
    ini_CreateEntryString(ini_FindSection(current_->get(), "SepGroups::Ends"), "Seperators", "Tab,");
    RunSeparators({[&](HWND dialog) {
        SelectSeparator(dialog, "Comma");
        AnsweredBox box = AnswerBox("Deletion not allowed", IDOK, [&] { Command(dialog, IDC_SEPS_DELETE); });
        EXPECT_NE(std::string::npos, box.text.find("terminates the following fields")) << box.text;
        EXPECT_NE(std::string::npos, box.text.find("\n F")) << box.text;
        Press(dialog, IDCANCEL);
    }});
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), "Seperator::Comma"));
}

TEST_F(Separators, ASeparatorAddedOnlyInTheTreeIsDeletedWithItsMemberLines) {
    RunSeparators({[&](HWND dialog) {
        SelectSeparator(dialog, "Pipe");
        SelectTreeRow(dialog, IDC_SEPS_GROUPS, 0);
        // Row 0 is Ends, and the new member goes after its last one, ahead of the next group. The
        // document's list for Ends does not have Pipe yet, so the delete below asks for
        // confirmation instead of being refused.
        Command(dialog, IDC_SEPS_ADD_TO_GROUP);
        EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "  Pipe", "Blanks"}),
                  TreeLines(dialog, IDC_SEPS_GROUPS));
        SelectSeparator(dialog, "Pipe");
        AnsweredBox box = AnswerBox("cannot be undone", IDYES, [&] { Command(dialog, IDC_SEPS_DELETE); });
        EXPECT_TRUE(box.found);
        EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "Blanks"}), TreeLines(dialog, IDC_SEPS_GROUPS));
        EXPECT_EQ((Names{"Comma", "Space", "Tab"}), ListItems(dialog, IDC_SEPS_LIST));
        // Pipe was item 1 of Comma, Pipe, Space, Tab. After the delete index 1 stays selected and
        // now means Space.
        EXPECT_EQ(1, SendDlgItemMessageA(dialog, IDC_SEPS_LIST, LB_GETCURSEL, 0, 0)); // the same index
        Press(dialog, IDOK);
    }});
    EXPECT_EQ(nullptr, ini_FindSection(current_->get(), "Seperator::Pipe"));
    EXPECT_EQ("Tab,Comma,", Members("Ends"));
}

TEST_F(Separators, ASeparatorRenamedWhileTheTreeHoldsItRenamesItsMemberLines) {
    RunSeparators({
        [](HWND dialog) {
            SelectSeparator(dialog, "Pipe");
            SelectTreeRow(dialog, IDC_SEPS_GROUPS, 3);
            Command(dialog, IDC_SEPS_ADD_TO_GROUP);
            // Edit opens a second dialog, so it is pressed as the last act of the step and the
            // next step receives the new window.
            Press(dialog, IDC_SEPS_EDIT);
        },
        [](HWND edit) {
            // A failed ASSERT leaves only this step, before any text is put into a window that is
            // not the edit dialog.
            ASSERT_EQ("Edit Separator", Caption(edit));
            EXPECT_EQ("Pipe", Text(edit, IDC_SEP_NAME));
            EXPECT_EQ("|", Text(edit, IDC_SEP_CONTENTS));
            SetText(edit, IDC_SEP_NAME, "Bar");
            Press(edit, IDOK);
        },
        [](HWND dialog) {
            ASSERT_EQ("Define Separators", Caption(dialog));
            EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "Blanks", "  Bar"}),
                      TreeLines(dialog, IDC_SEPS_GROUPS));
            Press(dialog, IDOK);
        },
    });
    // The member line took the new name while still only in the tree, so Close stores "Bar," and
    // the group never refers to the old name.
    EXPECT_EQ("Bar,", Members("Blanks"));
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), "Seperator::Bar"));
}

TEST_F(Separators, RenamingASeparatorThatARecordLaysOutIsRefused) {
    RunSeparators({
        [](HWND dialog) {
            SelectSeparator(dialog, "Space");
            Press(dialog, IDC_SEPS_EDIT);
        },
        [](HWND edit) {
            SetText(edit, IDC_SEP_NAME, "Blank");
            // Command is used rather than Press because the box must appear and be answered within
            // the call. The refusal keeps the edit dialog open, so the same step can try again.
            AnsweredBox box = AnswerBox("Change not allowed", IDOK, [&] { Command(edit, IDOK); });
            EXPECT_NE(std::string::npos, box.text.find("\n R")) << box.text;
            // The same name with a new value skips the checks.
            SetText(edit, IDC_SEP_NAME, "Space");
            // Tab already has the value 009. The change is still accepted, so two separators may
            // share a value; it is names that must differ.
            SetText(edit, IDC_SEP_CONTENTS, "009");
            Press(edit, IDOK);
        },
        [](HWND dialog) { Press(dialog, IDOK); },
    });
    EXPECT_EQ("009", tdf::IniReadEntry(ini_FindSection(current_->get(), "Seperator::Space"), "Value"));
}

TEST_F(Separators, AGroupRenamedToItsOwnNameIsRefused) {
    RunSeparators({
        [](HWND dialog) {
            SelectTreeRow(dialog, IDC_SEPS_GROUPS, 3);
            Press(dialog, IDC_SEPS_RENAME_GROUP);
        },
        [](HWND group) {
            ASSERT_EQ("Rename Separator Group", Caption(group));
            EXPECT_EQ("Blanks", Text(group, IDC_GROUP_NAME));
            // The name is unchanged, and the group's own entry counts as the duplicate. A
            // separator behaves differently: keeping its name in the edit dialog is accepted.
            AnsweredBox box = AnswerBox("Duplicate name", IDOK, [&] { Command(group, IDOK); });
            EXPECT_EQ("ERROR", box.caption);
            EXPECT_EQ("Duplicate name - Blanks\n used as seperator group name", box.text);
            SetText(group, IDC_GROUP_NAME, "Spaces");
            Press(group, IDOK);
        },
        [](HWND dialog) {
            EXPECT_EQ((Names{"Ends", "  Tab", "  Comma", "Spaces"}), TreeLines(dialog, IDC_SEPS_GROUPS));
            Press(dialog, IDOK);
        },
    });
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), "SepGroups::Spaces"));
}

TEST_F(Separators, ANewSeparatorChecksItsContentsAndName) {
    RunSeparators({
        [](HWND dialog) { Press(dialog, IDC_SEPS_NEW); },
        [](HWND edit) {
            ASSERT_EQ("New Separator", Caption(edit));
            // Each try below has one thing wrong, so the expected box shows which check refused
            // it: empty contents, a number above 255, a name in use, a name with a space at its
            // edge.
            SetText(edit, IDC_SEP_NAME, "Semicolon");
            AnsweredBox box = AnswerBox("No Separator Selected", IDOK, [&] { Command(edit, IDOK); });
            EXPECT_TRUE(box.found);
            SetText(edit, IDC_SEP_CONTENTS, "256");
            box = AnswerBox("3 position ASCII value", IDOK, [&] { Command(edit, IDOK); });
            EXPECT_TRUE(box.found);
            // Differs from the existing Tab only in case, so names are compared without regard to
            // it.
            SetText(edit, IDC_SEP_NAME, "tab");
            SetText(edit, IDC_SEP_CONTENTS, "5");
            box = AnswerBox("used as seperator name", IDOK, [&] { Command(edit, IDOK); });
            EXPECT_EQ("Duplicate", box.caption);
            SetText(edit, IDC_SEP_NAME, " Five");
            box = AnswerBox("may not begin or end", IDOK, [&] { Command(edit, IDOK); });
            EXPECT_TRUE(box.found);
            SetText(edit, IDC_SEP_NAME, "Five");
            Press(edit, IDOK);
        },
        [](HWND dialog) {
            EXPECT_EQ((Names{"Comma", "Five", "Pipe", "Space", "Tab"}), ListItems(dialog, IDC_SEPS_LIST));
            Press(dialog, IDOK);
        },
    });
    // A single character is stored as its three-digit code: the contents "5" are the digit
    // character, ASCII 53, and become "053", not "005".
    EXPECT_EQ("053", tdf::IniReadEntry(ini_FindSection(current_->get(), "Seperator::Five"), "Value"));
}

TEST_F(Separators, TheSpecialListHoldsTheBuiltInsAndTheUsersOwn) {
    // Must be written before the dialog opens. It goes into folder_ because SetUp made that the
    // current folder, where the dialog looks for it.
    testkit::WriteFileBytes(folder_.File("ascii.ini"), "[ASCII VALUES]\r\nascii_value = < ESC    > 027\r\n");
    RunSeparators({
        [](HWND dialog) { Press(dialog, IDC_SEPS_NEW); },
        [](HWND edit) {
            Names items = ListItems(edit, IDC_SEP_SPECIALS);
            // 162 built-in entries, at 0 to 161, and then the one from ascii.ini at 162.
            ASSERT_EQ(163u, items.size());
            EXPECT_EQ("< NULL   > 000", items[0]);
            EXPECT_EQ("< TAB    > 009", items[9]);
            // The user's entry is listed with a space at each end, while the copy below drops them
            // and yields "< ESC    >" and "027".
            EXPECT_EQ(" < ESC    > 027 ", items[162]);
            // For the entries picked here the index equals the code: item 9 gives 009 and item 32
            // gives 032.
            SendDlgItemMessageA(edit, IDC_SEP_SPECIALS, LB_SETCURSEL, 9, 0);
            Command(edit, IDC_SEP_COPY);
            EXPECT_EQ("< TAB    >", Text(edit, IDC_SEP_NAME));
            EXPECT_EQ("009", Text(edit, IDC_SEP_CONTENTS));
            SendDlgItemMessageA(edit, IDC_SEP_SPECIALS, LB_SETCURSEL, 32, 0);
            Command(edit, IDC_SEP_COPY);
            EXPECT_EQ("< SPACE  >", Text(edit, IDC_SEP_NAME));
            EXPECT_EQ("032", Text(edit, IDC_SEP_CONTENTS));
            SendDlgItemMessageA(edit, IDC_SEP_SPECIALS, LB_SETCURSEL, 162, 0);
            Command(edit, IDC_SEP_COPY);
            EXPECT_EQ("< ESC    >", Text(edit, IDC_SEP_NAME));
            Shoot(edit, "fmtdefs_separator");
            Press(edit, IDOK);
        },
        [](HWND dialog) {
            // The spaces inside the name are kept and are part of the section's name, so the
            // lookup below needs them exactly. "<" sorts ahead of the letters.
            EXPECT_EQ((Names{"< ESC    >", "Comma", "Pipe", "Space", "Tab"}),
                      ListItems(dialog, IDC_SEPS_LIST));
            Press(dialog, IDOK);
        },
    });
    EXPECT_EQ("027", tdf::IniReadEntry(ini_FindSection(current_->get(), "Seperator::< ESC    >"), "Value"));
}

} // namespace
