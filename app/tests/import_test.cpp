// The import session on the converter stand-ins: the importers' conversions, the "Import" and
// "Multiple File Ordering" dialogs driven by messages, the run of the chosen importer into the
// current page's book of a real project, the folder and conversion remembered, and the
// reduction that follows when the project reduces automatically.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "baselib/sharedheap.h"
#include "converterstandins.h"
#include "dialogscript.h"
#include "importdialogs.h"
#include "importids.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace apptest {
namespace {

// An import is tested by queuing the files the prompt will answer with, running the command, and
// working its dialogs from a second thread. The converters log their calls as class number, method
// and argument, in order, and the editor keeps a log of its own; the tests compare the ends of
// these logs or the whole of them. The chosen conversion is remembered in the profile and the
// folder in the application, so the fixture clears the first and puts back the second around each
// test.
const DWORD kWait = 20000;
const char kTransformationFolder[] = "C:\\Survey\\XFM";

std::vector<std::string> ComboLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND combo = GetDlgItem(dialog, id);
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        // CB_GETLBTEXT is given no buffer size, so an item has to fit in 299 characters and the
        // closing null.
        char text[300] = {};
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> ListLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(dialog, id);
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        // These lines are full paths, hence more room than for the combo box. LB_GETTEXT is given
        // no buffer size either.
        char text[600] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// Gives -1 when nothing is selected, so the result has to be checked before it is used as an
// index.
int ComboSelection(HWND dialog) {
    return int(SendDlgItemMessageA(dialog, IDC_IMPORTCONVERSION, CB_GETCURSEL, 0, 0));
}

void ChooseConversion(HWND dialog, int index) {
    HWND combo = GetDlgItem(dialog, IDC_IMPORTCONVERSION);
    SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
    // Selecting by message does not notify the dialog, so the change is reported to it by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_IMPORTCONVERSION, CBN_SELCHANGE), LPARAM(combo));
}

void SelectFile(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, IDC_ORDEREDFILES);
    SendMessageA(list, LB_SETCURSEL, WPARAM(index), 0);
    // The dialog sets its move buttons on this notification, which LB_SETCURSEL does not cause.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ORDEREDFILES, LBN_SELCHANGE), LPARAM(list));
}

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Starts each test with one book on page 0, manual reduction, empty logs and no remembered
// conversion. Tests add the prompt's files and the dialog scripts.
class ImportTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        ResetConverterStandIns();
        prompts.Choose(Path("harbour.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        EditorStandIn()->currentPage = 0;
        // Manual reduction, so that the editor's log holds the import's calls alone.
        SetReduction(0);
        savedImportFolder = App().GetImportFolder();
        SetTransformationFolder(kTransformationFolder);
        savedFilter = ReadValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter");
        // A null value removes the key, which makes the dialog start as if no conversion had ever
        // been chosen.
        WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter", nullptr);
    }
    void TearDown() override {
        SetTransformationFolder(nullptr);
        WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter", nullptr);
        // The imports move this folder, so the value from before the test is put back.
        App().SetImportFolderForTest(savedImportFolder);
        ProjectTest::TearDown();
    }
    // The tests use 1 for automatic reduction and 0 for manual.
    static void SetReduction(int32_t reduction) {
        SvrSetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FBReduction, &reduction);
    }
    // The line of the key in the profile file as it stands, trailing blanks and all.
    static std::string ProfileLine(const char* key) {
        std::string bytes = testkit::ReadFileBytes(App().GetProfile().GetFileName());
        // Finds the first place where the key and its equals sign stand, in whatever section, so
        // the key must not also be the tail of an earlier one.
        size_t start = bytes.find(std::string(key) + "=");
        if (start == std::string::npos) return "<missing>";
        size_t end = bytes.find_first_of("\r\n", start);
        // Without a line end after it, the line runs to the end of the file.
        return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Runs Import with the import dialog worked by the script on a thread of its own, and the
    // ordering dialog, when one comes, by the second script.
    void Import(const std::function<void(HWND)>& importScript,
                const std::function<void(HWND)>& orderingScript = nullptr) {
        // Started before the command, which does not return while its dialogs are open.
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow("Import", kWait);
            ASSERT_TRUE(dialog);
            SendMessageA(dialog, WM_NULL, 0, 0);
            importScript(dialog);
            if (IsWindow(dialog) && IsWindowVisible(dialog)) testkit::PressAndWaitGone(dialog, IDCANCEL);
            // Nobody would close an ordering dialog after this, and the command would go on
            // waiting. A test that expects one must pass the second script.
            if (!orderingScript) return;
            // The ordering dialog comes after the import dialog has closed, so the thread waits
            // for it here and not earlier.
            HWND ordering = testkit::WaitForTopWindow("Multiple File Ordering", kWait);
            ASSERT_TRUE(ordering);
            SendMessageA(ordering, WM_NULL, 0, 0);
            orderingScript(ordering);
            if (IsWindow(ordering) && IsWindowVisible(ordering))
                testkit::PressAndWaitGone(ordering, IDCANCEL);
        });
        Command(CM_IMPORT);
        driver.join();
    }
    std::string File(const char* name) { return data.File(name); }
    std::vector<std::string> Calls() { return ConverterStandIn()->calls; }

    std::string savedFilter, savedImportFolder;
};

TEST_F(ImportTest, TheImportersOfferTheirFileTypesInMetaclassOrder) {
    VLinkList* list = XebCreateLinkList(sizeof(FileTypeEntry), 16);
    App().ListImporters(list);
    struct Offered {
        std::string description;
        uint32_t kind;
    };
    std::vector<Offered> offered;
    // The element lies behind the list node; XebNodeElement() gives its address for the cast.
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        auto* entry = static_cast<FileTypeEntry*>(XebNodeElement(node));
        EXPECT_EQ(entry->folder, App().GetTdfFolder().c_str());
        EXPECT_EQ(entry->extension, nullptr);
        // The description is copied into a string of its own here, because the next line frees the
        // text the entry points to.
        offered.push_back({entry->description, entry->kind});
        _free(entry->description);
    }
    // Goes after the loop, which still needs the nodes to reach and free the descriptions.
    list->Destroy();
    ASSERT_EQ(offered.size(), 3u);
    // The stand-ins' server registers its table from the last row up.
    EXPECT_EQ(offered[0].description, "Road Stations (*.TXT) |*.TXT|");
    EXPECT_EQ(offered[0].kind, ClassId::VImpTDF);
    EXPECT_EQ(offered[1].description, "Level Runs (*.LEV) |*.LEV|");
    EXPECT_EQ(offered[1].kind, ClassId::VImpTDF);
    EXPECT_EQ(offered[2].description, "VQX Files (*.VQX)|*.VQX|");
    EXPECT_EQ(offered[2].kind, ClassId::VImpVQX);
    // Both importers were made with {0, active window, 0}, asked with the "Tdf" folder and
    // deleted; the refusing class was asked too and gave nothing.
    const std::string folder = App().GetTdfFolder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"4505:GetFileTypes(" + folder + ")", "4505:Destroy()",
                                                 "4503:GetFileTypes(" + folder + ")", "4503:Destroy()"}));
    // Three owners against two importers in the calls: the class that refuses is counted here as
    // well.
    EXPECT_EQ(ConverterStandIn()->owners.size(), 3u);
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
}

TEST_F(ImportTest, OneFileIsReadIntoTheCurrentPagesBookWithTheTransformationFolder) {
    // Queued first, because the prompt comes up while the command is running.
    prompts.ChooseData({File("site\\north.vqx")});
    // Drops what opening the project logged, so the comparison further down can cover the whole
    // log.
    EditorStandIn()->calls.clear();
    Import([&](HWND dialog) {
        // The combo box is sorted, unlike the importers' list, and shows the text before the first
        // bar. The blank in front of that bar stays part of the item.
        EXPECT_EQ(
            ComboLines(dialog, IDC_IMPORTCONVERSION),
            (std::vector<std::string>{"Level Runs (*.LEV) ", "Road Stations (*.TXT) ", "VQX Files (*.VQX)"}));
        // With no conversion remembered the VQX item is selected, although it is not the first.
        EXPECT_EQ(ComboSelection(dialog), 2);
        testkit::SaveScreenshot(nullptr, "tessarun_import");
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    ASSERT_EQ(prompts.dataRequests.size(), 1u);
    const ProjectFileRequest& request = prompts.dataRequests[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Import Files");
    EXPECT_EQ(request.helpId, 242u);
    EXPECT_EQ(request.flags, 0x1214u);
    EXPECT_EQ(request.nameBufferSize, 4096u);
    // The filter is the chosen importer's description with the entry for all files added after it.
    EXPECT_EQ(request.filter, "VQX Files (*.VQX)|*.VQX|All Files (*.*)|*.*|");

    std::vector<std::string> calls = Calls();
    // Keeps end() - 3 inside the vector. The calls before these three come from listing the
    // importers for the dialog.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{std::string("4503:SetOptionString(") + kTransformationFolder + ")",
                                        "4503:Import(" + File("site\\north.vqx") + ")", "4503:Destroy()"}));
    ASSERT_EQ(ConverterStandIn()->imports.size(), 1u);
    const ImportStandInCall& call = ConverterStandIn()->imports[0];
    EXPECT_EQ(call.fieldBookName, "Field Book 1");
    EXPECT_EQ(call.folder, App().GetTdfFolder());
    // The importer gets the full description with its pattern, not the shortened text of the combo
    // box.
    EXPECT_EQ(call.description, "VQX Files (*.VQX)|*.VQX|");
    EXPECT_EQ(call.kind, ClassId::VImpVQX);
    EXPECT_EQ(call.database, App().GetDatabase());
    EXPECT_EQ(call.project, static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest())));
    EXPECT_NE(call.rawData, nullptr);
    EXPECT_NE(call.progress, nullptr);
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    // The page read again inside the editor's update; the folder and the choice remembered.
    EXPECT_EQ(EditorStandIn()->calls,
              (std::vector<std::string>{"BeginUpdate", "ReloadCurrentPage(1)", "EndUpdate"}));
    // The folder is taken from the chosen file: site\north.vqx leaves site.
    EXPECT_EQ(App().GetImportFolder(), File("site"));
    EXPECT_EQ(ReadValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter"), "VQX Files (*.VQX)");
}

TEST_F(ImportTest, SeveralFilesArePutInOrderAndReadInThatOrder) {
    // Given out of order, so that the sorted list in the ordering dialog proves something.
    prompts.ChooseData({File("z.lev"), File("a.lev"), File("m.lev")});
    Import(
        [&](HWND dialog) {
            // Item 0 is Level Runs, the conversion for the .lev files.
            ChooseConversion(dialog, 0);
            testkit::PressAndWaitGone(dialog, IDOK);
        },
        [&](HWND ordering) {
            EXPECT_EQ(ListLines(ordering, IDC_ORDEREDFILES),
                      (std::vector<std::string>{File("a.lev"), File("m.lev"), File("z.lev")}));
            // The first line is selected at the start, so there is nowhere up to go.
            EXPECT_FALSE(Enabled(ordering, IDC_MOVEUP));
            EXPECT_TRUE(Enabled(ordering, IDC_MOVEDOWN));
            SelectFile(ordering, 2);
            EXPECT_TRUE(Enabled(ordering, IDC_MOVEUP));
            EXPECT_FALSE(Enabled(ordering, IDC_MOVEDOWN));
            SelectFile(ordering, 1);
            SendMessageA(ordering, WM_COMMAND, MAKEWPARAM(IDC_MOVEUP, BN_CLICKED),
                         LPARAM(GetDlgItem(ordering, IDC_MOVEUP)));
            EXPECT_EQ(ListLines(ordering, IDC_ORDEREDFILES),
                      (std::vector<std::string>{File("m.lev"), File("a.lev"), File("z.lev")}));
            EXPECT_EQ(SendDlgItemMessageA(ordering, IDC_ORDEREDFILES, LB_GETCURSEL, 0, 0), 0);
            EXPECT_FALSE(Enabled(ordering, IDC_MOVEUP));
            SendMessageA(ordering, WM_COMMAND, MAKEWPARAM(IDC_MOVEDOWN, BN_CLICKED),
                         LPARAM(GetDlgItem(ordering, IDC_MOVEDOWN)));
            SendMessageA(ordering, WM_COMMAND, MAKEWPARAM(IDC_MOVEUP, BN_CLICKED),
                         LPARAM(GetDlgItem(ordering, IDC_MOVEUP)));
            testkit::SaveScreenshot(nullptr, "tessarun_file_ordering");
            testkit::PressAndWaitGone(ordering, IDOK);
        });
    std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 5u);
    // One importer reads the three files: the folder is set once, then the files follow in the
    // order of the dialog, and the object is destroyed at the end.
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 5, calls.end()),
        (std::vector<std::string>{std::string("4505:SetOptionString(") + kTransformationFolder + ")",
                                  "4505:Import(" + File("m.lev") + ")", "4505:Import(" + File("a.lev") + ")",
                                  "4505:Import(" + File("z.lev") + ")", "4505:Destroy()"}));
    for (const ImportStandInCall& call : ConverterStandIn()->imports) {
        EXPECT_EQ(call.description, "Level Runs (*.LEV) |*.LEV|");
        EXPECT_EQ(call.fieldBookName, "Field Book 1");
    }
    // The item's text as the combo box shows it, its blank included.
    EXPECT_EQ(ProfileLine("ImportFilter"), "ImportFilter=Level Runs (*.LEV) ");
}

TEST_F(ImportTest, CancellingTheOrderingReadsNothingButKeepsTheNewFolder) {
    prompts.ChooseData({File("east\\b.vqx"), File("east\\a.vqx")});
    EditorStandIn()->calls.clear();
    Import([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); },
           [&](HWND ordering) { testkit::PressAndWaitGone(ordering, IDCANCEL); });
    EXPECT_TRUE(ConverterStandIn()->imports.empty());
    // The importer was made before the ordering dialog was answered, so it has to be destroyed on
    // this way out too.
    EXPECT_EQ(Calls().back(), "4503:Destroy()");
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    // No reload between the two calls: nothing was read, but the update still has to be closed.
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));

    // An empty choice ends the second run at the prompt, which is enough to see the folder it was
    // offered.
    prompts.ChooseData({});
    Import([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); });
    ASSERT_EQ(prompts.dataRequests.size(), 2u);
    // The folder is remembered as soon as files are chosen, so cancelling the ordering does not
    // undo it.
    EXPECT_EQ(prompts.dataRequests[1].initialFolder, File("east"));
}

TEST_F(ImportTest, TheRememberedConversionIsFoundWithoutTrailingBlanks) {
    struct Case {
        const char* stored;   // "ImportFilter" before the dialog; null: none
        const char* selected; // the item selected at start
    };
    // Trailing blanks are ignored on both sides: a stored text without one finds the item that has
    // one, and three blanks find an item with one. A stored text that matches nothing selects the
    // first item, while no stored text selects VQX.
    const Case cases[] = {
        {nullptr, "VQX Files (*.VQX)"},
        {"Road Stations (*.TXT)", "Road Stations (*.TXT) "},
        {"Level Runs (*.LEV)   ", "Level Runs (*.LEV) "},
        {"road stations (*.txt)", "Level Runs (*.LEV) "}, // case counts: no match, the first item
        {"Nothing Like It", "Level Runs (*.LEV) "},
    };
    for (const Case& c : cases) {
        WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter", c.stored);
        std::string selected, before = ProfileLine("ImportFilter");
        // The script just looks and leaves the dialog open, so Import() cancels it.
        Import([&](HWND dialog) {
            std::vector<std::string> lines = ComboLines(dialog, IDC_IMPORTCONVERSION);
            int index = ComboSelection(dialog);
            // The test covers -1 for no selection, which would otherwise become a huge index.
            selected = index >= 0 && index < int(lines.size()) ? lines[size_t(index)] : "<none>";
        });
        EXPECT_EQ(selected, c.selected) << (c.stored ? c.stored : "<none>");
        // Cancel writes nothing.
        EXPECT_EQ(ProfileLine("ImportFilter"), before);
    }
}

TEST_F(ImportTest, OkWithoutAChosenConversionLeavesTheDialogOpen) {
    // The dialog is built directly on a list without entries, as the command would fill the list
    // from the importers.
    VLinkList* empty = XebCreateLinkList(sizeof(FileTypeEntry), 16);
    testkit::DialogScriptOwner owner("Import owner", 40, 40, 400, 300);
    bool stayedOpen = false;
    owner.steps.push_back([&](HWND dialog) {
        EXPECT_TRUE(ComboLines(dialog, IDC_IMPORTCONVERSION).empty());
        // Sent and not posted, so OK has been handled when the next line looks at the window.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
        stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
    });
    // OK does not close this dialog, so without a cancel after the last step Execute() would not
    // return.
    owner.cancelWhenDone = true;
    ImportDialog dialog(&owner, empty, App().GetProfile(), "VantorApp");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ReadValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter"), "<missing>");
    // Destroyed after the last use of the dialog, which was given the list by pointer.
    empty->Destroy();
}

TEST_F(ImportTest, AutomaticReductionFollowsTheReloadManualDoesNot) {
    for (int32_t reduction : {1, 0}) {
        SCOPED_TRACE(reduction);
        // Both rounds share one project, so the logs of the first must go. The reset also touches
        // the editor's page, which is why it is set again below.
        ResetStandIns();
        ResetConverterStandIns();
        EditorStandIn()->currentPage = 0;
        SetReduction(reduction);
        prompts.ChooseData({File("north.vqx")});
        Import([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); });
        EXPECT_EQ(ConverterStandIn()->imports.size(), 1u);
        std::vector<std::string> calls = EditorStandIn()->calls;
        if (reduction == 1) {
            EXPECT_EQ(ReducerStandIn()->calls.size(), 1u);
            // The reduction's own update comes after the page was read again.
            ASSERT_GE(calls.size(), 5u);
            // The second BeginUpdate comes before the first update has ended, so the two are
            // nested.
            EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                      (std::vector<std::string>{"BeginUpdate", "ReloadCurrentPage(1)", "BeginUpdate"}));
        } else {
            EXPECT_TRUE(ReducerStandIn()->calls.empty());
            EXPECT_EQ(calls, (std::vector<std::string>{"BeginUpdate", "ReloadCurrentPage(1)", "EndUpdate"}));
        }
    }
}

TEST_F(ImportTest, APagePastTheBookListReadsNothing) {
    EditorStandIn()->currentPage = 3; // the project has one book
    prompts.ChooseData({File("north.vqx")});
    EditorStandIn()->calls.clear();
    Import([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); });
    EXPECT_TRUE(ConverterStandIn()->imports.empty());
    // The importer is made before the page is matched to a book, and is destroyed although it
    // reads nothing.
    EXPECT_EQ(Calls().back(), "4503:Destroy()");
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    // The missing reload shows that the page is left alone when no book belongs to it.
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

TEST_F(ImportTest, AnImporterThatCannotBeMadeForTheRunReadsNothing) {
    // Two files, which would bring up the ordering dialog if the importer could be made. No second
    // script is passed, so the run also depends on that dialog staying away.
    prompts.ChooseData({File("north.vqx"), File("south.vqx")});
    EditorStandIn()->calls.clear();
    // Listed, then gone by the time the run makes it: no ordering dialog, nothing read.
    Import([&](HWND dialog) {
        // Set while the dialog is open: the importers have been listed by then, and the next one
        // is made after OK.
        ConverterStandIn()->refuseCreation = true;
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    EXPECT_TRUE(ConverterStandIn()->imports.empty());
    // Holds when the refused importer is not counted as created, since there is no object to
    // destroy.
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
}

} // namespace
} // namespace apptest
