// The export session on the converter stand-ins: the "Export" dialog driven by messages (its
// sources, their conversions and remembered texts), the field book export (SetFieldBook only
// for the data-collector exporters) and the reduced export over a temporary point list, with
// the duplicate question answered by a watcher and nothing left in the store afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "boxanswerer.h"
#include "converterstandins.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "exportids.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "resource.h"
#include "standins.h"
#include "storedobjects.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace apptest {
namespace {

const DWORD kWait = 20000;

std::vector<std::string> ComboLines(HWND dialog) {
    std::vector<std::string> lines;
    HWND combo = GetDlgItem(dialog, IDC_EXPORTCONVERSION);
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        char text[300] = {};
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        // The text is kept as it stands, including the trailing space that some conversions carry,
        // and the tests compare it that way.
        lines.push_back(text);
    }
    return lines;
}

std::string Selected(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_EXPORTCONVERSION);
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected a text is returned that no conversion has, so a comparison fails with
    // a readable message.
    if (index == CB_ERR) return "<none>";
    char text[300] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

void ChooseConversion(HWND dialog, const std::string& text) {
    HWND combo = GetDlgItem(dialog, IDC_EXPORTCONVERSION);
    // The search starts before the first line and needs the whole text, trailing space included.
    // If nothing matches, the index is CB_ERR, and setting that clears the selection.
    LRESULT index =
        SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL does not notify the parent, so the change message that a user's choice would
    // cause is sent by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXPORTCONVERSION, CBN_SELCHANGE), LPARAM(combo));
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// BM_CLICK makes the button notify its dialog as a real click does. The call waits for the
// dialog's thread, so the next check sees the result.
void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

using objtest::IdOf;

// A reduced point as the test makes it.
struct Point {
    const char* id;
    bool include;
    double xyz[3];
    const char* featureCode;
    double llh[3];
};

class ExportTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        ResetConverterStandIns();
        // The answer is queued before the command, because creating the project asks for the path
        // while the command runs.
        prompts.Choose(Path("quay.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        db = App().GetDatabase();
        project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
        EditorStandIn()->currentPage = 0;
        EditorStandIn()->hasRecords = true;
        savedExportFolder = App().GetExportFolder();
        // The remembered source and conversions decide what the dialog selects when it opens, so
        // values from an earlier test must not reach this one.
        for (const char* key : {"FBExport", "REDExport", "ExportSource"})
            WriteValue(App().GetProfile().GetFileName(), "VantorApp", key, nullptr);
    }
    void TearDown() override {
        for (const char* key : {"FBExport", "REDExport", "ExportSource"})
            WriteValue(App().GetProfile().GetFileName(), "VantorApp", key, nullptr);
        // An accepted export changes the application's export folder, which outlives the test, so
        // the saved one is put back.
        App().SetExportFolderForTest(savedExportFolder);
        ProjectTest::TearDown();
    }
    std::string Profile(const char* key) {
        return ReadValue(App().GetProfile().GetFileName(), "VantorApp", key);
    }
    // Runs Export with the dialog worked by the script on a thread of its own.
    void Export(const std::function<void(HWND)>& script) {
        // CM_EXPORT does not return while the modal dialog is open, so the dialog is driven from a
        // second thread. The join further down keeps the script and the captured references alive
        // until that thread has ended.
        std::thread driver([&] {
            HWND dialog = testkit::WaitForTopWindow("Export", kWait);
            ASSERT_TRUE(dialog);
            // This empty message is answered once the dialog's thread is processing messages, so
            // the script does not begin before the dialog can respond.
            SendMessageA(dialog, WM_NULL, 0, 0);
            script(dialog);
            // A script that only looks leaves the dialog open. It is cancelled here, since
            // otherwise the command on the main thread would not return.
            if (IsWindow(dialog) && IsWindowVisible(dialog)) testkit::PressAndWaitGone(dialog, IDCANCEL);
        });
        Command(CM_EXPORT);
        driver.join();
    }
    // The first book's raw-data list gets a note record.
    void AddRawRecord() {
        VObject* books = db->GetContainer(project->GetFBListId(), 0);
        ASSERT_TRUE(books);
        auto* book =
            static_cast<VFieldBook*>(db->GetObject(static_cast<VDBContainerBase*>(books)->FirstId(), 0));
        ASSERT_TRUE(book);
        auto* raw = static_cast<VDBContainerBase*>(db->GetContainer(book->GetRawDataListId(), 0));
        // A field book without raw records is not exported at all, so the tests that expect an
        // export need this one note. The list receives the note's id.
        VObject* note = db->CreateObject(ClassId::VRecNote, nullptr);
        ASSERT_TRUE(raw && note);
        raw->Put(IdOf(note), nullptr);
        // Each object and container fetched or created above is released once, in the reverse
        // order.
        db->ReleaseObject(note);
        db->ReleaseContainer(raw);
        db->ReleaseObject(book);
        db->ReleaseContainer(books);
    }
    // Reduced points of the first book through the stand-in reducer, then their output flags,
    // feature codes and geographic positions.
    void MakeReducedPoints(const std::vector<Point>& points) {
        SelectFirstFieldBook();
        ReducerStandInScript script;
        for (const Point& point : points)
            script.points.push_back({point.id, {point.xyz[0], point.xyz[1], point.xyz[2]}});
        ReducerStandIn()->scripts.push_back(script);
        Command(CM_REDUCE);
        const std::vector<int32_t>& stored = ReducerStandIn()->storedPoints;
        ASSERT_EQ(stored.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The ids in stored are in the order of the script, so index i means the same point in
            // both lists.
            auto* record = static_cast<VRtti*>(db->GetObject(stored[i], 0));
            ASSERT_TRUE(record);
            BOOL include = points[i].include ? TRUE : FALSE;
            SvrSetPropValue(record, ClassId::VRedCoord, RedCoordProp::IncludeOutput, &include);
            VString* code = SvrCreateStringW(points[i].featureCode, 0, -1);
            SvrSetPropValue(record, ClassId::VRedCoord, RedCoordProp::FeatureCode, &code);
            // Gives up the reference that came with creating the string; the record has been
            // handed its value by then.
            code->Release();
            double llh[3] = {points[i].llh[0], points[i].llh[1], points[i].llh[2]};
            SvrSetPropValue(record, ClassId::VRedCoord, RedCoordProp::LLH, llh);
            db->ReleaseObject(record);
        }
    }
    void SetWarnDuplicates(bool warn) {
        BOOL value = warn ? TRUE : FALSE;
        SvrSetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::WarnDuplicates, &value);
    }
    // Chooses the reduced coordinates and their exporter and presses OK.
    void ExportReduced() {
        // The file name is queued first, because the prompt for it comes up on the main thread
        // while the driver presses OK.
        prompts.ChooseData({Path("points.vqx")});
        Export([&](HWND dialog) {
            Click(dialog, IDC_FROMREDUCED);
            testkit::PressAndWaitGone(dialog, IDOK);
        });
    }
    // The tests compare this count before and after an export to show that no temporary object
    // stays behind.
    uint32_t StoredObjects() { return db->Count(kObjectTable); }

    VDB* db = nullptr;
    VProject* project = nullptr;
    std::string savedExportFolder;
};

// B2 is left out of the output, so three of the four points are exported. C3 occurs twice, which
// raises the duplicate question. The feature codes are all different, and the checks use them to
// tell the two C3 points apart.
const std::vector<Point> kFourPoints = {
    {"A1", true, {100, 200, 10}, "MH", {0.8, 0.1, 50}},
    {"B2", false, {110, 210, 11}, "TR", {0.81, 0.11, 51}},
    {"C3", true, {120, 220, 12}, "KB", {0.82, 0.12, 52}},
    {"C3", true, {130, 230, 13}, "LP", {0.83, 0.13, 53}},
};

TEST_F(ExportTest, WithoutReducedPointsTheDialogOpensOnTheFieldBook) {
    // The remembered source asks for the reduced coordinates. With no reduced points that choice
    // is disabled, and the dialog must fall back to the field book.
    WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ExportSource", "FromREDCoord");
    Export([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_FROMFIELDBOOK));
        EXPECT_FALSE(Checked(dialog, IDC_FROMREDUCED));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FROMREDUCED)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_FROMFIELDBOOK)));
        EXPECT_EQ(ComboLines(dialog),
                  (std::vector<std::string>{"Cross Sections (*.CSV) ", "Road Text (*.TXT) ",
                                            "VQX 57 Files (*.VQX)"}));
        // With no remembered conversion the selection is the third line, not the first.
        EXPECT_EQ(Selected(dialog), "VQX 57 Files (*.VQX)");
    });
    EXPECT_TRUE(ConverterStandIn()->exports.empty());
    EXPECT_EQ(Profile("ExportSource"), "FromREDCoord"); // Cancel writes nothing
}

TEST_F(ExportTest, SwitchingSourcesRefillsTheConversionsAndOkWritesTheChoices) {
    MakeReducedPoints(kFourPoints);
    // The remembered text has no trailing space but must still select the line that has one; the
    // texts written on OK are without it too.
    WriteValue(App().GetProfile().GetFileName(), "VantorApp", "FBExport", "Road Text (*.TXT)");
    // This text matches no conversion on offer. The dialog then selects the first line, and since
    // the export runs from the field book, the old text must still be in the profile afterwards.
    WriteValue(App().GetProfile().GetFileName(), "VantorApp", "REDExport", "Gone Away (*.OLD)");
    WriteValue(App().GetProfile().GetFileName(), "VantorApp", "ExportSource", "FromREDCoord");
    prompts.ChooseData({Path("out\\road.txt")});
    Export([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_FROMREDUCED));
        EXPECT_EQ(ComboLines(dialog), std::vector<std::string>{"VQX-57 Reduced Coordinate Files (*.VQX)"});
        EXPECT_EQ(Selected(dialog), "VQX-57 Reduced Coordinate Files (*.VQX)"); // unknown: the first
        Click(dialog, IDC_FROMFIELDBOOK);
        EXPECT_TRUE(Checked(dialog, IDC_FROMFIELDBOOK));
        EXPECT_EQ(ComboLines(dialog).size(), 3u);
        EXPECT_EQ(Selected(dialog), "Road Text (*.TXT) ");
        ChooseConversion(dialog, "Cross Sections (*.CSV) ");
        // Going to the other source and back refills the list, so the choice made a moment ago has
        // to be kept for each source while the dialog is open.
        Click(dialog, IDC_FROMREDUCED);
        Click(dialog, IDC_FROMFIELDBOOK);
        EXPECT_EQ(Selected(dialog), "Cross Sections (*.CSV) ");
        testkit::SaveScreenshot(nullptr, "tessarun_export");
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    EXPECT_EQ(Profile("FBExport"), "Cross Sections (*.CSV)");
    EXPECT_EQ(Profile("REDExport"), "Gone Away (*.OLD)");
    EXPECT_EQ(Profile("ExportSource"), "FromFieldBook");
    ASSERT_EQ(prompts.dataRequests.size(), 1u);
    const ProjectFileRequest& request = prompts.dataRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save Export File As");
    EXPECT_EQ(request.helpId, 258u);
    EXPECT_EQ(request.flags, 0x16u);
    EXPECT_EQ(request.defaultExtension, "vqx");
    // The filter is built from the chosen conversion's text and pattern, followed by the entry for
    // all files.
    EXPECT_EQ(request.filter, "Cross Sections (*.CSV) |*.CSV|All Files (*.*)|*.*|");

    // The next export starts in the folder chosen.
    Export([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); });
    ASSERT_EQ(prompts.dataRequests.size(), 2u);
    EXPECT_EQ(prompts.dataRequests[1].initialFolder, Path("out"));
}

TEST_F(ExportTest, FieldBookExportsHandTheBookOnlyToTheDataCollectorExporter) {
    AddRawRecord();
    struct Case {
        const char* conversion;
        std::vector<std::string> calls; // of the exporter made for the run
    };
    const Case cases[] = {
        {"VQX 57 Files (*.VQX)",
         {"450D:SetFieldBook(Field Book 1)", "450D:Export(" + Path("book.vqx") + ")", "450D:Destroy()"}},
        {"Road Text (*.TXT) ", {"4506:Export(" + Path("book.vqx") + ")", "4506:Destroy()"}},
    };
    for (const Case& c : cases) {
        // Starting each case from a fresh record makes the count of one export below belong to
        // this run alone.
        ResetConverterStandIns();
        prompts.ChooseData({Path("book.vqx")});
        Export([&](HWND dialog) {
            ChooseConversion(dialog, c.conversion);
            testkit::PressAndWaitGone(dialog, IDOK);
        });
        std::vector<std::string> calls = ConverterStandIn()->calls;
        // Guards the next line, where an iterator is moved back from the end by the number of
        // expected calls.
        ASSERT_GE(calls.size(), c.calls.size()) << c.conversion;
        // Just the tail is compared, because calls recorded earlier in the run belong to other
        // converter objects than the one that does the export.
        EXPECT_EQ(std::vector<std::string>(calls.end() - c.calls.size(), calls.end()), c.calls);
        ASSERT_EQ(ConverterStandIn()->exports.size(), 1u);
        const ExportStandInCall& call = ConverterStandIn()->exports[0];
        EXPECT_EQ(call.profile, App().GetProfile().GetFileName());
        // The single record is the note added at the start of the test.
        EXPECT_EQ(call.records.size(), 1u);
        EXPECT_EQ(call.database, db);
        EXPECT_EQ(call.project, project);
        EXPECT_NE(call.progress, nullptr);
        // Equal counts show that each converter made during the run, whatever it was made for, was
        // destroyed again.
        EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    }
}

TEST_F(ExportTest, AnEmptyFieldBookMakesTheExporterAndWritesNothing) {
    prompts.ChooseData({Path("empty.vqx")});
    Export([&](HWND dialog) { testkit::PressAndWaitGone(dialog, IDOK); });
    EXPECT_TRUE(ConverterStandIn()->exports.empty());
    // The exporter is made and destroyed, but no export is recorded in between, because the book
    // has no raw records.
    EXPECT_EQ(ConverterStandIn()->calls.back(), "450D:Destroy()");
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
}

TEST_F(ExportTest, ReducedExportAsksOnceAboutDuplicatesAndCopiesTheIncludedPoints) {
    MakeReducedPoints(kFourPoints);
    SetWarnDuplicates(true);
    // Counted after the points are stored, so that the base includes them and a difference can
    // come only from the export.
    uint32_t before = StoredObjects();
    // The watcher has to be in place before the export, because the message box holds up the main
    // thread until someone answers it.
    testkit::BoxAnswerer answerer("Duplicate points found in reduced coordinates.", IDYES);
    ExportReduced();
    ASSERT_TRUE(answerer.Found());
    EXPECT_EQ(answerer.Seen().caption, "Tessarun");
    ASSERT_EQ(ConverterStandIn()->exports.size(), 1u);
    const ExportStandInCall& call = ConverterStandIn()->exports[0];
    EXPECT_EQ(call.converter, ClassId::VExpRED57);
    EXPECT_EQ(call.path, Path("points.vqx"));
    ASSERT_EQ(call.records.size(), 3u);
    // In point id order; the point left out of the output is not there.
    const Point* expected[] = {&kFourPoints[0], &kFourPoints[2], &kFourPoints[3]};
    std::vector<std::string> codes;
    for (size_t i = 0; i < 3; ++i) {
        const ExportedRecord& record = call.records[i];
        EXPECT_EQ(record.classId, ClassId::VRedCoord);
        codes.push_back(record.featureCode);
        // The point id cannot identify a record, since C3 occurs twice, so the source point is
        // looked up by its feature code. A record of the excluded B2 would find no source here and
        // fail.
        const Point* source = nullptr;
        for (const Point* point : expected)
            if (record.featureCode == point->featureCode) source = point;
        ASSERT_TRUE(source) << record.featureCode;
        EXPECT_EQ(record.pointId, source->id);
        for (int axis = 0; axis < 3; ++axis) {
            // Exact equality is right for these floating-point values, because the export copies
            // the coordinates and does not recompute them.
            EXPECT_EQ(record.xyz[axis], source->xyz[axis]);
            EXPECT_EQ(record.llh[axis], source->llh[axis]);
        }
    }
    // The two C3 points may come in either order, so the codes are sorted first. Comparing the
    // whole list also rules out one point exported twice in place of another.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"KB", "LP", "MH"}));
    EXPECT_EQ(ConverterStandIn()->calls.back(), "450B:Destroy()");
    // Neither the temporary records nor their list stay in the store.
    EXPECT_EQ(StoredObjects(), before);
    // The ids were recorded while the export ran. Looking them up now must give null, both for the
    // list and for each copied record.
    EXPECT_EQ(db->GetContainer(call.listId, 0), nullptr);
    for (const ExportedRecord& record : call.records)
        EXPECT_EQ(db->GetObject(record.id, 0), nullptr);
}

TEST_F(ExportTest, NoAtTheDuplicateQuestionWritesNothingAndLeavesNothing) {
    MakeReducedPoints(kFourPoints);
    SetWarnDuplicates(true);
    uint32_t before = StoredObjects();
    testkit::BoxAnswerer answerer("Duplicate points found in reduced coordinates.", IDNO);
    ExportReduced();
    ASSERT_TRUE(answerer.Found());
    EXPECT_TRUE(ConverterStandIn()->exports.empty());
    // The answer No must still lead to the destruction of the converters already made, and the
    // unchanged count below shows that the temporary list is gone as well.
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
    EXPECT_EQ(StoredObjects(), before);
}

TEST_F(ExportTest, WithoutTheWarningDuplicatesGoOutUnasked) {
    MakeReducedPoints(kFourPoints);
    SetWarnDuplicates(false);
    uint32_t before = StoredObjects();
    ExportReduced();
    ASSERT_EQ(ConverterStandIn()->exports.size(), 1u);
    // Both C3 points go out without a question; B2 stays out because of its output flag, which has
    // nothing to do with the warning.
    EXPECT_EQ(ConverterStandIn()->exports[0].records.size(), 3u);
    EXPECT_EQ(StoredObjects(), before);
}

TEST_F(ExportTest, AnExporterThatCannotBeMadeWritesNothing) {
    // With a raw record in the book, the missing export can be put down to the refused exporter
    // and not to an empty book.
    AddRawRecord();
    prompts.ChooseData({Path("book.vqx")});
    Export([&](HWND dialog) {
        // Refusal starts once the dialog is open, so its conversions are already listed and it is
        // the creation after OK that fails.
        ConverterStandIn()->refuseCreation = true;
        testkit::PressAndWaitGone(dialog, IDOK);
    });
    EXPECT_TRUE(ConverterStandIn()->exports.empty());
    EXPECT_EQ(ConverterStandIn()->created, ConverterStandIn()->destroyed);
}

} // namespace
} // namespace apptest
