// The Insert Record dialog on real project folders, driven through the view's insert command
// with real messages: the automatic header records of a first insert, their place on a page
// without a job, the question for an edited pending record, the header-row and placement
// rules, the transformation file check and the point id proposals.
#include "pagefixture.h"

#include <atomic>
#include <thread>

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recnote.h"
#include "treekit/treekit.h"
#include "xformfolder.h"

namespace {

constexpr int kTypes = 303, kInsert = 304, kPane = 416;

class InsertDialog : public PageTest {
protected:
    using Step = std::function<void(HWND)>;
    // Runs the view's insert command with the steps; the dialog is closed after the last.
    void Run(std::vector<Step> steps) {
        testkit::DialogScriptOwner owner("Insert owner", 40, 40, 700, 500);
        owner.steps = std::move(steps);
        owner.steps.push_back([](HWND dialog) { testkit::PostCommand(dialog, IDOK); });
        EXPECT_EQ(view->InsertRecord(owner.GetHandle()), 1);
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
        Pump();
    }
    static std::string Description(uint32_t recordClass) {
        VMetaClass* meta = SvrGetMetaClass(recordClass);
        return meta ? meta->GetDescription() : "";
    }
    // Selects the record type in the list as a click does.
    static Step Select(uint32_t recordClass) {
        return [recordClass](HWND dialog) {
            HWND list = GetDlgItem(dialog, kTypes);
            int at = int(
                SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Description(recordClass).c_str())));
            ASSERT_GE(at, 0) << Description(recordClass);
            SendMessageA(list, LB_SETCURSEL, at, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTypes, LBN_SELCHANGE), LPARAM(list));
        };
    }
    struct BoxWatch {
        HWND dialog;
        std::string seen;
        std::atomic<bool> done{false};
    };
    static BOOL CALLBACK CloseBox(HWND window, LPARAM data) {
        auto* watch = reinterpret_cast<BoxWatch*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (window == watch->dialog || process != GetCurrentProcessId() || !IsWindowVisible(window) ||
            testkit::ClassName(window) != "#32770")
            return TRUE;
        watch->seen = testkit::InspectBox(window).text;
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    // Presses the button; a message box it opens is closed with a posted OK (so that nothing
    // waits on the dialog's thread) and its text kept ("" when none came).
    static Step PressAnswering(int id, std::string& box) {
        return [id, &box](HWND dialog) {
            BoxWatch watch;
            watch.dialog = dialog;
            std::thread watcher([&watch] {
                for (int i = 0; i < 200 && !watch.done && watch.seen.empty(); ++i) {
                    EnumWindows(CloseBox, reinterpret_cast<LPARAM>(&watch));
                    Sleep(10);
                }
            });
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
            watch.done = true;
            watcher.join();
            box = watch.seen;
        };
    }
    static Step Press(int id) {
        return [id](HWND dialog) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
        };
    }
    // Types the text into the pane row by keys: Up to the first row, Down to the row, Enter
    // opens the edit box, Enter commits it.
    static Step TypeRow(int row, std::string text) {
        return [row, text](HWND dialog) {
            HWND pane = GetDlgItem(dialog, kPane);
            SetFocus(pane);
            for (int i = 0; i < 30; ++i)
                SendMessageA(pane, WM_KEYDOWN, VK_UP, 1);
            for (int i = 0; i < row; ++i)
                SendMessageA(pane, WM_KEYDOWN, VK_DOWN, 1);
            SendMessageA(pane, WM_KEYDOWN, VK_RETURN, 1);
            HWND edit = GetDlgItem(pane, kTreeEditEditId);
            ASSERT_NE(edit, nullptr);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            for (char c : text)
                SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)c), 1);
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        };
    }
    // The record the pane shows (its rows' binding).
    static int32_t PaneRecord(HWND dialog) {
        HWND pane = GetDlgItem(dialog, kPane);
        auto* binding = reinterpret_cast<ItemDescr*>(SendMessageA(pane, TKM_GETROWDATA, 0, 0));
        return binding ? int32_t(binding->ObjectId) : 0;
    }
    std::vector<int32_t> Members() { return PageTest::Members(200); }
    uint32_t Number(int32_t id) {
        uint32_t number = 0;
        VObject* record = database->GetObject(id, 0);
        if (!record) return 0;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        database->ReleaseObject(record);
        return number;
    }
    uint32_t ClassOf(int32_t id) {
        VObject* record = database->GetObject(id, 0);
        if (!record) return 0;
        uint32_t classId = static_cast<VRtti*>(record)->GetMetaClass()->GetId();
        database->ReleaseObject(record);
        return classId;
    }
    bool Exists(int32_t id) {
        VObject* record = database->GetObject(id, 0);
        if (record) database->ReleaseObject(record);
        return record != nullptr;
    }
    size_t Transforms() {
        size_t count = 0;
        for (int32_t id : Members())
            if (ClassOf(id) == ClassId::VRecTransform) ++count;
        return count;
    }
    std::vector<std::string> AllCells() {
        std::vector<std::string> cells;
        for (int row = 0; row < Rows(); ++row)
            for (int column = 1; column < 7; ++column) // column 0: the reduced ids renumbering writes
                cells.push_back(Cell(row, column));
        return cells;
    }
    std::string UndoText() {
        char text[kUndoTextSize] = {};
        view->GetUndoText(text);
        return text;
    }
};

} // namespace

TEST_F(InsertDialog, TheFirstInsertIntoAnEmptyPageWritesTheHeaderRecordsFirst) {
    OpenPage();
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::SeaLevelCorr, 1);
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::CurvRefractionCorr, 0);
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::AtmosphereCorr, 1);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(Rows(), 0);
    int32_t pending = 0;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             pending = PaneRecord(dialog);
             testkit::SaveScreenshot(dialog, "bookedit_insert_record");
         },
         TypeRow(1, "first note"), Press(kInsert)});
    std::vector<int32_t> members = Members();
    ASSERT_EQ(members.size(), 6u);
    const uint32_t classes[6] = {ClassId::VRecJob,  ClassId::VRecNote,  ClassId::VRecNote,
                                 ClassId::VRecNote, ClassId::VRecScale, ClassId::VRecNote};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ClassOf(members[i]), classes[i]) << i;
        EXPECT_EQ(Number(members[i]), i + 1) << i;
    }
    EXPECT_EQ(members[5], pending);
    EXPECT_EQ(Text(members[0], ClassId::VRecJob, 0), "Harbour");
    EXPECT_EQ(Text(members[1], ClassId::VRecNote, 0), "Sea Lvl Corr: Yes");
    EXPECT_EQ(Text(members[2], ClassId::VRecNote, 0), "C&R Corr: No");
    EXPECT_EQ(Text(members[3], ClassId::VRecNote, 0), "Atmos Corr: Yes");
    for (int32_t header : {members[1], members[2], members[3]})
        EXPECT_EQ(Text(header, ClassId::VRecBase, RecBaseProp::DerivationCode), "CP");
    EXPECT_EQ(Text(members[0], ClassId::VRecBase, RecBaseProp::DerivationCode), "NM");
    double scale = 0;
    VObject* record = database->GetObject(members[4], 0);
    SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecScale, 0, &scale);
    database->ReleaseObject(record);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(Text(pending, ClassId::VRecNote, 0), "first note");
    EXPECT_EQ(Text(pending, ClassId::VRecBase, RecBaseProp::DerivationCode), "KI");
    EXPECT_EQ(Level(RowOf(pending)), 1);
    EXPECT_LT(RowOf(members[4]), RowOf(pending));
    EXPECT_EQ(UndoText(), "FB Insert");
}

TEST_F(InsertDialog, OnAPageWithoutAJobTheHeaderGoesBeforeTheFirstRecordInNumberAndOnScreen) {
    OpenPage();
    int32_t station = Station("5");
    Observation("6", "5");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_TRUE(page->SetCurrentCell(RowOf(station), 0));
    Run({Select(ClassId::VRecNote), Press(kInsert)});
    std::vector<int32_t> members = Members();
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(ClassOf(members[0]), ClassId::VRecJob);
    EXPECT_EQ(members[5], station);
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(Number(members[i]), i + 1) << "numbers run 1 to n without repeats";
    EXPECT_LT(RowOf(members[4]), RowOf(station)) << "the header rows stand before the station";
    std::vector<std::string> shown = AllCells();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::vector<std::string> reloaded = AllCells();
    ASSERT_EQ(reloaded.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(reloaded[i], shown[i]) << "a reload shows the same rows in the same order: row " << i / 6;
}

TEST_F(InsertDialog, AnEditedPendingRecordIsAskedForAndAnUneditedOneGoesSilently) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int32_t edited = 0;
    bool asked = false;
    Run({Select(ClassId::VRecNote), [&](HWND dialog) { edited = PaneRecord(dialog); }, TypeRow(1, "typed"),
         [&](HWND dialog) {
             testkit::BoxAnswerer answerer("Record not inserted, insert now ?", IDNO);
             Select(ClassId::VRecStation)(dialog);
             asked = answerer.Found();
         }});
    EXPECT_TRUE(asked);
    EXPECT_NE(edited, 0);
    EXPECT_FALSE(Exists(edited)) << "No deletes the pending record";

    // Without an edit the change of type asks nothing (a question would hold the dialog).
    int32_t unedited = 0, next = 0;
    uint32_t uneditedClass = 0, nextClass = 0;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             unedited = PaneRecord(dialog);
             uneditedClass = ClassOf(unedited);
         },
         Select(ClassId::VRecStation),
         [&](HWND dialog) {
             next = PaneRecord(dialog);
             nextClass = ClassOf(next);
         }});
    EXPECT_EQ(uneditedClass, ClassId::VRecNote);
    EXPECT_EQ(nextClass, ClassId::VRecStation) << "the store may give the new record the old one's id";
    EXPECT_FALSE(Exists(unedited));
    EXPECT_FALSE(Exists(next)) << "closing deletes the record never inserted";
    EXPECT_EQ(Members().size(), 1u);
}

TEST_F(InsertDialog, HeaderRowsRefuseAndTypesPlacedAtTheEndIgnoreTheCurrentRow) {
    OpenPage();
    int32_t note = AddRecord(0, ClassId::VRecNote);
    AddRecord(0, ClassId::VRecNote);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    const int firstRecordRow = RowOf(note);
    ASSERT_EQ(firstRecordRow, 4) << "four Fbk Settings rows";
    bool refused = false, acceptedOnLast = false;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             ASSERT_TRUE(page->SetCurrentCell(2, 0));
             testkit::BoxAnswerer answerer("Cannot Insert into the Field Book or Job headers", IDOK);
             Press(kInsert)(dialog);
             refused = answerer.Found();
         },
         [&](HWND dialog) {
             ASSERT_TRUE(page->SetCurrentCell(3, 0)); // the last header row
             size_t before = Members().size();
             Press(kInsert)(dialog);
             acceptedOnLast = Members().size() > before; // with the job header the book lacked
         }});
    EXPECT_TRUE(refused);
    EXPECT_TRUE(acceptedOnLast);

    const uint32_t atEnd[] = {ClassId::VRecGPSInst,    ClassId::VRecGPSVertAdj, ClassId::VRecGPSHorizAdj,
                              ClassId::VRecInstrument, ClassId::VRecLevelInst,  ClassId::VRecRoadName,
                              ClassId::VRecTemplate};
    for (uint32_t recordClass : atEnd) {
        SCOPED_TRACE(Description(recordClass));
        ASSERT_TRUE(page->SetCurrentCell(RowOf(note), 0));
        std::string box;
        Run({Select(recordClass), PressAnswering(kInsert, box)});
        EXPECT_EQ(box, "");
        EXPECT_EQ(ClassOf(Members().back()), recordClass);
    }
}

TEST_F(InsertDialog, TheTransformationFileAndZoneAreChecked) {
    ScopedXformFolder folder(TEST_DATA_DIR "\\xfm");
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    for (const char* name : {"ZONE55", "ZONE55.xfm", "zone55.XFM"}) {
        SCOPED_TRACE(name);
        size_t before = Members().size();
        std::string box;
        Run({Select(ClassId::VRecTransform), TypeRow(1, name), TypeRow(3, "MGA55"),
             PressAnswering(kInsert, box)});
        EXPECT_EQ(box, "");
        EXPECT_GT(Members().size(), before) << "with the job header the book lacked at first";
        EXPECT_EQ(Transforms(), 1u);
        ASSERT_EQ(view->Undo(), 1);
        EXPECT_EQ(Transforms(), 0u);
    }
    bool warned = false;
    size_t before = Members().size();
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "ZONE99"), [&](HWND dialog) {
             testkit::BoxAnswerer answerer("Wrong file name or wrong datum/zone entered.  Please try again.",
                                           IDOK);
             Press(kInsert)(dialog);
             warned = answerer.Found();
         }});
    EXPECT_TRUE(warned);
    EXPECT_EQ(Members().size(), before);
}

// Without the value "XFMDir" the file is looked for in the coordinate system manager's folder,
// with no registry message; a value that is there but unusable is reported, then the file is
// refused.
TEST_F(InsertDialog, WithoutTheFolderValueTheManagersFolderHoldsTheTransformationFile) {
    testkit::ManagerFolderOnly managerFolder(TEST_DATA_DIR "\\xfm");
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string box;
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "MGA55"),
         PressAnswering(kInsert, box)});
    EXPECT_EQ(box, "");
    EXPECT_EQ(Transforms(), 1u);
    ASSERT_EQ(view->Undo(), 1);

    ScopedXformFolder unusable(std::string(600, 'y').c_str());
    bool reported = false, refused = false;
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "MGA55"), [&](HWND dialog) {
             testkit::BoxAnswerer registry("Registry Error: XFM Path Query 234", IDOK);
             testkit::BoxAnswerer wrong("Wrong file name or wrong datum/zone entered.  Please try again.",
                                        IDOK);
             Press(kInsert)(dialog);
             reported = registry.Found();
             refused = wrong.Found();
         }});
    EXPECT_TRUE(reported);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Transforms(), 0u);
}

TEST_F(InsertDialog, TheNextPointIdIsProposed) {
    OpenPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int32_t first = 0;
    Run({Select(ClassId::VRecStation), [&](HWND dialog) { first = PaneRecord(dialog); }});
    EXPECT_FALSE(Exists(first)) << "closing deletes the record never inserted";

    std::string proposedEmpty;
    Run({Select(ClassId::VRecStation), [&](HWND dialog) {
             proposedEmpty = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId);
         }});
    EXPECT_EQ(proposedEmpty, "1");

    Station("9");
    Station("10");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string proposed, afterInsert;
    Run({Select(ClassId::VRecStation),
         [&](HWND dialog) { proposed = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId); },
         Press(kInsert),
         [&](HWND dialog) {
             afterInsert = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId);
         }});
    EXPECT_EQ(proposed, "11");
    EXPECT_EQ(afterInsert, "12");
}

TEST_F(InsertDialog, AGpsPositionTakesTheTypedLatitudeLongitudeAndHeight) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    VFmtParse* units = page->GetUnitSettings();
    ASSERT_NE(units, nullptr);
    const double typed[3] = {-0.5899212871740834, 2.5743606466916631, 112.5}; // -33.8, 147.5 degrees
    char latitude[80] = {}, longitude[80] = {}, height[80] = {};
    units->Format(vtLat, &typed[0], latitude, sizeof latitude);
    units->Format(vtLon, &typed[1], longitude, sizeof longitude);
    units->Format(vtDist, &typed[2], height, sizeof height);
    int32_t record = 0;
    std::string box;
    Run({Select(ClassId::VRecGPS), [&](HWND dialog) { record = PaneRecord(dialog); }, TypeRow(3, latitude),
         TypeRow(4, longitude), TypeRow(5, height), PressAnswering(kInsert, box)});
    EXPECT_EQ(box, "");
    ASSERT_GE(RowOf(record), 0);
    double stored[3] = {};
    VObject* object = database->GetObject(record, 0);
    ASSERT_NE(object, nullptr);
    SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VRecGPS, 1, stored);
    database->ReleaseObject(object);
    // The texts hold the formats' precision: compare with the values they give back.
    for (int i = 0; i < 3; ++i) {
        double back = 0;
        const char* text = i == 0 ? latitude : i == 1 ? longitude : height;
        ASSERT_TRUE(units->Parse(i == 0 ? vtLat : i == 1 ? vtLon : vtDist, text, &back)) << text;
        EXPECT_DOUBLE_EQ(stored[i], back) << text;
    }
}
