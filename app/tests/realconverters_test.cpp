// The import and export sessions end to end with the real import and export plug-in:
// data-collector files chosen in the program's dialogs are read by the real importer into the
// current page's book of a real project folder, the records are read back from the store, and
// the book is written out again by the real data-collector exporter. Two files read in
// one command find the transformation file that they name in the transformation folder, as a
// single file does.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "baselib/sharedheap.h"
#include "dialogscript.h"
#include "exportids.h"
#include "importids.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "dbstore/dbstore.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recnote.h"
#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"
#include "boxanswerer.h"
#include "xchange/xchange.h"

namespace apptest {
namespace {

const DWORD kWait = 20000;

struct Row {
    uint32_t number;
    uint32_t classId;
    std::string note; // "Note" of a note record, else empty
    bool operator==(const Row& other) const {
        return number == other.number && classId == other.classId && note == other.note;
    }
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.number << ", 0x" << std::hex << row.classId << std::dec << ", \"" << row.note
               << "\"}";
}

std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* text = nullptr;
    if (!SvrGetPropValue(object, classId, index, &text) || !text) return "";
    std::string value = text->GetText();
    text->Release();
    return value;
}

class RealConverters : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        prompts.Choose(Path("quay.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        EditorStandIn()->currentPage = 0;
        int32_t manual = 0;
        SvrSetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FBReduction, &manual);
        savedImportFolder = App().GetImportFolder();
        SetTransformationFolder(TEST_DATA_DIR);
    }
    void TearDown() override {
        SetTransformationFolder(nullptr);
        App().SetImportFolderForTest(savedImportFolder);
        WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ImportFilter", nullptr);
        ProjectTest::TearDown();
    }
    // The first book's raw records in record-number order.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        VDB* db = App().GetDatabase();
        auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
        auto* books = static_cast<VDBContainerBase*>(db->GetContainer(project->GetFBListId(), 0));
        if (!books) return rows;
        auto* book = static_cast<VFieldBook*>(db->GetObject(books->FirstId(), 0));
        auto* raw =
            book ? static_cast<VDBContainerBase*>(db->GetContainer(book->GetRawDataListId(), 0)) : nullptr;
        if (raw) {
            raw->SetIndex(kRecNumKey);
            for (int32_t id = raw->FirstId(); id != kNullObjectId; id = raw->NextId()) {
                auto* record = static_cast<VRtti*>(db->GetObject(id, 0));
                if (!record) continue;
                uint32_t number = 0;
                SvrGetPropValue(record, ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
                uint32_t classId = record->GetMetaClass()->GetId();
                rows.push_back(
                    {number, classId,
                     classId == ClassId::VRecNote ? TextOf(record, classId, RecNoteProp::Note) : ""});
                db->ReleaseObject(record);
            }
            db->ReleaseContainer(raw);
        }
        if (book) db->ReleaseObject(book);
        db->ReleaseContainer(books);
        return rows;
    }
    std::string BoundTransformation() {
        return TextOf(App().ProjectForTest(), ClassId::VProject, ProjectProp::XFMFileName);
    }
    // The book written out with the data-collector conversion of the long layout to the file.
    void ExportBook(const std::string& output) {
        EditorStandIn()->hasRecords = true;
        prompts.ChooseData({output});
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow("Export", kWait);
            ASSERT_TRUE(dialog);
            SendMessageA(dialog, WM_NULL, 0, 0);
            HWND combo = GetDlgItem(dialog, IDC_EXPORTCONVERSION);
            LRESULT index =
                SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("VQX 57 Files (*.VQX)"));
            ASSERT_NE(index, CB_ERR);
            SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
            testkit::PostCommand(dialog, IDOK);
        });
        Command(CM_EXPORT);
        driver.join();
    }
    // Import with the data-collector conversion; the ordering, when it comes, moves the second
    // file first.
    void ImportFiles(const std::vector<std::string>& files) {
        prompts.ChooseData(files);
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow("Import", kWait);
            ASSERT_TRUE(dialog);
            SendMessageA(dialog, WM_NULL, 0, 0);
            HWND combo = GetDlgItem(dialog, IDC_IMPORTCONVERSION);
            LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("VQX Files (*.VQX)"));
            ASSERT_NE(index, CB_ERR);
            SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
            testkit::PostCommand(dialog, IDOK);
            if (files.size() < 2) return;
            HWND ordering = testkit::WaitForTopWindow("Multiple File Ordering", kWait);
            ASSERT_TRUE(ordering);
            SendMessageA(ordering, WM_NULL, 0, 0);
            SendDlgItemMessageA(ordering, IDC_ORDEREDFILES, LB_SETCURSEL, 1, 0);
            SendMessageA(ordering, WM_COMMAND, MAKEWPARAM(IDC_MOVEUP, BN_CLICKED),
                         LPARAM(GetDlgItem(ordering, IDC_MOVEUP)));
            testkit::PostCommand(ordering, IDOK);
        });
        Command(CM_IMPORT);
        driver.join();
    }

    std::string savedImportFolder;
};

TEST_F(RealConverters, TheDataCollectorImporterOffersItsConversion) {
    VLinkList* list = XebCreateLinkList(sizeof(FileTypeEntry), 16);
    App().ListImporters(list);
    std::vector<std::string> offered;
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        auto* entry = static_cast<FileTypeEntry*>(XebNodeElement(node));
        if (entry->kind == ClassId::VImpVQX) offered.push_back(entry->description);
        _free(entry->extension);
        _free(entry->description);
    }
    list->Destroy();
    EXPECT_EQ(offered, std::vector<std::string>{"VQX Files (*.VQX)|*.VQX|"});
}

TEST_F(RealConverters, TwoFilesAreReadInTheChosenOrderAndFindTheirTransformation) {
    // Listed a-z as north, south; the ordering puts south first. Its transformation line binds
    // the project; the second line naming the same transformation becomes a note.
    ImportFiles({std::string(TEST_DATA_DIR) + "\\south.vqx", std::string(TEST_DATA_DIR) + "\\north.vqx"});
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (Row{1, ClassId::VRecTransform, ""}));
    EXPECT_EQ(rows[1], (Row{2, ClassId::VRecNote, "south side"}));
    EXPECT_EQ(rows[2], (Row{3, ClassId::VRecNote, "south gate"}));
    EXPECT_EQ(rows[3].number, 4u);
    EXPECT_EQ(rows[3].classId, ClassId::VRecNote);
    EXPECT_EQ(rows[3].note.substr(0, 11), "97NMharbour");
    EXPECT_EQ(rows[4], (Row{5, ClassId::VRecNote, "north side"}));
    EXPECT_EQ(BoundTransformation(), std::string(TEST_DATA_DIR) + "\\harbour.xfm");
    EXPECT_EQ(App().GetImportFolder(), TEST_DATA_DIR);
}

TEST_F(RealConverters, OneFileIsReadWhole) {
    ImportFiles({std::string(TEST_DATA_DIR) + "\\south.vqx"});
    const std::vector<Row> expected = {
        {1, ClassId::VRecTransform, ""},
        {2, ClassId::VRecNote, "south side"},
        {3, ClassId::VRecNote, "south gate"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(BoundTransformation(), std::string(TEST_DATA_DIR) + "\\harbour.xfm");
}

TEST_F(RealConverters, AnImportedBookIsExportedByTheDataCollectorExporter) {
    ImportFiles({std::string(TEST_DATA_DIR) + "\\south.vqx"});
    ASSERT_EQ(Rows().size(), 3u);
    std::string output = data.File("south57.vqx");
    ExportBook(output);
    // A header line, then the book's records in order.
    std::string written = testkit::ReadFileBytes(output);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.substr(0, 2), "00");
    size_t transformation = written.find("97NMharbour");
    size_t side = written.find("13NMsouth side"), gate = written.find("13NMsouth gate");
    EXPECT_NE(transformation, std::string::npos);
    EXPECT_NE(side, std::string::npos);
    EXPECT_NE(gate, std::string::npos);
    EXPECT_LT(transformation, side);
    EXPECT_LT(side, gate);
}

TEST_F(RealConverters, ReducedPointsAreExportedByTheReducedPointExporter) {
    ImportFiles({std::string(TEST_DATA_DIR) + "\\south.vqx"});
    EditorStandIn()->hasRecords = true;
    VDB* db = App().GetDatabase();
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    SelectFirstFieldBook();
    ReducerStandIn()->scripts.push_back({0, {{"QUAY7", {5000.25, 2000.5, 12.75}}}});
    Command(CM_REDUCE);
    ASSERT_EQ(project->GetReducedPointList()->GetCount(), 1u);
    uint32_t objects = db->Count(kObjectTable);

    std::string output = data.File("points57.vqx");
    prompts.ChooseData({output});
    std::thread driver([&] {
        HWND dialog = testkit::WaitForTopWindow("Export", kWait);
        ASSERT_TRUE(dialog);
        SendMessageA(dialog, WM_NULL, 0, 0);
        SendMessageA(GetDlgItem(dialog, IDC_FROMREDUCED), BM_CLICK, 0, 0);
        HWND combo = GetDlgItem(dialog, IDC_EXPORTCONVERSION);
        LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                     LPARAM("VQX-57 Reduced Coordinate Files (*.VQX)"));
        ASSERT_NE(index, CB_ERR);
        SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
        testkit::PostCommand(dialog, IDOK);
    });
    Command(CM_EXPORT);
    driver.join();
    std::string written = testkit::ReadFileBytes(output);
    EXPECT_NE(written.find("QUAY7"), std::string::npos) << written;
    EXPECT_NE(written.find("5000.25"), std::string::npos) << written;
    // The temporary point list and its record are gone again.
    EXPECT_EQ(db->Count(kObjectTable), objects);
}

// A box of this process showing the fragment, waited for with a bound; what it showed is
// kept, a screenshot taken, and the button pressed.
struct AnsweredBox {
    bool found = false;
    testkit::SeenBox seen;
    HWND owner = nullptr;
};
AnsweredBox AnswerBox(const std::string& fragment, int button, const char* screenshot) {
    AnsweredBox answered;
    HWND box = nullptr;
    if (!testkit::WaitUntil([&] { return (box = testkit::FindBox(fragment)) != nullptr; }, kWait))
        return answered;
    answered.found = true;
    answered.seen = testkit::InspectBox(box, fragment);
    answered.owner = GetWindow(box, GW_OWNER);
    if (screenshot) testkit::SaveScreenshot(box, screenshot);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return answered;
}

// A text file that is no data-collector file, chosen in the Import dialog with the
// data-collector conversion: one question over the main window names the file and its first
// line; "No" imports nothing. A data-collector file with a line whose number column holds
// letters: "Yes" imports the file without that line.
TEST_F(RealConverters, ALineThatCannotBeReadIsQuestionedThroughTheImportDialog) {
    std::string notes = data.File("notes.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(notes, "Survey notes, 7 March\r\n09KI 1 2 abc def\r\n"));
    AnsweredBox refused;
    std::thread questioner(
        [&] { refused = AnswerBox("cannot be read", IDNO, "import-no-data-collector-file"); });
    ImportFiles({notes});
    questioner.join();
    ASSERT_TRUE(refused.found);
    EXPECT_EQ(
        refused.seen.text,
        "Line 1 of " + notes +
            " cannot be read: it is no data-collector header line (one that begins with 00 and holds the "
            "unit digits in columns 41 to 45).\n\nLeave it out, and any other line of this file that "
            "cannot be read, and import the rest of the file?\nNo imports nothing of this file.");
    EXPECT_EQ(refused.owner, App().GetMainWindow()->GetHandle());
    std::vector<std::pair<int, std::string>> buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
    EXPECT_EQ(refused.seen.buttons, buttons);
    EXPECT_TRUE(Rows().empty());

    std::string survey = data.File("survey.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(survey, "00NMVQX41     V03-05000007-Mar-01 09:05 111111\r\n"
                                                "13NMbefore\r\n"
                                                "09NM1001100212a.456   90.0000   45.5000\r\n"
                                                "13NMafter\r\n"));
    AnsweredBox kept;
    std::thread accepter([&] { kept = AnswerBox("cannot be read", IDYES, "import-line-left-out"); });
    ImportFiles({survey});
    accepter.join();
    ASSERT_TRUE(kept.found);
    EXPECT_EQ(
        kept.seen.text.rfind("Line 3 of " + survey +
                                 " cannot be read: columns 13 to 22 hold \"12a.456   \", which is not a "
                                 "number.",
                             0),
        0u)
        << kept.seen.text;
    const std::vector<Row> expected = {{1, ClassId::VRecNote, "before"}, {2, ClassId::VRecNote, "after"}};
    EXPECT_EQ(Rows(), expected);
}

// An export whose file cannot take its name (a folder of that name stands there) answers 0:
// the session says so, naming the file, and the folder is as it was.
TEST_F(RealConverters, AFailedExportSaysSoNamingTheFile) {
    ImportFiles({std::string(TEST_DATA_DIR) + "\\south.vqx"});
    ASSERT_EQ(Rows().size(), 3u);
    std::string output = data.File("taken.vqx");
    ASSERT_TRUE(CreateDirectoryA(output.c_str(), nullptr));
    prompts.boxes.clear();
    ExportBook(output);
    EXPECT_EQ(prompts.boxes,
              std::vector<std::string>{"The export to " + output +
                                       " did not finish: nothing was written to that file, and a "
                                       "file that was there before is as it was."});
    EXPECT_EQ(GetFileAttributesA(output.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    RemoveDirectoryA(output.c_str());
    // An export that succeeds says nothing.
    prompts.boxes.clear();
    ExportBook(data.File("done.vqx"));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(testkit::ReadFileBytes(data.File("done.vqx")).substr(0, 2), "00");
}

} // namespace
} // namespace apptest
