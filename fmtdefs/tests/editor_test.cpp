// The Conversion Definition Editor and the Record and Field Properties dialog, opened from
// the manager on definitions made in temporary folders: the names and properties shown, the
// enabling of the pass buttons, OK with and without a rename, the terminator choice, the
// locks and the flags written.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "boxanswerer.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Serves both to check the open window and to find the message box, whose title is the same text.
const char kEditor[] = "Conversion Definition Editor";
const char kProperties[] = "Record and Field Properties";

// The manager's first step: edit the file of that name.
Step Edit(const std::string& file) {
    // The name is captured by value because the step runs after Edit has returned, when a
    // reference to its parameter would be dead.
    return [=](HWND manager) {
        ASSERT_TRUE(SelectListItem(manager, IDC_MANAGER_FILES, file));
        Press(manager, IDC_MANAGER_EDIT);
    };
}

// The last step of most runs: once the editor has closed, the manager is in front again and must
// be closed too.
Step CloseManager() {
    return [](HWND manager) { Press(manager, IDOK); };
}

// Puts a subsection such as Record::R into the definition. The Record section must be there
// already, which holds for files from MakeDefinition. An empty layout still defines the record,
// and that is enough to lock the framing options.
void AddRecord(HINIFILE document, const std::string& name, const std::string& layout) {
    HINISECTION record = ini_CreateSubSection(ini_FindSection(document, tdf::kRecordSection), name.c_str());
    tdf::IniWriteEntry(record, tdf::kRecordLayout, layout);
}

// The path may name a nested section, with its parts joined by "::" as in Field::A.
HINISECTION Section(HINIFILE document, const char* path) {
    return ini_FindSection(document, path);
}

// Follows a rename from the editor's OK through the manager's list to the folder, and checks that
// a property stored beforehand is still in the renamed file.
TEST(Editor, ShowsTheDefinitionAndRenamesItsFileOnOk) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("Survey.TDF"), tdf::ftRawData, [](HINIFILE document) {
        HINISECTION description = Section(document, tdf::kDescriptionSection);
        tdf::IniWriteEntry(description, tdf::kName, "Survey text");
        tdf::IniWriteEntry(description, tdf::kExtension, "sur");
    });
    RunManager(folder.Path(), {
                                  Edit("Survey.TDF"),
                                  [](HWND editor) {
                                      ASSERT_EQ(kEditor, Caption(editor));
                                      // The editor shows the name without .TDF, and the new name
                                      // below is typed without it too.
                                      EXPECT_EQ("Survey", Text(editor, IDC_EDITOR_FILE_NAME));
                                      EXPECT_EQ("sur", Text(editor, IDC_EDITOR_EXTENSION));
                                      EXPECT_EQ("Survey text", Text(editor, IDC_EDITOR_NAME));
                                      // In screen order: the file type, the fixed record length,
                                      // the terminator and four counts or flags. The length is
                                      // empty because a new definition uses terminated records.
                                      const Names shown = {"Raw Data", "", "< CR     >", "0", "0", "0", "0"};
                                      // Relies on the seven fields having consecutive control ids
                                      // from the file type on; a new id in between would shift the
                                      // comparison.
                                      for (int i = 0; i < 7; ++i)
                                          EXPECT_EQ(shown[i], Text(editor, IDC_EDITOR_FILE_TYPE + i)) << i;
                                      // No record has a layout yet.
                                      EXPECT_FALSE(Enabled(editor, IDC_EDITOR_IMPORT));
                                      EXPECT_FALSE(Enabled(editor, IDC_EDITOR_EXPORT));
                                      EXPECT_TRUE(Enabled(editor, IDC_EDITOR_RECORDS));
                                      Shoot(editor, "fmtdefs_editor");
                                      SetText(editor, IDC_EDITOR_FILE_NAME, "Field1");
                                      Press(editor, IDOK);
                                  },
                                  [](HWND manager) {
                                      // The list must show the new name without the manager being
                                      // opened again.
                                      EXPECT_EQ((Names{"Field1.TDF"}), ListItems(manager, IDC_MANAGER_FILES));
                                      Press(manager, IDOK);
                                  },
                              });
    // The whole folder is compared, so a copy left under the old name would fail here as well.
    EXPECT_EQ((Names{"Field1.TDF"}), FolderFiles(folder.Path()));
    std::string bytes = testkit::ReadFileBytes(folder.File("Field1.TDF"));
    EXPECT_NE(std::string::npos, bytes.find(EntryLine("Name", "Survey text")));
}

// MakeDefinition stores neither a description name nor an extension here, so only the file name is
// filled at first. OK must stay disabled after the second name and become enabled after the third.
TEST(Editor, OkIsEnabledOnlyWhileTheThreeNamesHoldText) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("A.TDF"), tdf::ftRawData);
    RunManager(folder.Path(), {
                                  Edit("A.TDF"),
                                  [](HWND editor) {
                                      // The check waits for the next step, because the buttons are
                                      // enabled and disabled in idle time and would still show the
                                      // old state here.
                                      SetText(editor, IDC_EDITOR_NAME, "Named");
                                      Press(editor, IDC_EDITOR_NAME); // an idle round
                                  },
                                  [](HWND editor) {
                                      EXPECT_FALSE(Enabled(editor, IDOK)); // no extension yet
                                      SetText(editor, IDC_EDITOR_EXTENSION, "a1");
                                  },
                                  [](HWND editor) {
                                      EXPECT_TRUE(Enabled(editor, IDOK));
                                      // Cancel is enough, as only the state of the OK button
                                      // matters here.
                                      Press(editor, IDCANCEL);
                                  },
                                  CloseManager(),
                              });
}

// The other definition has a different kind, so its bytes would change if the rename replaced it.
// After the refusal the old file name is typed again and OK must go through, which shows that the
// editor still works on its own document.
TEST(Editor, ARenameOntoAnotherDefinitionIsRefusedAndLeavesBoth) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("Survey.TDF"), tdf::ftRawData);
    MakeDefinition(folder.File("Other.TDF"), tdf::ftCoordinate);
    // Taken before the run, to be compared with the file after the refused rename.
    std::string other = testkit::ReadFileBytes(folder.File("Other.TDF"));
    // Declared outside the run so that the text of the box can be checked after all windows have
    // closed.
    testkit::SeenBox seen;
    RunManager(folder.Path(),
               {
                   Edit("Survey.TDF"),
                   [&](HWND editor) {
                       SetText(editor, IDC_EDITOR_FILE_NAME, "Other");
                       SetText(editor, IDC_EDITOR_EXTENSION, "x");
                       SetText(editor, IDC_EDITOR_NAME, "Kept");
                       // Must exist before OK is sent: the box is modal, and without something to
                       // answer it the next line would not return.
                       testkit::BoxAnswerer answer(testkit::BoxQuery{kEditor, "Unable to rename", 0}, IDOK);
                       // Sent directly, so the call comes back only after the refusal box was
                       // answered. The lines below can then look at the box and at the editor,
                       // which is still open, within the same step.
                       SendMessageA(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       seen = answer.Seen();
                       EXPECT_TRUE(answer.Found());
                       EXPECT_EQ(kEditor, Caption(editor)); // still open
                       // Going back to the file's own name must not count as a clash with an
                       // existing file.
                       SetText(editor, IDC_EDITOR_FILE_NAME, "Survey");
                       Press(editor, IDOK);
                   },
                   CloseManager(),
               });
    // The message names the file as typed, without the extension, and breaks its line with a
    // carriage return alone.
    EXPECT_EQ("Unable to rename file Other \rPlease enter a different name.", seen.text);
    EXPECT_EQ(other, testkit::ReadFileBytes(folder.File("Other.TDF")));
    // Both names are still there and nothing was added, so the refused attempt left no third file
    // behind.
    EXPECT_EQ((Names{"Other.TDF", "Survey.TDF"}), FolderFiles(folder.Path()));
    // Nothing was lost: the names typed before the refusal are in the file.
    EXPECT_NE(std::string::npos,
              testkit::ReadFileBytes(folder.File("Survey.TDF")).find(EntryLine("Name", "Kept")));
}

// One definition with a single record, and the expected state of the two pass buttons. The last
// field has a longer name because export is a reserved word in C++.
struct PassButtonCase {
    int fileType;
    const char* layout;
    bool import;
    bool exportEnabled;
};

class PassButtons : public ::testing::TestWithParam<PassButtonCase> {};

// The steps capture the case by reference; that works because it lives until RunManager has
// returned.
TEST_P(PassButtons, FollowTheLayoutsAndTheKind) {
    testkit::TempFolder folder("fded");
    const PassButtonCase c = GetParam();
    MakeDefinition(folder.File("P.TDF"), c.fileType,
                   [&](HINIFILE document) { AddRecord(document, "R", c.layout); });
    RunManager(folder.Path(), {
                                  Edit("P.TDF"),
                                  [&](HWND editor) {
                                      EXPECT_EQ(c.import, Enabled(editor, IDC_EDITOR_IMPORT));
                                      EXPECT_EQ(c.exportEnabled, Enabled(editor, IDC_EDITOR_EXPORT));
                                      Press(editor, IDCANCEL);
                                  },
                                  CloseManager(),
                              });
}

// A layout is needed for either button, and the coordinate kind rules out import even then. The
// third case has a record but an empty layout, so a record alone is not enough.
INSTANTIATE_TEST_SUITE_P(Editor, PassButtons,
                         ::testing::Values(PassButtonCase{tdf::ftRawData, "A,", true, true},
                                           PassButtonCase{tdf::ftCoordinate, "A,", false, true},
                                           PassButtonCase{tdf::ftRawData, "", false, false}));

// Walks from the editor through the record list, the naming dialog and the record dialog, and back
// the same way. It shows that the record reaches the file at the OK of the list and that the
// editor then enables Import.
TEST(Editor, RecordsOpensTheRecordListAndItsOkWritesTheFile) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("R.TDF"), tdf::ftRawData, [](HINIFILE document) {
        // The record dialog can only add fields that exist, so one is defined beforehand. Being
        // the only one, it makes the expected layout "A,".
        ini_CreateEntryString(ini_CreateSection(document, "Field::A"), "Fixed Length", "2");
    });
    RunManager(folder.Path(), {
                                  Edit("R.TDF"),
                                  [](HWND editor) { Press(editor, IDC_EDITOR_RECORDS); },
                                  [](HWND records) {
                                      ASSERT_EQ("Define Records", Caption(records));
                                      Press(records, IDC_RECORDS_NEW);
                                  },
                                  [](HWND naming) {
                                      SetText(naming, IDC_NEW_RECORD_NAME, "Point");
                                      Press(naming, IDOK);
                                  },
                                  [](HWND record) {
                                      ASSERT_EQ("Edit Record", Caption(record));
                                      // Adds a field without choosing one first, so the test
                                      // counts on the dialog having the only field selected.
                                      Command(record, IDC_RECORD_ADD_FIELD);
                                      Press(record, IDOK);
                                  },
                                  [](HWND records) { Press(records, IDOK); },
                                  [&](HWND editor) {
                                      // Flushed at the list's OK, before the editor closes.
                                      std::string bytes = testkit::ReadFileBytes(folder.File("R.TDF"));
                                      // The layout is written as a list with a comma after each
                                      // name, so even a single field ends in one.
                                      EXPECT_NE(std::string::npos,
                                                bytes.find(EntryLine("Record Layout", "A,")));
                                      // The button was disabled while no record had a layout; the
                                      // editor must notice the new one on return, without being
                                      // opened again.
                                      EXPECT_TRUE(Enabled(editor, IDC_EDITOR_IMPORT));
                                      Press(editor, IDCANCEL);
                                  },
                                  CloseManager(),
                              });
}

// Presses Import with names typed but not yet confirmed by OK. They must survive the trip through
// the pass dialog, and that dialog's OK must leave a first pass in the file.
TEST(Editor, ImportStoresTheNamesAndOpensThePasses) {
    testkit::TempFolder folder("fded");
    // The record with a layout is there only to enable the Import button.
    MakeDefinition(folder.File("I.TDF"), tdf::ftRawData,
                   [](HINIFILE document) { AddRecord(document, "R", "A,"); });
    RunManager(folder.Path(), {
                                  Edit("I.TDF"),
                                  [](HWND editor) {
                                      SetText(editor, IDC_EDITOR_NAME, "Imported");
                                      SetText(editor, IDC_EDITOR_EXTENSION, "imp");
                                      Press(editor, IDC_EDITOR_IMPORT);
                                  },
                                  [](HWND passes) {
                                      ASSERT_EQ("Define Import", Caption(passes));
                                      Press(passes, IDOK);
                                  },
                                  [](HWND editor) {
                                      // Back in the editor, not the manager: closing the passes
                                      // must not close the window they were opened from.
                                      ASSERT_EQ("Conversion Definition Editor", Caption(editor));
                                      Press(editor, IDOK);
                                  },
                                  CloseManager(),
                              });
    std::string bytes = testkit::ReadFileBytes(folder.File("I.TDF"));
    EXPECT_NE(std::string::npos, bytes.find(EntryLine("Name", "Imported")));
    // The section of pass 1 is expected although nothing was defined in it.
    EXPECT_NE(std::string::npos, bytes.find("[Import::1]"));
}

// The stored "< CR     >" is also the beginning of "< CR     >< LF     >", which stands first in
// the list. A search by prefix, as a combo box does with CB_SELECTSTRING, would stop at index 0;
// the exact match is at index 2.
TEST(Properties, SelectsTheStoredTerminatorNotTheLongerOneListedFirst) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("T.TDF"), tdf::ftRawData);
    RunManager(folder.Path(), {
                                  Edit("T.TDF"),
                                  [](HWND editor) { Press(editor, IDC_EDITOR_PROPERTIES); },
                                  [](HWND properties) {
                                      ASSERT_EQ(kProperties, Caption(properties));
                                      EXPECT_EQ((Names{"< CR     >< LF     >", "< LF     >", "< CR     >"}),
                                                ComboItems(properties, IDC_OPTIONS_TERMINATOR));
                                      EXPECT_EQ(2, SendDlgItemMessageA(properties, IDC_OPTIONS_TERMINATOR,
                                                                       CB_GETCURSEL, 0, 0));
                                      // A new definition is terminated, so the terminator can be
                                      // chosen and the length cannot.
                                      EXPECT_TRUE(Checked(properties, IDC_OPTIONS_TERMINATED));
                                      EXPECT_FALSE(Enabled(properties, IDC_OPTIONS_LENGTH));
                                      EXPECT_TRUE(Enabled(properties, IDC_OPTIONS_TERMINATOR));
                                      EXPECT_FALSE(Enabled(properties, IDC_OPTIONS_VARIABLE)); // untagged
                                      Shoot(properties, "fmtdefs_properties");
                                      Press(properties, IDCANCEL);
                                  },
                                  [](HWND editor) { Press(editor, IDCANCEL); },
                                  CloseManager(),
                              });
}

// Switches from terminated to fixed length and checks three places in turn: the controls, the
// editor's summary and the saved file. Variable is left checked while Tagged is cleared, which
// must be stored as 0 for both; Optional does not depend on Tagged and is stored as 1.
TEST(Properties, OkWritesFixedLengthFramingAndVariableOnlyWhenTagged) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("T.TDF"), tdf::ftRawData);
    RunManager(folder.Path(), {
                                  Edit("T.TDF"),
                                  [](HWND editor) { Press(editor, IDC_EDITOR_PROPERTIES); },
                                  [](HWND properties) {
                                      // The clicks end this step so that an idle round can update
                                      // the other controls before the next step looks at them.
                                      Click(properties, IDC_OPTIONS_FIXED);
                                      Click(properties, IDC_OPTIONS_TAGGED);
                                  },
                                  [](HWND properties) {
                                      // Length and terminator have swapped places, and Variable
                                      // has become available through Tagged.
                                      EXPECT_TRUE(Enabled(properties, IDC_OPTIONS_LENGTH));
                                      EXPECT_FALSE(Enabled(properties, IDC_OPTIONS_TERMINATOR));
                                      EXPECT_TRUE(Enabled(properties, IDC_OPTIONS_VARIABLE));
                                      SetText(properties, IDC_OPTIONS_LENGTH, "80");
                                      Click(properties, IDC_OPTIONS_VARIABLE);
                                      Click(properties, IDC_OPTIONS_OPTIONAL);
                                      // Untagged again before any idle moment: Variable still shows checked.
                                      Click(properties, IDC_OPTIONS_TAGGED);
                                      // Makes sure the case is really met: if the box were cleared
                                      // here, the 0 in the file would say nothing about OK.
                                      EXPECT_TRUE(Checked(properties, IDC_OPTIONS_VARIABLE));
                                      Press(properties, IDOK);
                                  },
                                  [](HWND editor) {
                                      // One after the file type is the length and two after it the
                                      // terminator, which is empty now that records have a fixed
                                      // length.
                                      EXPECT_EQ("80", Text(editor, IDC_EDITOR_FILE_TYPE + 1));
                                      EXPECT_EQ("", Text(editor, IDC_EDITOR_FILE_TYPE + 2));
                                      // The definition was made without an extension and a name,
                                      // and the editor's OK stays disabled until both are filled.
                                      SetText(editor, IDC_EDITOR_EXTENSION, "x");
                                      SetText(editor, IDC_EDITOR_NAME, "Fixed");
                                      Press(editor, IDOK);
                                  },
                                  CloseManager(),
                              });
    // Read from the file after the manager has closed, so these checks see what was saved and not
    // what a dialog still held.
    HINIFILE document = ini_OpenFile(folder.File("T.TDF").c_str());
    ASSERT_NE(nullptr, document);
    HINISECTION record = Section(document, tdf::kRecordSection);
    HINISECTION field = Section(document, tdf::kFieldSection);
    EXPECT_EQ("Fixed Length", tdf::IniReadEntry(record, tdf::kRecordId));
    EXPECT_EQ("80", tdf::IniReadEntry(record, tdf::kRecordFixedLength));
    // Reads as empty whether the entry is gone or holds no text; either is accepted.
    EXPECT_EQ("", tdf::IniReadEntry(record, tdf::kTerminatedBy));
    // The fallback of -1 makes a missing flag fail, so the zeros must really be stored.
    EXPECT_EQ(0, tdf::ReadFlag(field, tdf::kFieldsTagged, -1));
    EXPECT_EQ(0, tdf::ReadFlag(field, tdf::kFieldsVariable, -1));
    EXPECT_EQ(1, tdf::ReadFlag(field, tdf::kFieldsOptional, -1));
    ini_Close(document, 0);
}

// The two locks have separate causes: a record fixes how records are framed, a field fixes the
// tagged, variable and optional choices. Here both are present, so every option must be disabled
// and both notes shown.
TEST(Properties, ARecordLocksTheFramingAndAFieldTheFieldOptions) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("L.TDF"), tdf::ftRawData, [](HINIFILE document) {
        // The layout is left empty on purpose of the case: the record's existence alone has to set
        // the lock.
        AddRecord(document, "R", "");
        ini_CreateSection(document, "Field::A");
    });
    // Taken before the run, so the comparison at the end shows that opening and cancelling both
    // dialogs writes nothing.
    std::string before = testkit::ReadFileBytes(folder.File("L.TDF"));
    RunManager(
        folder.Path(),
        {
            Edit("L.TDF"),
            [](HWND editor) { Press(editor, IDC_EDITOR_PROPERTIES); },
            [](HWND properties) {
                // Covers the framing options first, then the three field options; the id is
                // printed to tell which control failed.
                for (int id :
                     {IDC_OPTIONS_FIXED, IDC_OPTIONS_LENGTH, IDC_OPTIONS_TERMINATED, IDC_OPTIONS_TERMINATOR,
                      IDC_OPTIONS_MULTILINE, IDC_OPTIONS_TAGGED, IDC_OPTIONS_VARIABLE, IDC_OPTIONS_OPTIONAL})
                    EXPECT_FALSE(Enabled(properties, id)) << id;
                EXPECT_EQ("Records Defined\nNo Change Allowed", Text(properties, IDC_OPTIONS_RECORDS_LOCKED));
                EXPECT_EQ("Fields Defined\nNo Change Allowed", Text(properties, IDC_OPTIONS_FIELDS_LOCKED));
                Press(properties, IDCANCEL);
            },
            [](HWND editor) { Press(editor, IDCANCEL); },
            CloseManager(),
        });
    EXPECT_EQ(before, testkit::ReadFileBytes(folder.File("L.TDF")));
}

// The counterpart of the test above with a field but no record: only the field options may be
// locked.
TEST(Properties, OnlyAFieldLeavesTheFramingFree) {
    testkit::TempFolder folder("fded");
    MakeDefinition(folder.File("L.TDF"), tdf::ftRawData,
                   [](HINIFILE document) { ini_CreateSection(document, "Field::A"); });
    RunManager(folder.Path(), {
                                  Edit("L.TDF"),
                                  [](HWND editor) { Press(editor, IDC_EDITOR_PROPERTIES); },
                                  [](HWND properties) {
                                      // The framing stays open to change because no record uses it
                                      // yet, and the note about records is therefore empty.
                                      EXPECT_TRUE(Enabled(properties, IDC_OPTIONS_FIXED));
                                      EXPECT_TRUE(Enabled(properties, IDC_OPTIONS_MULTILINE));
                                      EXPECT_FALSE(Enabled(properties, IDC_OPTIONS_TAGGED));
                                      EXPECT_EQ("", Text(properties, IDC_OPTIONS_RECORDS_LOCKED));
                                      Press(properties, IDCANCEL);
                                  },
                                  [](HWND editor) { Press(editor, IDCANCEL); },
                                  CloseManager(),
                              });
}

} // namespace
