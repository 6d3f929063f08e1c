// The Conversion Definition Manager and the New Conversion Definition dialog, run for real
// over temporary definitions folders: the files a new definition leaves, the proposed names,
// the scratch definition of "&Properties", and definitions the library refuses.
#include <stdio.h>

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

// Runs the manager over temporary folders and compares the files left there with what was done in
// the dialogs. RunManager takes a folder and an ordered list of steps, and a step gets the window
// of the dialog open at its turn, so a list follows the route from the manager through the
// new-definition dialog to the properties or the editor and back. The captions let a step check
// which dialog it received. A BoxAnswerer has to exist before the command that raises its box.
// File checks follow RunManager, while the folder still exists.
const char kManager[] = "Conversion Definition Manager";
const char kNew[] = "New Conversion Definition";
const char kEditor[] = "Conversion Definition Editor";
const char kProperties[] = "Record and Field Properties";

// The new-definition fixture with the editor's "Name" and "Extension" after "File Type",
// and the kind given.
std::string ExpectedNewDefinition(const std::string& fileType, const std::string& name,
                                  const std::string& extension) {
    std::string bytes = NestcfgFixture("new_definition.tdf");
    const std::string rawData = EntryLine("File Type", "Raw Data");
    size_t at = bytes.find(rawData);
    // Without the line to replace the result is empty, so the comparison with the written file
    // fails instead of replace being called with an invalid position.
    if (at == std::string::npos) return std::string();
    // One line becomes three at the same place: the kind, then the name, then the extension.
    // Everything else in the fixture has to match byte for byte.
    bytes.replace(at, rawData.size(),
                  EntryLine("File Type", fileType) + EntryLine("Name", name) +
                      EntryLine("Extension", extension));
    return bytes;
}

// Steps of the editor that name the conversion and press OK.
Step NameAndAccept(const std::string& name, const std::string& extension) {
    // Captures copies, because the step runs long after the arguments of this function are gone.
    return [=](HWND editor) {
        ASSERT_EQ(kEditor, Caption(editor));
        SetText(editor, IDC_EDITOR_NAME, name);
        SetText(editor, IDC_EDITOR_EXTENSION, extension);
        Press(editor, IDOK);
    };
}

// Pairs the radio button to click with the text expected under "File Type".
struct KindCase {
    int radio;
    const char* fileType;
};

class NewDefinitionKind : public ::testing::TestWithParam<KindCase> {};

// Goes through the whole route once for each kind: new definition, naming in the editor, and back
// to the manager with the file listed.
TEST_P(NewDefinitionKind, IsTheLibrarysNewDefinitionWithItsNamesAndKind) {
    testkit::TempFolder folder("fdnew");
    int result = RunManager(folder.Path(),
                            {
                                [](HWND manager) {
                                    EXPECT_EQ(kManager, Caption(manager));
                                    Press(manager, IDC_MANAGER_NEW);
                                },
                                [](HWND dialog) {
                                    ASSERT_EQ(kNew, Caption(dialog));
                                    // The folder is empty, so the first number is proposed and
                                    // there is nothing to copy from.
                                    EXPECT_EQ("CONVERT1", Text(dialog, IDC_NEW_NAME));
                                    EXPECT_EQ((Names{"(none)"}), ComboItems(dialog, IDC_NEW_COPY_FROM));
                                    EXPECT_TRUE(Checked(dialog, IDC_NEW_RAW_DATA));
                                    // GetParam is static, so the step can use it without a
                                    // capture. For raw data this clicks the button that is already
                                    // checked.
                                    Click(dialog, GetParam().radio);
                                    Press(dialog, IDOK);
                                },
                                NameAndAccept("Survey conversion", "txt"),
                                [](HWND manager) {
                                    // The manager lists the new file as soon as the editor has
                                    // closed, without being reopened.
                                    EXPECT_EQ((Names{"CONVERT1.TDF"}), ListItems(manager, IDC_MANAGER_FILES));
                                    Press(manager, IDOK);
                                },
                            });
    EXPECT_EQ(IDOK, result);
    // The folder holds the definition alone, so no scratch file is left behind.
    EXPECT_EQ((Names{"CONVERT1.TDF"}), FolderFiles(folder.Path()));
    EXPECT_EQ(ExpectedNewDefinition(GetParam().fileType, "Survey conversion", "txt"),
              testkit::ReadFileBytes(folder.File("CONVERT1.TDF")));
}

INSTANTIATE_TEST_SUITE_P(Manager, NewDefinitionKind,
                         ::testing::Values(KindCase{IDC_NEW_RAW_DATA, "Raw Data"},
                                           KindCase{IDC_NEW_COORDINATE, "Coordinate"}));

TEST(Manager, ProposesTheSmallestFreeConvertNumber) {
    testkit::TempFolder folder("fdnew");
    // Empty files are enough, because the proposal depends on the names and not on the contents.
    testkit::WriteFileBytes(folder.File("CONVERT1.TDF"), "");
    // Lower case counts as well: with 1 and 3 taken, the smallest free number is 2.
    testkit::WriteFileBytes(folder.File("convert3.tdf"), "");
    testkit::WriteFileBytes(folder.File("CONVERT999.TDF"), ""); // outside 1 to 254: marks nothing
    RunManager(folder.Path(), {
                                  [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                                  [](HWND dialog) {
                                      EXPECT_EQ("CONVERT2", Text(dialog, IDC_NEW_NAME));
                                      Names items = ComboItems(dialog, IDC_NEW_COPY_FROM);
                                      // "(none)" and the three files: CONVERT999 does not affect
                                      // the proposed number but is still offered as a source.
                                      ASSERT_EQ(4u, items.size());
                                      EXPECT_EQ("(none)", items[0]);
                                      Shoot(dialog, "fmtdefs_new_definition");
                                      Press(dialog, IDCANCEL);
                                  },
                                  [](HWND manager) { Press(manager, IDOK); },
                              });
}

TEST(Manager, WithEveryNumberUsedProposesNothingAndDisablesOk) {
    testkit::TempFolder folder("fdnew");
    // Takes every number from 1 to 254, so there is none left to propose.
    for (int number = 1; number <= 254; ++number)
        testkit::WriteFileBytes(folder.File("CONVERT" + std::to_string(number) + ".TDF"), "");
    RunManager(folder.Path(), {
                                  [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                                  [](HWND dialog) {
                                      EXPECT_EQ("", Text(dialog, IDC_NEW_NAME));
                                      Press(dialog, IDC_NEW_NAME); // one more idle round
                                  },
                                  [](HWND dialog) {
                                      // Checked a step after the name was found empty, because the
                                      // buttons are brought up to date while the dialog is idle.
                                      EXPECT_FALSE(Enabled(dialog, IDOK));
                                      EXPECT_FALSE(Enabled(dialog, IDC_NEW_PROPERTIES));
                                      // Typing a name is enough to enable OK again, which the next
                                      // step checks after another idle round.
                                      SetText(dialog, IDC_NEW_NAME, "Mine");
                                  },
                                  [](HWND dialog) {
                                      EXPECT_TRUE(Enabled(dialog, IDOK));
                                      Press(dialog, IDCANCEL);
                                  },
                                  [](HWND manager) { Press(manager, IDOK); },
                              });
}

TEST(Manager, CancelInTheEditorRightAfterNewLeavesNoEmptyFile) {
    testkit::TempFolder folder("fdnew");
    // A second definition shows that the cleanup after the cancel touches only the new file.
    MakeDefinition(folder.File("Kept.TDF"), tdf::ftRawData);
    std::string kept = testkit::ReadFileBytes(folder.File("Kept.TDF"));
    RunManager(folder.Path(), {
                                  [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                                  [](HWND dialog) { Press(dialog, IDOK); },
                                  [&](HWND editor) {
                                      EXPECT_EQ(kEditor, Caption(editor));
                                      EXPECT_EQ("CONVERT1", Text(editor, IDC_EDITOR_FILE_NAME));
                                      // Nothing has been written into the new file while the
                                      // editor is open; its contents come with OK.
                                      EXPECT_EQ(0u,
                                                testkit::ReadFileBytes(folder.File("CONVERT1.TDF")).size());
                                      Press(editor, IDCANCEL);
                                  },
                                  [](HWND manager) {
                                      // The manager's list must have dropped the cancelled file
                                      // too, not only the folder.
                                      EXPECT_EQ((Names{"Kept.TDF"}), ListItems(manager, IDC_MANAGER_FILES));
                                      Press(manager, IDOK);
                                  },
                              });
    EXPECT_EQ((Names{"Kept.TDF"}), FolderFiles(folder.Path()));
    EXPECT_EQ(kept, testkit::ReadFileBytes(folder.File("Kept.TDF")));
}

TEST(Manager, ANewDefinitionMadeAfterPropertiesHasTheKindOfTheFirstProperties) {
    testkit::TempFolder folder("fdnew");
    RunManager(folder.Path(),
               {
                   [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                   [](HWND dialog) {
                       // The kind has to be chosen before "&Properties" is pressed, since the
                       // scratch definition is made at that point with the kind then checked.
                       Click(dialog, IDC_NEW_COORDINATE);
                       Press(dialog, IDC_NEW_PROPERTIES);
                   },
                   [&](HWND properties) {
                       ASSERT_EQ(kProperties, Caption(properties));
                       // The scratch definition lies in the definitions folder and already has
                       // contents while the properties are open.
                       EXPECT_TRUE(testkit::ReadFileBytes(folder.File("dummy.tdf")).size() > 0);
                       // A setting made here must reach the new definition through the scratch
                       // file.
                       Click(properties, IDC_OPTIONS_MULTILINE);
                       Press(properties, IDOK);
                   },
                   [](HWND dialog) {
                       ASSERT_EQ(kNew, Caption(dialog));
                       Click(dialog, IDC_NEW_RAW_DATA); // too late: the dummy is made
                       Press(dialog, IDOK);
                   },
                   [&](HWND editor) {
                       // Raw data was the last kind checked, yet the editor shows the kind of the
                       // scratch definition.
                       EXPECT_EQ("Coordinate", Text(editor, IDC_EDITOR_FILE_TYPE));
                       // Relies on the control for Multiline having the id three above that of the
                       // file type.
                       EXPECT_EQ("1", Text(editor, IDC_EDITOR_FILE_TYPE + 3)); // Multiline
                       // By the time the editor opens the scratch file has nothing left to read.
                       EXPECT_FALSE(testkit::ReadFileBytes(folder.File("dummy.tdf")).size() > 0);
                       // NameAndAccept returns a step; it is called at once on the same window and
                       // ends this step by pressing OK.
                       NameAndAccept("Points", "pts")(editor);
                   },
                   [](HWND manager) { Press(manager, IDOK); },
               });
    EXPECT_EQ((Names{"CONVERT1.TDF"}), FolderFiles(folder.Path()));
    std::string bytes = testkit::ReadFileBytes(folder.File("CONVERT1.TDF"));
    // Both the kind and the setting made in the properties have to be in the file itself, not only
    // on the editor's screen.
    EXPECT_NE(std::string::npos, bytes.find(EntryLine("File Type", "Coordinate"))) << bytes;
    EXPECT_NE(std::string::npos, bytes.find(EntryLine("Multiline", "1"))) << bytes;
}

TEST(Manager, CopyFromCopiesTheFileByteForByte) {
    testkit::TempFolder folder("fdnew");
    MakeDefinition(folder.File("Source.TDF"), tdf::ftCoordinate, [](HINIFILE document) {
        // Gives the source a name that the editor can show, so the copy is seen to be loaded and
        // not just present on disk.
        ini_CreateEntryString(ini_FindSection(document, "TDF Description"), "Name", "Source");
    });
    std::string source = testkit::ReadFileBytes(folder.File("Source.TDF"));
    RunManager(folder.Path(), {
                                  [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                                  [](HWND dialog) {
                                      // The files are offered without their extension, so "Source"
                                      // finds Source.TDF.
                                      SendDlgItemMessageA(dialog, IDC_NEW_COPY_FROM, CB_SELECTSTRING,
                                                          WPARAM(-1), LPARAM("Source"));
                                      SetText(dialog, IDC_NEW_NAME, "Copy");
                                      Press(dialog, IDOK);
                                  },
                                  [&](HWND editor) {
                                      // Compared while the editor is open, before it can write
                                      // anything, so this is the plain copy.
                                      EXPECT_EQ(source, testkit::ReadFileBytes(folder.File("Copy.TDF")));
                                      EXPECT_EQ("Source", Text(editor, IDC_EDITOR_NAME));
                                      Press(editor, IDCANCEL);
                                  },
                                  [](HWND manager) { Press(manager, IDOK); },
                              });
    // Cancelling the editor keeps a copied file, whereas a new definition without contents is
    // removed on cancel.
    EXPECT_EQ((Names{"Copy.TDF", "Source.TDF"}), FolderFiles(folder.Path()));
}

TEST(Manager, AnExistingNameIsRefusedAndTheDialogStays) {
    testkit::TempFolder folder("fdnew");
    MakeDefinition(folder.File("Taken.TDF"), tdf::ftRawData);
    std::string taken = testkit::ReadFileBytes(folder.File("Taken.TDF"));
    // Declared outside the steps so that the text of the box can be compared after the dialogs
    // have closed.
    testkit::SeenBox seen;
    RunManager(folder.Path(),
               {
                   [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                   [&](HWND dialog) {
                       SetText(dialog, IDC_NEW_NAME, "Taken");
                       // Looks for a box with this caption and a text containing the phrase, and
                       // answers it with OK. It must be in place first, because the SendMessageA
                       // below does not return until the box is closed.
                       testkit::BoxAnswerer answer(testkit::BoxQuery{"ERROR", "already exists", 0}, IDOK);
                       SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       seen = answer.Seen();
                       EXPECT_TRUE(answer.Found());
                       // The dialog still takes a press after the refusal, so the user could have
                       // corrected the name.
                       Press(dialog, IDCANCEL);
                   },
                   [](HWND manager) { Press(manager, IDOK); },
               });
    // The message names the full path, extension included, and separates its two sentences with a
    // carriage return.
    EXPECT_EQ(folder.File("Taken.TDF") + " already exists.\rPlease enter a different name.", seen.text);
    // The existing definition must be neither emptied nor rewritten by the refused attempt.
    EXPECT_EQ(taken, testkit::ReadFileBytes(folder.File("Taken.TDF")));
    EXPECT_EQ((Names{"Taken.TDF"}), FolderFiles(folder.Path()));
}

TEST(Manager, TheNameAdmitsOnlyFileNameCharacters) {
    testkit::TempFolder folder("fdnew");
    testkit::SeenBox seen;
    RunManager(folder.Path(),
               {
                   [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                   [&](HWND dialog) {
                       HWND name = GetDlgItem(dialog, IDC_NEW_NAME);
                       SetText(dialog, IDC_NEW_NAME, "");
                       // Sends the characters one by one as typing would. Backslash, colon,
                       // asterisk, space and dot are dropped from the 13, which leaves the 8 of
                       // "abcdef_1". The cast keeps a character from being sign-extended into
                       // WPARAM.
                       for (char c : std::string("a\\b:c*d e.f_1"))
                           SendMessageA(name, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
                       EXPECT_EQ("abcdef_1", Text(dialog, IDC_NEW_NAME));
                       // A pasted path is refused at OK.
                       SetText(dialog, IDC_NEW_NAME, "..\\outside");
                       // Setting the whole text does not pass through the check on typed
                       // characters, so OK has to check the name again.
                       testkit::BoxAnswerer answer(testkit::BoxQuery{kNew, "may hold only", 0}, IDOK);
                       SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       EXPECT_TRUE(answer.Found());
                       Press(dialog, IDCANCEL);
                   },
                   [](HWND manager) { Press(manager, IDOK); },
               });
    // No file may have been made for the refused name.
    EXPECT_TRUE(FolderFiles(folder.Path()).empty());
}

TEST(Manager, EditWithoutASelectionWarnsAndDisablesEdit) {
    testkit::TempFolder folder("fdnew");
    MakeDefinition(folder.File("One.TDF"), tdf::ftRawData);
    RunManager(folder.Path(),
               {
                   [&](HWND manager) {
                       EXPECT_EQ(folder.Path(), Text(manager, IDC_MANAGER_PATH));
                       EXPECT_FALSE(Enabled(manager, IDC_MANAGER_EDIT));
                       // A fatal assertion, because the checks after it mean nothing unless the
                       // file is selected.
                       ASSERT_TRUE(SelectListItem(manager, IDC_MANAGER_FILES, "One.TDF"));
                       EXPECT_TRUE(Enabled(manager, IDC_MANAGER_EDIT));
                       // Clears the selection without notifying the dialog, so the command below
                       // reaches the manager with nothing selected.
                       SendDlgItemMessageA(manager, IDC_MANAGER_FILES, LB_SETCURSEL, WPARAM(-1), 0);
                       testkit::BoxAnswerer answer(
                           testkit::BoxQuery{kManager, "You must select a data file", 0}, IDOK);
                       // Sent straight to the manager, so the command arrives whatever state the
                       // button is in.
                       SendMessageA(manager, WM_COMMAND, MAKEWPARAM(IDC_MANAGER_EDIT, BN_CLICKED), 0);
                       EXPECT_TRUE(answer.Found());
                       // After the warning the button again matches the empty selection.
                       EXPECT_FALSE(Enabled(manager, IDC_MANAGER_EDIT));
                       Shoot(manager, "fmtdefs_manager");
                       Press(manager, IDOK);
                   },
               });
}

// A definition file that cannot be used and the words the message has to give as the reason.
struct RefusedCase {
    const char* fixture;
    const char* reason;
};

class RefusedDefinition : public ::testing::TestWithParam<RefusedCase> {};

// Tries to edit an unusable definition: the box must name the file and the reason, and no editor
// step follows because the manager stays in front.
TEST_P(RefusedDefinition, OnEditIsNamedAndLeftAsItIs) {
    testkit::TempFolder folder("fdbad");
    std::string bytes = Fixture(GetParam().fixture);
    testkit::WriteFileBytes(folder.File("Bad.TDF"), bytes);
    testkit::SeenBox seen;
    RunManager(folder.Path(),
               {
                   [&](HWND manager) {
                       ASSERT_TRUE(SelectListItem(manager, IDC_MANAGER_FILES, "Bad.TDF"));
                       testkit::BoxAnswerer answer(testkit::BoxQuery{kManager, "cannot be used", 0}, IDOK);
                       SendMessageA(manager, WM_COMMAND, MAKEWPARAM(IDC_MANAGER_EDIT, BN_CLICKED), 0);
                       seen = answer.Seen();
                       EXPECT_TRUE(answer.Found());
                       Press(manager, IDOK);
                   },
               });
    // The full path has to be in the message, so the user knows which file is meant.
    EXPECT_NE(std::string::npos, seen.text.find(folder.File("Bad.TDF"))) << seen.text;
    EXPECT_NE(std::string::npos, seen.text.find(GetParam().reason)) << seen.text;
    // A refused file must keep its bytes, even though it was read to find the reason.
    EXPECT_EQ(bytes, testkit::ReadFileBytes(folder.File("Bad.TDF")));
}

// The same files used as a source: the new-definition dialog reports the reason and stays open.
TEST_P(RefusedDefinition, AsACopySourceLeavesNoCopy) {
    testkit::TempFolder folder("fdbad");
    std::string bytes = Fixture(GetParam().fixture);
    testkit::WriteFileBytes(folder.File("Bad.TDF"), bytes);
    testkit::SeenBox seen;
    RunManager(folder.Path(),
               {
                   [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
                   [&](HWND dialog) {
                       SendDlgItemMessageA(dialog, IDC_NEW_COPY_FROM, CB_SELECTSTRING, WPARAM(-1),
                                           LPARAM("Bad"));
                       SetText(dialog, IDC_NEW_NAME, "Fresh");
                       testkit::BoxAnswerer answer(testkit::BoxQuery{kNew, "cannot be used", 0}, IDOK);
                       SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       seen = answer.Seen();
                       EXPECT_TRUE(answer.Found());
                       // The refusal must not move on to the editor; the window is still the
                       // new-definition dialog.
                       EXPECT_EQ(kNew, Caption(dialog));
                       Press(dialog, IDCANCEL);
                   },
                   [](HWND manager) { Press(manager, IDOK); },
               });
    EXPECT_NE(std::string::npos, seen.text.find(GetParam().reason)) << seen.text;
    // "Fresh.TDF" must not exist, not even as an empty file.
    EXPECT_EQ((Names{"Bad.TDF"}), FolderFiles(folder.Path()));
    EXPECT_EQ(bytes, testkit::ReadFileBytes(folder.File("Bad.TDF")));
}

// Two files over the two tests above make four runs.
INSTANTIATE_TEST_SUITE_P(Manager, RefusedDefinition,
                         ::testing::Values(RefusedCase{"damaged.tdf", "damaged"},
                                           RefusedCase{"otherversion.tdf", "another version"}));

TEST(Manager, DummyIsRemovedOnlyInTheDefinitionsFolder) {
    testkit::TempFolder folder("fdnew");
    testkit::TempFolder elsewhere("fdcur");
    // A scratch file that already lies in the definitions folder, as an earlier run might leave
    // it.
    testkit::WriteFileBytes(folder.File("dummy.tdf"), "left over");
    // A file of the same name in the folder that is made current, so a relative path would hit it.
    testkit::WriteFileBytes(elsewhere.File("dummy.tdf"), "not ours");
    char current[MAX_PATH] = {};
    // The current directory belongs to the whole process, so it is kept here and restored after
    // the dialogs. Windows also does not remove a folder that is still some process's current
    // directory, and the temporary one has to be removed.
    GetCurrentDirectoryA(sizeof current, current);
    SetCurrentDirectoryA(elsewhere.Path().c_str());
    RunManager(folder.Path(), {
                                  [&](HWND manager) {
                                      // Set again at the start of each step up to the cancel, so
                                      // the directory is the other folder at every press, whatever
                                      // a dialog did to it in between.
                                      SetCurrentDirectoryA(elsewhere.Path().c_str());
                                      Press(manager, IDC_MANAGER_NEW);
                                  },
                                  [&](HWND dialog) {
                                      SetCurrentDirectoryA(elsewhere.Path().c_str());
                                      Press(dialog, IDC_NEW_PROPERTIES);
                                  },
                                  [&](HWND properties) {
                                      SetCurrentDirectoryA(elsewhere.Path().c_str());
                                      // Goes through the properties, so a scratch file is in use
                                      // before the new definition is cancelled.
                                      Press(properties, IDOK);
                                  },
                                  [&](HWND dialog) {
                                      SetCurrentDirectoryA(elsewhere.Path().c_str());
                                      Press(dialog, IDCANCEL);
                                  },
                                  [](HWND manager) { Press(manager, IDOK); },
                              });
    SetCurrentDirectoryA(current);
    // Nothing stays in the definitions folder, neither the earlier scratch file nor one made
    // through the properties.
    EXPECT_TRUE(FolderFiles(folder.Path()).empty());
    // The file of the same name in the current directory must still be there with its own
    // contents.
    EXPECT_EQ("not ours", testkit::ReadFileBytes(elsewhere.File("dummy.tdf")));
}

} // namespace
